#pragma once

#include "store/DbfTable.h"

// A search is a view, not the data: for the life of this object `table` shows all its rows, so
// that a command that changes data finds its rows by key past the search a window has left on.
// Afterwards the filter is on again as it was and the cursor is back on the row it was on, or on
// the row given to returnTo() when the filter shows it.
//
//     WholeTable whole(warehouse);
//     if (warehouse.locate(MaterialColumn::Key, key)) { ... write ...;
//     whole.returnTo(warehouse.currentRecord()); }
class WholeTable
{
public:
    explicit WholeTable(DbfTable& table);
    ~WholeTable();
    WholeTable(const WholeTable&) = delete;
    WholeTable& operator=(const WholeTable&) = delete;

    void returnTo(DbfTable::Bookmark record) { m_returnTo = record; }

private:
    DbfTable& m_table;
    bool m_wasFiltered;
    DbfTable::Bookmark m_startRecord;
    DbfTable::Bookmark m_returnTo = -1;
};

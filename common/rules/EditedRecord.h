#pragma once

#include "store/DbfTable.h"

#include <functional>

// The row an edit started on. Remember it when the edit (or its dialog) starts and write it when
// the edit ends: whatever moved the cursor in between (a filter switched off or on, a picker, a
// refresh of the grid) never redirects the write to another row.
class EditedRecord
{
public:
    // The table's current row; throws AppError when there is none.
    explicit EditedRecord(DbfTable& table);

    DbfTable::Bookmark record() const { return m_record; }

    // Puts the cursor back on the row. A filter that hides it now is switched off (the row is
    // written where the user saw it); a row deleted meanwhile throws AppError.
    void restore();
    // restore(), then the one row change of the table: `fill` sets the values, posted whole or
    // not at all.
    void write(const std::function<void()>& fill);

private:
    DbfTable& m_table;
    DbfTable::Bookmark m_record;
};

#pragma once

#include "store/DbfTable.h"

#include <QByteArray>
#include <functional>

// The row an edit started on, and what it held then. Remember it when the edit (or its dialog)
// starts, before the dialog is filled from the row, and write it when the edit ends: whatever
// moved the cursor in between (a filter switched off or on, a picker, a refresh of the grid) never
// redirects the write to another row, and whatever read the table again in between never lets
// values filled from the old row overwrite another program's change to it.
class EditedRecord
{
public:
    // The table's current row; throws AppError when there is none.
    explicit EditedRecord(DbfTable& table);

    DbfTable::Bookmark record() const { return m_record; }

    // Puts the cursor back on the row. A filter that hides it now is switched off (the row is
    // written where the user saw it); a row deleted meanwhile throws AppError. Enough for an edit
    // that works out what it writes from the row as it is now (a stock booking).
    void restore();
    // For an edit that writes values filled from the row: AppError (the table's report of a file
    // changed by another program) unless the row in the file still holds what it held when the
    // edit started. Wherever the cursor is: a command may put it back on the row its own way.
    void requireUnchanged();
    // For an edit that writes values filled from the row, at its end: requireUnchanged(), then the
    // cursor back on the row. The file is taken quietly when the row is unchanged, so that another
    // row's change, an append or a touch neither stops the write nor asks the user to repeat it
    // afterwards; the grid shows the file as it is. False when the table does not show the row (a
    // filter hides it): the caller decides what that means.
    bool returnToUnchangedRow();
    // restore() and requireUnchanged(), then the one row change of the table: `fill` sets the
    // values, posted whole or not at all.
    void write(const std::function<void()>& fill);

private:
    DbfTable& m_table;
    DbfTable::Bookmark m_record;
    QByteArray m_started; // the record's stored bytes when the edit started
};

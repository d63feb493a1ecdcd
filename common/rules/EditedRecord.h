#pragma once

#include "store/DbfTable.h"
#include "store/RowIdentity.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <functional>

// The row an edit started on, and what it held then. Remember it when the edit (or its dialog)
// starts, before the dialog is filled from the row, and write it when the edit ends: whatever
// moved the cursor in between (a filter switched off or on, a picker, a refresh of the grid) never
// redirects the write to another row, and whatever read the table again in between never lets
// values filled from the old row overwrite another program's change to it.
//
// The row is found again by what it is (RowIdentity: the key columns given, else its whole
// record), not by its record number: another program that packs or sorts the table meanwhile
// moves it, and puts another row at its old number.
class EditedRecord
{
public:
    // The table's current row; throws AppError when there is none.
    explicit EditedRecord(DbfTable& table, const QStringList& keyColumns = {});

    // Where the row stands: where it stood when the edit started, until restore() found it elsewhere.
    DbfTable::Bookmark record() const { return m_record; }

    // Puts the cursor on the row, wherever it stands in the file now. A filter that hides it now is
    // switched off (the row is written where the user saw it); a row deleted meanwhile, or one that
    // cannot be told from another any more, throws AppError. Enough for an edit that works out what
    // it writes from the row as it is now (a stock booking), when the row has a key.
    void restore();
    // For an edit that writes values filled from the row: AppError (the table's report of a file
    // changed by another program) unless the row in the file, wherever it stands now, its memos
    // included, still holds what it held when the edit started; then the cursor onto the row as
    // restore() puts it. A refused edit leaves the cursor and the search as they were.
    void requireUnchanged();
    // For an edit that writes values filled from the row, at its end: the checks of
    // requireUnchanged(), then the cursor on the row as the table shows it. The file is taken
    // quietly when the row is unchanged, so that another row's change, an append or a touch neither
    // stops the write nor asks the user to repeat it afterwards; the grid shows the file as it is.
    // False when the table does not show the row (a filter hides it; the filter stays): the caller
    // decides what that means.
    bool returnToUnchangedRow();
    // requireUnchanged(), then the one row change of the table: `fill` sets the values, posted
    // whole or not at all.
    void write(const std::function<void()>& fill);

    // For a deletion asked about first: the cursor onto the row, wherever it stands in the file
    // now, as the table shows it (a filter is not switched off for a deletion). A row deleted
    // meanwhile, known no more by its key (or bytes), not unique or hidden now throws AppError.
    void returnToRowToDelete();
    // returnToRowToDelete(), then the row marked deleted: nothing else is deleted.
    void remove();

private:
    // Where the row stands in the file now (m_record follows it); AppError when it is gone (with
    // `goneText`) or not unique. The cursor does not move.
    void locate(const QString& goneText);
    // The checks of requireUnchanged() on the row locate() found.
    void requireSameBytesAndMemos();
    // The cursor onto m_record; past a filter that hides it when `pastFilter`.
    bool moveToRow(bool pastFilter);

    struct Memo
    {
        int field;
        QByteArray bytes;
    };

    DbfTable& m_table;
    DbfTable::Bookmark m_record;
    RowIdentity m_identity;
    QByteArray m_started; // the record's stored bytes when the edit started
    QList<Memo> m_memos;  // the memos that could be read then
};

#pragma once

#include "store/DbfTable.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// What a row is, taken when a command starts, so that the command finds the same row when it comes
// back after a dialog or a wait. A record number is only a place: a dBase program that packs or
// sorts the table moves every later row onto another row's number.
//
// The row is the stored values of its key columns (a material's key, a job's id, a document's
// number) or, with no key or a blank one, its whole stored record; deleted rows never match. A key
// is the row only where one row of the file holds it: where another program wrote it into several
// rows, the row is the one whose other columns are still as remembered, and none or several such
// rows is not unique. A row known by its bytes is looked for at its old place first.
//
// A command that writes its own row meanwhile (a send's status) takes the row's identity again
// after the write, so that its own columns do not make the row unrecognisable.
class RowIdentity
{
public:
    enum class Outcome
    {
        Found,
        Gone,     // no row holds it any more: deleted, or its key changed
        NotUnique // several rows hold it: by key, not exactly one of them as remembered; by its
                  // bytes, none at the old place
    };
    struct Place
    {
        Outcome outcome = Outcome::Gone;
        DbfTable::Bookmark record = -1;
    };
    // Where a column's bytes lie in a record.
    struct Span
    {
        int offset = 0;
        int width = 0;
    };

    // The row at `record` as the table holds it now.
    RowIdentity(const DbfTable& table, DbfTable::Bookmark record, const QStringList& keyColumns = {});

    bool byKey() const { return !m_keyColumns.isEmpty(); }

    // Where the row stands in the file as it is now (the table takes another program's changes
    // quietly first; a caller that wants them reported reloads the table itself before).
    Place find(DbfTable& table) const;
    // find(), refused with an AppError when the row is not found: `goneMessage` when it is gone,
    // the message of notUniqueMessage() when it is not unique.
    DbfTable::Bookmark require(DbfTable& table, const QString& goneMessage) const;

    static QString notUniqueMessage(const DbfTable& table);

private:
    bool holds(const QList<Span>& keySpans, const QByteArray& record) const;
    Place findByBytes(const DbfTable& table) const;

    DbfTable::Bookmark m_record;
    QStringList m_keyColumns;
    QList<QByteArray> m_keyValues; // stored bytes, padding included
    QByteArray m_whole;            // the record without its deletion flag
};

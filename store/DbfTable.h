#pragma once

#include "store/FieldDef.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

// A dBase IV table (.dbf, with a .dbt memo file of 512-byte blocks when it has memo columns),
// without indexes. Stands in for the table component the rest of the program is written
// against: a cursor over the rows in physical order, an edit buffer, a row filter, lookups.
//
// Rules every caller may rely on:
//  - Rows are in physical order; a new row (append or insert) goes at the end.
//  - Deleting only marks a row; deleted rows are skipped by every read and never removed.
//  - Every post is written through to the file at once (record, header count, end mark),
//    so a process killed at any moment leaves a table with every earlier post intact; a new
//    row the disk cannot take is cut off again, leaving the file as it was. An edited row is its
//    old or its new version after a kill at any moment (RecordWriter: the next open puts a row
//    left half written back). A post fails only when its row is not in the file: an edit whose
//    record is written does not fail for the header's date of the last change.
//  - Opening reads the header only; the rows are read into memory with one read when a row is
//    first needed, so opening a large table costs no more than a small one. Opening never
//    creates a file.
//  - Other programs may shorten, replace or rewrite the file while it is open. Reading never
//    faults (nothing is mapped). first(), last(), a jump, locate(), a filter change and
//    reloadIfChanged() look at the file and take it as it is now when it changed, reporting it
//    through fileChanged() (reloadQuietlyIfChanged() and a passed requireRecordInFile() without the
//    report); post() and remove() refuse to write on a stale picture of the file (AppError), after
//    taking the file as it is now. A change by another table object of this program is taken
//    quietly.
//  - The visible rows are worked out once per change of the filter or of the data and kept up
//    to date by the table's own posts and deletions: counting them, stepping through them and
//    listing them costs no scan. A filter's predicate must therefore depend only on the row and
//    on state that changes only together with setFilter()/setFiltered().
//  - Memos are written in the form of the table's version (dBase IV blocks, or dBase III text
//    ended by 0x1A 0x1A), appended after the blocks in use; a post that sets a memo to the value
//    it holds keeps it in its blocks.
//  - Text is stored as UTF-8 bytes, cut to the column's width at a whole character, and
//    reads back without its trailing blanks.
//  - Cursor flags: opening sets bof (and eof only when no row is visible); first() sets bof,
//    last() sets eof; a step that finds no row sets the flag of its direction and leaves the
//    cursor where it was; a successful step clears both; post and remove clear both, or set
//    both when no row is visible any more.
//  - locate() compares exact bytes, scans in physical order and sees only the rows the active
//    filter accepts; it leaves the cursor on the first match.
//  - Errors (missing or damaged file, write failure, use of a closed table) throw AppError.
class DbfTable : public QObject
{
    Q_OBJECT
public:
    enum class State
    {
        Inactive,
        Browse,
        Edit,
        Insert
    };
    using Bookmark = int; // physical record number, 0-based
    using RowFilter = std::function<bool(const DbfTable&)>;

    explicit DbfTable(QObject* parent = nullptr);
    ~DbfTable() override;

    // Creates the .dbf (and the .dbt when a column is a memo) from the definitions, replacing a
    // .dbf of that name. A memo file already there is never replaced: create refuses (AppError,
    // "plik już istnieje") and leaves nothing of its own. The table object is not opened. A
    // process killed at any moment leaves either the whole table or no .dbf (the memo file, as
    // newMemoFile() gives it, or the temporary "<file>.new" files may stay; a later create
    // replaces the latter).
    static void create(const QString& folder, const QString& fileName, const FieldList& fields);
    // The bytes of the memo file create() writes for table `fileName`: a header block, no text.
    static QByteArray newMemoFile(const QString& fileName);
    // For tests: called after each step of create() with the table's path and the step's name
    // ("table written", "memo written", "memo in place"); a hook that throws stops there, leaving
    // the files as a killed program would.
    static void setCreateStepHook(std::function<void(const QString& path, const char* step)> hook);
    static QString memoFileFor(const QString& dbfPath); // "x.dbf" -> "x.dbt"

    void open(const QString& folder, const QString& fileName);
    void close(); // a pending edit is cancelled
    bool isOpen() const;
    QString folder() const;
    QString fileName() const;
    QString filePath() const;
    State state() const;

    // Columns.
    int fieldCount() const;
    const FieldList& fields() const;
    int fieldIndex(const QString& name) const; // -1 when absent; names compare case-insensitively
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }

    // Cursor over the visible rows (not deleted, accepted by the filter while it is on).
    void first();
    void last();
    void next();
    void prior();
    bool bof() const;
    bool eof() const;
    bool isEmpty() const;           // no visible row
    int recordCount() const;        // number of visible rows
    Bookmark currentRecord() const; // -1 when there is no current row
    Bookmark bookmark() const { return currentRecord(); }
    void gotoBookmark(Bookmark record);     // to that row if it is visible; else nothing moves
    QList<Bookmark> visibleRecords() const; // physical numbers of the visible rows, in order
    int storedRecordCount() const;          // every record of the file, deleted ones included
    bool locate(const QString& field, const QString& value);

    // Editing. append() and insert() start a new empty row that is written at the end on
    // post(); edit() starts changing the current row. Setting a value in Browse state starts
    // an edit of the current row. cancel() drops the edit buffer.
    void append();
    void insert();
    void edit();
    void post();
    void cancel();
    void remove(); // marks the current row deleted and moves to the next visible row

    // One change of a row, written whole or not at all: appends a new row (Append) or edits the
    // current one (Edit), lets `fill` set the values and posts. When anything fails the change is
    // dropped - never left pending for a later post to write after all - and the error goes on.
    enum class RowChange
    {
        Append,
        Edit
    };
    void writeRow(RowChange change, const std::function<void()>& fill);

    // Values of the current row (the edit buffer while editing). Names are column names.
    QString text(const QString& field) const;
    QString text(int fieldIndex) const;
    bool logical(const QString& field) const;
    qint64 integer(const QString& field) const;
    QByteArray blob(const QString& field) const; // raw bytes of a memo column
    void setText(const QString& field, const QString& value);
    void setText(int fieldIndex, const QString& value);
    void setLogical(const QString& field, bool value);
    void setInteger(const QString& field, qint64 value);
    void setBlob(const QString& field, const QByteArray& bytes);
    void clearField(const QString& field);

    // Read a value of any row without moving the cursor (for grids and reports).
    QString textAt(Bookmark record, int fieldIndex) const;
    // The bytes of a column as the record holds them, padding included (a memo column: its
    // block number), in the row the value accessors read; empty when there is no such row or
    // column. For tests on the stored bytes that must not decode every row (the search).
    QByteArrayView storedBytes(int fieldIndex) const;
    bool isRecordVisible(Bookmark record) const; // not deleted and accepted by an active filter

    // The stored bytes of a record (deletion flag included, a memo column as its block number) as
    // this object last read or wrote them: what a dialog filled from the row was filled with.
    // Empty when there is no such record.
    QByteArray recordBytes(Bookmark record) const;
    // Throws AppError (the report of a file changed by another program) unless the file, read
    // past this object's picture of it, holds `bytes` in `record` now; either way the table then
    // takes the file as it is now (quietly when the record is unchanged: the write goes on), so
    // that the write that follows is not refused for another row's change, an append or a touch.
    // A dialog filled from a row writes over nothing another program changed meanwhile, however
    // often the table was read again in between.
    void requireRecordInFile(Bookmark record, const QByteArray& bytes);
    // The bytes of a memo column of a record as the memo file holds them now (another program may
    // rewrite a memo in its own blocks, the .dbf untouched); empty when there is no such record.
    // Read from the memo file at its path, not the one opened with the table: a memo file removed
    // or cut since throws AppError naming it.
    QByteArray blobAt(Bookmark record, int fieldIndex) const;
    // The report of a file another program changed, for a check of the caller's own: why it cannot
    // be read, where it cannot.
    QString changedByOtherProgramReport() const;

    // Row filter. The predicate reads the candidate row through text()/logical()/...
    void setFilter(RowFilter filter);
    // Filters on, to the rows whose column holds exactly `value` (as text() reads it; not a memo
    // column): the rows of one document among all documents' lines. Found through an index of
    // the column built once, so it costs the document's rows, not the table's. Replaces the
    // predicate of setFilter() until that is set again.
    void setMatchFilter(const QString& field, const QString& value);
    void setFiltered(bool on); // re-positions the cursor on the first visible row
    bool isFiltered() const;

    // Suspend change notifications around a scan; enableControls() emits one rowsChanged().
    void disableControls();
    void enableControls();
    bool controlsDisabled() const;

    // Takes the file as it is now when another program changed it since (see fileChanged), for a
    // command that goes on to act on the rows as they are now. A file that cannot be read (gone, a
    // folder in its place, cut inside a record) is not an empty table: both throw AppError naming
    // the file, in the words an open would use, for as long as it stays so, and report nothing else.
    // True when another program had changed the file.
    bool reloadIfChanged();
    // The same without the report: for a command whose own outcome tells the user what it found.
    // True when another program had changed the file (changedByOtherProgramReport() says so, where
    // the outcome does not).
    bool reloadQuietlyIfChanged();
    // False while the file, as last looked at, cannot be read (see reloadIfChanged).
    bool isReadable() const;

signals:
    void rowsChanged(); // rows added, removed, changed, filtered, opened or closed
    // Just before the rowsChanged of a post or a deletion: the one record it wrote.
    void rowWritten(DbfTable::Bookmark record);
    void currentRowChanged(); // the cursor moved
    // Another program changed the file; the table has read it again, or says why it cannot. The
    // text, in Polish, is for the user: the grid showing the table shows it.
    void fileChanged(const QString& message);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

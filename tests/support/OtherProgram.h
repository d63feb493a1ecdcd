#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// Another dBase program writing a table behind the program's back: straight into the file's
// bytes, the way the program's own tables never see coming. Each write leaves a modification
// time of its own (a second later than the file had), so that no two writes within one tick of
// the file system's clock look like the same state of the file.
namespace OtherProgram {

// Sets `column` of the first row (not deleted) whose `keyColumn` holds `key`, padded to the
// column's width as dBase pads it; fails the test when there is no such row or column.
void setText(const QString& dbfPath, const QString& keyColumn, const QString& key, const QString& column,
             const QString& value);
// Marks that row deleted.
void deleteRow(const QString& dbfPath, const QString& keyColumn, const QString& key);
// Appends a row holding `value` in `column`, the other columns blank.
void appendRow(const QString& dbfPath, const QString& column, const QString& value);
// Only the file's modification time moves on, as a program that saves what it read does.
void touch(const QString& dbfPath);
// Removes the deleted rows and closes the gaps, as dBase's PACK does: every later row moves up.
void pack(const QString& dbfPath);
// Swaps the records of the rows holding `first` and `second` in `keyColumn`, as a sort does.
void swapRows(const QString& dbfPath, const QString& keyColumn, const QString& first, const QString& second);
// Writes the record of the row holding `from` in `keyColumn` over the row holding `to`: two rows
// the same in every column.
void copyRow(const QString& dbfPath, const QString& keyColumn, const QString& from, const QString& to);
// Writes `bytes` as the memo of `column` in that row into the blocks the memo takes now (a dBase IV
// memo file: marker and length), leaving the .dbf untouched; the memo must fit its blocks.
void rewriteMemoInPlace(const QString& dbfPath, const QString& keyColumn, const QString& key,
                        const QString& column, const QByteArray& bytes);
// The header counts one row more than the file holds, as a copy broken off midway leaves it.
void countOneRowMore(const QString& dbfPath);

// The ways another program leaves a table that can no longer be read, each with the words an open
// of what it left uses: the file removed, a folder put in its place, the file cut inside its last
// row (the header still counting that row; the rows before it stay whole).
struct Unreadable
{
    const char* name;
    void (*leave)(const QString& dbfPath);
    QString (*message)(const QString& dbfPath);
    bool wholeRowsLeft;   // the rows before the cut can still be read
    bool emptied = false; // a whole file that can be read, with no row left

    // Leaves the table that way and returns what the program says of the file then.
    QString make(const QString& dbfPath) const
    {
        leave(dbfPath);
        return message(dbfPath);
    }
};
QList<Unreadable> unreadableFiles();
// The ways above, and one more that a command reading the table anew must tell apart from them:
// every row deleted and packed away, a whole file that can be read and holds no row. The program
// says of it what it says of any change another program made.
QList<Unreadable> unreadableOrEmptiedFiles();
// The file as `whole` holds it again, a folder standing in its place removed first.
void putBack(const QString& dbfPath, const QByteArray& whole);
// The file's bytes; none when no file stands there (gone, or a folder).
std::optional<QByteArray> bytes(const QString& dbfPath);

// What the other program would read back: every record of the file (deleted ones included, in
// order) except the first row, not deleted, whose `keyColumn` holds `key` (none when `key` is
// empty); a later row holding it too is another row. For "no other row changed".
QList<QByteArray> recordsBesides(const QString& dbfPath, const QString& keyColumn, const QString& key);
} // namespace OtherProgram

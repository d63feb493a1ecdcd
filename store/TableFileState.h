#pragma once

#include <QString>
#include <QtGlobal>

// What a table object knows of its .dbf and its memo file: their state as it last read or wrote
// them, and whether the files as they are now can be read and written. look() is the one way to
// tell whether another program changed them since, report() the one thing the user is told of it.
// The table reads and writes the files; this keeps only what it found.
class TableFileState
{
public:
    // Whether the files changed since the table last read or wrote them.
    enum class Look
    {
        Same,
        WrittenByUs, // by another table object of this program
        Changed
    };
    // What a look covers: the .dbf (and, while the table cannot read it, the memo file, which may be
    // back), or also whether the memo file at its path is still the one opened with the table.
    enum class Scope
    {
        Table,
        TableAndMemo
    };

    void setPaths(const QString& path, const QString& memoPath);
    // Nothing known yet: the files are taken as whole and writable until a read finds otherwise.
    void forget();

    // The .dbf as it is now is the one the table has read.
    void takeTableStamp();
    // The memo file the table opened, by its open handle.
    void takeMemoStamp(int handle);
    // The files cannot be read (gone, a folder in their place, damaged), or only as far as the
    // .dbf's whole rows go: `why`, in the words of an open that finds them so. Nothing is written
    // until a later look finds them changed and a read finds them whole.
    void cannotRead(const QString& why);
    // The files can be read, but what the table holds no longer fits them (a pending edit of
    // another column layout): nothing is written until they are read anew.
    void refuseWrites();

    // After every write of the table: its own change is no change found later, by it or by another
    // table object of this program on the same file.
    void noteOwnWrite();
    // After a write of the table that failed: the file holds what the table pictures (an append cut
    // back, a record given its old bytes again), so its new time is this program's. Keeps errno for
    // the failure's message.
    void noteFailedWrite();

    Look look(Scope scope = Scope::Table) const;
    bool isReadable() const { return m_unreadable.isEmpty(); }
    bool isWritable() const { return m_writable; }
    // What the user is told of the files as they are now: that they cannot be read, and why, or
    // that they were read again.
    QString report() const;
    // Throws AppError with the report while the files cannot be read.
    void requireReadable() const;
    // The report of a file another program changed and the table read again.
    QString changedByOtherProgram() const;

    // What tells one state of a file from another without reading it: another program that
    // shortens, replaces or rewrites a file changes at least one of these.
    struct Stamp
    {
        qint64 size = -1; // -1: the file could not be looked at
        qint64 modifiedNs = 0;
        quint64 device = 0;
        quint64 inode = 0;
        bool operator==(const Stamp&) const = default;
    };

private:
    bool memoReplaced() const;

    QString m_path;
    QString m_memoPath;
    Stamp m_stamp; // of the .dbf, as the table last read or wrote it
    // Of the memo file: the one opened with the table, or, while the table cannot read its files,
    // what stood at the memo file's path then.
    Stamp m_memoStamp;
    bool m_memoOpened = false;
    bool m_writable = true;
    QString m_unreadable; // why the files cannot be read; empty while they are whole
};

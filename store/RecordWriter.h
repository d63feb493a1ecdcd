#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QFile;

// The writes of a table's records into its .dbf file.
//
// A record overwritten in place is its old or its new version after a kill at any moment. Linux
// may stop a killed process's write() between two pages of the file, so a record that straddles a
// page boundary could be left new up to there and old after, which every reader takes as a row.
// Before such a write the record's old and new bytes are kept in a small file beside the table
// (`<table>.dbf.undo`, a name other dBase software does not look at) and removed once the write is
// in; the next open of the table puts the old bytes back where the record holds the new ones only in
// part. A write within one page is not split by a kill, so it needs no side file. The table file
// keeps the format other dBase software reads.
namespace RecordWriter {

// Writes `bytes` at `offset`. False when the write failed (errno tells why).
bool writeAt(QFile& file, qint64 offset, const QByteArray& bytes);

// Overwrites the record at `offset` with `bytes`, whole or not at all after a kill. False when it
// failed (errno tells why); the record then holds its old bytes again where they could be written
// back, and otherwise the side file stays for the next open to put them back.
bool overwrite(QFile& file, qint64 offset, const QByteArray& bytes);

// At the open of a table (`file` open for writing, `recordCount` records of `recordLength` bytes
// after `headerLength`): a record that a killed overwrite left new in part gets its old bytes back.
// A record that holds the whole new or the whole old version, or anything else (another program
// wrote it since), is left as it is; so is a side file that is damaged or belongs to no record of
// this layout, which is then removed. True when the file was written.
bool recoverInterruptedWrite(QFile& file, int headerLength, int recordLength, int recordCount);

QString sideFileFor(const QString& tablePath);

// For tests: called before each write with the file's path, the write's offset and its length;
// returns how many of the bytes reach the file. Fewer than all: the write stops there and fails as
// a disk error would. A hook that throws stops there, leaving the files as a killed program would.
using WriteHook = std::function<qint64(const QString& path, qint64 offset, qint64 length)>;
void setTestHook(WriteHook hook);

} // namespace RecordWriter

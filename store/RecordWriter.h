#pragma once

#include <QByteArray>
#include <QByteArrayView>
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
// in; the next open of the table puts the old bytes back where the record holds the new ones up to
// a page boundary and the old ones after it. Anything else it holds then is another program's
// change and is kept. A write within one page is not split by a kill, so it needs no side file. The
// table file keeps the format other dBase software reads.
namespace RecordWriter {

// Writes `bytes` at `offset`. False when the write failed (errno tells why).
bool writeAt(QFile& file, qint64 offset, QByteArrayView bytes);

// Overwrites the record at `offset`, which holds `oldBytes` (the caller's picture of it, checked
// against the file), with `bytes`: whole or not at all after a kill. Throws AppError naming the file
// that could not be written (the table, or the side file, before the record is touched). After a
// failed record write the record holds its old bytes again where they could be written back, and
// otherwise, across a page boundary, the side file stays for the next open to put them back.
void overwrite(QFile& file, qint64 offset, QByteArrayView oldBytes, const QByteArray& bytes);

// At the open of a table (`file` open for writing, `recordCount` records of `recordLength` bytes
// after `headerLength`): a record that a killed overwrite left new up to a page boundary and old
// after it gets its old bytes back. A record that holds the whole new or the whole old version, or
// anything else (another program wrote it since), is left as it is; so is a side file that is
// damaged or belongs to no record of this layout, which is then removed. True when the file was
// written.
bool recoverInterruptedWrite(QFile& file, int headerLength, int recordLength, int recordCount);

QString sideFileFor(const QString& tablePath);

// For tests: called before each write with the file's path, the write's offset and its length;
// returns how many of the bytes reach the file. Fewer than all: the write stops there and fails as
// a disk error would. A hook that throws stops there, leaving the files as a killed program would.
using WriteHook = std::function<qint64(const QString& path, qint64 offset, qint64 length)>;
void setTestHook(WriteHook hook);

} // namespace RecordWriter

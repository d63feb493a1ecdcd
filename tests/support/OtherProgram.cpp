#include "support/OtherProgram.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QtEndian>
#include <gtest/gtest.h>

namespace OtherProgram {

namespace {

struct Column
{
    int offset = -1; // within a record, after the deletion flag
    int width = 0;
    char type = 'C';
};

struct Layout
{
    int headerLength = 0;
    int recordLength = 0;
    int count = 0;
    QHash<QString, Column> columns; // by lower-case name
};

Layout layoutOf(const QByteArray& file)
{
    Layout l;
    l.count = int(qFromLittleEndian<quint32>(file.constData() + 4));
    l.headerLength = qFromLittleEndian<quint16>(file.constData() + 8);
    l.recordLength = qFromLittleEndian<quint16>(file.constData() + 10);
    int offset = 1;
    for (int at = 32; at + 32 <= l.headerLength && file.at(at) != '\r'; at += 32) {
        const QByteArray name = QByteArray(file.constData() + at, 11).split('\0').first();
        const int width = static_cast<unsigned char>(file.at(at + 16));
        l.columns.insert(QString::fromUtf8(name).toLower(), {offset, width, file.at(at + 11)});
        offset += width;
    }
    return l;
}

// The byte offset of the row's record in the file; -1 when no row holds the key.
qint64 recordAt(const QByteArray& file, const Layout& l, const QString& keyColumn, const QString& key)
{
    const Column c = l.columns.value(keyColumn.toLower());
    if (c.offset < 0)
        return -1;
    for (int rec = 0; rec < l.count; ++rec) {
        const qint64 at = l.headerLength + qint64(rec) * l.recordLength;
        if (file.at(at) == '*')
            continue;
        if (QString::fromUtf8(file.mid(at + c.offset, c.width)).trimmed() == key)
            return at;
    }
    return -1;
}

void writeLater(const QString& dbfPath, const QByteArray& bytes)
{
    QFile f(dbfPath);
    const QDateTime before = QFileInfo(dbfPath).lastModified();
    ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << dbfPath.toStdString();
    ASSERT_TRUE(f.write(bytes) == bytes.size());
    f.flush();
    f.setFileTime(before.addSecs(1), QFileDevice::FileModificationTime);
}

QByteArray read(const QString& dbfPath)
{
    QFile f(dbfPath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

void setText(const QString& dbfPath, const QString& keyColumn, const QString& key, const QString& column,
             const QString& value)
{
    QByteArray file = read(dbfPath);
    const Layout l = layoutOf(file);
    const qint64 at = recordAt(file, l, keyColumn, key);
    const Column c = l.columns.value(column.toLower());
    ASSERT_GE(at, 0) << "no row with " << key.toStdString();
    ASSERT_GE(c.offset, 0) << "no column " << column.toStdString();
    const QByteArray text = value.toUtf8().left(c.width);
    const QByteArray cell =
        c.type == 'N' ? text.rightJustified(c.width, ' ') : text.leftJustified(c.width, ' ');
    file.replace(at + c.offset, c.width, cell);
    writeLater(dbfPath, file);
}

void deleteRow(const QString& dbfPath, const QString& keyColumn, const QString& key)
{
    QByteArray file = read(dbfPath);
    const qint64 at = recordAt(file, layoutOf(file), keyColumn, key);
    ASSERT_GE(at, 0) << "no row with " << key.toStdString();
    file[at] = '*';
    writeLater(dbfPath, file);
}

void appendRow(const QString& dbfPath, const QString& column, const QString& value)
{
    QByteArray file = read(dbfPath);
    const Layout l = layoutOf(file);
    const Column c = l.columns.value(column.toLower());
    ASSERT_GE(c.offset, 0) << "no column " << column.toStdString();
    QByteArray record(l.recordLength, ' ');
    record.replace(c.offset, c.width, value.toUtf8().left(c.width).leftJustified(c.width, ' '));
    file = file.left(l.headerLength + qint64(l.count) * l.recordLength) + record + '\x1A';
    qToLittleEndian<quint32>(quint32(l.count + 1), file.data() + 4);
    writeLater(dbfPath, file);
}

void touch(const QString& dbfPath)
{
    writeLater(dbfPath, read(dbfPath));
}

void countOneRowMore(const QString& dbfPath)
{
    QByteArray file = read(dbfPath);
    qToLittleEndian<quint32>(quint32(layoutOf(file).count + 1), file.data() + 4);
    writeLater(dbfPath, file);
}

} // namespace OtherProgram

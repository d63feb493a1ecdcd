// The search's row test against its floor, opening the table against a streaming read, and a
// post of one edited row against a bare pwrite() of its record, and finding that row again by its
// key against memmem over the key column.
//
// The row test: the warehouse's SearchFilter applied to a table (its filter on, the visible rows
// worked out: each row's test runs once) with a text that matches no row. The floor: memmem
// over the stored bytes of the same column of every record, already in memory.

#include "BenchSupport.h"
#include "common/SearchFilter.h"
#include "store/DbfTable.h"
#include "store/RowIdentity.h"
#include "store/TableLayouts.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QtEndian>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Bench {

namespace {

// memmem over one column of every loaded record; returns the matches (so it is not dropped).
int memmemFloor(const QByteArray& bytes, int headerLength, int recordLength, int count, int offset, int width,
                const QByteArray& needle)
{
    int found = 0;
    for (int r = 0; r < count; ++r) {
        const char* cell = bytes.constData() + headerLength + qsizetype(r) * recordLength + offset;
        found += memmem(cell, width, needle.constData(), needle.size()) != nullptr;
    }
    return found;
}

qint64 streamingRead(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    static char buffer[1 << 20];
    qint64 total = 0;
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        total += n;
    ::close(fd);
    return total;
}

} // namespace

void rowTestAndFloor(int rows)
{
    heading(QStringLiteral("Row test of the search and the floor, %1 rows (median)").arg(rows));
    const QString folder = warehouseFolder(rows) + QStringLiteral("/datafile");
    const QString path = folder + QStringLiteral("/materiały.dbf");
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    const int headerLength = qFromLittleEndian<quint16>(bytes.constData() + 8);
    const int recordLength = qFromLittleEndian<quint16>(bytes.constData() + 10);

    DbfTable table;
    table.open(folder, QStringLiteral("materiały.dbf"));
    QLineEdit field;
    QComboBox chooser;
    SearchFilter search(&table, &field, &chooser);
    search.setColumns({{QStringLiteral("Nr. katalogowy"), MaterialColumn::CatalogueNumber},
                       {QStringLiteral("Nazwa towaru"), MaterialColumn::Name}},
                      0);
    const QByteArray needle = QByteArrayLiteral("ZZ");

    struct Column
    {
        int mode;
        QString name;
        int offset;
        int width;
    };
    int nrKatOffset = 1, nazTowOffset = 1;
    for (const FieldDef& f : table.fields()) {
        if (f.name == MaterialColumn::CatalogueNumber)
            break;
        nrKatOffset += f.width;
    }
    for (const FieldDef& f : table.fields()) {
        if (f.name == MaterialColumn::Name)
            break;
        nazTowOffset += f.width;
    }
    const Column columns[] = {
        {0, MaterialColumn::CatalogueNumber + QStringLiteral(" (50 bytes)"), nrKatOffset, 50},
        {1, MaterialColumn::Name + QStringLiteral(" (200 bytes)"), nazTowOffset, 200}};
    for (const Column& column : columns) {
        chooser.setCurrentIndex(column.mode);
        field.setText(QString::fromLatin1(needle));
        std::vector<double> ours, floor;
        for (int i = 0; i < 21; ++i) {
            QElapsedTimer t;
            t.start();
            search.ApplySearchFilter(); // the rows are filtered anew, as on a key
            const qsizetype shown = table.visibleRecords().size();
            ours.push_back(msSince(t));
            t.restart();
            const int found =
                memmemFloor(bytes, headerLength, recordLength, rows, column.offset, column.width, needle);
            floor.push_back(msSince(t));
            if (shown != found)
                qFatal("the row test and memmem disagree");
        }
        field.clear();
        line(QStringLiteral("row test over %1").arg(column.name), median(ours),
             QStringLiteral("memmem floor"), median(floor));
    }

    std::vector<double> open, read;
    for (int i = 0; i < 11; ++i) {
        QElapsedTimer t;
        t.start();
        DbfTable opened;
        opened.open(folder, QStringLiteral("materiały.dbf"));
        open.push_back(msSince(t));
        t.restart();
        streamingRead(path);
        read.push_back(msSince(t));
    }
    line(QStringLiteral("opening the table (%1 MB)").arg(bytes.size() / 1e6, 0, 'f', 1), median(open),
         QStringLiteral("streaming read()"), median(read));
}

// A stock booking's post (the quantity of one material) against pwrite() of the same record at
// the same place: a row inside one page of the file, and one across a page boundary, which the
// table keeps recoverable against a kill in the middle of its write.
void postAndFloor(int rows)
{
    heading(QStringLiteral("Post of one edited row, %1 rows (median of 401, microseconds)").arg(rows));
    const QString folder = warehouseFolder(rows) + QStringLiteral("/datafile");
    const QString path = folder + QStringLiteral("/materiały.dbf");
    DbfTable table;
    table.open(folder, QStringLiteral("materiały.dbf"));
    const qint64 headerLength = [&] {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return qint64(qFromLittleEndian<quint16>(file.read(12).constData() + 8));
    }();
    const qint64 recordLength = table.recordBytes(0).size();
    constexpr qint64 kPage = 4096;
    const auto straddles = [&](int rec) {
        const qint64 at = headerLength + rec * recordLength;
        return at / kPage != (at + recordLength - 1) / kPage;
    };
    int inside = -1, across = -1;
    for (int rec = 1; rec < rows && (inside < 0 || across < 0); ++rec) {
        int& found = straddles(rec) ? across : inside;
        if (found < 0)
            found = rec;
    }
    // The floor writes a copy: a write into the table's own file would be another program's change.
    const QString copy = path + QStringLiteral(".floor");
    QFile::remove(copy);
    QFile::copy(path, copy);
    const int fd = ::open(QFile::encodeName(copy).constData(), O_WRONLY);
    const struct
    {
        const char* where;
        int rec;
    } cases[] = {{"a row inside one page", inside}, {"a row across a page boundary", across}};
    for (const auto& c : cases) {
        table.gotoBookmark(c.rec);
        std::vector<double> ours, floor;
        for (int i = 0; i < 401; ++i) {
            QElapsedTimer t;
            t.start();
            table.writeRow(DbfTable::RowChange::Edit,
                           [&] { table.setText(MaterialColumn::Quantity, QString::number(i % 2)); });
            ours.push_back(t.nsecsElapsed() / 1000.0);
            const QByteArray record = table.recordBytes(c.rec);
            t.restart();
            ::pwrite(fd, record.constData(), size_t(record.size()), headerLength + c.rec * recordLength);
            floor.push_back(t.nsecsElapsed() / 1000.0);
        }
        line(QStringLiteral("post, %1").arg(QLatin1String(c.where)), median(ours),
             QStringLiteral("pwrite() floor"), median(floor), QStringLiteral("µs"));
    }
    ::close(fd);
    QFile::remove(copy);

    // A command that comes back to its row after a dialog finds it again by its key: one search of
    // the whole file, since another program may have given another row the same key. The floor:
    // memmem over the key column of every record, already in memory.
    const QByteArray key = table.recordBytes(inside).mid(1, 50);
    const RowIdentity identity(table, inside, {MaterialColumn::Key});
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    std::vector<double> ours, floor;
    int found = 0;
    for (int i = 0; i < 21; ++i) {
        QElapsedTimer t;
        t.start();
        found += identity.find(table).outcome == RowIdentity::Outcome::Found;
        ours.push_back(t.nsecsElapsed() / 1000.0);
        t.restart();
        found += memmemFloor(bytes, int(headerLength), int(recordLength), rows, 1, 50, key);
        floor.push_back(t.nsecsElapsed() / 1000.0);
    }
    line(QStringLiteral("a row found again by its key (%1)")
             .arg(found > 0 ? QStringLiteral("found") : QStringLiteral("lost")),
         median(ours), QStringLiteral("memmem floor"), median(floor), QStringLiteral("µs"));
}

} // namespace Bench

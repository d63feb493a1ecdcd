/*
 * Builds the benchmark's test warehouses and serves the measures with clocks, medians, memory
 * figures, child runs and printed lines. warehouseFolder() makes one scratch folder per row count,
 * copies the report templates into it and writes a dBase table whose values generatedValue()
 * derives from the row index alone, so other code can recompute any cell. writeGeneratedTable()
 * lets DbfTable::create() write the header, then fills in the records and the record count itself.
 * runChild() starts this executable again with a child-mode argument and returns its standard
 * output, which the callers split into the numbers the child printed.
 */
#include "BenchSupport.h"

#include "store/DbfTable.h"
#include "store/TableLayouts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstdio>

namespace Bench {

namespace {

// Makers and name patterns cycle with the row index: row i gets producers[i % 8] and names[i % 5].
const QStringList producers = {QStringLiteral("ELEKTRO-PLAST"), QStringLiteral("KONTAKT-SIMON"),
                               QStringLiteral("LEGRAND"),       QStringLiteral("SCHNEIDER"),
                               QStringLiteral("HAGER"),         QStringLiteral("OSPEL"),
                               QStringLiteral("POLAM-EKO"),     QStringLiteral("ŁĘGPRZEW")};
const QStringList names = {
    QStringLiteral("PRZEWÓD YDY 3X%1 ŻÓŁTO-ZIELONY"), QStringLiteral("PUSZKA PODTYNKOWA Ø%1 GŁĘBOKA"),
    QStringLiteral("GNIAZDO PODWÓJNE Z UZIEMIENIEM %1"), QStringLiteral("WYŁĄCZNIK NADPRĄDOWY B%1 1P"),
    QStringLiteral("KORYTKO KABLOWE 40X%1 BIAŁE")};

// Copies each file of the source tree's lrfs folder into folder/lrfs; a file already there is left
// as it is, since QFile::copy does not overwrite.
void copyTemplates(const QString& folder)
{
    QDir().mkpath(folder + QStringLiteral("/lrfs"));
    const QDir source(QStringLiteral(TARNIVO_SOURCE_DIR "/lrfs"));
    for (const QString& name : source.entryList(QDir::Files))
        QFile::copy(source.filePath(name), folder + QStringLiteral("/lrfs/") + name);
}

} // namespace

QString scratch()
{
    // Static, so there is one temporary folder per process, made on the first call; QTemporaryDir
    // removes it when it is destroyed at exit.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/tarnivo-bench-XXXXXX"));
    return dir.path();
}

QStringList shownWarehouseColumns()
{
    return {MaterialColumn::Symbol,   MaterialColumn::CatalogueNumber,
            MaterialColumn::Code,     MaterialColumn::Maker,
            MaterialColumn::Name,     MaterialColumn::Unit,
            MaterialColumn::Quantity, MaterialColumn::NetPrice,
            MaterialColumn::VatRate,  MaterialColumn::GrossPrice,
            MaterialColumn::PriceDate};
}

// Each value depends only on i and the column, so the same row always gets the same texts. Symbol
// repeats every 90000 rows (i = 5 and i = 90005 both give "S00005"); Unit is "M" for multiples of
// 3 and "SZT." otherwise; GrossPrice for i = 0 is 2 * 123 / 100 = 2 in integer arithmetic, giving
// "2,00". A column not listed gives an empty string, leaving the field blank.
QString generatedValue(int i, const QString& column)
{
    if (column == MaterialColumn::Key)
        return QStringLiteral("MAG-%1-MAG").arg(i + 1);
    if (column == MaterialColumn::Symbol)
        return QStringLiteral("S%1").arg(i % 90000, 5, 10, QLatin1Char('0'));
    if (column == MaterialColumn::CatalogueNumber)
        return QStringLiteral("KAT-%1").arg(i, 6, 10, QLatin1Char('0'));
    if (column == MaterialColumn::Code)
        return QStringLiteral("590%1").arg(qint64(i) * 7919 % 10000000000LL, 10, 10, QLatin1Char('0'));
    if (column == MaterialColumn::Maker)
        return producers[i % producers.size()];
    if (column == MaterialColumn::Name)
        return names[i % names.size()].arg(i % 97 + 1);
    if (column == MaterialColumn::Unit)
        return i % 3 ? QStringLiteral("SZT.") : QStringLiteral("M");
    if (column == MaterialColumn::Quantity)
        return QString::number(i % 250);
    if (column == MaterialColumn::PurchaseNetPrice)
        return QStringLiteral("%1,%2").arg(i % 400 + 1).arg(i % 100, 2, 10, QLatin1Char('0'));
    if (column == MaterialColumn::NetPrice)
        return QStringLiteral("%1,%2").arg(i % 500 + 2).arg(i % 100, 2, 10, QLatin1Char('0'));
    if (column == MaterialColumn::VatRate)
        return QStringLiteral("23");
    if (column == MaterialColumn::GrossPrice)
        return QStringLiteral("%1,%2").arg((i % 500 + 2) * 123 / 100).arg(i % 100, 2, 10, QLatin1Char('0'));
    if (column == MaterialColumn::PriceDate)
        return QStringLiteral("2026-%1-%2")
            .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
            .arg(i % 28 + 1, 2, 10, QLatin1Char('0'));
    return {};
}

void writeGeneratedTable(const QString& folder, const QString& fileName, const FieldList& fields, int rows,
                         const std::function<QString(int, const FieldDef&)>& valueOf)
{
    DbfTable::create(folder, fileName, fields);
    // The records written straight after the header (as a dBase writer would), then the count.
    QFile file(folder + QLatin1Char('/') + fileName);
    if (!file.open(QIODevice::ReadWrite))
        qFatal("cannot write the generated table");
    // The dBase header is little-endian: header length at bytes 8–9 and record length at bytes
    // 10–11; the records start right after the header.
    const QByteArray header = file.read(32);
    const int headerLength = qFromLittleEndian<quint16>(header.constData() + 8);
    const int recordLength = qFromLittleEndian<quint16>(header.constData() + 10);
    file.seek(headerLength);
    QByteArray chunk;
    for (int i = 0; i < rows; ++i) {
        QByteArray record(recordLength, ' ');
        // Byte 0 of each record is the deletion flag, left as a space (not deleted); the fields
        // follow in descriptor order. Each value is cut to the field width in UTF-8 bytes, and the
        // rest of the field stays space-filled.
        int offset = 1;
        for (const FieldDef& field : fields) {
            const QByteArray value = valueOf(i, field).toUtf8().left(field.width);
            memcpy(record.data() + offset, value.constData(), value.size());
            // A memo field takes 10 bytes in the record, whatever its width says.
            offset += field.isMemo() ? 10 : field.width;
        }
        chunk += record;
        // Records are buffered and written once the buffer passes 4 MiB (1 << 22 bytes), which
        // bounds memory for large tables.
        if (chunk.size() > (1 << 22)) {
            file.write(chunk);
            chunk.clear();
        }
    }
    // The 0x1A end-of-file marker follows the last record.
    chunk += '\x1A';
    file.write(chunk);
    QByteArray count(4, '\0');
    // The record count goes into bytes 4–7 last, after all the records are in the file.
    qToLittleEndian<quint32>(quint32(rows), count.data());
    file.seek(4);
    file.write(count);
}

QString warehouseFolder(int rows)
{
    // Keyed by row count, so a second call with the same rows in one process returns the existing
    // folder without writing the table again.
    static QMap<int, QString> made;
    if (made.contains(rows))
        return made.value(rows);
    const QString folder = scratch() + QStringLiteral("/app-%1").arg(rows);
    const QString data = folder + QStringLiteral("/datafile");
    QDir().mkpath(data);
    copyTemplates(folder);
    writeGeneratedTable(data, QStringLiteral("materiały.dbf"), TableLayouts::materials(), rows,
                        [](int i, const FieldDef& field) { return generatedValue(i, field.name); });
    made.insert(rows, folder);
    return folder;
}

double msSince(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

void timedStep(std::vector<double>& into, const std::function<void()>& act)
{
    QElapsedTimer t;
    t.start();
    act();
    QCoreApplication::processEvents();
    into.push_back(msSince(t));
}

// Takes the vector by value, so sorting leaves the caller's data as it was. An odd count gives the
// middle value and an even count the mean of the two middle ones: {1, 2, 3, 4} gives 2.5. An empty
// vector gives 0.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Finds the first line of /proc/self/status that begins with key and returns the number after it:
// "VmRSS:    81234 kB" gives 81234. An unreadable file or a missing key gives 0.
static long statusKb(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray& l : lines)
        if (l.startsWith(key))
            return l.mid(int(strlen(key))).trimmed().split(' ').first().toLong();
    return 0;
}

long rssKb()
{
    return statusKb("VmRSS:");
}

long peakRssKb()
{
    return statusKb("VmHWM:");
}

long anonRssKb()
{
    return statusKb("RssAnon:");
}

// Starts this same executable; its errors go to the parent's stderr, and its standard output is
// collected. A child that has not finished within 600000 ms (ten minutes) stops the benchmark
// through qFatal. The wall time covers the child's start through its exit.
QString runChild(const QStringList& arguments, double* wallMs)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(600000))
        qFatal("a child run did not finish");
    if (wallMs)
        *wallMs = msSince(timer);
    return QString::fromUtf8(child.readAllStandardOutput());
}

void heading(const QString& title)
{
    std::printf("\n== %s\n", qPrintable(title));
    std::fflush(stdout);
}

// The ratio is ours over peer, printed as 0 when the peer's value is not positive; the unit column
// is three characters wide.
void line(const QString& measure, double ours, const QString& peerName, double peer, const QString& unit)
{
    std::printf("  %-52s %10.2f %-3s  %-22s %10.2f %-3s  ratio %6.2f\n", qPrintable(measure), ours,
                qPrintable(unit), qPrintable(peerName), peer, qPrintable(unit), peer > 0 ? ours / peer : 0.0);
    std::fflush(stdout);
}

void line(const QString& measure, double ours, const QString& peerName, double peer,
          const QString& secondName, double second)
{
    std::printf("  %-52s %10.2f ms  %-6s %10.2f ms  ratio %6.2f  %-6s %10.2f ms  ratio %6.2f\n",
                qPrintable(measure), ours, qPrintable(peerName), peer, peer > 0 ? ours / peer : 0.0,
                qPrintable(secondName), second, second > 0 ? ours / second : 0.0);
    std::fflush(stdout);
}

void figure(const QString& measure, double value, const QString& unit)
{
    std::printf("  %-52s %10.2f %s\n", qPrintable(measure), value, qPrintable(unit));
    std::fflush(stdout);
}

} // namespace Bench

// Scanning and filtering a 50,000-row warehouse table, against a plain read of the same file.
#include "store/DbfTable.h"
#include "store/TableLayouts.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The number of rows written into the temporary table, and the per-row divisor in reportPerRow.
constexpr int kRows = 50000;
const QString kFile = QStringLiteral("materiały.dbf");

const QString& tableFolder()
{
    // The folder lives until the program ends, so every benchmark reads the one file made here on
    // the first call.
    static QTemporaryDir dir;
    // The static initialiser creates and fills the table once; every later call only returns the
    // path.
    static const bool made = [] {
        DbfTable::create(dir.path(), kFile, TableLayouts::materials());
        DbfTable table;
        table.open(dir.path(), kFile);
        table.disableControls();
        for (int i = 0; i < kRows; ++i) {
            table.append();
            // Every row gets a distinct key; row 42, for example, gets "MAG-42-MAG".
            table.setText(QStringLiteral("_klucz"), QStringLiteral("MAG-%1-MAG").arg(i));
            // For row 4999, 4999 % 7 is 1, so its name is "Przewód YDY 1x4999 żółty".
            table.setText(QStringLiteral("_naz_tow"),
                          QStringLiteral("Przewód YDY %1x%2 żółty").arg(i % 7).arg(i));
            // Prices repeat every 1,000 rows; row 1234 gets "234,50".
            table.setText(QStringLiteral("_cena_nett"), QStringLiteral("%1,50").arg(i % 1000));
            table.post();
        }
        return true;
    }();
    Q_UNUSED(made);
    // The path is copied into a static so that the returned reference stays valid.
    static const QString path = dir.path();
    return path;
}

void reportPerRow(benchmark::State& state)
{
    // Counting items as iterations times 50,000 makes the items-per-second figure a rate in rows.
    state.SetItemsProcessed(state.iterations() * kRows);
    // kIsIterationInvariantRate multiplies 50,000 by the iterations and divides by the elapsed
    // time, giving rows per second; kInvert turns that into seconds per row.
    state.counters["per_row"] = benchmark::Counter(
        double(kRows), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The cost of one plain sequential read() of the file: the yardstick for the others.
double plainReadSeconds()
{
    // The plain read is measured once per process as the mean of 20 reads and then cached; every
    // ratio divides by it.
    static const double seconds = [] {
        const QString path = tableFolder() + QLatin1Char('/') + kFile;
        const auto start = std::chrono::steady_clock::now();
        constexpr int kRounds = 20;
        for (int i = 0; i < kRounds; ++i) {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            benchmark::DoNotOptimize(file.readAll());
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kRounds;
    }();
    return seconds;
}

void reportRatio(benchmark::State& state, double secondsPerIteration)
{
    // If one iteration takes 30 ms and a plain read takes 3 ms, x_plain_read is 10.
    state.counters["x_plain_read"] = secondsPerIteration / plainReadSeconds();
}

void BM_PlainRead(benchmark::State& state)
{
    const QString path = tableFolder() + QLatin1Char('/') + kFile;
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(file.readAll());
    }
    reportPerRow(state);
}

void BM_OpenAndScanTwoColumns(benchmark::State& state)
{
    const QString folder = tableFolder();
    // Calling this before the clock starts keeps the first, cached measurement of the plain read
    // out of this benchmark's own timing.
    plainReadSeconds();
    // The benchmark keeps its own wall clock around the whole loop, because the ratio needs
    // seconds per iteration and not the library's timing.
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // The table is opened anew in every iteration, so the cost of opening it is part of the
        // figure.
        DbfTable table;
        table.open(folder, kFile);
        qsizetype length = 0;
        // Summing the text lengths forces both columns of every row to be read.
        for (table.first(); !table.eof(); table.next())
            length +=
                table.text(QStringLiteral("_klucz")).size() + table.text(QStringLiteral("_naz_tow")).size();
        benchmark::DoNotOptimize(length);
    }
    const double perIteration =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
        double(state.iterations());
    reportPerRow(state);
    reportRatio(state, perIteration);
}

void BM_FilterBySubstringOfTheName(benchmark::State& state)
{
    DbfTable table;
    table.open(tableFolder(), kFile);
    // This is called before the clock starts for the same reason as in the two-column scan.
    plainReadSeconds();
    // Matching ignores case, so "x4999" hits the names of row 4999 and of rows 49990 to 49999, 11
    // rows out of 50,000.
    const QString needle = QStringLiteral("x4999");
    table.setFilter([&needle](const DbfTable& t) {
        return t.text(QStringLiteral("_naz_tow")).contains(needle, Qt::CaseInsensitive);
    });
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // Filtering is switched off again in each iteration, so the next one tests the whole table
        // afresh.
        table.setFiltered(true);
        benchmark::DoNotOptimize(table.visibleRecords().size());
        table.setFiltered(false);
    }
    const double perIteration =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
        double(state.iterations());
    reportPerRow(state);
    reportRatio(state, perIteration);
}

} // namespace

BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAndScanTwoColumns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterBySubstringOfTheName)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

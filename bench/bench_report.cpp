// Laying out and writing the PDF of a 1,000-row job materials list with the shipped template.
#include "common/report/Report.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPdfWriter>
#include <benchmark/benchmark.h>

namespace {

// The length of the materials list; jobReport adds exactly this many rows.
constexpr int kRows = 1000;

// Fonts need a GUI application; one is made on first use, off screen.
void ensureGuiApplication()
{
    // An application that already exists is used as it is, and the statics below are then never
    // made.
    if (QCoreApplication::instance())
        return;
    // argc and argv are static because a Qt application keeps referring to them for as long as it
    // lives.
    static int argc = 1;
    static char name[] = "tarnivo_bench";
    static char* argv[] = {name, nullptr};
    // This is set before the application is built, because the platform is chosen during
    // construction.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
}

Report& jobReport()
{
    // The report is built on the first call and shared by both benchmarks, so loading the data set
    // and the template stays outside the timed loops.
    static Report report = [] {
        ensureGuiApplication();
        auto rows = std::make_shared<MemoryReportDataSet>(QStringList{
            "_nr_kat", "_naz_tow", "_jm", "_ilosc", "_cena_nett", "_wart_nett", "_st_vat", "_wart_brut"});
        // Rows 0, 5, 10 and so on (i % 5 == 0) get the long cable name and the others the short
        // one, so the list mixes short and long texts.
        for (int i = 0; i < kRows; ++i)
            rows->addRow(
                {QStringLiteral("KAT-%1").arg(i),
                 i % 5 ? QStringLiteral("Puszka podtynkowa Ø60 głęboka")
                       : QStringLiteral(
                             "Przewód YDYp 3x2,5 mm² żółto-zielony, krążek 100 m, do układania w tynku"),
                 QStringLiteral("SZT."), QStringLiteral("12"), QStringLiteral("1,50"),
                 QStringLiteral("18,00"), QStringLiteral("23"), QStringLiteral("22,14")});
        Report r;
        r.setDataSet(QStringLiteral("jobMaterials"), rows);
        r.setVariables([](const QString& name) {
            // Only the variable "dla" has a value; every other name gets an empty QString.
            return name == QLatin1String("dla") ? QStringLiteral("KOWALSKI JAN Dom") : QString();
        });
        // The template is read from the source tree, at the path TARNIVO_SOURCE_DIR gives when the
        // benchmark is compiled.
        r.loadTemplate(QStringLiteral(TARNIVO_SOURCE_DIR "/lrfs/zestawienie.lrf"));
        return r;
    }();
    return report;
}

// What the preview waits for before it shows.
void BM_JobListLayout(benchmark::State& state)
{
    Report& report = jobReport();
    for (auto _ : state) {
        // Each iteration lays out the whole report again, and pageCount is kept so the layout
        // cannot be optimised away.
        ReportDocument document = report.prepare();
        benchmark::DoNotOptimize(document.pageCount());
    }
}
BENCHMARK(BM_JobListLayout)->Unit(benchmark::kMillisecond);

// The whole PDF export: layout and writing.
void BM_JobListPdf(benchmark::State& state)
{
    Report& report = jobReport();
    for (auto _ : state) {
        // Each iteration gets a fresh in-memory buffer, so no disk writing is timed and the output
        // does not pile up across iterations.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            // The writer lives only inside this scope, so it is destroyed before the buffer's size
            // is read.
            QPdfWriter writer(&buffer);
            report.prepare().print(writer);
        }
        benchmark::DoNotOptimize(buffer.size());
    }
}
BENCHMARK(BM_JobListPdf)->Unit(benchmark::kMillisecond);

} // namespace

// The benchmarks of the program: what a user waits for with a large warehouse, each figure
// beside its peer or floor, measured in the same run.
//
//     tarnivo_bench            every group
//     tarnivo_bench search     (or grid, invoices, floor, post, startup, printout, photo) one group

#include "BenchSupport.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's notes about the off-screen platform would only break up the figures.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString mode = args.value(0);
    if (mode == QLatin1String("--child-startup"))
        return Bench::childStartUp(args.value(1));
    if (mode == QLatin1String("--child-preview"))
        return Bench::childPreview(args.value(1));
    if (mode == QLatin1String("--child-pdf"))
        return Bench::childPdf(args.value(1), args.value(2));
    if (mode == QLatin1String("--child-pdf-peer"))
        return Bench::childPdfPeer(args.value(1), args.value(2));

    const bool all = args.isEmpty();
    auto wanted = [&](const char* group) { return all || args.contains(QLatin1String(group)); };
    if (wanted("search"))
        Bench::searchKeystrokes({50000, 200000});
    if (wanted("grid")) {
        Bench::gridSteps({50000, 200000});
        Bench::invoiceGrowth();
    }
    if (wanted("invoices"))
        Bench::invoiceHistory();
    if (wanted("floor"))
        Bench::rowTestAndFloor(50000);
    if (wanted("post"))
        Bench::postAndFloor(50000);
    if (wanted("startup"))
        Bench::startUp(50000);
    if (wanted("printout"))
        Bench::printouts(50000, 10000);
    if (wanted("photo"))
        Bench::photoViewer();
    std::printf("\n");
    return 0;
}

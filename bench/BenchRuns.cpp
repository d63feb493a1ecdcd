// Start-up and printouts, each measured in a process of its own so that its time includes
// what a user waits for and its memory figures are its own.

#include "BenchSupport.h"
#include "app/MainWindow.h"
#include "app/Windows.h"
#include "common/report/Report.h"
#include "common/report/ReportActions.h"
#include "store/AppDir.h"
#include "store/DbfTable.h"
#include "store/TableLayouts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

namespace Bench {

namespace {

// Calls `then` once, just after the first paint event of a widget that `which` picks.
class FirstPaint : public QObject
{
public:
    // Installs itself as an event filter on the application, so it sees the paint events of every
    // widget, including widgets created later. It must exist before the widget it waits for is
    // first painted.
    FirstPaint(std::function<bool(QWidget*)> which, std::function<void()> then)
        : m_which(std::move(which)), m_then(std::move(then))
    {
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // m_done makes the first matching paint the only one that fires. The zero-delay
        // single-shot timer runs `then` from the event loop after this paint has been handled, not
        // inside it. Returning false lets every event through unchanged.
        if (!m_done && event->type() == QEvent::Paint && watched->isWidgetType() &&
            m_which(static_cast<QWidget*>(watched))) {
            m_done = true;
            QTimer::singleShot(0, qApp, m_then);
        }
        return false;
    }

private:
    std::function<bool(QWidget*)> m_which;
    std::function<void()> m_then;
    bool m_done = false;
};

QString field(const QString& output, int index)
{
    return output.trimmed().split(QLatin1Char(' ')).value(index);
}

} // namespace

// Runs inside the child process. It sets the Polish default locale and the program folder, creates
// all windows and shows the main one. On the first paint it prints "drawn" and the peak resident
// kilobytes, then _exit(0) ends the process at once without running destructors, so the parent's
// wall time stops close to the first drawn frame.
int childStartUp(const QString& folder)
{
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    AppDir::set(folder);
    Windows windows;
    windows.createAll();
    // The predicate matches any widget whose top-level window is the main window, so a child
    // widget of the main window that paints first also counts.
    FirstPaint drawn([&](QWidget* w) { return w->window() == windows.main; },
                     [] {
                         std::printf("drawn %ld\n", peakRssKb());
                         std::fflush(stdout);
                         _exit(0);
                     });
    windows.showMain();
    return qApp->exec();
}

// Parent side: each measured start-up is a fresh child process, so its wall time includes process
// start, Qt start-up and opening the tables.
void startUp(int rows)
{
    heading(QStringLiteral("Start-up to the first drawn main window (median of process wall time)"));
    const QString empty = scratch() + QStringLiteral("/app-empty");
    QDir().mkpath(empty);
    const QString full = warehouseFolder(rows);
    // A first run makes the folders and tables of each, so both runs after it only open them.
    runChild({QStringLiteral("--child-startup"), empty});
    runChild({QStringLiteral("--child-startup"), full});
    std::vector<double> withRows, withNone;
    double peakFull = 0, peakEmpty = 0;
    // Each of the seven rounds times the empty folder and then the full one back to back, so both
    // sizes run under similar conditions; the median of seven is the fourth sorted value.
    for (int i = 0; i < 7; ++i) {
        double ms = 0;
        QString out = runChild({QStringLiteral("--child-startup"), empty}, &ms);
        withNone.push_back(ms);
        // The child's kilobytes divided by 1024 give MB; each round overwrites the variable, so
        // the printed peak is the last round's.
        peakEmpty = field(out, 1).toDouble() / 1024;
        out = runChild({QStringLiteral("--child-startup"), full}, &ms);
        withRows.push_back(ms);
        peakFull = field(out, 1).toDouble() / 1024;
    }
    line(QStringLiteral("start-up with %1 materials").arg(rows), median(withRows),
         QStringLiteral("with 0 materials"), median(withNone));
    line(QStringLiteral("peak memory with %1 materials").arg(rows), peakFull,
         QStringLiteral("with 0 materials"), peakEmpty, QStringLiteral("MB"));
}

// Runs inside the child process and prints, in this order, the first-page milliseconds, the peak,
// before and after resident kilobytes, the own-memory kilobytes before and after, and the number
// of characters read. printouts() reads the first six.
int childPreview(const QString& folder)
{
    AppDir::set(folder);
    DbfTable table;
    table.open(folder + QStringLiteral("/datafile"), QStringLiteral("materiały.dbf"));
    // The table's rows are read where they lie in the mapped file, and the pages read stay in
    // the process while the table is open (as the warehouse window holds it): "before" is taken
    // after every row the printout shows has been read once, so the figure after closing is
    // what the preview itself keeps.
    const QStringList columns = shownWarehouseColumns();
    QList<int> fields;
    for (const QString& column : columns)
        fields.append(table.fieldIndex(column));
    // Summing the text sizes gives the reading loop a result that is printed, so the output
    // depends on every visible record and shown field having been read.
    qsizetype read = 0;
    for (const int record : table.visibleRecords())
        for (const int field : fields)
            read += table.textAt(record, field).size();
    const long before = rssKb();
    const long heapBefore = anonRssKb();
    Report report;
    report.setDataSet(QStringLiteral("materials"), table);
    QElapsedTimer timer;
    double firstPage = 0;
    // Picks the report-page widget by its accessible name. On its first paint the callback stores
    // the milliseconds since the timer started and closes the active modal widget, if there is
    // one.
    FirstPaint drawn([](QWidget* w) { return w->accessibleName() == QLatin1String("Strony raportu"); },
                     [&] {
                         firstPage = msSince(timer);
                         if (QWidget* preview = QApplication::activeModalWidget())
                             preview->close();
                     });
    // The timer starts just before the preview is asked for, so the time leaves out opening and
    // reading the table.
    timer.start();
    PreviewReport(nullptr, report, QStringLiteral("lrfs/magazyn.lrf"),
                  QStringLiteral("Wykaz materiałów w magazynie"));
    // Handles the events still queued after the preview returns, before the after figures are
    // read.
    QApplication::processEvents();
    std::printf("%.1f %ld %ld %ld %ld %ld %lld\n", firstPage, peakRssKb(), before, rssKb(), heapBefore,
                anonRssKb(), static_cast<long long>(read));
    return 0;
}

// Runs inside the child process and writes the PDF through the program's report code. The time
// covers only WriteReportPdf, not opening the table. It prints the milliseconds and the peak
// kilobytes, the two fields printouts() reads.
int childPdf(const QString& folder, const QString& output)
{
    AppDir::set(folder);
    DbfTable table;
    table.open(folder + QStringLiteral("/datafile"), QStringLiteral("materiały.dbf"));
    Report report;
    report.setDataSet(QStringLiteral("materials"), table);
    QElapsedTimer timer;
    timer.start();
    WriteReportPdf(report, QStringLiteral("lrfs/magazyn.lrf"), output);
    std::printf("%.1f %ld\n", msSince(timer), peakRssKb());
    return 0;
}

// The plain peer: the same rows and columns drawn cell by cell with QPainter::drawText.
int childPdfPeer(const QString& folder, const QString& output)
{
    DbfTable table;
    table.open(folder + QStringLiteral("/datafile"), QStringLiteral("materiały.dbf"));
    const QStringList columns = shownWarehouseColumns();
    // One width in millimetres per shown column, indexed by column position, so the array needs as
    // many entries as shownWarehouseColumns() returns (eleven). Together they take 255 mm, which
    // with the 12 mm left margin ends at 267 mm of the 297 mm landscape A4 width.
    const double widthsMm[] = {22, 27, 26, 27, 60, 10, 14, 19, 10, 20, 20};
    QElapsedTimer timer;
    timer.start();
    QPdfWriter writer(output);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(QPageLayout::Landscape);
    // At 720 dots per inch one millimetre is 720 / 25.4 ≈ 28.35 device units, so a 5 mm row is
    // about 141.7 units.
    writer.setResolution(720);
    QPainter painter(&writer);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 7.5));
    const double mm = 720 / 25.4;
    const double rowHeight = 5 * mm;
    double y = 10 * mm;
    for (table.first(); !table.eof(); table.next()) {
        // A new page starts when the next row would reach past the page height less a 10 mm bottom
        // margin; each page starts 10 mm from the top.
        if (y + rowHeight > writer.height() - 10 * mm) {
            writer.newPage();
            y = 10 * mm;
        }
        double x = 12 * mm;
        for (int c = 0; c < columns.size(); ++c) {
            const QRectF cell(x, y, widthsMm[c] * mm, rowHeight);
            painter.drawRect(cell);
            // The text is inset 1 mm on each side of the drawn cell border and centred vertically.
            painter.drawText(cell.adjusted(mm, 0, -mm, 0), Qt::AlignVCenter | Qt::TextWordWrap,
                             table.text(columns[c]));
            x += widthsMm[c] * mm;
        }
        y += rowHeight;
    }
    // Ending the painter finishes the PDF before the clock is read, so the time includes writing
    // the file.
    painter.end();
    std::printf("%.1f %ld\n", msSince(timer), peakRssKb());
    return 0;
}

// Each of the two measures takes three child runs and prints medians: first the preview, then our
// PDF against the plain QPainter peer.
void printouts(int previewRows, int pdfRows)
{
    heading(QStringLiteral("Warehouse printout (median of child runs; memory: peak RSS of the run)"));
    {
        const QString folder = warehouseFolder(previewRows);
        std::vector<double> first, peak, base, after, heapBase, heapAfter;
        for (int i = 0; i < 3; ++i) {
            // Fields 0–5 of each run's output are the first-page milliseconds followed by five
            // kilobyte figures, which are divided by 1024 here to give MB.
            const QString out = runChild({QStringLiteral("--child-preview"), folder});
            first.push_back(field(out, 0).toDouble());
            peak.push_back(field(out, 1).toDouble() / 1024);
            base.push_back(field(out, 2).toDouble() / 1024);
            after.push_back(field(out, 3).toDouble() / 1024);
            heapBase.push_back(field(out, 4).toDouble() / 1024);
            heapAfter.push_back(field(out, 5).toDouble() / 1024);
        }
        figure(QStringLiteral("preview of %1 rows: first page drawn").arg(previewRows), median(first),
               QStringLiteral("ms"));
        figure(QStringLiteral("preview of %1 rows: peak memory").arg(previewRows), median(peak),
               QStringLiteral("MB"));
        line(QStringLiteral("preview of %1 rows: memory after closing").arg(previewRows), median(after),
             QStringLiteral("before, table read once"), median(base), QStringLiteral("MB"));
        line(QStringLiteral("preview of %1 rows: own memory after closing").arg(previewRows),
             median(heapAfter), QStringLiteral("before opening"), median(heapBase), QStringLiteral("MB"));
    }
    {
        const QString folder = warehouseFolder(pdfRows);
        // Both kinds of child write the same scratch file, each run replacing the one before.
        const QString pdf = scratch() + QStringLiteral("/out.pdf");
        std::vector<double> ours, peer, oursPeak, peerPeak;
        for (int i = 0; i < 3; ++i) {
            // Ours and the peer alternate within each of the three rounds.
            QString out = runChild({QStringLiteral("--child-pdf"), folder, pdf});
            ours.push_back(field(out, 0).toDouble());
            oursPeak.push_back(field(out, 1).toDouble() / 1024);
            out = runChild({QStringLiteral("--child-pdf-peer"), folder, pdf});
            peer.push_back(field(out, 0).toDouble());
            peerPeak.push_back(field(out, 1).toDouble() / 1024);
        }
        line(QStringLiteral("PDF of %1 rows").arg(pdfRows), median(ours), QStringLiteral("plain QPainter"),
             median(peer));
        line(QStringLiteral("PDF of %1 rows: peak memory").arg(pdfRows), median(oursPeak),
             QStringLiteral("plain QPainter"), median(peerPeak), QStringLiteral("MB"));
    }
}

} // namespace Bench

#pragma once

// Shared pieces of the benchmarks: generated warehouses, clocks, memory figures, child runs
// and the printed lines.

#include "store/FieldDef.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <vector>

class QComboBox;
class QLineEdit;

namespace Bench {

// A folder that looks like the program's folder: datafile/materiały.dbf (+ .dbt) holding
// `rows` generated materials, and lrfs/ with the program's templates. Made once per size
// under the run's scratch folder and reused.
QString warehouseFolder(int rows);
QString scratch(); // the run's scratch folder (removed at exit)

// Makes folder/fileName with `rows` records whose values `valueOf` gives (row, column).
void writeGeneratedTable(const QString& folder, const QString& fileName, const FieldList& fields, int rows,
                         const std::function<QString(int, const FieldDef&)>& valueOf);

// The warehouse columns the window and both peers show, in the window's order.
QStringList shownWarehouseColumns();

// The text of generated row i in the given column (the same the file holds).
QString generatedValue(int i, const QString& column);

double msSince(const QElapsedTimer& timer);
// Times `act` until the event queue (the repaint included) is empty, into `into`.
void timedStep(std::vector<double>& into, const std::function<void()>& act);

// The keys of one search round in a window's search panel: "7" (matches), "7Q" (matches
// nothing), Backspace back to "7", the column chooser down and up again (with "7"), Backspace
// (empties the search); then "7Q" once more and the field emptied at once (all selected,
// Backspace). Each timed with timedStep(); the second "7Q" is not kept.
struct SearchKeys
{
    std::vector<double> matching, noMatch, backToMatch, column, emptying, emptyingAfterNoMatch;
};
void searchRound(QLineEdit* field, QComboBox* chooser, SearchKeys& keys);
double median(std::vector<double> values);

// Kilobytes of the process: now (VmRSS) and the peak so far (VmHWM); of them, the process's
// own memory (RssAnon: heap and stacks, without the pages of mapped files such as the tables).
long rssKb();
long peakRssKb();
long anonRssKb();

// Runs this program again with the arguments, waits, returns its standard output; the
// wall time from start to exit in `wallMs` when given.
QString runChild(const QStringList& arguments, double* wallMs = nullptr);

// Printing: one line per measure, with its ratio to the peer or floor.
void heading(const QString& title);
void line(const QString& measure, double ours, const QString& peerName, double peer,
          const QString& unit = QStringLiteral("ms"));
// The same against two peers, each with its ratio.
void line(const QString& measure, double ours, const QString& peerName, double peer,
          const QString& secondName, double second);
void figure(const QString& measure, double value, const QString& unit);

// The measure groups (each prints its own lines).
void searchKeystrokes(const std::vector<int>& sizes);
void rowTestAndFloor(int rows);
void postAndFloor(int rows);
void startUp(int rows);
void printouts(int previewRows, int pdfRows);
void photoViewer();
void invoiceHistory();
void gridSteps(const std::vector<int>& sizes);
void invoiceGrowth();

// Child modes (run in a process of their own).
int childStartUp(const QString& folder);
int childPreview(const QString& folder);
int childPdf(const QString& folder, const QString& output);
int childPdfPeer(const QString& folder, const QString& output);

} // namespace Bench

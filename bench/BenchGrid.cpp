// The steps a user takes through the warehouse grid, against the plain-Qt peer in the same run:
// a search key that matches, one that matches nothing, Backspace back to a match, choosing the
// search column, PageDown, Ctrl+End, Ctrl+Home and a locate by key. The peer's grid shows the
// same cells. Each step is timed until the event queue (the repaint included) is empty, so
// whatever the grid does for a step (its layout too) is in the figure.

#include "BenchSupport.h"
#include "WarehousePeer.h"
#include "catalogues/MaterialEditor.h"
#include "catalogues/WarehouseWindow.h"
#include "common/Collaborators.h"
#include "store/AppDir.h"
#include "store/DbfTable.h"
#include "store/TableLayouts.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace Bench {

namespace {

struct Steps
{
    SearchKeys search;
    std::vector<double> pageDown, end, home, locate;
};

// What a step is done to: the search field, the column chooser and the grid of one window, and
// its way of moving to the row holding a catalogue number.
struct Target
{
    QLineEdit* field;
    QComboBox* chooser;
    QTableView* grid;
    std::function<void(const QString&)> locate;
};

// A round in the grid: PageDown five times, Ctrl+End, Ctrl+Home and a locate of `key`.
void gridRound(const Target& w, const QString& key, Steps& s)
{
    for (int i = 0; i < 5; ++i)
        timedStep(s.pageDown, [&] { QTest::keyClick(w.grid, Qt::Key_PageDown); });
    timedStep(s.end, [&] { QTest::keyClick(w.grid, Qt::Key_End, Qt::ControlModifier); });
    timedStep(s.home, [&] { QTest::keyClick(w.grid, Qt::Key_Home, Qt::ControlModifier); });
    timedStep(s.locate, [&] { w.locate(key); });
}

} // namespace

void gridSteps(const std::vector<int>& sizes)
{
    for (const int rows : sizes) {
        heading(
            QStringLiteral("Steps through the warehouse grid, %1 rows (median; peer: QAbstractTableModel + "
                           "QSortFilterProxyModel + QTableView)")
                .arg(rows));
        const QString folder = warehouseFolder(rows);
        AppDir::set(folder);
        Steps ours, peer;
        {
            const Collaborators shared;
            MaterialEditor editor(shared);
            WarehouseWindow window(shared, editor);
            PeerWindow plain(folder);
            plain.resize(window.size());
            window.show();
            plain.show();
            QApplication::processEvents();
            // The peer paints the cells the warehouse grid paints: the same grid size, row height and
            // column widths, so that the figures compare the work behind a step, not the area drawn.
            plain.grid->verticalHeader()->setDefaultSectionSize(
                window.grid()->verticalHeader()->defaultSectionSize());
            for (int c = 0; c < window.grid()->horizontalHeader()->count(); ++c)
                plain.grid->setColumnWidth(c, window.grid()->columnWidth(c));
            plain.grid->setFixedSize(window.grid()->size());
            QApplication::processEvents();
            const Target mine{window.searchField(), window.columnChooser(), window.grid(),
                              [&window](const QString& key) {
                                  if (!window.locate(MaterialColumn::CatalogueNumber, key))
                                      qFatal("the warehouse did not find %s", qPrintable(key));
                              }};
            const Target theirs{plain.field, plain.chooser, plain.grid, [&plain](const QString& key) {
                                    const QModelIndexList found =
                                        plain.proxy.match(plain.proxy.index(0, 1), Qt::DisplayRole, key, 1,
                                                          Qt::MatchFixedString | Qt::MatchCaseSensitive);
                                    if (found.isEmpty())
                                        qFatal("the peer did not find %s", qPrintable(key));
                                    plain.grid->setCurrentIndex(found.first());
                                    plain.grid->scrollTo(found.first());
                                }};
            // The search rounds first, as in a window just opened; then the steps through the grid.
            const int rounds = rows > 100000 ? 5 : 9;
            for (int r = 0; r < rounds; ++r) {
                searchRound(mine.field, mine.chooser, ours.search);
                searchRound(theirs.field, theirs.chooser, peer.search);
            }
            for (int r = 0; r < rounds; ++r) {
                // A row in the second half, a different one each round.
                const QString key =
                    generatedValue(rows / 2 + r * (rows / 23), MaterialColumn::CatalogueNumber);
                gridRound(mine, key, ours);
                gridRound(theirs, key, peer);
            }
            if (!window.searchField()->text().isEmpty() || window.table()->isFiltered())
                qFatal("the warehouse search did not end empty");
        }
        const QString peerName = QStringLiteral("peer");
        line(QStringLiteral("key that matches rows (\"7\")"), median(ours.search.matching), peerName,
             median(peer.search.matching));
        line(QStringLiteral("key that matches nothing (\"7Q\")"), median(ours.search.noMatch), peerName,
             median(peer.search.noMatch));
        line(QStringLiteral("Backspace back to \"7\""), median(ours.search.backToMatch), peerName,
             median(peer.search.backToMatch));
        line(QStringLiteral("choosing the search column"), median(ours.search.column), peerName,
             median(peer.search.column));
        line(QStringLiteral("PageDown"), median(ours.pageDown), peerName, median(peer.pageDown));
        line(QStringLiteral("Ctrl+End"), median(ours.end), peerName, median(peer.end));
        line(QStringLiteral("Ctrl+Home"), median(ours.home), peerName, median(peer.home));
        line(QStringLiteral("locate by catalogue number"), median(ours.locate), peerName,
             median(peer.locate));
    }
}

} // namespace Bench

// The steps a user takes through the warehouse grid, against the plain-Qt peers in the same run
// (the plain and the tuned proxy): a search key that matches, one that matches nothing, Backspace
// back to a match, choosing the search column, emptying the search, PageDown, Ctrl+End, Ctrl+Home
// and a locate by key. The peers' grids show the same cells. Each step is timed until the event queue (the
// repaint included) is empty, so whatever the grid does for a step (its layout too) is in the figure.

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

// The peer's grid paints the cells the warehouse grid paints: the same grid size, row height and
// column widths, so that the figures compare the work behind a step, not the area drawn.
void paintSameCells(PeerWindow& peer, const WarehouseWindow& window)
{
    peer.resize(window.size());
    peer.show();
    QApplication::processEvents();
    peer.grid->verticalHeader()->setDefaultSectionSize(window.grid()->verticalHeader()->defaultSectionSize());
    for (int c = 0; c < window.grid()->horizontalHeader()->count(); ++c)
        peer.grid->setColumnWidth(c, window.grid()->columnWidth(c));
    peer.grid->setFixedSize(window.grid()->size());
}

Target peerTarget(PeerWindow& peer)
{
    return {peer.field, peer.chooser, peer.grid, [&peer](const QString& key) {
                QSortFilterProxyModel& proxy = *peer.proxy;
                const QModelIndexList found = proxy.match(proxy.index(0, 1), Qt::DisplayRole, key, 1,
                                                          Qt::MatchFixedString | Qt::MatchCaseSensitive);
                if (found.isEmpty())
                    qFatal("the peer did not find %s", qPrintable(key));
                peer.grid->setCurrentIndex(found.first());
                peer.grid->scrollTo(found.first());
            }};
}

} // namespace

void gridSteps(const std::vector<int>& sizes)
{
    for (const int rows : sizes) {
        heading(
            QStringLiteral("Steps through the warehouse grid, %1 rows (median; peers: QAbstractTableModel + "
                           "QSortFilterProxyModel + QTableView, plain: its fixed-string filter, tuned: the "
                           "key column's texts read once, its own filterAcceptsRow on them and invalidate())")
                .arg(rows));
        const QString folder = warehouseFolder(rows);
        AppDir::set(folder);
        Steps ours, peer, tunedPeer;
        {
            const Collaborators shared;
            MaterialEditor editor(shared);
            WarehouseWindow window(shared, editor);
            PeerModel peerModel(folder);
            PeerWindow plain(peerModel, PeerWindow::Proxy::Plain);
            PeerWindow tuned(peerModel, PeerWindow::Proxy::Tuned);
            window.show();
            QApplication::processEvents();
            paintSameCells(plain, window);
            paintSameCells(tuned, window);
            QApplication::processEvents();
            const Target mine{window.searchField(), window.columnChooser(), window.grid(),
                              [&window](const QString& key) {
                                  if (!window.locate(MaterialColumn::CatalogueNumber, key))
                                      qFatal("the warehouse did not find %s", qPrintable(key));
                              }};
            const Target theirs = peerTarget(plain);
            const Target tunedTheirs = peerTarget(tuned);
            // The search rounds first, as in a window just opened; then the steps through the grid.
            // The tuned peer before the plain one, so that our round still follows the plain peer's.
            const int rounds = rows > 100000 ? 5 : 9;
            for (int r = 0; r < rounds; ++r) {
                searchRound(mine.field, mine.chooser, ours.search);
                searchRound(tunedTheirs.field, tunedTheirs.chooser, tunedPeer.search);
                searchRound(theirs.field, theirs.chooser, peer.search);
            }
            for (int r = 0; r < rounds; ++r) {
                // A row in the second half, a different one each round.
                const QString key =
                    generatedValue(rows / 2 + r * (rows / 23), MaterialColumn::CatalogueNumber);
                gridRound(mine, key, ours);
                gridRound(tunedTheirs, key, tunedPeer);
                gridRound(theirs, key, peer);
            }
            if (!window.searchField()->text().isEmpty() || window.table()->isFiltered())
                qFatal("the warehouse search did not end empty");
        }
        const QString plainName = QStringLiteral("plain");
        const QString tunedName = QStringLiteral("tuned");
        const auto both = [&](const QString& measure, auto member) {
            line(measure, median(ours.*member), plainName, median(peer.*member), tunedName,
                 median(tunedPeer.*member));
        };
        const auto bothSearch = [&](const QString& measure, std::vector<double> SearchKeys::*keys) {
            line(measure, median(ours.search.*keys), plainName, median(peer.search.*keys), tunedName,
                 median(tunedPeer.search.*keys));
        };
        bothSearch(QStringLiteral("key that matches rows (\"7\")"), &SearchKeys::matching);
        bothSearch(QStringLiteral("key that matches nothing (\"7Q\")"), &SearchKeys::noMatch);
        bothSearch(QStringLiteral("Backspace back to \"7\""), &SearchKeys::backToMatch);
        bothSearch(QStringLiteral("choosing the search column"), &SearchKeys::column);
        bothSearch(QStringLiteral("Backspace that empties the search"), &SearchKeys::emptying);
        bothSearch(QStringLiteral("field emptied after \"7Q\""), &SearchKeys::emptyingAfterNoMatch);
        both(QStringLiteral("PageDown"), &Steps::pageDown);
        both(QStringLiteral("Ctrl+End"), &Steps::end);
        both(QStringLiteral("Ctrl+Home"), &Steps::home);
        both(QStringLiteral("locate by catalogue number"), &Steps::locate);
    }
}

} // namespace Bench

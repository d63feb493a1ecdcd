// A search keystroke in the warehouse window, against a plain-Qt program doing the same.
//
// Ours: the program's WarehouseWindow (ListWindow, SearchFilter, TableModel over DbfTable),
// shown off screen. The peers: two PeerWindows (plain Qt over the same file), one with the plain
// proxy and one with the tuned proxy. All get the same key events, one after the other in the
// same run; a keystroke is timed until the event queue (the repaint included) is empty.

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
#include <QLineEdit>
#include <QTest>

namespace Bench {

void searchRound(QLineEdit* field, QComboBox* chooser, SearchKeys& keys)
{
    timedStep(keys.matching, [&] { QTest::keyClick(field, '7'); });
    timedStep(keys.noMatch, [&] { QTest::keyClick(field, 'Q'); });
    timedStep(keys.backToMatch, [&] { QTest::keyClick(field, Qt::Key_Backspace); });
    timedStep(keys.column, [&] { QTest::keyClick(chooser, Qt::Key_Down); });
    timedStep(keys.column, [&] { QTest::keyClick(chooser, Qt::Key_Up); });
    timedStep(keys.emptying, [&] { QTest::keyClick(field, Qt::Key_Backspace); });
    std::vector<double> notKept;
    timedStep(notKept, [&] { QTest::keyClick(field, '7'); });
    timedStep(notKept, [&] { QTest::keyClick(field, 'Q'); });
    timedStep(keys.emptyingAfterNoMatch, [&] {
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
    });
}

void searchKeystrokes(const std::vector<int>& sizes)
{
    for (const int rows : sizes) {
        heading(
            QStringLiteral("Search keystroke in the warehouse, %1 rows (median; peers: QAbstractTableModel + "
                           "QSortFilterProxyModel, plain: its fixed-string filter, tuned: the key "
                           "column's texts read once, its own filterAcceptsRow on them and invalidate())")
                .arg(rows));
        const QString folder = warehouseFolder(rows);
        AppDir::set(folder);
        SearchKeys ours, peer, tunedPeer, alone;
        {
            const Collaborators shared;
            MaterialEditor editor(shared);
            WarehouseWindow window(shared, editor);
            PeerModel peerModel(folder);
            PeerWindow plain(peerModel, PeerWindow::Proxy::Plain);
            PeerWindow tuned(peerModel, PeerWindow::Proxy::Tuned);
            window.show();
            plain.show();
            tuned.show();
            QApplication::processEvents();
            const int rounds = rows > 100000 ? 7 : 15;
            // The tuned peer before the plain one, so that our round still follows the plain peer's.
            for (int r = 0; r < rounds; ++r) {
                searchRound(window.searchField(), window.columnChooser(), ours);
                searchRound(tuned.field, tuned.chooser, tunedPeer);
                searchRound(plain.field, plain.chooser, peer);
            }
            // The same rounds of ours with no peer work in between: in the paired rounds our first
            // keystroke comes right after the peer has gone through its whole model, which leaves
            // the memory our table lies in cold (caches and page tables), so it pays for that too.
            for (int r = 0; r < rounds; ++r)
                searchRound(window.searchField(), window.columnChooser(), alone);
            if (!window.searchField()->text().isEmpty() || window.table()->isFiltered())
                qFatal("the warehouse search did not end empty");
        }
        // Warm: ours in rounds of its own. First key: the round's first key, right after the
        // plain peer's round (a pause in which other work went through the memory).
        const QString plainName = QStringLiteral("plain");
        const QString tunedName = QStringLiteral("tuned");
        const auto both = [&](const QString& measure, double value, std::vector<double> SearchKeys::*keys) {
            line(measure, value, plainName, median(peer.*keys), tunedName, median(tunedPeer.*keys));
        };
        both(QStringLiteral("key that matches rows (\"7\"), warm"), median(alone.matching),
             &SearchKeys::matching);
        both(QStringLiteral("key that matches rows, first key after the peer"), median(ours.matching),
             &SearchKeys::matching);
        both(QStringLiteral("key that matches no row (\"7Q\"), warm"), median(alone.noMatch),
             &SearchKeys::noMatch);
        both(QStringLiteral("Backspace back to \"7\", warm"), median(alone.backToMatch),
             &SearchKeys::backToMatch);
        both(QStringLiteral("choosing the search column, warm"), median(alone.column), &SearchKeys::column);
        both(QStringLiteral("Backspace that empties the search, warm"), median(alone.emptying),
             &SearchKeys::emptying);
        both(QStringLiteral("field emptied after \"7Q\", warm"), median(alone.emptyingAfterNoMatch),
             &SearchKeys::emptyingAfterNoMatch);
    }
}

} // namespace Bench

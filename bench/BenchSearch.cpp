// A search keystroke in the warehouse window, against a plain-Qt program doing the same.
//
// Ours: the program's WarehouseWindow (ListWindow, SearchFilter, TableModel over DbfTable),
// shown off screen. The peer: PeerWindow (plain Qt over the same file). Both get the same key
// events, one after the other in the same run; a keystroke is timed until the event queue (the
// repaint included) is empty.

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
}

void searchKeystrokes(const std::vector<int>& sizes)
{
    for (const int rows : sizes) {
        heading(
            QStringLiteral("Search keystroke in the warehouse, %1 rows (median; peer: QAbstractTableModel + "
                           "QSortFilterProxyModel)")
                .arg(rows));
        const QString folder = warehouseFolder(rows);
        AppDir::set(folder);
        SearchKeys ours, peer, alone;
        {
            const Collaborators shared;
            MaterialEditor editor(shared);
            WarehouseWindow window(shared, editor);
            PeerWindow plain(folder);
            window.show();
            plain.show();
            QApplication::processEvents();
            const int rounds = rows > 100000 ? 7 : 15;
            for (int r = 0; r < rounds; ++r) {
                searchRound(window.searchField(), window.columnChooser(), ours);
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
        // peer's round (a pause in which other work went through the memory).
        const QString peerName = QStringLiteral("peer");
        line(QStringLiteral("key that matches rows (\"7\"), warm"), median(alone.matching), peerName,
             median(peer.matching));
        line(QStringLiteral("key that matches rows, first key after the peer"), median(ours.matching),
             peerName, median(peer.matching));
        line(QStringLiteral("key that matches no row (\"7Q\"), warm"), median(alone.noMatch), peerName,
             median(peer.noMatch));
        line(QStringLiteral("Backspace back to \"7\", warm"), median(alone.backToMatch), peerName,
             median(peer.backToMatch));
        line(QStringLiteral("choosing the search column, warm"), median(alone.column), peerName,
             median(peer.column));
        line(QStringLiteral("Backspace that empties the search, warm"), median(alone.emptying), peerName,
             median(peer.emptying));
    }
}

} // namespace Bench

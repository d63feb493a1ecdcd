// A search keystroke in the warehouse window, against a plain-Qt program doing the same.
//
// Ours: the program's WarehouseWindow (ListWindow, SearchFilter, TableModel over DbfTable),
// shown off screen. The peer: the same file loaded into a QAbstractTableModel of texts, a
// QSortFilterProxyModel with a fixed-string, case-sensitive filter on the chosen column, a
// QTableView, a QLineEdit and a QComboBox. Both get the same key events, one after the other
// in the same run; a keystroke is timed until the event queue (the repaint included) is empty.

#include "BenchSupport.h"
#include "catalogues/MaterialEditor.h"
#include "catalogues/WarehouseWindow.h"
#include "common/Collaborators.h"
#include "store/AppDir.h"
#include "store/DbfTable.h"
#include "store/TableLayouts.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <QtEndian>
#include <cstring>
#include <map>

namespace Bench {

namespace {

const QStringList shownColumns = shownWarehouseColumns();

// The plain model: every shown text of every row decoded once, at load.
class PeerModel : public QAbstractTableModel
{
public:
    explicit PeerModel(const QString& folder)
    {
        QFile file(folder + QStringLiteral("/datafile/materiały.dbf"));
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        const int count = qFromLittleEndian<quint32>(bytes.constData() + 4);
        const int headerLength = qFromLittleEndian<quint16>(bytes.constData() + 8);
        const int recordLength = qFromLittleEndian<quint16>(bytes.constData() + 10);
        // Column offsets from the field descriptors.
        std::map<QString, std::pair<int, int>> where;
        int offset = 1;
        for (int pos = 32; bytes.at(pos) != 0x0D; pos += 32) {
            const QString name = QString::fromLatin1(bytes.constData() + pos);
            const int width = static_cast<unsigned char>(bytes.at(pos + 16));
            where[name] = {offset, width};
            offset += width;
        }
        m_rows.reserve(count);
        for (int r = 0; r < count; ++r) {
            const char* record = bytes.constData() + headerLength + qsizetype(r) * recordLength;
            QStringList row;
            for (const QString& column : shownColumns) {
                const auto [at, width] = where[column];
                int w = width;
                while (w > 0 && record[at + w - 1] == ' ')
                    --w;
                row.append(QString::fromUtf8(record + at, w));
            }
            m_rows.append(row);
        }
    }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(shownColumns.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return m_rows[index.row()][index.column()];
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return shownColumns.value(section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    QList<QStringList> m_rows;
};

class PeerWindow : public QDialog
{
public:
    explicit PeerWindow(const QString& folder) : model(folder)
    {
        proxy.setSourceModel(&model);
        proxy.setFilterCaseSensitivity(Qt::CaseSensitive);
        proxy.setFilterKeyColumn(1);
        auto* layout = new QVBoxLayout(this);
        grid = new QTableView(this);
        grid->setModel(&proxy);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        layout->addWidget(grid, 1);
        chooser = new QComboBox(this);
        chooser->addItems({"Nr. katalogowy", "Nazwa towaru", "Symbol/Indeks", "Kod kreskowy"});
        field = new QLineEdit(this);
        layout->addWidget(chooser);
        layout->addWidget(field);
        const int keyColumns[] = {1, 4, 0, 2};
        connect(field, &QLineEdit::textChanged, this,
                [this](const QString& text) { proxy.setFilterFixedString(text); });
        connect(chooser, &QComboBox::currentIndexChanged, this,
                [this, keyColumns](int i) { proxy.setFilterKeyColumn(keyColumns[i]); });
        resize(900, 600);
    }
    PeerModel model;
    QSortFilterProxyModel proxy;
    QTableView* grid;
    QComboBox* chooser;
    QLineEdit* field;
};

struct Keystrokes
{
    std::vector<double> matching, noMatch, backToMatch, column, emptying;
};

// One round: "7" (matches), "7Q" (matches nothing), Backspace ("7"), the column chooser down
// and up again (with "7"), Backspace (empties the search).
void round(QLineEdit* field, QComboBox* chooser, Keystrokes& k)
{
    auto timed = [](std::vector<double>& into, const std::function<void()>& act) {
        QElapsedTimer t;
        t.start();
        act();
        QApplication::processEvents();
        into.push_back(msSince(t));
    };
    timed(k.matching, [&] { QTest::keyClick(field, '7'); });
    timed(k.noMatch, [&] { QTest::keyClick(field, 'Q'); });
    timed(k.backToMatch, [&] { QTest::keyClick(field, Qt::Key_Backspace); });
    timed(k.column, [&] { QTest::keyClick(chooser, Qt::Key_Down); });
    timed(k.column, [&] { QTest::keyClick(chooser, Qt::Key_Up); });
    timed(k.emptying, [&] { QTest::keyClick(field, Qt::Key_Backspace); });
}

} // namespace

void searchKeystrokes(const std::vector<int>& sizes)
{
    for (const int rows : sizes) {
        heading(
            QStringLiteral("Search keystroke in the warehouse, %1 rows (median; peer: QAbstractTableModel + "
                           "QSortFilterProxyModel)")
                .arg(rows));
        const QString folder = warehouseFolder(rows);
        AppDir::set(folder);
        Keystrokes ours, peer, alone;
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
                round(window.searchField(), window.columnChooser(), ours);
                round(plain.field, plain.chooser, peer);
            }
            // The same rounds of ours with no peer work in between: in the paired rounds our first
            // keystroke comes right after the peer has gone through its whole model, which leaves
            // the memory our table lies in cold (caches and page tables), so it pays for that too.
            for (int r = 0; r < rounds; ++r)
                round(window.searchField(), window.columnChooser(), alone);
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

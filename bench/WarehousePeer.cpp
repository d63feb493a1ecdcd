/*
 * Builds a plain-Qt counterpart of the warehouse window for the search benchmarks. PeerModel reads
 * the whole table file into memory once and keeps, for each record, the trimmed texts of the shown
 * columns. PeerWindow puts that model under either a stock QSortFilterProxyModel or a TunedProxy
 * and wires the search field and column chooser to it. TunedProxy caches one column's texts on
 * first use and filters with them until the source model reports a change.
 */
#include "WarehousePeer.h"

#include "BenchSupport.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>
#include <QtEndian>
#include <map>
#include <utility>

namespace Bench {

namespace {

// Built once at namespace scope; it gives the column order, the column count and the header texts.
const QStringList shownColumns = shownWarehouseColumns();

} // namespace

PeerModel::PeerModel(const QString& folder)
{
    QFile file(folder + QStringLiteral("/datafile/materiały.dbf"));
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    // The dBase header holds the record count at bytes 4–7, the header length at bytes 8–9 and the
    // record length at bytes 10–11.
    const int count = qFromLittleEndian<quint32>(bytes.constData() + 4);
    const int headerLength = qFromLittleEndian<quint16>(bytes.constData() + 8);
    const int recordLength = qFromLittleEndian<quint16>(bytes.constData() + 10);
    // Column offsets from the field descriptors.
    std::map<QString, std::pair<int, int>> where;
    int offset = 1;
    // Field descriptors are 32 bytes each, starting at byte 32 and ending at the 0x0D byte. The
    // name is the NUL-terminated text at the start of a descriptor and the width is its byte 16.
    // Offsets start at 1, after the deletion flag.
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
            // For a shown column absent from the file, operator[] inserts {0, 0}, so its text is
            // empty.
            const auto [at, width] = where[column];
            int w = width;
            // Trailing spaces are trimmed: "S00001    " in a ten-byte field becomes "S00001".
            while (w > 0 && record[at + w - 1] == ' ')
                --w;
            row.append(QString::fromUtf8(record + at, w));
        }
        m_rows.append(row);
    }
}

// The table is flat, so only the invalid root index has rows.
int PeerModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int PeerModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(shownColumns.size());
}

QVariant PeerModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return m_rows[index.row()][index.column()];
}

QVariant PeerModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return shownColumns.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

void TunedProxy::setSourceModel(QAbstractItemModel* model)
{
    if (sourceModel())
        disconnect(sourceModel(), nullptr, this, nullptr);
    // The cache is dropped whenever the source changes, including a switch to another model.
    m_keys.clear();
    // Connected before the base class connects its own handlers, so that the texts are dropped
    // before it filters the changed rows again.
    if (model) {
        const auto drop = [this] { m_keys.clear(); };
        connect(model, &QAbstractItemModel::modelReset, this, drop);
        connect(model, &QAbstractItemModel::layoutChanged, this, drop);
        connect(model, &QAbstractItemModel::dataChanged, this, drop);
        connect(model, &QAbstractItemModel::rowsInserted, this, drop);
        connect(model, &QAbstractItemModel::rowsRemoved, this, drop);
        connect(model, &QAbstractItemModel::rowsMoved, this, drop);
    }
    QSortFilterProxyModel::setSourceModel(model);
}

void TunedProxy::setSearch(const QString& text, int column)
{
    m_text = text;
    m_column = column;
    invalidate();
}

// Builds the display texts of every row of the column on the first request and stores them; later
// calls return the stored list until a source change clears it.
const QStringList& TunedProxy::keysOf(int column) const
{
    const auto found = m_keys.constFind(column);
    if (found != m_keys.cend())
        return *found;
    QStringList keys;
    const int rows = sourceModel()->rowCount();
    keys.reserve(rows);
    for (int row = 0; row < rows; ++row)
        keys.append(sourceModel()->data(sourceModel()->index(row, column), Qt::DisplayRole).toString());
    return *m_keys.insert(column, std::move(keys));
}

bool TunedProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (m_text.isEmpty() || sourceParent.isValid())
        return true;
    // A plain case-sensitive substring test on the cached text of the source row; an empty search
    // accepts every row.
    return keysOf(m_column).at(sourceRow).contains(m_text, Qt::CaseSensitive);
}

PeerWindow::PeerWindow(PeerModel& model, Proxy kind) : model(model)
{
    // Maps the chooser's item index to a model column: item 0 to column 1 (CatalogueNumber), 1 to
    // 4 (Name), 2 to 0 (Symbol) and 3 to 2 (Code), in the order shownWarehouseColumns() returns.
    const int keyColumns[] = {1, 4, 0, 2};
    auto* layout = new QVBoxLayout(this);
    grid = new QTableView(this);
    chooser = new QComboBox(this);
    chooser->addItems({"Nr. katalogowy", "Nazwa towaru", "Symbol/Indeks", "Kod kreskowy"});
    field = new QLineEdit(this);
    if (kind == Proxy::Plain) {
        proxy = std::make_unique<QSortFilterProxyModel>();
        proxy->setSourceModel(&model);
        proxy->setFilterCaseSensitivity(Qt::CaseSensitive);
        // Starts on column 1, matching the chooser's initial item 0.
        proxy->setFilterKeyColumn(1);
        QSortFilterProxyModel* plain = proxy.get();
        connect(field, &QLineEdit::textChanged, this,
                [plain](const QString& text) { plain->setFilterFixedString(text); });
        connect(chooser, &QComboBox::currentIndexChanged, this,
                [plain, keyColumns](int i) { plain->setFilterKeyColumn(keyColumns[i]); });
    } else {
        auto tuned = std::make_unique<TunedProxy>();
        tuned->setSourceModel(&model);
        TunedProxy* t = tuned.get();
        // A text change reads the chooser's current item; every change calls setSearch, which
        // filters all rows again through invalidate().
        connect(field, &QLineEdit::textChanged, this, [this, t, keyColumns](const QString& text) {
            t->setSearch(text, keyColumns[chooser->currentIndex()]);
        });
        connect(chooser, &QComboBox::currentIndexChanged, this,
                [this, t, keyColumns](int i) { t->setSearch(field->text(), keyColumns[i]); });
        proxy = std::move(tuned);
    }
    // `proxy` owns whichever proxy was built; setModel() makes the grid show it without taking
    // ownership.
    grid->setModel(proxy.get());
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(grid, 1);
    layout->addWidget(chooser);
    layout->addWidget(field);
    resize(900, 600);
}

} // namespace Bench

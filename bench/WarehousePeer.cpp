#include "WarehousePeer.h"

#include "BenchSupport.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>
#include <QtEndian>
#include <map>

namespace Bench {

namespace {

const QStringList shownColumns = shownWarehouseColumns();

} // namespace

PeerModel::PeerModel(const QString& folder)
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

PeerWindow::PeerWindow(const QString& folder) : model(folder)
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

} // namespace Bench

#include "common/GridColumns.h"

#include "common/TableModel.h"

#include <QEvent>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <algorithm>

namespace {

// A column with no width of its own shows at most this many average characters of its stored width.
constexpr int storedCapCharacters = 16;
// The least room a figure gets: "999 999,99".
const QString widestFigure = QStringLiteral("999 999,99");

bool isFigure(const TableModel::Column& column)
{
    return column.alignment & Qt::AlignRight;
}

bool isLeftText(const TableModel::Column& column)
{
    return !(column.alignment & (Qt::AlignRight | Qt::AlignHCenter));
}

} // namespace

GridColumns::GridColumns(QTableView* grid, const TableModel* model)
    : QObject(grid), m_grid(grid), m_model(model)
{
}

void GridColumns::install(QTableView* grid, const TableModel* model)
{
    if (grid->findChild<GridColumns*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    auto* sizer = new GridColumns(grid, model);
    grid->horizontalHeader()->setStretchLastSection(false);
    grid->viewport()->installEventFilter(sizer);
    connect(model, &TableModel::modelAboutToBeReset, sizer, [sizer] { sizer->m_resetting = true; });
    connect(model, &TableModel::modelReset, sizer, &GridColumns::onModelReset);
    connect(grid->horizontalHeader(), &QHeaderView::sectionResized, sizer,
            [sizer](int section, int, int newSize) { sizer->onSectionResized(section, newSize); });
    sizer->m_shape = sizer->shape();
    sizer->fit();
}

void GridColumns::letNameGiveWay(QTableView* grid)
{
    if (auto* sizer = grid->findChild<GridColumns*>(QString(), Qt::FindDirectChildrenOnly)) {
        sizer->m_nameGivesWay = true;
        sizer->fit();
    }
}

bool GridColumns::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && !m_fitting && m_grid->viewport()->width() != m_fittedWidth)
        fit();
    return QObject::eventFilter(watched, event);
}

// Per column its field, title, given width, alignment and stored width: a reset that leaves these
// as they were (rows read anew, a search) leaves the widths alone.
QStringList GridColumns::shape() const
{
    QStringList shape;
    const DbfTable* table = m_model ? m_model->table() : nullptr;
    for (int i = 0; m_model && i < m_model->columnCount(); ++i) {
        const TableModel::Column& column = m_model->columns().at(i);
        const int field = table && table->isOpen() ? table->fieldIndex(column.field) : -1;
        shape << QStringLiteral("%1|%2|%3|%4|%5")
                     .arg(column.field, column.title)
                     .arg(column.width)
                     .arg(int(column.alignment))
                     .arg(field >= 0 ? table->fields().at(field).width : 0);
    }
    return shape;
}

void GridColumns::onModelReset()
{
    m_resetting = false;
    QStringList now = shape();
    if (now == m_shape)
        return;
    m_shape = std::move(now);
    fit();
}

void GridColumns::onSectionResized(int section, int newSize)
{
    if (m_fitting || m_resetting || !m_model || section >= m_model->columnCount())
        return;
    m_userWidths.insert(m_model->columns().at(section).field, newSize);
}

void GridColumns::fit()
{
    QHeaderView* header = m_grid->horizontalHeader();
    const int count = m_model ? std::min(m_model->columnCount(), header->count()) : 0;
    if (count == 0)
        return;
    const QFontMetrics metrics = m_grid->fontMetrics();
    const int padding = 2 * m_grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8;
    const int figure = metrics.horizontalAdvance(widestFigure) + padding;
    const DbfTable* table = m_model->table();

    QList<int> title(count), stored(count), width(count);
    QList<bool> user(count);
    int total = 0;
    for (int i = 0; i < count; ++i) {
        const TableModel::Column& column = m_model->columns().at(i);
        const int field = table && table->isOpen() ? table->fieldIndex(column.field) : -1;
        stored[i] = field >= 0 ? table->fields().at(field).width : 0;
        title[i] = header->sectionSizeHint(i);
        user[i] = m_userWidths.contains(column.field);
        if (user[i]) {
            width[i] = m_userWidths.value(column.field);
        } else {
            int own = column.width;
            if (own <= 0)
                own = isFigure(column)
                          ? figure
                          : metrics.averageCharWidth() * std::min(stored[i], storedCapCharacters) + padding;
            if (column.amount)
                own = std::max(own, figure);
            width[i] = std::max(own, title[i]);
        }
        total += width[i];
    }

    // The roomiest text column: the one holding the longest texts, its own width deciding a tie.
    int roomiest = -1;
    for (int i = 0; i < count; ++i)
        if (!user[i] && isLeftText(m_model->columns().at(i)) &&
            (roomiest < 0 || std::pair(stored[i], width[i]) > std::pair(stored[roomiest], width[roomiest])))
            roomiest = i;

    const int room = m_grid->viewport()->width();
    if (total < room && roomiest >= 0) {
        width[roomiest] += room - total;
    } else if (total > room && m_nameGivesWay) {
        // The name first, then the other text columns in proportion, each down to its title.
        int excess = total - room;
        if (roomiest >= 0) {
            const int less = std::min(excess, width[roomiest] - title[roomiest]);
            width[roomiest] -= less;
            excess -= less;
        }
        int surplus = 0;
        for (int i = 0; i < count; ++i)
            if (!user[i] && !isFigure(m_model->columns().at(i)))
                surplus += width[i] - title[i];
        const int taken = std::min(excess, surplus);
        for (int i = 0; i < count && taken > 0; ++i)
            if (!user[i] && !isFigure(m_model->columns().at(i)))
                width[i] = std::max(
                    title[i], width[i] - int((qint64(width[i] - title[i]) * taken + surplus - 1) / surplus));
    }

    m_fitting = true;
    for (int i = 0; i < count; ++i)
        if (header->sectionSize(i) != width[i])
            header->resizeSection(i, width[i]);
    m_fitting = false;
    m_fittedWidth = room;
}

#include "common/GridColumns.h"

#include "common/TableModel.h"

#include <QEvent>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <algorithm>

namespace {

// A long text shows this many average characters before the cap cuts it.
constexpr int textCapCharacters = 32;
// The least room a figure gets: "999 999,99".
const QString widestFigure = QStringLiteral("999 999,99");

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
    // Queued, so that a burst of changes (a table reopened, rows read anew) sizes once.
    auto later = [sizer] { QMetaObject::invokeMethod(sizer, &GridColumns::fit, Qt::QueuedConnection); };
    connect(model, &TableModel::modelReset, sizer, later);
    connect(model, &TableModel::rowsInserted, sizer, later);
    connect(model, &TableModel::rowsRemoved, sizer, later);
    connect(model, &TableModel::dataChanged, sizer, later);
    sizer->fit();
}

bool GridColumns::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && !m_fitting)
        fit();
    return QObject::eventFilter(watched, event);
}

// The text column whose stored values run longest (the name, as a rule), else the last column.
int GridColumns::roomiestColumn() const
{
    const DbfTable* table = m_model->table();
    int roomiest = m_model->columnCount() - 1;
    int widest = 0;
    for (int i = 0; table && table->isOpen() && i < m_model->columnCount(); ++i) {
        const TableModel::Column& column = m_model->columns().at(i);
        const int field = table->fieldIndex(column.field);
        if (field >= 0 && !(column.alignment & Qt::AlignRight) && table->fields().at(field).width > widest) {
            widest = table->fields().at(field).width;
            roomiest = i;
        }
    }
    return roomiest;
}

void GridColumns::fit()
{
    QHeaderView* header = m_grid->horizontalHeader();
    const int count = m_model ? m_model->columnCount() : 0;
    if (count == 0)
        return;
    const QFontMetrics metrics = m_grid->fontMetrics();
    const int cap = metrics.averageCharWidth() * textCapCharacters;
    const int figure = metrics.horizontalAdvance(widestFigure) +
                       2 * m_grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8;

    QList<int> title(count), wanted(count), width(count);
    QList<bool> text(count);
    int total = 0;
    for (int i = 0; i < count; ++i) {
        title[i] = header->sectionSizeHint(i);
        const int content = static_cast<const QAbstractItemView*>(m_grid)->sizeHintForColumn(i);
        text[i] = !(m_model->columns().at(i).alignment & Qt::AlignRight);
        wanted[i] = std::max(title[i], text[i] ? content : std::max(content, figure));
        width[i] = text[i] ? std::max(title[i], std::min(wanted[i], cap)) : wanted[i];
        total += width[i];
    }
    const int room = m_grid->viewport()->width();
    if (total < room) {
        // The text columns the cap cut take what they miss, the last column the rest.
        int spare = room - total;
        for (int i = 0; i < count && spare > 0; ++i) {
            const int more = std::min(spare, wanted[i] - width[i]);
            width[i] += more;
            spare -= more;
        }
        width[roomiestColumn()] += spare;
    } else if (total > room) {
        // Text columns give back, in proportion, what they hold above their titles.
        int surplus = 0;
        for (int i = 0; i < count; ++i)
            if (text[i])
                surplus += width[i] - title[i];
        const int excess = std::min(total - room, surplus);
        if (surplus > 0)
            for (int i = 0; i < count; ++i)
                if (text[i])
                    width[i] -= int(qint64(width[i] - title[i]) * excess / surplus + 1);
        for (int i = 0; i < count; ++i)
            width[i] = std::max(width[i], title[i]);
    }
    m_fitting = true;
    for (int i = 0; i < count; ++i)
        header->resizeSection(i, width[i]);
    m_fitting = false;
}

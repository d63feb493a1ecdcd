#include "common/GridColumns.h"

#include "common/GridHeader.h"
#include "common/RowNumbersHeader.h"
#include "common/TableModel.h"

#include <QEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <algorithm>

namespace {

using Holds = TableModel::Column::Holds;

// A column with no width of its own shows at most this many characters of its stored width.
constexpr int storedCapCharacters = 16;
// What a giving-way column keeps: a catalogue number such as "CLS6-B16".
constexpr int leastCharacters = 8;
// What the name keeps where a grid is for names: a material such as "WYŁĄCZNIK NADPRĄDOWY S301 B16".
constexpr int nameCharacters = 30;
// The row numbers are given room for this many rows, so that rows coming in change only the
// roomiest column.
constexpr int rowsAllowedFor = 9999;
// A title breaks in two only where that frees the room of a few characters.
constexpr int breakingFrees = 16;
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

// Values shorter than a title may be: its title may then stand on two lines.
bool holdsShortValues(const TableModel::Column& column)
{
    return isFigure(column) || column.amount || !column.items.isEmpty() || column.characters > 0 ||
           column.holds == Holds::Digits;
}

// The width of one character of the kind a column holds.
double characterWidth(const QFontMetrics& metrics, Holds holds)
{
    switch (holds) {
    case Holds::Digits:
        return metrics.horizontalAdvance(QStringLiteral("0123456789")) / 10.0;
    case Holds::Capitals:
        return metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ")) / 26.0;
    case Holds::Text:
        break;
    }
    return metrics.averageCharWidth();
}

int characters(const QFontMetrics& metrics, Holds holds, int count, int padding)
{
    return int(std::ceil(characterWidth(metrics, holds) * count)) + padding;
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
        sizer->m_givesWay = sizer->m_nameFirst = true;
        sizer->fit();
    }
}

void GridColumns::letColumnsGiveWay(QTableView* grid)
{
    if (auto* sizer = grid->findChild<GridColumns*>(QString(), Qt::FindDirectChildrenOnly)) {
        sizer->m_givesWay = true;
        sizer->fit();
    }
}

bool GridColumns::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && !m_fitting && m_grid->viewport()->width() != m_fittedWidth)
        fit();
    return QObject::eventFilter(watched, event);
}

// Per column what its width is worked out from: a reset that leaves these as they were (rows
// read anew, a search) leaves the widths alone.
QStringList GridColumns::shape() const
{
    QStringList shape;
    const DbfTable* table = m_model ? m_model->table() : nullptr;
    for (int i = 0; m_model && i < m_model->columnCount(); ++i) {
        const TableModel::Column& column = m_model->columns().at(i);
        const int field = table && table->isOpen() ? table->fieldIndex(column.field) : -1;
        shape << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                     .arg(column.field, column.title)
                     .arg(column.width)
                     .arg(int(column.alignment))
                     .arg(field >= 0 ? table->fields().at(field).width : 0)
                     .arg(int(column.holds))
                     .arg(column.characters)
                     .arg(column.amount)
                     .arg(column.items.join(QLatin1Char('\n')));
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

// The room the columns are fitted to before the roomiest column takes what is left: the grid's
// width with its vertical scroll bar and the row numbers of a long table in it.
int GridColumns::leastRoom() const
{
    int room = m_grid->viewport()->width();
    const QScrollBar* bar = m_grid->verticalScrollBar();
    if (m_grid->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && !bar->isVisibleTo(m_grid))
        room -= m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar);
    if (const auto* numbers = qobject_cast<const RowNumbersHeader*>(m_grid->verticalHeader());
        numbers && numbers->isVisibleTo(m_grid))
        room -= std::max(0, numbers->widthFor(rowsAllowedFor) - numbers->sizeHint().width());
    return room;
}

// The room the columns have while the table is short: the grid's width without a vertical scroll
// bar and with the row numbers of fewer than ten rows.
int GridColumns::shortTableRoom() const
{
    int room = m_grid->viewport()->width();
    const QScrollBar* bar = m_grid->verticalScrollBar();
    if (m_grid->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOn && bar->isVisibleTo(m_grid))
        room += m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar);
    if (const auto* numbers = qobject_cast<const RowNumbersHeader*>(m_grid->verticalHeader());
        numbers && numbers->isVisibleTo(m_grid))
        room += std::max(0, numbers->sizeHint().width() - numbers->widthFor(1));
    return room;
}

void GridColumns::fit()
{
    auto* header = qobject_cast<GridHeader*>(m_grid->horizontalHeader());
    const int count = m_model && header ? std::min(m_model->columnCount(), header->count()) : 0;
    if (count == 0)
        return;
    const QFontMetrics metrics = m_grid->fontMetrics();
    const int padding = 2 * m_grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8;
    const int figure = metrics.horizontalAdvance(widestFigure) + padding;
    const DbfTable* table = m_model->table();

    QList<int> stored(count), titleOne(count), titleTwo(count), width(count), least(count), measured(count);
    QList<bool> user(count), twoLines(count);
    int total = 0;
    for (int i = 0; i < count; ++i) {
        const TableModel::Column& column = m_model->columns().at(i);
        const int field = table && table->isOpen() ? table->fieldIndex(column.field) : -1;
        stored[i] = field >= 0 ? table->fields().at(field).width : 0;
        titleOne[i] = header->titleWidth(i, false);
        titleTwo[i] = titleOne[i];
        if (holdsShortValues(column))
            titleTwo[i] = std::min(titleOne[i], header->titleWidth(i, true));
        int own = 0;
        int keeps = 0; // what the column keeps when it gives way
        if (!column.items.isEmpty()) {
            for (const QString& item : column.items)
                own = std::max(own, metrics.horizontalAdvance(item) + padding);
            keeps = own;
        } else if (column.characters > 0) {
            own = keeps = characters(metrics, column.holds, column.characters, padding);
        } else if (isFigure(column) && column.holds == Holds::Text) {
            own = keeps = figure;
        } else {
            const int holds = std::min(stored[i], storedCapCharacters);
            own = characters(metrics, column.holds, holds, padding);
            keeps = characters(metrics, column.holds, std::min(holds, leastCharacters), padding);
        }
        if (column.width > 0)
            own = column.width;
        keeps = std::min(keeps, own);
        if (column.amount)
            own = keeps = std::max(own, figure);
        // A window's own width is drawn for its title on one line; a measured column's title
        // stands on two lines where its values are narrower.
        if (titleOne[i] - std::max(keeps, titleTwo[i]) < breakingFrees)
            titleTwo[i] = titleOne[i];
        width[i] = std::max(own, column.width <= 0 ? titleTwo[i] : titleOne[i]);
        least[i] =
            isFigure(column) || column.amount ? width[i] : std::min(width[i], std::max(keeps, titleTwo[i]));
        measured[i] = width[i];
        user[i] = m_userWidths.contains(column.field);
        if (user[i]) {
            width[i] = least[i] = m_userWidths.value(column.field);
            twoLines[i] = header->hasTwoLines(i);
        }
        total += width[i];
    }

    // The roomiest text column: the one holding the longest texts, its measured width deciding a
    // tie. It stays the roomiest when the user resizes it: then no column takes the room left over,
    // as no other column grows past its measure.
    int roomiest = -1;
    for (int i = 0; i < count; ++i)
        if (isLeftText(m_model->columns().at(i)) &&
            (roomiest < 0 ||
             std::pair(stored[i], measured[i]) > std::pair(stored[roomiest], measured[roomiest])))
            roomiest = i;
    // Resized by the user, it gives nothing, but the others still give a long table its room.
    const bool hasRoomiest = roomiest >= 0;
    if (roomiest >= 0 && user[roomiest])
        roomiest = -1;
    if (roomiest >= 0 && m_givesWay) {
        // Where a grid is for names, the name has room for a typical one before the rest is shared.
        const TableModel::Column& name = m_model->columns().at(roomiest);
        const int typical =
            std::max(titleOne[roomiest],
                     characters(metrics, name.holds, std::min(stored[roomiest], nameCharacters), padding));
        if (m_nameFirst && width[roomiest] < typical) {
            total += typical - width[roomiest];
            width[roomiest] = typical;
        }
        least[roomiest] = std::min(width[roomiest], typical);
    }

    // Takes up to `excess` from the columns other than the roomiest, in proportion to what each
    // can give, down to what it keeps.
    auto othersGive = [&](int excess) {
        int surplus = 0;
        for (int i = 0; i < count; ++i)
            if (i != roomiest)
                surplus += width[i] - least[i];
        const int taken = std::min(excess, surplus);
        for (int i = 0; i < count && taken > 0; ++i) {
            if (i == roomiest || width[i] == least[i])
                continue;
            const int less = std::min(width[i] - least[i],
                                      int((qint64(width[i] - least[i]) * taken + surplus - 1) / surplus));
            width[i] -= less;
            total -= less;
        }
    };
    auto roomiestGives = [&](int excess) {
        const int less = std::max(0, std::min(excess, width[roomiest] - least[roomiest]));
        width[roomiest] -= less;
        total -= less;
    };
    const int room = m_grid->viewport()->width();
    // Where the columns fit a short table, a long table's scroll bar and row numbers take their
    // room from the roomiest column first, then from the others, so that every column stays in view.
    const bool givesToLongTable = !m_givesWay && hasRoomiest && total <= shortTableRoom();
    if (m_givesWay && total > leastRoom()) {
        // The other columns first, in proportion, then the name, each down to what it keeps.
        othersGive(total - leastRoom());
        if (roomiest >= 0)
            roomiestGives(total - leastRoom());
    } else if (givesToLongTable && total > room) {
        if (roomiest >= 0)
            roomiestGives(total - room);
        othersGive(total - room);
    }
    // The roomiest column takes the room left over (and the scroll bar and the row numbers
    // from it, where the columns were fitted to leave them room).
    if (roomiest >= 0 && total != room)
        width[roomiest] = std::max(m_givesWay || givesToLongTable ? least[roomiest] : width[roomiest],
                                   width[roomiest] + room - total);

    for (int i = 0; i < count; ++i)
        if (!user[i])
            twoLines[i] = width[i] < titleOne[i] && titleTwo[i] < titleOne[i];
    m_fitting = true;
    header->setTwoLineTitles(twoLines);
    for (int i = 0; i < count; ++i)
        if (header->sectionSize(i) != width[i])
            header->resizeSection(i, width[i]);
    m_fitting = false;
    m_fittedWidth = room;
}

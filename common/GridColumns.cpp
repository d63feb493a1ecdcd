#include "common/GridColumns.h"

#include "common/GridHeader.h"
#include "common/RowNumbersHeader.h"
#include "common/TableModel.h"

#include <QEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <algorithm>
#include <numeric>

namespace {

using Column = TableModel::Column;
using Holds = Column::Holds;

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

bool isFigure(const Column& column)
{
    return column.alignment & Qt::AlignRight;
}

bool isLeftText(const Column& column)
{
    return !(column.alignment & (Qt::AlignRight | Qt::AlignHCenter));
}

// Values shorter than a title may be: its title may then stand on two lines.
bool holdsShortValues(const Column& column)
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

// The width of the field a column shows, in characters; 0 where the table has no such field.
int storedWidth(const DbfTable* table, const QString& field)
{
    const int index = table && table->isOpen() ? table->fieldIndex(field) : -1;
    return index >= 0 ? table->fields().at(index).width : 0;
}

// The grid's font and what a cell keeps around its text: what columns are measured in.
struct Scale
{
    QFontMetrics metrics;
    int padding;
    int figure; // the least room of a figure

    int characters(Holds holds, int count) const
    {
        return int(std::ceil(characterWidth(metrics, holds) * count)) + padding;
    }
};

// A column's own width, and what it keeps when it gives way.
struct Measure
{
    int own = 0;
    int keeps = 0;
};

// What the columns of a grid are fitted from, and the widths they are given.
struct Fitting
{
    explicit Fitting(int count)
        : stored(count), titleOne(count), titleTwo(count), width(count), least(count), measured(count),
          user(count), twoLines(count)
    {
    }
    int count() const { return int(width.size()); }
    int total() const { return std::accumulate(width.cbegin(), width.cend(), 0); }

    QList<int> stored;   // characters of the field shown
    QList<int> titleOne; // room of the title on one line
    QList<int> titleTwo; // room of the title where it may stand on two lines
    QList<int> width;    // the width given
    QList<int> least;    // what the column keeps when it gives way
    QList<int> measured; // the width of its own measure
    QList<bool> user;    // sized by the user
    QList<bool> twoLines;
    int roomiest = -1; // the roomiest text column; -1 where none, or where the user resized it
};

// What a column holds: the widest item of its fixed list, the characters it declares, a figure, or
// its stored width (capped), keeping a catalogue number's width of it.
Measure measureHolding(const Column& column, int stored, const Scale& scale)
{
    Measure m;
    if (!column.items.isEmpty()) {
        for (const QString& item : column.items)
            m.own = std::max(m.own, scale.metrics.horizontalAdvance(item) + scale.padding);
        m.keeps = m.own;
    } else if (column.characters > 0) {
        m.own = m.keeps = scale.characters(column.holds, column.characters);
    } else if (isFigure(column) && column.holds == Holds::Text) {
        m.own = m.keeps = scale.figure;
    } else {
        const int holds = std::min(stored, storedCapCharacters);
        m.own = scale.characters(column.holds, holds);
        m.keeps = scale.characters(column.holds, std::min(holds, leastCharacters));
    }
    return m;
}

// The width its window was drawn with, else what it holds; an amount never narrower than a figure.
Measure measureColumn(const Column& column, int stored, const Scale& scale)
{
    Measure m = measureHolding(column, stored, scale);
    if (column.width > 0)
        m.own = column.width;
    m.keeps = std::min(m.keeps, m.own);
    if (column.amount)
        m.own = m.keeps = std::max(m.own, scale.figure);
    return m;
}

// The room a title needs where it may stand on two lines: over values shorter than it, and only
// where breaking frees the room of a few characters.
int titleOnTwoLines(const Column& column, const GridHeader& header, int section, int keeps)
{
    const int one = header.titleWidth(section, false);
    const int two = holdsShortValues(column) ? std::min(one, header.titleWidth(section, true)) : one;
    return one - std::max(keeps, two) < breakingFrees ? one : two;
}

// The measuring step: every column as wide as its measure and its title, before room is shared.
// A window's own width is drawn for its title on one line; a measured column's title stands on two
// lines where its values are narrower.
Fitting measure(const QList<Column>& columns, const DbfTable* table, const GridHeader& header, int count,
                const Scale& scale)
{
    Fitting f(count);
    for (int i = 0; i < count; ++i) {
        const Column& column = columns.at(i);
        f.stored[i] = storedWidth(table, column.field);
        const Measure m = measureColumn(column, f.stored[i], scale);
        f.titleOne[i] = header.titleWidth(i, false);
        f.titleTwo[i] = titleOnTwoLines(column, header, i, m.keeps);
        f.width[i] = std::max(m.own, column.width <= 0 ? f.titleTwo[i] : f.titleOne[i]);
        f.least[i] = isFigure(column) || column.amount
                         ? f.width[i]
                         : std::min(f.width[i], std::max(m.keeps, f.titleTwo[i]));
        f.measured[i] = f.width[i];
    }
    return f;
}

// The roomiest text column: the one holding the longest texts, its measured width deciding a tie;
// -1 where the grid has no text column.
int roomiestText(const QList<Column>& columns, const Fitting& f)
{
    int roomiest = -1;
    for (int i = 0; i < f.count(); ++i)
        if (isLeftText(columns.at(i)) &&
            (roomiest < 0 ||
             std::pair(f.stored[i], f.measured[i]) > std::pair(f.stored[roomiest], f.measured[roomiest])))
            roomiest = i;
    return roomiest;
}

// The user's widths: a column the user resized keeps that width and gives nothing. The roomiest
// stays the roomiest then, but takes no room left over, as no other column grows past its measure.
void keepUserWidths(Fitting& f, const QList<Column>& columns, const QHash<QString, int>& userWidths,
                    const GridHeader& header)
{
    for (int i = 0; i < f.count(); ++i) {
        f.user[i] = userWidths.contains(columns.at(i).field);
        if (f.user[i]) {
            f.width[i] = f.least[i] = userWidths.value(columns.at(i).field);
            f.twoLines[i] = header.hasTwoLines(i);
        }
    }
    if (f.roomiest >= 0 && f.user[f.roomiest])
        f.roomiest = -1;
}

// Takes up to `excess` from the columns other than the roomiest, in proportion to what each can
// give, down to what it keeps.
void othersGive(Fitting& f, int excess)
{
    int surplus = 0;
    for (int i = 0; i < f.count(); ++i)
        if (i != f.roomiest)
            surplus += f.width[i] - f.least[i];
    const int taken = std::min(excess, surplus);
    if (taken <= 0)
        return;
    for (int i = 0; i < f.count(); ++i) {
        const int spare = f.width[i] - f.least[i];
        if (i != f.roomiest && spare > 0)
            f.width[i] -= std::min(spare, int((qint64(spare) * taken + surplus - 1) / surplus));
    }
}

// Takes up to `excess` from the roomiest column, down to what it keeps.
void roomiestGives(Fitting& f, int excess)
{
    if (f.roomiest < 0)
        return;
    int& width = f.width[f.roomiest];
    width -= std::max(0, std::min(excess, width - f.least[f.roomiest]));
}

// A name that gives way: where a grid is for names, the name has room for a typical one before the
// rest is shared (it is widened to that where the name comes first). A grid too narrow for its
// columns takes room from the other columns first, in proportion, then from the name, each down to
// what it keeps; only what still does not fit scrolls.
void nameGivesWay(Fitting& f, const QList<Column>& columns, const Scale& scale, bool nameFirst, int room)
{
    if (const int name = f.roomiest; name >= 0) {
        const int typical =
            std::max(f.titleOne[name],
                     scale.characters(columns.at(name).holds, std::min(f.stored[name], nameCharacters)));
        if (nameFirst)
            f.width[name] = std::max(f.width[name], typical);
        f.least[name] = std::min(f.width[name], typical);
    }
    if (f.total() <= room)
        return;
    othersGive(f, f.total() - room);
    roomiestGives(f, f.total() - room);
}

// Where the columns fit a short table, a long table's scroll bar and row numbers take their room
// from the roomiest column first, down to what it keeps, then from the others, so that every
// column stays in view.
void giveALongTableItsRoom(Fitting& f, int room)
{
    if (f.total() <= room)
        return;
    roomiestGives(f, f.total() - room);
    othersGive(f, f.total() - room);
}

// The roomiest column takes the room left over. Where the columns were fitted to leave the scroll
// bar and the row numbers their room, it also gives those from its own, down to what it keeps.
void roomiestTakesTheRest(Fitting& f, int room, bool givesDownToLeast)
{
    const int roomiest = f.roomiest;
    const int total = f.total();
    if (roomiest < 0 || total == room)
        return;
    int& width = f.width[roomiest];
    width = std::max(givesDownToLeast ? f.least[roomiest] : width, width + room - total);
}

// A title stands on two lines where its column is narrower than it on one and it may break there;
// a column the user resized keeps its title as it stands.
void breakTitles(Fitting& f)
{
    for (int i = 0; i < f.count(); ++i)
        if (!f.user[i])
            f.twoLines[i] = f.width[i] < f.titleOne[i] && f.titleTwo[i] < f.titleOne[i];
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
        shape << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                     .arg(column.field, column.title)
                     .arg(column.width)
                     .arg(int(column.alignment))
                     .arg(storedWidth(table, column.field))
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

// Measures the columns, then applies the rules in turn: the user's widths, then either the name
// giving way or a short table's columns leaving a long table its room, and last the roomiest
// column taking what is left.
void GridColumns::fit()
{
    auto* header = qobject_cast<GridHeader*>(m_grid->horizontalHeader());
    const int count = m_model && header ? std::min(m_model->columnCount(), header->count()) : 0;
    if (count == 0)
        return;
    const QFontMetrics metrics = m_grid->fontMetrics();
    const int padding = 2 * m_grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8;
    const Scale scale{metrics, padding, metrics.horizontalAdvance(widestFigure) + padding};
    const QList<Column>& columns = m_model->columns();

    Fitting f = measure(columns, m_model->table(), *header, count, scale);
    f.roomiest = roomiestText(columns, f);
    // Resized by the user, the roomiest gives nothing, but the others still give a long table its room.
    const bool hasRoomiest = f.roomiest >= 0;
    keepUserWidths(f, columns, m_userWidths, *header);
    const int room = m_grid->viewport()->width();
    bool givesDownToLeast = m_givesWay;
    if (m_givesWay) {
        nameGivesWay(f, columns, scale, m_nameFirst, leastRoom());
    } else if (hasRoomiest && f.total() <= shortTableRoom()) {
        givesDownToLeast = true;
        giveALongTableItsRoom(f, room);
    }
    roomiestTakesTheRest(f, room, givesDownToLeast);
    breakTitles(f);

    m_fitting = true;
    header->setTwoLineTitles(f.twoLines);
    for (int i = 0; i < count; ++i)
        if (header->sectionSize(i) != f.width[i])
            header->resizeSection(i, f.width[i]);
    m_fitting = false;
    m_fittedWidth = room;
}

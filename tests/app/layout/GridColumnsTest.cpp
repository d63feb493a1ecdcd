#include "app/JobWorkspace.h"
#include "app/Windows.h"
#include "catalogues/JobRegisterWindow.h"
#include "catalogues/WarehouseWindow.h"
#include "common/TableModel.h"
#include "installation/switchboards/SwitchboardsWindow.h"
#include "store/DbfTable.h"
#include "store/ProgramSettings.h"
#include "store/TableLayouts.h"
#include "support/AppFolderFixture.h"

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>

namespace {

// A 1366 × 768 screen with a task bar below.
constexpr int screenWidth = 1366;
constexpr int screenHeight = 768 - 40;

class GridColumnsTest : public AppFolderFixture
{
protected:
    void SetUp() override
    {
        AppFolderFixture::SetUp();
        ProgramSettings::forgetCurrent();
    }
};

// Brings the page holding `grid` to the front of every stack above it (tab pages, wizard pages).
void bringForward(QTableView* grid)
{
    for (QWidget* w = grid; w && !w->isWindow(); w = w->parentWidget())
        if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget()))
            stack->setCurrentWidget(w);
}

// A quantity or money column (right-aligned) or the column naming the row's thing or person.
bool mustShow(const TableModel::Column& c)
{
    return (c.alignment & Qt::AlignRight) || c.title.startsWith(QStringLiteral("Nazwa")) ||
           c.title.startsWith(QStringLiteral("Imię"));
}

// The grids that keep their widths and scroll sideways, by window/grid, at the window's own size
// and maximised: the switchboard register leaves the description list beside it the room of its
// columns; the protocols' measurement lists give each measurement the room of its title.
const QStringList scrollAtOwnSize = {QStringLiteral("switchboardsWindow/grid"),
                                     QStringLiteral("houseProtocolEditor/sheetGrid"),
                                     QStringLiteral("pvProtocolEditor/sheetGrid")};
const QStringList scrollMaximised = {QStringLiteral("switchboardsWindow/grid")};

// What of `grid` a user cannot see at once: the titles cut, the names cut, and the columns that
// stand past the grid's right edge (all of them, or only those that must show; none where the
// grid scrolls sideways).
std::string hidden(const QTableView* grid, bool all, bool scrolls)
{
    const auto* model = qobject_cast<const TableModel*>(grid->model());
    const QHeaderView* header = grid->horizontalHeader();
    const int right = grid->viewport()->width();
    QStringList found;
    for (int i = 0; i < model->columnCount(); ++i) {
        const TableModel::Column& c = model->columns().at(i);
        if (header->sectionSize(i) < header->sectionSizeHint(i))
            found << QStringLiteral("title cut: ") + c.title;
        if (all && mustShow(c) &&
            header->sectionSize(i) < static_cast<const QAbstractItemView*>(grid)->sizeHintForColumn(i))
            found << QStringLiteral("value cut: ") + c.title;
        if (!scrolls && (all || mustShow(c)) &&
            (header->sectionViewportPosition(i) < 0 ||
             header->sectionViewportPosition(i) + header->sectionSize(i) > right))
            found << QStringLiteral("past the edge: ") + c.title;
    }
    if (!found.isEmpty())
        found << QStringLiteral("(columns %1 px in %2 px)").arg(header->length()).arg(right);
    return found.join(QStringLiteral(" | ")).toStdString();
}

} // namespace

// Every grid of the program, in its window as the program builds it: at the window's own size its
// titles show whole and its name, quantity and money columns lie inside the grid; with the window
// maximised on a 1366 × 768 screen every column does, with a client's long name whole. (A long
// e-mail may be cut: widths are worked out without reading rows, and the user may widen it.)
TEST_F(GridColumnsTest, EveryGridShowsItsColumnsOnA1366x768Screen)
{
    makeStartupTables();
    addClients({{QStringLiteral("Przedsiębiorstwo Usług Elektrycznych ABC Sp. z o.o."),
                 QStringLiteral("biuro.zamowienia@przedsiebiorstwo-abc.com.pl")}});
    Windows windows;
    windows.createAll();
    ASSERT_TRUE(prompts().messages().isEmpty()) << prompts().lastMessage().toStdString();

    int grids = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!qobject_cast<QDialog*>(window) && !qobject_cast<QMainWindow*>(window))
            continue;
        for (QTableView* grid : window->findChildren<QTableView*>()) {
            if (grid->window() != window || !qobject_cast<TableModel*>(grid->model()))
                continue;
            ++grids;
            const QString path = window->objectName() + QLatin1Char('/') + grid->objectName();
            SCOPED_TRACE(QStringLiteral("%1 (%2)").arg(path, window->windowTitle()).toStdString());
            window->show();
            if (window == windows.main) // shown maximised
                window->resize(window->size() + QSize(screenWidth, screenHeight) -
                               window->frameGeometry().size());
            bringForward(grid);
            QTest::qWait(20);
            if (!grid->isVisible()) // the job's materials, with no job open
                continue;
            EXPECT_LE(window->frameGeometry().width(), screenWidth);
            EXPECT_LE(window->frameGeometry().height(), screenHeight);
            EXPECT_EQ(hidden(grid, false, scrollAtOwnSize.contains(path)), "")
                << "at the window's own size " << window->width() << "×" << window->height();
            const QSize own = window->size();
            window->resize(window->size() + QSize(screenWidth, screenHeight) -
                           window->frameGeometry().size());
            QTest::qWait(20);
            EXPECT_EQ(hidden(grid, true, scrollMaximised.contains(path)), "") << "maximised";
            window->resize(own);
            window->hide();
        }
    }
    EXPECT_GE(grids, 20);
}

namespace {

// Shows `window` as a 1366 × 768 screen holds it: maximised, or at its own size.
void showOnTheScreen(QWidget* window, bool maximised)
{
    window->show();
    if (maximised)
        window->resize(window->size() + QSize(screenWidth, screenHeight) - window->frameGeometry().size());
    QTest::qWait(20);
}

// Each column as wide as the window was drawn with (wider where this font's title needs more, and
// a quantity or money column wide enough for "999 999,99"), and the room left over in the named column.
void expectDesignedWidths(const QTableView* grid, const QList<int>& designed, const QString& roomiest,
                          const QStringList& amounts = {})
{
    const QHeaderView* header = grid->horizontalHeader();
    ASSERT_EQ(header->count(), designed.size());
    const int widestAmount = grid->fontMetrics().horizontalAdvance(QStringLiteral("999 999,99"));
    QList<int> expected;
    int total = 0;
    for (int i = 0; i < designed.size(); ++i) {
        const QString title = grid->model()->headerData(i, Qt::Horizontal).toString();
        expected << std::max(designed[i], header->sectionSizeHint(i));
        if (amounts.contains(title)) {
            EXPECT_GT(header->sectionSize(i), widestAmount) << title.toStdString();
            expected.last() = std::max(expected.last(), header->sectionSize(i));
        }
        total += expected.last();
    }
    const int spare = std::max(0, grid->viewport()->width() - total);
    for (int i = 0; i < designed.size(); ++i) {
        const QString title = grid->model()->headerData(i, Qt::Horizontal).toString();
        EXPECT_EQ(header->sectionSize(i), expected[i] + (title == roomiest ? spare : 0))
            << title.toStdString();
    }
}

} // namespace

// The job grid of the main window, maximised, and the switchboards' description and module lists,
// at the window's own size, show their columns as wide as they were drawn with.
TEST_F(GridColumnsTest, GridsShowTheirDesignedWidthsAt1366x768)
{
    makeStartupTables();
    Windows windows;
    windows.createAll();
    JobWorkspace& workspace = windows.main->workspace();
    workspace.setWarehouse(windows.warehouse->table());
    workspace.setJobRegister(windows.jobRegister->table());
    ASSERT_TRUE(workspace.createJob(QStringLiteral("JAN KOWALSKI"), QStringLiteral("jan@example.pl"),
                                    QStringLiteral("DOM"), QDate(2026, 3, 2)));
    showOnTheScreen(windows.main, true);
    ASSERT_TRUE(windows.main->grid()->isVisible());
    {
        SCOPED_TRACE("job grid");
        // "Symbol/Indeks", "Nr. katalogowy", "Nazwa  towaru", "J. m.", "Ilość", "Cena netto",
        // "Wartość netto", "VAT %", "Wartość brutto"
        expectDesignedWidths(windows.main->grid(), {104, 120, 400, 69, 64, 96, 96, 50, 96},
                             QStringLiteral("Nazwa  towaru"),
                             {QStringLiteral("Ilość"), QStringLiteral("Cena netto"),
                              QStringLiteral("Wartość netto"), QStringLiteral("Wartość brutto")});
    }
    windows.main->hide();

    showOnTheScreen(windows.switchboards, false);
    // "Oznaczenie", "Numer obwodu", "Opis", "Parametry modułu", "Typ pola", "Ilość zajmowanych modułów"
    const QList<int> lines = {80, 110, 130, 120, 70, 180};
    {
        SCOPED_TRACE("description list");
        expectDesignedWidths(windows.switchboards->descriptionGrid(), lines, QStringLiteral("Opis"));
    }
    auto* module = windows.switchboards->findChild<QTableView*>(QStringLiteral("moduleGrid1"));
    ASSERT_TRUE(module && module->isVisible());
    {
        SCOPED_TRACE("1-module list");
        expectDesignedWidths(module, lines, QStringLiteral("Opis"));
    }
}

// A column the user widened keeps its width whatever the grid goes through next: a cursor move, a
// search key, a new row, a wider window.
TEST_F(GridColumnsTest, AColumnTheUserWidenedKeepsItsWidth)
{
    makeStartupTables();
    Windows windows;
    windows.createAll();
    WarehouseWindow* warehouse = windows.warehouse;
    DbfTable* table = warehouse->table();
    auto addMaterial = [&](const QString& name) {
        table->writeRow(DbfTable::RowChange::Append, [&] { table->setText(MaterialColumn::Name, name); });
    };
    for (const QString& name : {QStringLiteral("KABEL YDY 3X1,5"), QStringLiteral("KABEL YDY 3X2,5"),
                                QStringLiteral("GNIAZDO PODWÓJNE")})
        addMaterial(name);
    showOnTheScreen(warehouse, false);
    QTableView* grid = warehouse->grid();
    QHeaderView* header = grid->horizontalHeader();
    const int name = qobject_cast<TableModel*>(grid->model())->columnOf(MaterialColumn::Name);

    // The user drags the name's right border 150 px to the right.
    const int before = header->sectionSize(name);
    const QPoint border(header->sectionViewportPosition(name) + before - 1, header->height() / 2);
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, border);
    QTest::mouseMove(header->viewport(), border + QPoint(75, 0));
    QTest::mouseMove(header->viewport(), border + QPoint(150, 0));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, border + QPoint(150, 0));
    const int widened = header->sectionSize(name);
    ASSERT_GT(widened, before + 100);

    const struct
    {
        const char* step;
        std::function<void()> act;
    } steps[] = {
        {"cursor move", [&] { QTest::keyClick(grid, Qt::Key_Down); }},
        {"search key", [&] { QTest::keyClick(warehouse->searchField(), 'K'); }},
        {"new row", [&] { addMaterial(QStringLiteral("KABEL OMY 2X1")); }},
        {"wider window", [&] { warehouse->resize(warehouse->size() + QSize(80, 0)); }},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.act();
        QTest::qWait(20);
        EXPECT_EQ(header->sectionSize(name), widened);
    }
}

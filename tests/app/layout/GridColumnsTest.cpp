#include "app/JobWorkspace.h"
#include "app/Windows.h"
#include "catalogues/ClientsWindow.h"
#include "catalogues/JobRegisterWindow.h"
#include "catalogues/WarehouseWindow.h"
#include "catalogues/WholesalersWindow.h"
#include "commerce/InvoiceEditor.h"
#include "commerce/InvoiceRegisterWindow.h"
#include "common/ListWindow.h"
#include "common/TableModel.h"
#include "installation/protocols/HouseProtocolEditor.h"
#include "installation/protocols/PvProtocolEditor.h"
#include "installation/protocols/SheetList.h"
#include "installation/protocols/rules/ProtocolRecord.h"
#include "installation/switchboards/SwitchboardsWindow.h"
#include "store/DbfTable.h"
#include "store/DocumentLineLayouts.h"
#include "store/DocumentationLayouts.h"
#include "store/ProgramSettings.h"
#include "store/SwitchboardLayouts.h"
#include "store/TableLayouts.h"
#include "support/AppFolderFixture.h"
#include "support/GridTitles.h"

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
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

// Every grid of the program in its window (a dialog or the main window), as the program builds it.
QList<QTableView*> programGrids()
{
    QList<QTableView*> grids;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!qobject_cast<QDialog*>(window) && !qobject_cast<QMainWindow*>(window))
            continue;
        for (QTableView* grid : window->findChildren<QTableView*>())
            if (grid->window() == window && qobject_cast<TableModel*>(grid->model()))
                grids << grid;
    }
    return grids;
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
    for (QTableView* grid : programGrids()) {
        QWidget* window = grid->window();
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
        window->resize(window->size() + QSize(screenWidth, screenHeight) - window->frameGeometry().size());
        QTest::qWait(20);
        EXPECT_EQ(hidden(grid, true, scrollMaximised.contains(path)), "") << "maximised";
        // A value too long for its column is cut at its end, never wrapped to its first word.
        EXPECT_FALSE(grid->wordWrap());
        // On a 1920 × 1080 screen no column is narrower than on this one.
        QList<int> widths;
        for (int i = 0; i < grid->horizontalHeader()->count(); ++i)
            widths << grid->columnWidth(i);
        window->resize(window->size() + QSize(1920, 1080 - 40) - window->frameGeometry().size());
        QTest::qWait(20);
        for (int i = 0; i < widths.size(); ++i)
            EXPECT_GE(grid->columnWidth(i), widths[i])
                << grid->model()->headerData(i, Qt::Horizontal).toString().toStdString() << " at 1920 × 1080";
        window->resize(own);
        window->hide();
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

namespace {

// The room a cell of `grid` needs to show `text` whole: the text in the grid's font, the margin
// the item view keeps on either side of it and the grid line.
int cellNeeds(const QTableView* grid, const QString& text)
{
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    return QFontMetrics(grid->font()).horizontalAdvance(text) + 2 * margin + 1;
}

int columnTitled(const QTableView* grid, const QString& title)
{
    for (int i = 0; i < grid->model()->columnCount(); ++i)
        if (grid->model()->headerData(i, Qt::Horizontal).toString() == title)
            return i;
    return -1;
}

// Appends rows holding `text` in `field` (blank rows where no field is given) until `table` shows
// `rows` of them, and lets the grids over it settle.
void fillTo(DbfTable& table, int rows, const QString& field = {}, const QString& text = {})
{
    while (table.recordCount() < rows)
        table.writeRow(DbfTable::RowChange::Append, [&] {
            if (!field.isEmpty())
                table.setText(field, text);
        });
    QTest::qWait(20);
}

// A value a column must show whole, and whether the column must lie inside the grid unscrolled.
struct Shown
{
    const char* title;
    const char* value;
    bool inView = false;
};

// What of `values` the grid does not show as asked (empty when it shows every one).
std::string notShown(const QTableView* grid, const QList<Shown>& values)
{
    const QHeaderView* header = grid->horizontalHeader();
    QStringList found;
    for (const Shown& v : values) {
        const QString title = QString::fromUtf8(v.title);
        const int i = columnTitled(grid, title);
        if (i < 0) {
            found << QStringLiteral("no column ") + title;
            continue;
        }
        const int needs = cellNeeds(grid, QString::fromUtf8(v.value));
        if (header->sectionSize(i) < needs)
            found << QStringLiteral("%1: %2 px for \"%3\", which needs %4")
                         .arg(title)
                         .arg(header->sectionSize(i))
                         .arg(QString::fromUtf8(v.value))
                         .arg(needs);
        if (v.inView &&
            (header->sectionViewportPosition(i) < 0 ||
             header->sectionViewportPosition(i) + header->sectionSize(i) > grid->viewport()->width()))
            found << title + QStringLiteral(": past the edge");
    }
    return found.join(QStringLiteral(" | ")).toStdString();
}

} // namespace

// The job grid of the main window, maximised, shows its columns as wide as they were drawn with.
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
}

// The switchboards' description and module lists stand beside the register in a window of fixed
// size: their columns give way rather than scroll sideways, each showing its title whole, with a
// few lines and with a scroll bar's worth; only the description takes what the scroll bar needs.
TEST_F(GridColumnsTest, SwitchboardListsShowEveryColumnWithoutScrollingSideways)
{
    makeStartupTables();
    Windows windows;
    windows.createAll();
    SwitchboardsWindow* switchboards = windows.switchboards;
    QList<QTableView*> lists = {switchboards->descriptionGrid()};
    for (int width = 1; width <= 4; ++width)
        lists << switchboards->findChild<QTableView*>(QStringLiteral("moduleGrid%1").arg(width));
    showOnTheScreen(switchboards, false);
    int n = 0;
    for (QTableView* list : lists) {
        ASSERT_TRUE(list);
        SCOPED_TRACE(list->objectName().toStdString());
        DbfTable* table = qobject_cast<TableModel*>(list->model())->table();
        const QString file = QStringLiteral("lines%1.dbf").arg(++n);
        DbfTable::create(appDir(), file, TableLayouts::moduleDescriptions());
        table->open(appDir(), file);
        bringForward(list);
        QList<int> few;
        for (int rows : {2, 60}) {
            SCOPED_TRACE(rows);
            fillTo(*table, rows, ModuleColumn::Description, QStringLiteral("GNIAZDA KUCHNIA"));
            const QHeaderView* header = list->horizontalHeader();
            EXPECT_EQ(rows > 2, list->verticalScrollBar()->isVisible());
            EXPECT_EQ(cutColumnTitles(list), "");
            EXPECT_LE(header->length(), list->viewport()->width());
            EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
            EXPECT_GE(header->sectionSize(columnTitled(list, QStringLiteral("Ilość zajmowanych modułów"))),
                      cellNeeds(list, QStringLiteral("4")));
            for (int i = 0; i < header->count(); ++i) {
                if (rows == 2) {
                    few << header->sectionSize(i);
                } else if (list->model()->headerData(i, Qt::Horizontal).toString() !=
                           QStringLiteral("Opis")) {
                    EXPECT_EQ(header->sectionSize(i), few[i]) << i;
                }
            }
        }
    }
}

// A name the user widened or narrowed keeps its width whatever the grid goes through next: a
// cursor move, a search key, a new row, rows leaving and taking the scroll bar with them, a wider
// or maximised window. The other columns are fitted around it: none grows past its own measure
// (its width on a 1920 × 1080 screen before the user's drag), and at the window's own size the columns end no
// further right than before, but for what the user added.
TEST_F(GridColumnsTest, ANameTheUserResizedKeepsItsWidth)
{
    struct Step
    {
        const char* step;
        std::function<void(WarehouseWindow*)> act;
    };
    const auto moveDown = [](WarehouseWindow* w) { QTest::keyClick(w->grid(), Qt::Key_Down); };
    const auto search = [](char key) {
        return [key](WarehouseWindow* w) { QTest::keyClick(w->searchField(), key); };
    };
    const auto newRow = [](WarehouseWindow* w) {
        w->table()->writeRow(DbfTable::RowChange::Append, [&] {
            w->table()->setText(MaterialColumn::Name, QStringLiteral("KABEL OMY 2X1"));
        });
    };
    const auto wider = [](WarehouseWindow* w) { w->resize(w->size() + QSize(80, 0)); };
    const auto maximise = [](WarehouseWindow* w) { showOnTheScreen(w, true); };
    QSize own; // the window's own size
    const auto ownSize = [&own](WarehouseWindow* w) { w->resize(own); };
    const struct
    {
        const char* resize;
        int materials;
        int drag; // px to the right
        QList<Step> steps;
    } cases[] = {
        {"widened",
         3,
         150,
         {{"cursor move", moveDown},
          {"search key", search('K')},
          {"new row", newRow},
          {"wider window", wider}}},
        {"narrowed",
         40,
         -40,
         {{"no row found, no scroll bar", search('Q')}, {"maximised", maximise}, {"own size", ownSize}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resize);
        makeStartupTables();
        Windows windows;
        windows.createAll();
        WarehouseWindow* warehouse = windows.warehouse;
        DbfTable* table = warehouse->table();
        for (int i = 0; i < c.materials; ++i)
            table->writeRow(DbfTable::RowChange::Append, [&] {
                table->setText(MaterialColumn::Name, QStringLiteral("KABEL YDY 3X%1").arg(i));
            });
        QTableView* grid = warehouse->grid();
        QHeaderView* header = grid->horizontalHeader();
        const int name = qobject_cast<TableModel*>(grid->model())->columnOf(MaterialColumn::Name);
        showOnTheScreen(warehouse, false);
        own = warehouse->size();
        const int ownLength = header->length();
        const bool scrollBar = grid->verticalScrollBar()->isVisible();
        warehouse->resize(warehouse->size() + QSize(1920, 1040) - warehouse->frameGeometry().size());
        QTest::qWait(20);
        QList<int> measure;
        for (int i = 0; i < header->count(); ++i)
            measure << header->sectionSize(i);
        warehouse->resize(own);
        QTest::qWait(20);

        // The user drags the name's right border.
        const int before = header->sectionSize(name);
        const QPoint border(header->sectionViewportPosition(name) + before - 1, header->height() / 2);
        QTest::mousePress(header->viewport(), Qt::LeftButton, {}, border);
        QTest::mouseMove(header->viewport(), border + QPoint(c.drag / 2, 0));
        QTest::mouseMove(header->viewport(), border + QPoint(c.drag, 0));
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, border + QPoint(c.drag, 0));
        const int resized = header->sectionSize(name);
        ASSERT_NEAR(resized, before + c.drag, 10);

        for (const Step& s : c.steps) {
            SCOPED_TRACE(s.step);
            s.act(warehouse);
            QTest::qWait(20);
            EXPECT_EQ(header->sectionSize(name), resized);
            for (int i = 0; i < header->count(); ++i) {
                if (i != name) {
                    EXPECT_LE(header->sectionSize(i), measure[i])
                        << grid->model()->headerData(i, Qt::Horizontal).toString().toStdString();
                }
            }
            if (warehouse->size() == own) {
                EXPECT_LE(header->length(), ownLength + std::max(0, resized - before));
            }
        }
        if (c.drag < 0) {
            EXPECT_TRUE(scrollBar);
            EXPECT_FALSE(grid->verticalScrollBar()->isVisible());
        }
        warehouse->hide();
    }
}

// A name the user narrows a little in a grid that fits a short table, at the window's own size:
// with a long table in, the name keeps the user's width and the other columns give the scroll
// bar and the row numbers their room, so that none stands past the edge.
TEST_F(GridColumnsTest, ANameTheUserNarrowedLeavesEveryColumnInViewWithALongTable)
{
    const struct
    {
        const char* window;
        ListWindow* (*list)(const Windows&);
        const char* name;
    } cases[] = {{"job register", [](const Windows& w) -> ListWindow* { return w.jobRegister; },
                  "Nazwa (imię i nazwisko)"},
                 {"invoice register", [](const Windows& w) -> ListWindow* { return w.invoiceRegister; },
                  "Imię i nazwisko lub nazwa"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        makeStartupTables();
        Windows windows;
        windows.createAll();
        ListWindow* list = c.list(windows);
        QTableView* grid = list->grid();
        QHeaderView* header = grid->horizontalHeader();
        fillTo(*list->table(), 1);
        showOnTheScreen(list, false);
        const int name = columnTitled(grid, QString::fromUtf8(c.name));
        ASSERT_GE(name, 0);
        ASSERT_LE(header->length(), grid->viewport()->width());

        const int before = header->sectionSize(name);
        const QPoint border(header->sectionViewportPosition(name) + before - 1, header->height() / 2);
        QTest::mousePress(header->viewport(), Qt::LeftButton, {}, border);
        QTest::mouseMove(header->viewport(), border + QPoint(-5, 0));
        QTest::mouseMove(header->viewport(), border + QPoint(-10, 0));
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, border + QPoint(-10, 0));
        const int narrowed = header->sectionSize(name);
        ASSERT_LT(narrowed, before);

        fillTo(*list->table(), 1000);
        ASSERT_TRUE(grid->verticalScrollBar()->isVisible());
        EXPECT_EQ(header->sectionSize(name), narrowed);
        EXPECT_LE(header->length(), grid->viewport()->width())
            << "columns " << header->length() << " px in " << grid->viewport()->width() << " px";
        EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);
        EXPECT_EQ(cutColumnTitles(grid), "");
        list->hide();
    }
}

// The warehouse is for finding a material by its name: at its own size the name shows a typical
// material whole, symbol and catalogue number a breaker's, and the unit, the stock and both
// prices lie in view, however many rows the table has.
TEST_F(GridColumnsTest, TheWarehouseShowsAMaterialsNameCodesAndPricesAt1366x768)
{
    makeStartupTables();
    Windows windows;
    windows.createAll();
    WarehouseWindow* warehouse = windows.warehouse;
    DbfTable* table = warehouse->table();
    showOnTheScreen(warehouse, false);
    const QList<Shown> values = {{"Nazwa towaru", "WYŁĄCZNIK NADPRĄDOWY S301 B16", true},
                                 {"Symbol", "S301-B16", true},
                                 {"Nr.katalogowy", "CLS6-B16", true},
                                 {"J.m.", "OPK.", true},
                                 {"Ilość", "1250,5", true},
                                 {"Cena netto za j.m.", "12345,67", true},
                                 {"Cena brutto za j.m.", "15184,17", true}};
    for (int rows : {0, 150}) {
        SCOPED_TRACE(rows);
        fillTo(*table, rows, MaterialColumn::Name, QStringLiteral("PRZEWÓD YDY 3X2,5"));
        EXPECT_EQ(notShown(warehouse->grid(), values), "");
    }
}

// Clients and wholesalers at their own size: tax numbers, postcodes and phone numbers whole,
// typical names, streets, towns and addresses readable.
TEST_F(GridColumnsTest, ClientsAndWholesalersShowNumbersWholeAndTypicalTexts)
{
    makeStartupTables();
    Windows windows;
    windows.createAll();
    const QList<Shown> both = {{"NIP", "959-187-22-33"},
                               {"Kod pocztowy", "25-367"},
                               {"Telefon", "413456789"},
                               {"Adres/ulica", "UL. SŁONECZNA 15"},
                               {"Poczta", "OSTROWIEC ŚW."}};
    const struct
    {
        ListWindow* window;
        QList<Shown> values;
    } windowsShown[] = {
        {windows.clients,
         both + QList<Shown>{{"Nazwa firmy/klienta", "ZŁOTY KŁOS S.C."}, {"E-mail", "BIURO@ZLOTYKLOS.PL"}}},
        {windows.wholesalers, both + QList<Shown>{{"Nazwa hurtowni", "HURTOWNIA ELEKTRO"},
                                                  {"Tel. handlowca", "601234567"},
                                                  {"E-mail handlowca", "BIURO@ZLOTYKLOS.PL"}}},
    };
    for (const auto& w : windowsShown) {
        SCOPED_TRACE(w.window->windowTitle().toStdString());
        showOnTheScreen(w.window, false);
        EXPECT_EQ(notShown(w.window->grid(), w.values), "");
        w.window->hide();
    }
}

// Every tax number, postcode and phone column of every grid of the program, found by the column
// it shows, reads a typical number whole at the window's own size, maximised on a 1366 × 768
// screen and on a 1920 × 1080 one. A column that looks like one of them by its title but is
// missing from the table of cases fails, so that none is left out.
TEST_F(GridColumnsTest, EveryNipPostcodeAndPhoneColumnShowsItsNumberWhole)
{
    makeStartupTables();
    Windows windows;
    windows.createAll();
    ASSERT_TRUE(prompts().messages().isEmpty()) << prompts().lastMessage().toStdString();
    const QHash<QString, QString> numbers = {{QStringLiteral("_nip"), QStringLiteral("959-187-22-33")},
                                             {QStringLiteral("_kod"), QStringLiteral("25-367")},
                                             {QStringLiteral("_telefon"), QStringLiteral("413456789")},
                                             {QStringLiteral("_tel_hand"), QStringLiteral("601234567")}};
    const auto looksLikeANumber = [](const QString& title) {
        return title.contains(QStringLiteral("NIP")) || title.startsWith(QStringLiteral("Kod poczt")) ||
               title.startsWith(QStringLiteral("Tel"));
    };
    const struct
    {
        const char* screen;
        QSize size; // none: the window's own size
    } screens[] = {
        {"own size", {}}, {"1366 × 768", {screenWidth, screenHeight}}, {"1920 × 1080", {1920, 1040}}};

    QStringList found;
    for (QTableView* grid : programGrids()) {
        QWidget* window = grid->window();
        const auto* model = qobject_cast<const TableModel*>(grid->model());
        const QString path = window->objectName() + QLatin1Char('/') + grid->objectName();
        SCOPED_TRACE(path.toStdString());
        QList<Shown> values;
        QList<QByteArray> kept; // the texts the values point at
        for (const TableModel::Column& c : model->columns()) {
            if (!numbers.contains(c.field)) {
                EXPECT_FALSE(looksLikeANumber(c.title))
                    << c.title.toStdString() << " (" << c.field.toStdString() << ") is no case";
                continue;
            }
            kept << c.title.toUtf8() << numbers.value(c.field).toUtf8();
            values << Shown{kept.at(kept.size() - 2).constData(), kept.last().constData()};
            found << path + QLatin1Char(' ') + c.title;
        }
        if (values.isEmpty())
            continue;
        window->show();
        bringForward(grid);
        const QSize own = window->size();
        for (const auto& s : screens) {
            SCOPED_TRACE(s.screen);
            if (s.size.isValid())
                window->resize(window->size() + s.size - window->frameGeometry().size());
            QTest::qWait(20);
            EXPECT_EQ(notShown(grid, values), "");
        }
        window->resize(own);
        window->hide();
    }
    // Clients and wholesalers (tax number, postcode, phones) and the invoice register (tax number).
    EXPECT_GE(found.size(), 8) << found.join(QStringLiteral(", ")).toStdString();
}

namespace {

// A grid of the program as a user names it: its window and what a screen reader calls it.
struct GridCase
{
    const char* window;              // the window's object name
    const char* grid;                // the grid's accessible name
    const char* roomiest;            // the column that gives a long table's scroll bar and row numbers their
                                     // room; none where the grid scrolls sideways at its window's own size
    bool othersKeep = true;          // the roomiest is too near its title for all of it: the others give too
    FieldList (*layout)() = nullptr; // for a table that opens with a document: its layout
    QList<Shown> values = {};
};

QString caseName(const QString& window, const QString& grid)
{
    return window + QStringLiteral(": ") + grid;
}

// Opens the table of `grid` on a fresh file where the window opens it only with a document.
void openForTheGrid(QTableView* grid, const GridCase& c, const QString& folder, int n)
{
    DbfTable* table = qobject_cast<TableModel*>(grid->model())->table();
    if (table->isOpen())
        return;
    FieldList layout;
    if (c.layout) {
        layout = c.layout();
    } else {
        for (QObject* o = grid; o; o = o->parent())
            if (auto* sheet = qobject_cast<SheetList*>(o)) {
                layout = SheetLayout(sheet->context().kind);
                break;
            }
    }
    ASSERT_FALSE(layout.isEmpty());
    const QString file = QStringLiteral("grid%1.dbf").arg(n);
    DbfTable::create(folder, file, layout);
    table->open(folder, file);
}

} // namespace

// Every grid of the program at its window's own size, with one row and with a thousand. A grid
// that shows every column with one row shows every column, titles whole, with a long table's scroll
// bar and row numbers in: they take their room from the roomiest column (and only from it, where it
// has the room), no column grows, and a grid that scrolls sideways keeps every width. A grid of the
// program missing from the table of cases fails, so that none is left out.
TEST_F(GridColumnsTest, EveryGridShowsItsColumnsInViewHoweverManyRows)
{
    const QList<Shown> clientValues = {{"NIP", "959-187-22-33", true},
                                       {"Nazwa firmy/klienta", "ZŁOTY KŁOS S.C.", true},
                                       {"Adres/ulica", "UL. SŁONECZNA 15", true},
                                       {"Kod pocztowy", "25-367", true},
                                       {"Poczta", "OSTROWIEC ŚW.", true},
                                       {"Telefon", "413456789", true},
                                       {"E-mail", "BIURO@ZLOTYKLOS.PL", true}};
    const GridCase cases[] = {
        {"clientsWindow", "Klienci", "Nazwa firmy/klienta", true, nullptr, clientValues},
        {"wholesalersWindow", "Hurtownie elektryczne", nullptr},
        {"servicesWindow", "Usługi", "Nazwa usługi"},
        {"warehouseWindow", "Magazyn", nullptr},
        {"jobRegisterWindow", "Roboty", "Nazwa (imię i nazwisko)", false},
        {"mainWindow", "Materiały roboty", nullptr, true, TableLayouts::jobMaterials},
        {"invoiceRegisterWindow", "Faktury", "Imię i nazwisko lub nazwa"},
        {"invoiceEditor", "Zawartość faktury", "Nazwa towaru lub usługi"},
        {"offersWindow", "Lista wycen", "Wycena dla"},
        {"offersWindow", "Zawartość oferty", "Nazwa materiału/usługi", true, TableLayouts::offerLines},
        {"ordersWindow", "Lista zamówień", "Hurtownia"},
        {"ordersWindow", "Zawartość zamówienia", "Nazwa towaru", true, TableLayouts::orderLines},
        {"quoteRequestsWindow", "Lista wycen", "Hurtownia"},
        {"quoteRequestsWindow", "Zawartość wyceny", "Nazwa towaru", true, TableLayouts::quoteRequestLines},
        {"", "Notatki", "Tytuł notatki"},
        {"settingsWindow", "Uprawnienia i certyfikaty", "Nazwa dokumentu"},
        {"photoDocumentationWindow", "Dokumentacja robót elektrycznych", "Nazwa (imię i nazwisko) inwestora",
         false},
        {"photoDocumentationWindow", "Zawartość dokumentów roboty elektrycznej", "Nazwa dokumentu", true,
         TableLayouts::documentationPhotos},
        {"protocolRegister", "Instalacje elektryczne domu", "Obiekt"},
        {"protocolRegister", "Instalacje z odnawialnych źródeł energii", "Obiekt"},
        {"switchboardsWindow", "Lista rozdzielnic elektrycznych", nullptr},
        {"switchboardsWindow", "Opisy rozdzielnicy (rozpiska)", "Opis", true,
         TableLayouts::moduleDescriptions},
        {"switchboardsWindow", "1-modułowe", "Opis", true, TableLayouts::moduleDescriptions},
        {"switchboardsWindow", "2-modułowe", "Opis", true, TableLayouts::moduleDescriptions},
        {"switchboardsWindow", "3-modułowe", "Opis", true, TableLayouts::moduleDescriptions},
        {"switchboardsWindow", "4-modułowe", "Opis", true, TableLayouts::moduleDescriptions},
        {"houseProtocolEditor", "Badanie rezystancji izolacji obwodów", "Badany punkt"},
        {"houseProtocolEditor", "Badanie skuteczności przeciwporażeniowej", "Badany punkt"},
        {"houseProtocolEditor", "Badanie działania wyłączników różnicowoprądowych", "Nazwa obwodu"},
        {"houseProtocolEditor", "Badanie rezystancji uziemienia", "Badany punkt"},
        {"pvProtocolEditor", "Lista inwerterów PV", "Producent inwertera"},
        {"pvProtocolEditor", "Badanie rezystancji izolacji obwodów DC", "Badany obwód"},
        {"pvProtocolEditor", "Badanie wyłącznika P.Poż. DC", "Badany wyłącznik"},
        {"pvProtocolEditor", "Badanie rezystancji izolacji obwodów AC", "Badany obwód"},
        {"pvProtocolEditor", "Badanie skuteczności przeciwporażeniowej", "Badany punkt"},
        {"pvProtocolEditor", "Badanie działania wyłączników różnicowoprądowych", "Nazwa obwodu"},
        {"pvProtocolEditor", "Badanie rezystancji uziemienia", "Badany punkt"},
    };
    makeStartupTables();
    Windows windows;
    windows.createAll();
    ASSERT_TRUE(prompts().messages().isEmpty()) << prompts().lastMessage().toStdString();

    QHash<QString, const GridCase*> byName;
    for (const GridCase& c : cases)
        byName.insert(caseName(QString::fromUtf8(c.window), QString::fromUtf8(c.grid)), &c);
    int n = 0;
    for (QTableView* grid : programGrids()) {
        QWidget* window = grid->window();
        const QString name = caseName(window->objectName(), grid->accessibleName());
        SCOPED_TRACE(name.toStdString());
        const GridCase* c = byName.take(name);
        if (!c) {
            ADD_FAILURE() << "no case";
            continue;
        }
        openForTheGrid(grid, *c, appDir(), ++n);
        DbfTable& table = *qobject_cast<TableModel*>(grid->model())->table();
        showOnTheScreen(window, false);
        bringForward(grid);
        const QHeaderView* header = grid->horizontalHeader();
        const int roomiest = c->roomiest ? columnTitled(grid, QString::fromUtf8(c->roomiest)) : -1;
        QList<int> few;
        for (int rows : {1, 1000}) {
            SCOPED_TRACE(rows);
            fillTo(table, rows);
            ASSERT_EQ(grid->model()->rowCount(), rows);
            EXPECT_EQ(rows > 1, grid->verticalScrollBar()->isVisible());
            EXPECT_EQ(!c->roomiest, header->length() > grid->viewport()->width())
                << "columns " << header->length() << " px in " << grid->viewport()->width() << " px";
            if (c->roomiest) {
                EXPECT_EQ(cutColumnTitles(grid), "");
                EXPECT_EQ(notShown(grid, c->values), "");
            }
            for (int i = 0; i < header->count(); ++i) {
                if (rows == 1)
                    few << header->sectionSize(i);
                else if (!c->roomiest || (i != roomiest && c->othersKeep))
                    EXPECT_EQ(header->sectionSize(i), few[i]) << i;
                else
                    EXPECT_LE(header->sectionSize(i), few[i]) << i;
            }
        }
        if (c->roomiest) {
            ASSERT_GE(roomiest, 0);
            EXPECT_LT(header->sectionSize(roomiest), few[roomiest]);
        }
        window->hide();
    }
    EXPECT_TRUE(byName.isEmpty()) << QStringList(byName.keys()).join(QStringLiteral(", ")).toStdString();
}

// Every sheet of both protocol editors, its table open, shows the verdict whole and in view.
TEST_F(GridColumnsTest, EveryProtocolSheetShowsItsVerdictWithoutScrolling)
{
    makeStartupTables();
    Windows windows;
    windows.createAll();
    ProtocolEditor* house = windows.houseProtocolEditor;
    ProtocolEditor* pv = windows.pvProtocolEditor;
    const struct
    {
        ProtocolEditor* editor;
        SheetKind kind;
        QList<Shown> verdicts;
    } sheets[] = {
        {house, SheetKind::Insulation, {{"Ocena", "Pozytywna", true}, {"Ocena", "Negatywna", true}}},
        {house, SheetKind::ShockProtection, {{"Ocena", "Poztytwna", true}, {"Ocena", "Pozytywna", true}}},
        {house,
         SheetKind::RcdTest,
         {{"Ocena", "Pozytywna", true}, {"Kontrola testu", "Nie zadziałał", true}}},
        {house, SheetKind::Earthing, {{"Ocena", "Pozytywna", true}}},
        {pv, SheetKind::PvInverters, {{"Ocena", "Pozytywna", true}}},
        {pv, SheetKind::DcInsulation, {{"Ocena", "Pozytywna", true}}},
        {pv, SheetKind::DcFireSwitch, {{"Ocena", "Nie sprawny", true}}},
        {pv, SheetKind::Insulation, {{"Ocena", "Pozytywna", true}, {"Ocena", "Negatywna", true}}},
        {pv, SheetKind::ShockProtection, {{"Ocena", "Poztytwna", true}}},
        {pv, SheetKind::RcdTest, {{"Ocena", "Pozytywna", true}, {"Kontrola testu", "Nie zadziałał", true}}},
        {pv, SheetKind::Earthing, {{"Ocena", "Pozytywna", true}}},
    };
    int n = 0;
    for (const auto& s : sheets) {
        SheetList* sheet = s.editor->sheetList(s.kind);
        ASSERT_TRUE(sheet);
        SCOPED_TRACE(s.editor->objectName().toStdString() + " " +
                     sheet->grid()->accessibleName().toStdString());
        const QString file = QStringLiteral("sheet%1.dbf").arg(++n);
        DbfTable::create(appDir(), file, SheetLayout(s.kind));
        sheet->table()->open(appDir(), file);
        showOnTheScreen(s.editor, false);
        bringForward(sheet->grid());
        QTest::qWait(20);
        EXPECT_EQ(notShown(sheet->grid(), s.verdicts), "");
        s.editor->hide();
    }
}

// The invoice's lines show a service's name and the unit whole with one line and with many,
// the scroll bar and the row numbers in; the unit keeps its width throughout.
TEST_F(GridColumnsTest, InvoiceLinesShowTheNameAndTheUnitAtAnyNumberOfLines)
{
    makeStartupTables();
    Windows windows;
    windows.createAll();
    InvoiceEditor* editor = windows.invoiceEditor;
    DbfTable* lines = editor->lineTable();
    ASSERT_TRUE(lines->isOpen());
    const QString number = QStringLiteral("FV 1/2026");
    QTableView* grid = editor->linesGrid();
    int unit = -1;
    editor->setNumber(number);
    for (int count : {1, 60}) {
        SCOPED_TRACE(count);
        while (lines->recordCount() < count)
            lines->writeRow(DbfTable::RowChange::Append, [&] {
                lines->setText(InvoiceLineColumn::Number, number);
                lines->setText(InvoiceLineColumn::Name, QStringLiteral("MONTAŻ OPRAWY OŚWIETLENIA"));
            });
        showOnTheScreen(editor, false);
        ASSERT_EQ(grid->model()->rowCount(), count);
        EXPECT_EQ(notShown(grid, {{"Nazwa towaru lub usługi", "MONTAŻ OPRAWY OŚWIETLENIA", true},
                                  {"J.m.", "OPK.", true},
                                  {"Ilość", "1250,5", true},
                                  {"Wartość brutto", "15184,17", true}}),
                  "");
        if (unit < 0)
            unit = grid->columnWidth(columnTitled(grid, QStringLiteral("J.m.")));
        EXPECT_EQ(grid->columnWidth(columnTitled(grid, QStringLiteral("J.m."))), unit);
        editor->hide();
    }
}

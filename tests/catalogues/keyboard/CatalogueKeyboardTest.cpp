/*
 * Checks how the keyboard moves through the catalogue windows and the material editor, over a
 * fresh data folder. tabStops presses Tab from the focused widget and records each stop until the
 * focus returns to the start, leaves the window, or 30 stops are taken. Each test first shows the
 * window, makes it active and waits for it, because focus and Tab only act in the active window. A
 * stop is named by its object name, or for a tool button by the text of its default action, so
 * tool bar entries read as their captions.
 */
#include "catalogues/CatalogueTestSupport.h"
#include "catalogues/ClientDialog.h"
#include "catalogues/ClientsWindow.h"
#include "catalogues/JobRegisterWindow.h"
#include "catalogues/MaterialEditor.h"
#include "catalogues/ServiceDialog.h"
#include "catalogues/ServicesWindow.h"
#include "catalogues/WarehouseWindow.h"
#include "catalogues/WholesalerDialog.h"
#include "catalogues/WholesalersWindow.h"
#include "common/Collaborators.h"
#include "support/AppFolderFixture.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <memory>

namespace {

class CatalogueKeyboardTest : public AppFolderFixture
{
protected:
    void SetUp() override
    {
        AppFolderFixture::SetUp();
        makeStartupTables();
    }
};

// What Tab visits from the widget that has the focus until it comes back there: object names,
// and a tool button's caption.
QStringList tabStops(QWidget* window)
{
    QStringList stops;
    QWidget* start = QApplication::focusWidget();
    // With nothing focused the list is empty, and the caller's comparison then fails.
    if (!start)
        return stops;
    QWidget* at = start;
    do {
        auto* tool = qobject_cast<QToolButton*>(at);
        // A tool button is named by its default action's text; any other stop by its object name.
        stops << (tool && tool->defaultAction() ? tool->defaultAction()->text() : at->objectName());
        QTest::keyClick(at, Qt::Key_Tab);
        at = QApplication::focusWidget();
    } while (at && at != start && window->isAncestorOf(at) && stops.size() < 30);
    return stops;
}

} // namespace

TEST_F(CatalogueKeyboardTest, TabReachesTheToolBarAndGoesInReadingOrder)
{
    ClientDialog clientDialog;
    ServiceDialog serviceDialog;
    WholesalerDialog wholesalerDialog;
    const Collaborators shared;
    // Each case builds its own window. The grid is expected to hold the focus when the window is
    // shown, and the cycle ends at the tool bar's "Dodaj" before going back to the grid.
    const struct
    {
        const char* window;
        std::function<std::unique_ptr<CatalogueWindow>()> make;
        QStringList stops;
    } cases[] = {
        {"clients",
         [&] { return std::make_unique<ClientsWindow>(clientDialog); },
         {"grid", "columnChooser", "searchField", "cancelButton", "Dodaj"}},
        {"services",
         [&] { return std::make_unique<ServicesWindow>(serviceDialog); },
         {"grid", "searchField", "cancelButton", "Dodaj"}},
        {"wholesalers",
         [&] { return std::make_unique<WholesalersWindow>(wholesalerDialog); },
         {"grid", "cancelButton", "Dodaj"}},
        {"jobs",
         [&] { return std::make_unique<JobRegisterWindow>(shared, nullptr); },
         {"grid", "cancelButton", "Dodaj"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        std::unique_ptr<CatalogueWindow> w = c.make();
        w->show();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        EXPECT_EQ(tabStops(w.get()), c.stops);
    }
}

TEST_F(CatalogueKeyboardTest, WarehouseWithARowOffersEveryCommandByTab)
{
    {
        // A stored material gives the warehouse a current row, and this test expects the whole
        // tool bar to be reachable then.
        DbfTable t;
        t.open(path("datafile"), "materiały.dbf");
        t.append();
        t.setText("_naz_tow", "KABEL");
        t.post();
    }
    const Collaborators shared;
    MaterialEditor editor(shared);
    WarehouseWindow w(shared, editor);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const QStringList stops = tabStops(&w);
    ASSERT_FALSE(stops.isEmpty());
    EXPECT_EQ(stops.first(), "grid");
    const qsizetype cancel = stops.indexOf("cancelButton");
    ASSERT_GE(cancel, 0);
    // After "Anuluj" the tool bar, left to right, then the grid again.
    EXPECT_EQ(stops.mid(cancel + 1), QStringList({"Dodaj", "Usuń", "Edytuj", "Drukuj", "Informacje"}));
    // Only the relative order of these stops is checked, not their exact positions.
    EXPECT_LT(stops.indexOf("columnChooser"), stops.indexOf("searchField"));
    EXPECT_LT(stops.indexOf("searchField"), stops.indexOf("okButton"));
}

TEST_F(CatalogueKeyboardTest, MaterialEditorTabsDownTheSellingPrices)
{
    const Collaborators shared;
    MaterialEditor editor(shared);
    editor.prepareNew();
    editor.show();
    QApplication::setActiveWindow(&editor);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    editor.vatInput()->setFocus();
    QTest::keyClick(editor.vatInput(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), editor.grossPriceInput());
    QTest::keyClick(editor.grossPriceInput(), Qt::Key_Tab);
    // The date editor may hand the focus to a widget inside it, so either it or one of its
    // children counts as reached.
    EXPECT_TRUE(editor.priceDateInput()->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == editor.priceDateInput());
}

TEST_F(CatalogueKeyboardTest, EnterOnAFocusedToolButtonRunsItsCommand)
{
    ClientDialog dialog;
    ClientsWindow w(dialog);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // widgetForAction gives the tool bar's own button for the action, which is the widget that
    // takes the key.
    QWidget* add = w.toolBar()->widgetForAction(w.addRecordAction());
    add->setFocus();
    QString shown;
    whenShown(&dialog, [&] { shown = dialog.windowTitle(); });
    // Return on the focused button must run its command and open the client dialog, not be taken
    // as the window's OK.
    QTest::keyClick(add, Qt::Key_Return);
    EXPECT_EQ(shown, "Dodawanie nowego klienta");
    EXPECT_TRUE(w.isVisible()); // not taken for the window's "OK"
}

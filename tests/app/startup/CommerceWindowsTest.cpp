/*
 * Starts the program's windows as main does, through Windows::createAll, and drives the main
 * window's menu actions. It checks that the orders, quote request and offer windows open, and that
 * a new order takes its wholesaler from the shared wholesalers window. whenShown queues the steps
 * to run once a window appears, since each action shows its window before the test can act on it.
 */
#include "app/MainWindow.h"
#include "app/Windows.h"
#include "catalogues/CatalogueTestSupport.h"
#include "catalogues/WholesalersWindow.h"
#include "commerce/OffersWindow.h"
#include "commerce/OrdersWindow.h"
#include "commerce/QuoteRequestsWindow.h"
#include "store/ProgramSettings.h"
#include "support/AppFolderFixture.h"

#include <QAction>
#include <QDate>
#include <QPushButton>

class CommerceWindowsTest : public AppFolderFixture
{
protected:
    void SetUp() override
    {
        AppFolderFixture::SetUp();
        // The cached settings are dropped, so start-up reads them from this test's folder.
        ProgramSettings::forgetCurrent();
    }
};

// Start-up as main() does it: the main window's entries open the document windows, which use
// the shared pickers.
TEST_F(CommerceWindowsTest, MainWindowOpensOrdersThatPickFromTheSharedWholesalers)
{
    Windows windows;
    windows.createAll();
    // createAll must finish without a single message, or the later steps would answer the wrong
    // prompts.
    ASSERT_TRUE(prompts().messages().isEmpty()) << prompts().lastMessage().toStdString();
    ASSERT_NE(windows.orders, nullptr);
    ASSERT_NE(windows.quoteRequests, nullptr);
    EXPECT_TRUE(windows.main->actions().orders->isEnabled());
    EXPECT_TRUE(windows.main->actions().quoteRequests->isEnabled());
    EXPECT_TRUE(windows.main->actions().offers->isEnabled());

    DbfTable& hurt = *windows.wholesalers->table();
    // One wholesaler row is added, so the picker has exactly one row to confirm.
    hurt.writeRow(DbfTable::RowChange::Append, [&] { hurt.setText("_naz_hurt", "ELEKTRO"); });

    // Nested steps: once orders is shown, a handler for the picker is registered. The new document
    // then opens the wholesalers picker, whose OK takes the row, and accept closes the orders
    // window.
    whenShown(windows.orders, [&] {
        whenShown(windows.wholesalers, [&] { windows.wholesalers->okButton()->click(); });
        windows.orders->newDocumentAction()->trigger();
        windows.orders->accept();
    });
    windows.main->actions().orders->trigger();
    // The first order number is "Z1-" followed by the current year.
    EXPECT_EQ(windows.orders->currentNumber(), "Z1-" + QString::number(QDate::currentDate().year()));
    EXPECT_EQ(windows.orders->registerValue("_naz_hurt"), "ELEKTRO");
    EXPECT_TRUE(windows.orders->addLineAction()->isEnabled());

    QString caption;
    // The title is read while the window is shown, before the action returns.
    whenShown(windows.quoteRequests, [&] { caption = windows.quoteRequests->windowTitle(); });
    windows.main->actions().quoteRequests->trigger();
    EXPECT_EQ(caption, "Wyceny towarów do hurtowni");
    whenShown(windows.offers, [&] { caption = windows.offers->windowTitle(); });
    windows.main->actions().offers->trigger();
    EXPECT_EQ(caption, "Wyceny dla klienta");
}

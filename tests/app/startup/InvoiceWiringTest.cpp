/*
 * Checks that the invoice chain built by Windows::createAll is wired end to end. Triggering the
 * main window's invoices action opens the register, its new invoice opens the editor, and the
 * editor's added line opens the line dialog. Confirming each of them stores exactly one invoice
 * row. The whenShown handlers are nested in the order the windows open and are all set up before
 * the action is triggered, so the whole flow runs inside that one trigger call.
 */
#include "app/MainWindow.h"
#include "app/Windows.h"
#include "catalogues/CatalogueTestSupport.h"
#include "commerce/InvoiceEditor.h"
#include "commerce/InvoiceRegisterWindow.h"
#include "commerce/LineDialog.h"
#include "store/ProgramSettings.h"
#include "support/AppFolderFixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

class InvoiceWiringTest : public AppFolderFixture
{
protected:
    void SetUp() override
    {
        AppFolderFixture::SetUp();
        // Clears the current program settings once the base fixture has prepared the folder, so
        // the windows built here do not reuse settings held from another test.
        ProgramSettings::forgetCurrent();
    }
};

// The main window's "Faktury" opens the register, which makes an invoice through the editor and
// the line dialog that start-up made and wired.
TEST_F(InvoiceWiringTest, FakturyOpensTheRegisterAndANewInvoiceIsStored)
{
    Windows windows;
    windows.createAll();
    ASSERT_NE(windows.invoiceRegister, nullptr);
    QAction* action = windows.main->actions().invoices;
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->isEnabled());

    InvoiceRegisterWindow* invoices = windows.invoiceRegister;
    InvoiceEditor* editor = windows.invoiceEditor;
    LineDialog* lines = windows.lineDialog;
    // Set by the outer handler so the test can tell that the register really opened; without it,
    // the expectations inside the handlers would silently never run.
    bool registerShown = false;
    whenShown(invoices, [&] {
        registerShown = true;
        EXPECT_EQ(invoices->windowTitle(), QStringLiteral("Faktury"));
        whenShown(editor, [&] {
            editor->buyerNameInput()->setText(QStringLiteral("NOWAK"));
            editor->addressInput()->setText(QStringLiteral("POLNA 1"));
            editor->postcodeInput()->setText(QStringLiteral("00-001"));
            editor->postTownInput()->setText(QStringLiteral("WARSZAWA"));
            editor->placeInput()->setText(QStringLiteral("KRAKÓW"));
            whenShown(lines, [&] {
                // Qt gives keyboard focus only to widgets of the active window, so the dialog is
                // made active before focus is moved to the price field.
                QApplication::setActiveWindow(lines);
                lines->nameInput()->setText(QStringLiteral("POMIAR"));
                lines->unitInput()->setCurrentIndex(0);
                lines->unitNetPriceInput()->setFocus(Qt::TabFocusReason);
                lines->unitNetPriceInput()->setText(QStringLiteral("100"));
                lines->okButton()->click();
            });
            // Opens the line dialog, whose handler above fills in one line and confirms it before
            // the editor's OK is clicked.
            editor->addLine();
            editor->okButton()->click();
        });
        // Opens the editor and returns once the editor's handler has confirmed it, so the
        // register's OK is clicked with the new invoice already in place.
        invoices->newInvoice();
        invoices->okButton()->click();
    });
    action->trigger();
    EXPECT_TRUE(registerShown);
    ASSERT_EQ(invoices->table()->recordCount(), 1);
    // A plain invoice ("Faktura") charges no VAT, whatever rate the line names.
    EXPECT_EQ(invoices->table()->text(QStringLiteral("_brutto")), QStringLiteral("100,00"));
    // An empty list means no message box was raised anywhere along the flow; on failure, the last
    // message is printed to show which one was raised.
    EXPECT_TRUE(prompts().messages().isEmpty()) << prompts().lastMessage().toStdString();
}

/*
 * Checks that every visible command on the tool bars of ten document windows can be reached with
 * the Tab key. The fixture sets up the app folder and then drops the current program settings. The
 * test builds all windows and shows each in turn. For each tool bar's visible, non-separator
 * action, it looks up the button standing for it and expects that button to accept Tab focus. It
 * also requires at least one such button per window.
 */
#include "app/Windows.h"
#include "commerce/InvoiceEditor.h"
#include "commerce/InvoiceRegisterWindow.h"
#include "commerce/OffersWindow.h"
#include "commerce/OrdersWindow.h"
#include "commerce/QuoteRequestsWindow.h"
#include "installation/documentation/PhotoDocumentationWindow.h"
#include "installation/protocols/HouseProtocolEditor.h"
#include "installation/protocols/ProtocolRegisterWindow.h"
#include "installation/protocols/PvProtocolEditor.h"
#include "installation/switchboards/SwitchboardsWindow.h"
#include "store/ProgramSettings.h"
#include "support/AppFolderFixture.h"

#include <QAction>
#include <QToolBar>

class DocumentWindowsKeyboardTest : public AppFolderFixture
{
protected:
    void SetUp() override
    {
        AppFolderFixture::SetUp();
        ProgramSettings::forgetCurrent();
    }
};

// Tool-bar buttons take no focus by default, so without care a command of these windows could
// only be reached with the mouse.
TEST_F(DocumentWindowsKeyboardTest, EveryToolBarButtonIsATabStop)
{
    Windows windows;
    windows.createAll();
    const std::pair<const char*, QWidget*> cases[] = {
        {"invoice register", windows.invoiceRegister},
        {"invoice editor", windows.invoiceEditor},
        {"orders", windows.orders},
        {"quote requests", windows.quoteRequests},
        {"offers", windows.offers},
        {"protocol register", windows.protocolRegister},
        {"house protocol editor", windows.houseProtocolEditor},
        {"pv protocol editor", windows.pvProtocolEditor},
        {"switchboards", windows.switchboards},
        {"photo documentation", windows.photoDocumentation},
    };
    for (const auto& [name, window] : cases) {
        // Tags any failure in this iteration with the window's name, since the same assertions
        // repeat for all ten windows.
        SCOPED_TRACE(name);
        ASSERT_NE(window, nullptr);
        window->show();
        int buttons = 0;
        for (QToolBar* bar : window->findChildren<QToolBar*>())
            for (QAction* action : bar->actions()) {
                // Separators and hidden actions offer no command to tab to, so they are neither
                // checked nor counted.
                if (action->isSeparator() || !action->isVisible())
                    continue;
                QWidget* button = bar->widgetForAction(action);
                ASSERT_NE(button, nullptr);
                // The test checks only the TabFocus bit. For example, Qt::StrongFocus (TabFocus
                // plus ClickFocus) passes, while Qt::ClickFocus alone or Qt::NoFocus fails.
                EXPECT_TRUE(button->focusPolicy() & Qt::TabFocus) << action->text().toStdString();
                ++buttons;
            }
        // Without this, a window whose tool bars yielded no buttons would pass with nothing
        // checked.
        EXPECT_GT(buttons, 0);
        window->hide();
    }
}

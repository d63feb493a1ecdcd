#include "app/MainWindow.h"
#include "app/Windows.h"
#include "catalogues/CatalogueTestSupport.h"
#include "catalogues/WarehouseWindow.h"
#include "commerce/InvoiceEditor.h"
#include "commerce/InvoiceRegisterWindow.h"
#include "commerce/OffersWindow.h"
#include "installation/switchboards/SwitchboardsWindow.h"
#include "installation/protocols/ProtocolRegisterWindow.h"
#include "store/ProgramSettings.h"
#include "support/AppFolderFixture.h"

#include <QAction>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>

// The captions as the window manager receives them: the title properties of the real X windows,
// read by another X client. _NET_WM_NAME is the one window managers show, and the one Qt would
// append an application display name to; WM_NAME is the older one some still read. Needs an X server; ctest
// runs this test under xvfb-run with
// `-platform xcb`, and the offscreen run of the same program skips it.
class WindowManagerTitleTest : public AppFolderFixture
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server (run with -platform xcb)";
        AppFolderFixture::SetUp();
        ProgramSettings::forgetCurrent();
    }

    // One text property of a window as xprop prints it in a UTF-8 locale: `NAME = "text"`.
    // Anything else (a missing property, an xprop error) comes back whole and fails the comparison.
    static QString xProperty(const QWidget* window, const char* property)
    {
        QProcess xprop;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        xprop.setProcessEnvironment(env);
        xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window->winId()),
                                              QStringLiteral("-notype"), QLatin1String(property)});
        if (!xprop.waitForFinished(10000))
            return QStringLiteral("xprop did not finish: ") + xprop.errorString();
        const QString out = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
        const QString lead = QLatin1String(property) + QStringLiteral(" = \"");
        if (xprop.exitCode() != 0 || !out.startsWith(lead) || !out.endsWith(QLatin1Char('"')))
            return out + QString::fromUtf8(xprop.readAllStandardError());
        return out.mid(lead.size(), out.size() - lead.size() - 1);
    }

    static void expectShownCaption(QWidget* window, const QString& caption)
    {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        const std::string expected = caption.toStdString();
        EXPECT_EQ(window->windowTitle().toStdString(), expected);
        EXPECT_EQ(xProperty(window, "_NET_WM_NAME").toStdString(), expected);
        EXPECT_EQ(xProperty(window, "WM_NAME").toStdString(), expected);
    }
};

// Each title is the caption alone: no application name appended to it, Polish letters intact.
TEST_F(WindowManagerTitleTest, EachWindowShowsItsCaptionAlone)
{
    Windows windows;
    windows.createAll();
    ASSERT_TRUE(prompts().messages().isEmpty()) << prompts().lastMessage().toStdString();
    windows.showMain();
    expectShownCaption(windows.main, QStringLiteral("Tarnivo v2.1.0"));

    const struct
    {
        QAction* action;
        QDialog* window;
        const char* caption;
    } opened[] = {
        {windows.main->actions().warehouse, windows.warehouse, "Magazyn"},
        {windows.main->actions().invoices, windows.invoiceRegister, "Faktury"},
        {windows.main->actions().offers, windows.offers, "Wyceny dla klienta"},
        {windows.main->actions().protocols, windows.protocolRegister, "Protokoły elektryczne"},
        {windows.main->actions().switchboards, windows.switchboards, "Rozdzielnice elektryczne"},
    };
    for (const auto& o : opened) {
        SCOPED_TRACE(o.caption);
        ASSERT_NE(o.window, nullptr);
        bool shown = false;
        whenShown(o.window, [&] {
            shown = true;
            expectShownCaption(o.window, QString::fromUtf8(o.caption));
        });
        o.action->trigger();
        EXPECT_TRUE(shown);
    }
}

#include "app/JobTestSupport.h"
#include "app/MainWindow.h"
#include "app/Windows.h"
#include "catalogues/CatalogueTestSupport.h"
#include "catalogues/ClientDialog.h"
#include "catalogues/ClientsWindow.h"
#include "catalogues/MaterialEditor.h"
#include "catalogues/ServicesWindow.h"
#include "catalogues/WarehouseWindow.h"
#include "commerce/InvoiceEditor.h"
#include "commerce/InvoiceRegisterWindow.h"
#include "commerce/LineDialog.h"
#include "common/ComboBoxAccessible.h"
#include "common/ListWindow.h"
#include "common/MenuBarAccessible.h"
#include "installation/points/ShockProtectionPointDialog.h"
#include "store/ProgramSettings.h"
#include "store/TableLayouts.h"
#include "support/AppFolderFixture.h"
#include "support/DialogScript.h"
#include "support/PreviewScript.h"
#include "support/SilentMailServer.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDialog>
#include <QDirIterator>
#include <QEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

namespace {

// Every window shown or hidden while it watches; a window shown is closed again at once, so that
// a command that opened one cannot hold the test.
class WindowWatch : public QObject
{
public:
    WindowWatch() { qApp->installEventFilter(this); }
    ~WindowWatch() override { qApp->removeEventFilter(this); }

    QStringList seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !widget->isWindow() ||
            (event->type() != QEvent::Show && event->type() != QEvent::Hide))
            return false;
        seen << (event->type() == QEvent::Show ? "shown: " : "hidden: ") +
                    QString::fromLatin1(widget->metaObject()->className()) + ' ' + widget->windowTitle();
        if (event->type() == QEvent::Show)
            QTimer::singleShot(0, widget, [widget] {
                if (auto* dialog = qobject_cast<QDialog*>(widget))
                    dialog->reject();
                else
                    widget->close();
            });
        return false;
    }
};

void accessibilityDo(QWidget* widget, const QString& action)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    ASSERT_NE(face, nullptr);
    ASSERT_NE(face->actionInterface(), nullptr);
    face->actionInterface()->doAction(action);
}

// A command pressed as a screen reader presses it: its tool-bar button through the accessibility
// interface, or, for a command only in a menu, the menu item's action.
void press(QWidget* window, QAction* action)
{
    ASSERT_NE(action, nullptr);
    if (QAbstractButton* button = SilentMailServer::toolButtonOf(window, action))
        accessibilityDo(button, QAccessibleActionInterface::pressAction());
    else
        action->trigger();
}

// A button pressed as a screen reader presses it.
void pressButton(QAbstractButton* button)
{
    ASSERT_NE(button, nullptr);
    accessibilityDo(button, QAccessibleActionInterface::pressAction());
}

// An accessibility press clicks 100 ms later, the button held down till then: on a busy machine the
// click may come later still, so the wait lasts until no button is held down any more.
void letPressesArrive()
{
    QTest::qWait(250);
    const auto pressesArrived = [] {
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* button = qobject_cast<QAbstractButton*>(widget); button && button->isDown())
                return false;
        return true;
    };
    EXPECT_TRUE(QTest::qWaitFor(pressesArrived, 10000));
}

// Qt's own parts of a window (a tool bar's overflow, a calendar's month list) are no commands.
bool qtOwn(const QObject* object)
{
    return object->objectName().startsWith(QLatin1String("qt_"));
}

// The first row of `view` double-clicked as a person does.
void doubleClickFirstRow(QAbstractItemView* view)
{
    for (int column = 0; column < view->model()->columnCount(); ++column) {
        const QRect cell = view->visualRect(view->model()->index(0, column));
        if (cell.isEmpty())
            continue; // a hidden column
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        return;
    }
}

// Every command of `window` pressed by every road a screen reader has: each button through the
// accessibility interface, each combo box's list and menu-bar title opened, and each action
// triggered as its menu item does, forced on so that no command is left out; and the first row of
// each grid double-clicked.
void pressEveryCommandOf(QWidget* window)
{
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->window() == window && button->isEnabled() && !qtOwn(button) &&
            (qobject_cast<QToolButton*>(button) || qobject_cast<QPushButton*>(button)))
            accessibilityDo(button, QAccessibleActionInterface::pressAction());
    for (QComboBox* combo : window->findChildren<QComboBox*>())
        if (combo->window() == window && combo->isEnabled())
            accessibilityDo(combo, QAccessibleActionInterface::showMenuAction());
    if (auto* main = qobject_cast<QMainWindow*>(window)) {
        QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(main->menuBar());
        for (int i = 0; bar && i < bar->childCount(); ++i)
            if (QAccessibleActionInterface* title = bar->child(i)->actionInterface())
                title->doAction(QAccessibleActionInterface::showMenuAction());
    }
    for (QAction* action : window->findChildren<QAction*>()) {
        auto* owner = qobject_cast<QWidget*>(action->parent());
        if (!owner || owner->window() != window || action->objectName().isEmpty() || qtOwn(action) ||
            action->objectName() == "exitAction")
            continue;
        action->setEnabled(true);
        action->trigger();
    }
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>())
        if (view->window() == window && !qtOwn(view) && view->model() && view->model()->rowCount() > 0)
            doubleClickFirstRow(view);
    letPressesArrive();
}

// What the inputs of `window` hold, each by its widget: the texts of its line edits (dates
// included), text edits and spin boxes, each list's current item, each check box and radio button.
QMap<const QWidget*, QString> inputsOf(QWidget* window)
{
    QMap<const QWidget*, QString> inputs;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window)
            continue;
        QString value;
        if (auto* line = qobject_cast<QLineEdit*>(w))
            value = line->text();
        else if (auto* text = qobject_cast<QPlainTextEdit*>(w))
            value = text->toPlainText();
        else if (auto* rich = qobject_cast<QTextEdit*>(w))
            value = rich->toPlainText();
        else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w))
            value = spin->text();
        else if (auto* list = qobject_cast<QComboBox*>(w))
            value = QString::number(list->currentIndex()) + u' ' + list->currentText();
        else if (auto* check = qobject_cast<QCheckBox*>(w))
            value = QString::number(check->checkState());
        else if (auto* radio = qobject_cast<QRadioButton*>(w))
            value = radio->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
        else
            continue;
        inputs.insert(w, value);
    }
    return inputs;
}

// The inputs whose values differ, each named with its value before and after.
QString changedInputs(const QMap<const QWidget*, QString>& before, const QMap<const QWidget*, QString>& after)
{
    QStringList changed;
    for (auto it = after.begin(); it != after.end(); ++it)
        if (before.value(it.key()) != it.value()) {
            const QWidget* w = it.key();
            const QString name = !w->objectName().isEmpty() ? w->objectName() : w->accessibleName();
            changed << QStringLiteral("%1 %2: '%3' -> '%4'")
                           .arg(QString::fromLatin1(w->metaObject()->className()), name, before.value(w),
                                it.value());
        }
    if (after.size() != before.size())
        changed << QStringLiteral("%1 inputs, were %2").arg(after.size()).arg(before.size());
    return changed.join(QStringLiteral(", "));
}

// The bytes of every file of the program folder.
QMap<QString, QByteArray> folderContents(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            files.insert(it.filePath(), QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1));
    }
    return files;
}

class BlockedWindowTest : public AppFolderFixture
{
protected:
    void SetUp() override
    {
        AppFolderFixture::SetUp();
        ProgramSettings::forgetCurrent();
        ComboBoxAccessible::install(); // as start-up does
        MenuBarAccessible::install();
        windows.createAll();
        ASSERT_TRUE(prompts().messages().isEmpty()) << prompts().lastMessage().toStdString();
    }

    Windows windows;
};

} // namespace

// Every window of the program, each under a modal dialog of its own: no command of it runs,
// however it is pressed. Nothing opens or closes, no question or message comes, no file changes,
// none of the window's inputs changes, and the dialog on top stays open and on top. A job is open
// with a material booked, so that the grids have rows to double-click, and the shock-protection
// dialog remembers a point it confirmed, with its point input emptied as for a new point.
TEST_F(BlockedWindowTest, NoCommandOfAWindowUnderADialogRuns)
{
    addRow(windows.warehouse->table(), {{"_klucz", "MAG-1-MAG"},
                                        {"_naz_tow", "KABEL YDY 3X1,5"},
                                        {"_ilosc", "10"},
                                        {"_cena_nett", "19,99"},
                                        {"_st_vat", "23"}});
    addRow(windows.clients->table(), {{"_naz_klien", "JAN KOWALSKI"}});
    newJobThroughTheWindows(windows, QStringLiteral("dom"), QStringLiteral("JAN KOWALSKI"));
    bookThroughTheWindows(windows, QStringLiteral("MAG-1-MAG"), QStringLiteral("3"));
    ASSERT_EQ(windows.main->grid()->model()->rowCount(), 1) << prompts().lastMessage().toStdString();
    ShockProtectionPointDialog* shock = windows.shockProtectionPointDialog;
    DialogScript point;
    point.then([&](QWidget* modal) {
        ASSERT_EQ(modal, shock);
        QTest::keyClicks(shock->pointInput(), QStringLiteral("GNIAZDO 1"));
        shock->okButton()->click();
    });
    point.run([&] { shock->exec(); });
    shock->pointInput()->clear();

    QList<QWidget*> blockable;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog*>(window) || qobject_cast<QMainWindow*>(window))
            blockable << window;
    ASSERT_GT(blockable.size(), 20);

    for (QWidget* window : blockable) {
        SCOPED_TRACE(window->metaObject()->className());
        const QMap<QString, QByteArray> before = folderContents(appDir());
        QDialog above(window);
        above.setWindowTitle(QStringLiteral("above"));
        DialogScript script;
        script.then([&](QWidget* modal) {
            ASSERT_EQ(modal, &above);
            const QMap<const QWidget*, QString> inputs = inputsOf(window);
            const WindowWatch watch;
            pressEveryCommandOf(window);
            EXPECT_TRUE(watch.seen.isEmpty()) << watch.seen.join(", ").toStdString();
            const QString changed = changedInputs(inputs, inputsOf(window));
            EXPECT_TRUE(changed.isEmpty()) << changed.toStdString();
            EXPECT_TRUE(above.isVisible());
            EXPECT_EQ(QApplication::activeModalWidget(), &above);
            above.reject();
        });
        script.run([&] { above.exec(); });
        EXPECT_TRUE(prompts().shown().isEmpty()) << prompts().lastMessage().toStdString();
        EXPECT_TRUE(folderContents(appDir()) == before);
    }
}

// A new invoice with one line added, its editor open over the register: the register's "Nowa
// faktura" pressed behind it starts nothing and the line stays, in the editor and in the file.
// With the line dialog's services list open, the main window's "Usługi" and "Faktury" open
// nothing either. The invoice is then stored with its line.
TEST_F(BlockedWindowTest, ANewInvoiceKeepsItsLinesWhenTheWindowsBehindItArePressed)
{
    InvoiceRegisterWindow* invoices = windows.invoiceRegister;
    InvoiceEditor* editor = windows.invoiceEditor;
    LineDialog* lines = windows.lineDialog;
    MainWindow* main = windows.main;
    const auto fillLine = [&] {
        QApplication::setActiveWindow(lines);
        lines->nameInput()->setText(QStringLiteral("POMIAR"));
        lines->unitInput()->setCurrentIndex(0);
        lines->unitNetPriceInput()->setFocus(Qt::TabFocusReason);
        lines->unitNetPriceInput()->setText(QStringLiteral("100"));
    };
    const auto expectOneLine = [&] {
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(editor->lineCount(), 1);
        EXPECT_EQ(
            columnValues(path("datafile"), QStringLiteral("faktury_d.dbf"), QString(InvoiceLineColumn::Name)),
            QStringList{QStringLiteral("POMIAR")});
        EXPECT_TRUE(editor->okButton()->isEnabled());
    };
    bool pressedUnderTheEditor = false;
    bool pressedUnderTheServices = false;
    whenShown(invoices, [&] {
        whenShown(editor, [&] {
            const QList<std::pair<QLineEdit*, QString>> buyer{{editor->buyerNameInput(), "NOWAK"},
                                                              {editor->addressInput(), "POLNA 1"},
                                                              {editor->postcodeInput(), "00-001"},
                                                              {editor->postTownInput(), "WARSZAWA"},
                                                              {editor->placeInput(), "KRAKÓW"}};
            for (const auto& [input, text] : buyer)
                input->setText(text);
            whenShown(lines, [&] {
                fillLine();
                lines->okButton()->click();
            });
            editor->addLine();
            {
                const WindowWatch watch;
                press(invoices, invoices->newInvoiceAction());
                letPressesArrive();
                EXPECT_TRUE(watch.seen.isEmpty()) << watch.seen.join(", ").toStdString();
                expectOneLine();
                pressedUnderTheEditor = true;
            }
            whenShown(lines, [&] {
                ServicesWindow* services = windows.services;
                whenShown(services, [&] {
                    const WindowWatch watch;
                    press(main, main->actions().services);
                    press(main, main->actions().invoices);
                    letPressesArrive();
                    EXPECT_TRUE(watch.seen.isEmpty()) << watch.seen.join(", ").toStdString();
                    EXPECT_TRUE(services->isVisible());
                    EXPECT_TRUE(lines->isVisible());
                    expectOneLine();
                    pressedUnderTheServices = true;
                });
                lines->servicesButton()->click();
            });
            editor->addLine();
            expectOneLine();
            editor->okButton()->click();
        });
        invoices->newInvoiceAction()->trigger();
        invoices->okButton()->click();
    });
    main->actions().invoices->trigger();

    EXPECT_TRUE(pressedUnderTheEditor);
    EXPECT_TRUE(pressedUnderTheServices);
    ASSERT_EQ(invoices->table()->recordCount(), 1);
    EXPECT_EQ(invoices->table()->text(QStringLiteral("_brutto")), QStringLiteral("100,00"));
    EXPECT_EQ(
        columnValues(path("datafile"), QStringLiteral("faktury_d.dbf"), QString(InvoiceLineColumn::Name)),
        QStringList{QStringLiteral("POMIAR")});
    EXPECT_TRUE(prompts().messages().isEmpty()) << prompts().lastMessage().toStdString();
}

// The dialog on top runs its commands, and so does each dialog it opens, however deep and whatever
// window made it: the warehouse opened from the main window adds a material through its editor, and
// the clients list opened from a new invoice's editor adds a client and hands it to the invoice.
// Every press comes as a screen reader's, and each dialog is left by its own button.
TEST_F(BlockedWindowTest, DialogsOpenedFromADialogRunTheirCommands)
{
    MainWindow* main = windows.main;
    MaterialEditor* materialEditor = windows.materialEditor;
    whenShown(windows.warehouse, [&] {
        whenShown(materialEditor, [&] {
            typeText(materialEditor->nameInput(), QStringLiteral("KABEL YDY 3X1,5"));
            pressButton(materialEditor->okButton());
            letPressesArrive();
            EXPECT_FALSE(materialEditor->isVisible());
        });
        press(windows.warehouse, windows.warehouse->addRecordAction());
        letPressesArrive();
        // Its printout's preview zooms, and comes back from its print dialog to close itself.
        bool previewRan = false;
        whenPreviewOpens([&](ReportPreviewWindow& preview) {
            const double zoom = preview.zoom();
            press(&preview, preview.findChild<QAction*>(QStringLiteral("zoomInAction")));
            letPressesArrive();
            EXPECT_GT(preview.zoom(), zoom);
            DialogScript script;
            script.then([&](QWidget* printDialog) {
                EXPECT_NE(printDialog, &preview);
                qobject_cast<QDialog*>(printDialog)->reject();
            });
            script.run([&] { preview.findChild<QAction*>(QStringLiteral("printAction"))->trigger(); });
            press(&preview, preview.findChild<QAction*>(QStringLiteral("closeAction")));
            letPressesArrive();
            previewRan = !preview.isVisible();
        });
        press(windows.warehouse, windows.warehouse->printAction());
        letPressesArrive();
        EXPECT_TRUE(previewRan);
        pressButton(windows.warehouse->cancelButton());
        letPressesArrive();
        EXPECT_FALSE(windows.warehouse->isVisible());
    });
    main->actions().warehouse->trigger();
    EXPECT_EQ(columnValues(path("datafile"), QStringLiteral("materiały.dbf"), QString(MaterialColumn::Name)),
              QStringList{QStringLiteral("KABEL YDY 3X1,5")});

    InvoiceEditor* editor = windows.invoiceEditor;
    ClientsWindow* clients = windows.clients;
    ClientDialog* clientDialog = windows.clientDialog;
    QString buyer;
    whenShown(windows.invoiceRegister, [&] {
        whenShown(editor, [&] {
            whenShown(clients, [&] {
                whenShown(clientDialog, [&] {
                    typeText(clientDialog->input(QString(ClientColumn::Name)), QStringLiteral("NOWAK"));
                    pressButton(clientDialog->okButton());
                    letPressesArrive();
                    EXPECT_FALSE(clientDialog->isVisible());
                });
                press(clients, clients->addRecordAction());
                letPressesArrive();
                pressButton(clients->okButton());
                letPressesArrive();
                EXPECT_FALSE(clients->isVisible());
            });
            pressButton(editor->findChild<QAbstractButton*>(QStringLiteral("pickClientButton")));
            letPressesArrive();
            buyer = editor->buyerNameInput()->text();
            pressButton(editor->cancelButton());
            letPressesArrive();
            EXPECT_FALSE(editor->isVisible());
        });
        press(windows.invoiceRegister, windows.invoiceRegister->newInvoiceAction());
        letPressesArrive();
        pressButton(windows.invoiceRegister->cancelButton());
        letPressesArrive();
        EXPECT_FALSE(windows.invoiceRegister->isVisible());
    });
    main->actions().invoices->trigger();
    EXPECT_EQ(buyer, QStringLiteral("NOWAK"));
    EXPECT_EQ(columnValues(path("datafile"), QStringLiteral("klienci.dbf"), QString(ClientColumn::Name)),
              QStringList{QStringLiteral("NOWAK")});
    EXPECT_TRUE(prompts().messages().isEmpty()) << prompts().lastMessage().toStdString();
}

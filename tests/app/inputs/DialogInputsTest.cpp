#include "app/MainWindow.h"
#include "app/Startup.h"
#include "app/Windows.h"
#include "catalogues/WarehouseWindow.h"
#include "common/DateInput.h"
#include "common/InputRules.h"
#include "common/LabelledInput.h"
#include "common/NameDialog.h"
#include "installation/points/PointDialog.h"
#include "store/DbfTable.h"
#include "store/DocumentLineLayouts.h"
#include "store/ProgramSettings.h"
#include "store/ProtocolLayouts.h"
#include "store/SwitchboardLayouts.h"
#include "store/TableLayouts.h"
#include "support/AppFolderFixture.h"
#include "support/DialogScript.h"
#include "support/PreviewScript.h"
#include "support/Typing.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The windows of the program, built as main() builds them.
class DialogInputsTest : public AppFolderFixture
{
protected:
    void SetUp() override
    {
        AppFolderFixture::SetUp();
        ProgramSettings::forgetCurrent();
        Startup::prepareQt();
        windows.createAll();
        ASSERT_TRUE(prompts().messages().isEmpty()) << prompts().lastMessage().toStdString();
    }

    static QList<QWidget*> programWindows()
    {
        QList<QWidget*> list;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!w->inherits("QMenu") && !w->objectName().startsWith(QLatin1String("qt_")))
                list << w;
        return list;
    }

    // The one-line inputs of every window, those inside date and number boxes left out.
    static QList<QLineEdit*> lineInputs()
    {
        QList<QLineEdit*> list;
        for (QWidget* w : programWindows())
            for (QLineEdit* input : w->findChildren<QLineEdit*>())
                if (input->window() == w && !qobject_cast<QAbstractSpinBox*>(input->parentWidget()))
                    list << input;
        return list;
    }

    static std::string where(const QWidget* input)
    {
        const QString name =
            input->objectName().isEmpty() ? input->parentWidget()->objectName() : input->objectName();
        return QString(QString::fromLatin1(input->window()->metaObject()->className()) + QLatin1Char('/') +
                       name)
            .toStdString();
    }

    Windows windows;
};

// The table each dialog writes, and the inputs that hold no column's value: searches (a view),
// the settings (data.ini), a folder path, a quantity added to a stock, the Zs range, and the name
// dialog, which each command fits to its own column when it opens it (checked below).
TEST_F(DialogInputsTest, EveryColumnBoundInputRefusesMoreThanItsColumnHolds)
{
    const QMap<QString, FieldList> tables{
        {"ClientDialog", TableLayouts::clients()},
        {"WholesalerDialog", TableLayouts::wholesalers()},
        {"MaterialEditor", TableLayouts::materials()},
        {"ServiceDialog", TableLayouts::services()},
        {"LineDialog", TableLayouts::invoiceLines()},
        {"InvoiceEditor", TableLayouts::invoiceHeaders()},
        {"HouseProtocolEditor", TableLayouts::houseProtocols()},
        {"PvProtocolEditor", TableLayouts::pvProtocols()},
        {"InsulationPointDialog", TableLayouts::insulationPoints()},
        {"ShockProtectionPointDialog", TableLayouts::shockProtectionPoints()},
        {"RcdPointDialog", TableLayouts::rcdTestPoints()},
        {"EarthingPointDialog", TableLayouts::earthingPoints()},
        {"PvInverterDialog", TableLayouts::pvInverters()},
        {"DcInsulationPointDialog", TableLayouts::dcInsulationPoints()},
        {"DcFireSwitchDialog", TableLayouts::dcFireSwitchChecks()},
        {"SwitchboardDialog", TableLayouts::moduleDescriptions()},
    };
    const QStringList unboundWindows{"SettingsWindow", "FolderChooser", "QuantityDialog", "ZsRangeDialog",
                                     "NameDialog"};

    int checked = 0;
    for (QLineEdit* input : lineInputs()) {
        SCOPED_TRACE(where(input));
        const QString window = QString::fromLatin1(input->window()->metaObject()->className());
        if (input->objectName() == QLatin1String("searchField") || unboundWindows.contains(window))
            continue;
        ASSERT_TRUE(tables.contains(window)) << "an input of a window that writes no known table";
        const QString column = input->property(InputRules::columnProperty).toString();
        ASSERT_FALSE(column.isEmpty()) << "an input bound to no column";
        int width = 0;
        for (const FieldDef& field : tables[window])
            if (field.name == column)
                width = field.width;
        ASSERT_GT(width, 0) << column.toStdString() << " is no column of the window's table";
        EXPECT_EQ(input->property(InputRules::byteLimitProperty).toInt(), width);
        ++checked;
        if (!input->isEnabled() || input->isReadOnly())
            continue;

        // Polish letters where the input takes them, zeros (no amount overflows) where it takes
        // only digits; typed on at the end of a text one letter short of the column.
        input->setText(QStringLiteral("A"));
        input->end(false);
        typeText(input, QStringLiteral("Ł"));
        const QChar letter = input->text().size() == 1 ? QLatin1Char('0') : QChar(0x0141);
        const int letterBytes = InputRules::utf8Size(QString(letter));
        input->setText(QString((width - 1) / letterBytes, letter));
        input->end(false);
        typeText(input, QString(3, letter));
        const int bytes = InputRules::utf8Size(input->text());
        EXPECT_LE(bytes, width);
        EXPECT_GT(bytes, width - letterBytes);
    }
    EXPECT_GE(checked, 130); // the sweep found the dialogs
}

// The name dialog serves several commands; each fits it to the column its name goes to.
TEST_F(DialogInputsTest, EachCommandFitsTheNameDialogToItsColumn)
{
    QFile pdf(path(QStringLiteral("a.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.write("%PDF-1.4\n%%EOF\n");
    pdf.close();
    const struct
    {
        QWidget* window;
        const char* action;
        QLatin1StringView column;
        int width;
    } cases[] = {
        {reinterpret_cast<QWidget*>(windows.main), "newJobAction", JobColumn::Name, 100},
        {reinterpret_cast<QWidget*>(windows.jobRegister), "newJobAction", JobColumn::Name, 100},
        {reinterpret_cast<QWidget*>(windows.offers), "newOfferAction", OfferColumn::Name, 80},
        {reinterpret_cast<QWidget*>(windows.settings), "addDocumentAction", DocumentColumn::Name, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        prompts().chooseFile(path(QStringLiteral("a.pdf")));
        QString column;
        int limit = 0;
        DialogScript script;
        script.then([&](QWidget* modal) {
            auto* names = qobject_cast<NameDialog*>(modal);
            ASSERT_NE(names, nullptr);
            column = names->nameField()->property(InputRules::columnProperty).toString();
            limit = names->nameField()->property(InputRules::byteLimitProperty).toInt();
            names->reject();
        });
        auto* action = c.window->findChild<QAction*>(QLatin1String(c.action));
        ASSERT_NE(action, nullptr);
        script.run([&] { action->trigger(); });
        EXPECT_EQ(column, QString(c.column));
        EXPECT_EQ(limit, c.width);
        prompts().reset();
    }
}

// What a screen reader says of an input, by its name and by its "labelled by" relation, is what the
// user reads beside it, never the title of the group it stands in.
TEST_F(DialogInputsTest, EveryInputIsNamedByItsLabel)
{
    int named = 0;
    for (QWidget* w : programWindows()) {
        QHash<QWidget*, QString> labels;
        for (QLabel* label : w->findChildren<QLabel*>())
            if (label->buddy())
                labels.insert(label->buddy(), accessibleLabelText(label->text()));
        for (QWidget* widget : w->findChildren<QWidget*>()) {
            if (widget->window() != w || widget->objectName().startsWith(QLatin1String("qt_")))
                continue; // Qt's own parts (the calendar's year box) are Qt's to name
            const bool input =
                (qobject_cast<QLineEdit*>(widget) && !qobject_cast<QComboBox*>(widget->parentWidget()) &&
                 !qobject_cast<QAbstractSpinBox*>(widget->parentWidget())) ||
                qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractSpinBox*>(widget) ||
                qobject_cast<QPlainTextEdit*>(widget);
            if (!input)
                continue;
            SCOPED_TRACE(where(widget));
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
            ASSERT_NE(face, nullptr);
            const QString name = face->text(QAccessible::Name);
            EXPECT_FALSE(name.isEmpty());
            if (labels.contains(widget)) {
                EXPECT_EQ(name, labels.value(widget));
            }
            // A screen reader that follows "labelled by" finds the input's own label and nothing
            // else: never the title of the group it stands in.
            for (const auto& [target, relation] : face->relations(QAccessible::Label)) {
                auto* label = qobject_cast<QLabel*>(target->object());
                EXPECT_TRUE(label && label->buddy() == widget)
                    << "labelled by " << target->object()->metaObject()->className() << " \""
                    << target->text(QAccessible::Name).toStdString() << "\"";
            }
            // Without a name of its own an input takes its group's title: in the invoice editor's
            // groups that names none of their inputs.
            const bool invoiceEditor = w->inherits("InvoiceEditor");
            for (auto* group = widget->parentWidget(); invoiceEditor && group && group != w;
                 group = group->parentWidget())
                if (auto* box = qobject_cast<QGroupBox*>(group); box && !box->title().isEmpty()) {
                    EXPECT_NE(name, accessibleLabelText(box->title()));
                }
            ++named;
        }
    }
    EXPECT_GE(named, 150);
}

// A screen reader names a tool bar that stands in a titled group by the group's title (the invoice's
// lines: "Zawartość faktury"), also where the group's inputs stand in an area of their own; any other
// bar by the name or title its window gives it, which every bar has. The windows are swept while a
// printout's preview is open over the warehouse, so the preview's bar is among them.
TEST_F(DialogInputsTest, EveryToolBarKeepsItsName)
{
    int named = 0;
    int inGroups = 0;
    QStringList names;
    const auto sweep = [&] {
        for (QWidget* w : programWindows())
            for (QToolBar* bar : w->findChildren<QToolBar*>()) {
                if (bar->window() != w)
                    continue;
                SCOPED_TRACE(where(bar));
                QString given;
                for (auto* group = bar->parentWidget(); given.isEmpty() && group && group != w;
                     group = group->parentWidget())
                    if (auto* box = qobject_cast<QGroupBox*>(group); box && !box->title().isEmpty()) {
                        given = accessibleLabelText(box->title());
                        ++inGroups;
                    }
                if (given.isEmpty())
                    given = !bar->accessibleName().isEmpty() ? bar->accessibleName() : bar->windowTitle();
                EXPECT_FALSE(given.isEmpty()) << "a tool bar without a name";
                QAccessibleInterface* face = QAccessible::queryAccessibleInterface(bar);
                ASSERT_NE(face, nullptr);
                EXPECT_EQ(face->text(QAccessible::Name), given);
                names << given;
                ++named;
            }
    };
    DbfTable* materials = windows.warehouse->table();
    materials->append();
    materials->setText(QString(MaterialColumn::Key), QStringLiteral("MAG-1-MAG"));
    materials->setText(QString(MaterialColumn::Name), QStringLiteral("KABEL YDY 3X1,5"));
    materials->post();
    DialogScript script;
    script.then([&](QWidget* modal) {
        ASSERT_EQ(modal, windows.warehouse);
        whenPreviewOpens([&](ReportPreviewWindow&) { sweep(); });
        windows.warehouse->printAction()->trigger();
        windows.warehouse->reject();
    });
    script.run([&] { windows.main->actions().warehouse->trigger(); });

    EXPECT_GE(named, 30); // the windows' bars, the protocols' sheets and the preview
    EXPECT_GE(inGroups, 1);
    for (const char* name : {"Polecenia: Magazyn", "Polecenia: Dokumenty", "Polecenia: Lista inwerterów PV",
                             "Polecenia: Podgląd - Wykaz materiałów w magazynie"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(name))) << name;
}

// The calendar button inside a date input says which date it opens the calendar on.
TEST_F(DialogInputsTest, EveryCalendarButtonNamesItsDate)
{
    int calendars = 0;
    for (QWidget* w : programWindows())
        for (DateInput* date : w->findChildren<DateInput*>()) {
            if (date->window() != w)
                continue;
            SCOPED_TRACE(where(date));
            const QList<QAbstractButton*> buttons = date->findChildren<QAbstractButton*>();
            ASSERT_EQ(buttons.size(), 1);
            QAccessibleInterface* button = QAccessible::queryAccessibleInterface(buttons.first());
            QAccessibleInterface* input = QAccessible::queryAccessibleInterface(date);
            ASSERT_TRUE(button && input);
            EXPECT_FALSE(input->text(QAccessible::Name).isEmpty());
            EXPECT_EQ(button->text(QAccessible::Name), "Kalendarz: " + input->text(QAccessible::Name));
            ++calendars;
        }
    EXPECT_GE(calendars, 4); // the two dates of each protocol editor
}

// A tool button's menu ("Status", "Zapisz do PDF", the module lists) opens through the button's
// accessible "press" action; the button and the menu are named.
TEST_F(DialogInputsTest, ToolButtonMenusAreReachedThroughTheAccessibilityInterface)
{
    int menus = 0;
    for (QWidget* w : programWindows())
        for (QToolButton* button : w->findChildren<QToolButton*>()) {
            QMenu* menu = button->defaultAction() ? button->defaultAction()->menu<QMenu*>() : nullptr;
            if (button->window() != w || !menu)
                continue;
            SCOPED_TRACE(where(button));
            button->defaultAction()->setEnabled(true); // as with rows in the grid
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
            ASSERT_NE(face, nullptr);
            EXPECT_FALSE(face->text(QAccessible::Name).isEmpty());
            EXPECT_FALSE(menu->accessibleName().isEmpty());
            ASSERT_NE(face->actionInterface(), nullptr);
            const QStringList actions = face->actionInterface()->actionNames();
            ASSERT_TRUE(actions.contains(QAccessibleActionInterface::pressAction()));
            bool opened = false;
            QTimer::singleShot(0, menu, [&] {
                opened = menu->isVisible();
                menu->close();
            });
            face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            EXPECT_TRUE(opened);
            ++menus;
        }
    EXPECT_GE(menus, 7);
}

} // namespace

namespace {

// Tab from the first input of every dialog of the documents and installations: the inputs come in
// the order they stand on the screen, top to bottom and, on one line, left to right, whatever
// buttons stand between them; none is left out, a point dialog ends with "OK", then "Anuluj", and
// Tab from the last goes back to the first input.
TEST_F(DialogInputsTest, TabFollowsTheInputsInTheOrderTheyStand)
{
    const QList<QDialog*> dialogs{
        reinterpret_cast<QDialog*>(windows.lineDialog),
        reinterpret_cast<QDialog*>(windows.insulationPointDialog),
        reinterpret_cast<QDialog*>(windows.shockProtectionPointDialog),
        reinterpret_cast<QDialog*>(windows.zsRangeDialog),
        reinterpret_cast<QDialog*>(windows.rcdPointDialog),
        reinterpret_cast<QDialog*>(windows.earthingPointDialog),
        reinterpret_cast<QDialog*>(windows.pvInverterDialog),
        reinterpret_cast<QDialog*>(windows.dcInsulationPointDialog),
        reinterpret_cast<QDialog*>(windows.dcFireSwitchDialog),
        reinterpret_cast<QDialog*>(windows.switchboardDialog),
        reinterpret_cast<QDialog*>(windows.folderChooser),
        reinterpret_cast<QDialog*>(windows.instrumentChooser),
    };
    for (QDialog* dialog : dialogs) {
        ASSERT_NE(dialog, nullptr);
        SCOPED_TRACE(dialog->metaObject()->className());
        auto* point = qobject_cast<PointDialog*>(dialog);
        if (point)
            point->okButton()->setEnabled(true); // as with a value typed
        dialog->show();
        QApplication::setActiveWindow(dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        const auto isInput = [](QWidget* w) {
            return (qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w->parentWidget())) ||
                   qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
                   qobject_cast<QPlainTextEdit*>(w);
        };
        for (QWidget* w = dialog->nextInFocusChain();
             w != dialog && (!QApplication::focusWidget() || QApplication::focusWidget()->window() != dialog);
             w = w->nextInFocusChain())
            if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(dialog))
                w->setFocus(Qt::TabFocusReason);
        QWidget* first = QApplication::focusWidget();
        ASSERT_NE(first, nullptr);
        QList<QWidget*> chain; // one round of Tab
        for (int step = 0; step < 80; ++step) {
            chain << QApplication::focusWidget();
            QTest::keyClick(chain.last(), Qt::Key_Tab);
            if (QApplication::focusWidget() == first || chain.contains(QApplication::focusWidget()))
                break;
        }
        // The round ends where it began, every widget once, and Shift+Tab walks it backwards.
        ASSERT_EQ(QApplication::focusWidget(), first)
            << "Tab from " << where(chain.last()) << " goes back to " << where(QApplication::focusWidget())
            << ", not to the first input";
        for (qsizetype i = chain.size() - 1; i >= 0; --i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            EXPECT_EQ(QApplication::focusWidget(), chain.at(i)) << "Shift+Tab to " << where(chain.at(i));
        }
        QList<QWidget*> inputs;
        for (QWidget* w : chain)
            if (isInput(w))
                inputs << w;
        for (QWidget* w : dialog->findChildren<QWidget*>()) {
            if (isInput(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(dialog)) {
                EXPECT_TRUE(chain.contains(w)) << where(w) << " is never reached by Tab";
            }
        }
        if (point) {
            ASSERT_GE(chain.size(), 2);
            EXPECT_EQ(chain.at(chain.size() - 2), point->okButton()) << where(chain.at(chain.size() - 2));
            EXPECT_EQ(chain.last(), point->cancelButton()) << where(chain.last());
        }
        // In the line dialog, typing on with Tab fills input after input: no button stops the run
        // of inputs (the point dialogs keep their helper buttons beside the inputs they serve).
        const auto firstInput = std::find_if(chain.begin(), chain.end(), isInput);
        const auto lastInput = std::find_if(chain.rbegin(), chain.rend(), isInput).base();
        if (dialog == reinterpret_cast<QDialog*>(windows.lineDialog)) {
            for (auto it = firstInput; it < lastInput; ++it)
                EXPECT_TRUE(isInput(*it)) << where(*it) << " stands between the inputs";
        }
        for (qsizetype i = 1; i < inputs.size(); ++i) {
            const QRect before(inputs[i - 1]->mapTo(dialog, QPoint()), inputs[i - 1]->size());
            const QRect after(inputs[i]->mapTo(dialog, QPoint()), inputs[i]->size());
            const bool sameLine = after.top() < before.bottom() && before.top() < after.bottom();
            EXPECT_TRUE(sameLine ? after.left() > before.left() : after.top() >= before.bottom())
                << where(inputs[i - 1]) << " then " << where(inputs[i]);
        }
        dialog->hide();
    }
}

} // namespace

#include "common/AboutBox.h"
#include "common/DateDialog.h"
#include "common/NameDialog.h"
#include "common/QuantityDialog.h"
#include "support/AppFolderFixture.h"
#include "support/Typing.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

class SharedDialogsTest : public AppFolderFixture
{
protected:
    // Shows `dialog` modally, types `text` into the focused input and presses `key`.
    static int typeAndPress(QDialog& dialog, const QString& text, Qt::Key key)
    {
        QTimer::singleShot(0, &dialog, [&dialog, text, key] {
            QWidget* input = dialog.focusWidget();
            if (!text.isEmpty())
                typeText(input, text);
            QTest::keyClick(input, key);
            if (dialog.isVisible()) // a disabled OK leaves the dialog open
                dialog.done(-1);
        });
        return dialog.exec();
    }
};

TEST_F(SharedDialogsTest, NameDialogCapitalsAndOk)
{
    NameDialog dialog;
    EXPECT_FALSE(dialog.okButton()->isEnabled());

    // Enter with an empty name does nothing; typed letters become capitals, Polish ones too.
    EXPECT_EQ(typeAndPress(dialog, {}, Qt::Key_Return), -1);
    EXPECT_EQ(typeAndPress(dialog, QStringLiteral("dom żółty"), Qt::Key_Return), QDialog::Accepted);
    EXPECT_EQ(dialog.text(), QStringLiteral("DOM ŻÓŁTY"));

    // The text shown again is selected whole: the first key typed replaces it.
    EXPECT_EQ(typeAndPress(dialog, QStringLiteral("garaż"), Qt::Key_Return), QDialog::Accepted);
    EXPECT_EQ(dialog.text(), QStringLiteral("GARAŻ"));

    // Caption and text stay for the next caller; a caller that empties the text disables OK.
    dialog.setWindowTitle(QStringLiteral("Edycja roboty"));
    EXPECT_EQ(typeAndPress(dialog, QStringLiteral("x"), Qt::Key_Escape), QDialog::Rejected);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Edycja roboty"));
    EXPECT_EQ(dialog.text(), QStringLiteral("X"));
    dialog.setText({});
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    dialog.setText(QStringLiteral("A"));
    EXPECT_TRUE(dialog.okButton()->isEnabled());
}

TEST_F(SharedDialogsTest, QuantityDialogTakesOnlyDigitsAndComma)
{
    QuantityDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Podaj ilość"));
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    EXPECT_EQ(typeAndPress(dialog, QStringLiteral("a.-1,5"), Qt::Key_Enter), QDialog::Accepted);
    EXPECT_EQ(dialog.text(), QStringLiteral("1,5"));

    // A caller's "0" is replaced by the quantity typed; a caller that sets no caption gets the
    // previous caller's.
    dialog.setWindowTitle(QStringLiteral("Ilość usuwanego materiału z magazynu"));
    dialog.setText(QStringLiteral("0"));
    EXPECT_EQ(typeAndPress(dialog, QStringLiteral("12"), Qt::Key_Return), QDialog::Accepted);
    EXPECT_EQ(dialog.text(), QStringLiteral("12"));
    EXPECT_EQ(typeAndPress(dialog, {}, Qt::Key_Escape), QDialog::Rejected);
    dialog.setText({});
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Ilość usuwanego materiału z magazynu"));
}

TEST_F(SharedDialogsTest, DateDialogKeepsItsDate)
{
    DateDialog dialog;
    EXPECT_EQ(dialog.date(), QDate::currentDate());
    // The calendar names months in Polish, whatever the machine's language.
    EXPECT_EQ(dialog.calendar()->locale().standaloneMonthName(3), QStringLiteral("marzec"));

    const QDate chosen(2026, 3, 9);
    QTimer::singleShot(0, &dialog, [&] {
        dialog.calendar()->setSelectedDate(chosen);
        QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(dialog.date(), chosen); // kept also after "Anuluj"

    QTimer::singleShot(0, &dialog, [&] { QTest::mouseClick(dialog.okButton(), Qt::LeftButton); });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(dialog.dateText(), QStringLiteral("09.03.2026"));
}

TEST_F(SharedDialogsTest, AboutBoxOpensItsLinkThroughPrompts)
{
    AboutBox box;
    EXPECT_EQ(box.versionLabel()->text(), QStringLiteral("Wersja 2.1.0"));
    box.show();
    QTest::mouseClick(box.linkLabel(), Qt::LeftButton);
    ASSERT_EQ(prompts().openedUrls().size(), 1);
    EXPECT_EQ(prompts().openedUrls().first(), QUrl(AboutBox::webAddress()));

    QTimer::singleShot(0, &box, [&box] { QTest::keyClick(box.closeButton(), Qt::Key_Return); });
    EXPECT_EQ(box.exec(), QDialog::Accepted);
}

} // namespace

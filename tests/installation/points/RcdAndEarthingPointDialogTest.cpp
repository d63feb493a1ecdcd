/*
 * Tests the RCD and earthing point dialogs on sheet tables made fresh in the application folder.
 * The RCD tests cover the numeric inputs' key filter, the rule that enables OK, how stored texts
 * load into the lists, and how texts that are no list item are written back empty. The earthing
 * tests follow the corrected resistance Rs' = Rs × kg, recomputed each time its input is entered.
 * They also cover the single message for missing or bad values, the key filter, and the help
 * window the "?" button opens. Each dialog is answered in a handler set before addPoint or
 * editPoint.
 */
#include "PointDialogSupport.h"
#include "installation/points/CorrectionFactorHelp.h"
#include "installation/points/EarthingPointDialog.h"
#include "installation/points/RcdPointDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

// The same message EarthingRules gives for any missing or bad Rs or kg.
const QString earthingMessage = QStringLiteral("Brak poprawnie wpisanych wartości w polach Rs i kg.");

class RcdPointDialogTest : public PointSheetTest
{
protected:
    // One dialog serves both captions; addPoint and editPoint are given the one to show.
    RcdPointDialog dialog;
    const QString newCaption =
        QStringLiteral("Nowy punkt [Badanie działania wyłączników różnicowoprądowych]");
    const QString editCaption = QStringLiteral("Badanie działania wyłączników różnicowoprądowych [Edycja]");
};

TEST_F(RcdPointDialogTest, DigitsOnlyAndTheOkRule)
{
    DbfTable& table = sheet(QStringLiteral("dwr.dbf"), sheetLayout(rcdColumns));
    whenShown(&dialog, [&] {
        EXPECT_EQ(dialog.windowTitle(), newCaption);
        EXPECT_FALSE(dialog.okButton()->isEnabled());
        // Each numeric input keeps digits only, so "30,5 mA" becomes "305". Any one of them filled
        // enables OK, and clearing it disables OK again.
        for (const char* column : {"_In", "_Ia", "_Ta", "_Trcd", "_Ud", "_Rs"}) {
            QLineEdit* input = dialog.lineInput(QString::fromLatin1(column));
            typeText(input, QStringLiteral("30,5 mA"));
            EXPECT_EQ(input->text(), QStringLiteral("305")) << column;
            EXPECT_TRUE(dialog.okButton()->isEnabled());
            input->clear();
            EXPECT_FALSE(dialog.okButton()->isEnabled());
        }
        typeText(dialog.lineInput(QStringLiteral("_point")), QStringLiteral("Obwód 1"));
        // Accepted directly, so the row holds just the point name; the numeric inputs were
        // cleared.
        dialog.accept();
    });
    ASSERT_TRUE(dialog.addPoint(table, newCaption));
    EXPECT_EQ(rows(rcdColumns), (QList<QStringList>{{"Obwód 1", "", "", "", "", "", "", "", "", "", ""}}));
}

TEST_F(RcdPointDialogTest, EditLoadsAndRewritesEveryColumn)
{
    DbfTable& table = sheet(QStringLiteral("dwr_pv_ac.dbf"), sheetLayout(rcdColumns));
    // Values in rcdColumns order; index 9 is _kontrola.
    const QStringList stored{"Obwód 1", "P302", "[A]",  "30",        "22",       "300",
                             "28",      "50",   "1666", "Zadziałał", "Pozytywna"};
    appendRow(rcdColumns, stored);
    // A second row whose _typ, _kontrola and _ocena texts are not items of their lists.
    appendRow(rcdColumns, {"Obwód 2", "", "[X]", "", "", "", "", "", "", "Nie wiem", "Poztytwna"});
    table.first();
    whenShown(&dialog, [&] {
        EXPECT_EQ(dialog.windowTitle(), editCaption);
        EXPECT_EQ(dialog.listInput(QStringLiteral("_typ"))->currentText(), QStringLiteral("[A]"));
        EXPECT_EQ(dialog.listInput(QStringLiteral("_kontrola"))->currentText(), QStringLiteral("Zadziałał"));
        pick(dialog.listInput(QStringLiteral("_kontrola")), QStringLiteral("Nie zadziałał"));
        dialog.accept();
    });
    ASSERT_TRUE(dialog.editPoint(table, editCaption));
    // The second row, whose list texts are no items, is edited next.
    table.last();
    // Stored texts that are no item of the lists show nothing, and OK writes them so.
    whenShown(&dialog, [&] {
        EXPECT_EQ(dialog.listInput(QStringLiteral("_typ"))->currentIndex(), -1);
        EXPECT_EQ(dialog.listInput(QStringLiteral("_ocena"))->currentIndex(), -1);
        dialog.accept();
    });
    ASSERT_TRUE(dialog.editPoint(table, editCaption));
    QStringList changed = stored;
    changed[9] = "Nie zadziałał";
    // The first row changes only in _kontrola; the second loses every list text and keeps only its
    // point name.
    EXPECT_EQ(rows(rcdColumns),
              (QList<QStringList>{changed, {"Obwód 2", "", "", "", "", "", "", "", "", "", ""}}));
}

class EarthingPointDialogTest : public PointSheetTest
{
protected:
    void SetUp() override { PointSheetTest::SetUp(); }
    QLineEdit* field(const char* column) { return dialog.lineInput(QString::fromLatin1(column)); }

    CorrectionFactorHelp help;
    // `help` is declared first, so it exists when `dialog` is built with a reference to it.
    EarthingPointDialog dialog{help};
    const QString newCaption = QStringLiteral("Nowy punkt [Badanie rezystancji uziemienia]");
    const QString editCaption = QStringLiteral("Edycja punktu [Badanie rezystancji uziemienia]");
};

TEST_F(EarthingPointDialogTest, CorrectedResistanceOnEveryEntry)
{
    DbfTable& table = sheet(QStringLiteral("ru.dbf"), sheetLayout(earthingColumns));
    whenShown(&dialog, [&] {
        activate(&dialog);
        EXPECT_FALSE(dialog.okButton()->isEnabled());
        // Before Rs is typed: the message, and Rs' stays empty.
        clickInto(field("_RsP"));
        // Entering Rs' with no Rs shows the message once.
        EXPECT_EQ(prompts().messages(), QStringList{earthingMessage});
        EXPECT_EQ(field("_RsP")->text(), QString());
        // The focus coming back after the message is no entry.
        QWidget other;
        other.show();
        activate(&other);
        activate(&dialog);
        EXPECT_EQ(prompts().messages().size(), 1);

        clickInto(field("_point"));
        typeText(field("_point"), QStringLiteral("Uziom fundamentowy"));
        pressTab();
        typeText(field("_Rs"), QStringLiteral("12,5"));
        pressTab();
        typeText(field("_Kg"), QStringLiteral("1,2"));
        // The "?" help button sits between Kg and Rs' in the tab order, hence the two Tabs.
        pressTab(); // the "?" button
        pressTab();
        EXPECT_EQ(QApplication::focusWidget(), field("_RsP"));
        // Computed on entry: 12,5 × 1,2 = 15, written with two decimals.
        EXPECT_EQ(field("_RsP")->text(), QStringLiteral("15,00"));
        // Typed over and left, the typed value stays until Rs' is entered again.
        field("_RsP")->selectAll();
        typeText(field("_RsP"), QStringLiteral("16"));
        pressTab();
        EXPECT_EQ(field("_RsP")->text(), QStringLiteral("16"));
        typeText(field("_Ra"), QStringLiteral("10"));
        clickInto(field("_RsP"));
        // Entering Rs' again recomputes it and discards the typed 16.
        EXPECT_EQ(field("_RsP")->text(), QStringLiteral("15,00"));
        // Far above Ra: any verdict may be chosen.
        pick(dialog.listInput(QStringLiteral("_ocena")), QStringLiteral("Pozytywna"));
        dialog.accept();
    });
    ASSERT_TRUE(dialog.addPoint(table, newCaption));
    // _cont was never touched and stays empty; the row keeps the computed 15,00.
    EXPECT_EQ(rows(earthingColumns),
              (QList<QStringList>{{"Uziom fundamentowy", "12,5", "1,2", "15,00", "10", "", "Pozytywna"}}));
    // The message was shown only once over the whole dialog.
    EXPECT_EQ(prompts().messages().size(), 1);
}

TEST_F(EarthingPointDialogTest, EditRecomputesOnEntryAndKeysAreFiltered)
{
    DbfTable& table = sheet(QStringLiteral("ru_pv_ac.dbf"), sheetLayout(earthingColumns));
    appendRow(earthingColumns, {"Uziom", "7", "1", "7", "10", "Tak", "Negatywna"});
    table.first();
    whenShown(&dialog, [&] {
        activate(&dialog);
        EXPECT_EQ(dialog.windowTitle(), editCaption);
        // Loading leaves the stored "7" as it is; only entering the input recomputes it, as 7 × 1
        // = 7,00.
        EXPECT_EQ(field("_RsP")->text(), QStringLiteral("7")); // loading is no entry
        clickInto(field("_RsP"));
        EXPECT_EQ(field("_RsP")->text(), QStringLiteral("7,00"));
        for (const char* column : {"_Rs", "_Kg", "_RsP", "_Ra"}) {
            field(column)->clear();
            // On each of the four number inputs, the key filter drops the dot and the letter and
            // keeps the comma.
            typeText(field(column), QStringLiteral("1.5a,2"));
            EXPECT_EQ(field(column)->text(), QStringLiteral("15,2")) << column;
        }
        // Two commas get through the key filter but are no number: the message, Rs' kept.
        field("_Kg")->setText(QStringLiteral("1,2,3"));
        clickInto(field("_Ra"));
        // Entering Rs' with an unreadable kg gives the message and keeps the previous value.
        clickInto(field("_RsP"));
        EXPECT_EQ(field("_RsP")->text(), QStringLiteral("15,2"));
        EXPECT_EQ(prompts().lastMessage(), earthingMessage);
        // Rejected, so editPoint returns false and the row in the file stays as stored.
        dialog.reject();
    });
    EXPECT_FALSE(dialog.editPoint(table, editCaption));
    EXPECT_EQ(rows(earthingColumns),
              (QList<QStringList>{{"Uziom", "7", "1", "7", "10", "Tak", "Negatywna"}}));
}

TEST_F(EarthingPointDialogTest, HelpButtonShowsTheCorrectionFactorTable)
{
    DbfTable& table = sheet(QStringLiteral("ru.dbf"), sheetLayout(earthingColumns));
    bool helpShown = false;
    whenShown(&dialog, [&] {
        EXPECT_EQ(dialog.helpButton()->text(), QStringLiteral("?"));
        EXPECT_EQ(dialog.helpButton()->toolTip(), QStringLiteral("Pomoc do współczynnika korekcyjnego"));
        whenShown(&help, [&] {
            helpShown = true;
            EXPECT_EQ(help.windowTitle(), QStringLiteral("Pomoc [Współczynnik korekcyjny]"));
            // The help window stays above other windows.
            EXPECT_TRUE(help.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
            const auto* picture = help.findChild<QLabel*>(QStringLiteral("correctionFactorTable"));
            ASSERT_TRUE(picture);
            // Checks that the table picture is loaded at its own size.
            EXPECT_EQ(picture->pixmap().size(), QSize(479, 343));
            help.close();
        });
        // The inner handler closes the help as soon as it shows, so the click returns.
        QTest::mouseClick(dialog.helpButton(), Qt::LeftButton);
        // The point dialog goes on after the help is closed.
        EXPECT_TRUE(dialog.isVisible());
        typeText(field("_point"), QStringLiteral("U1"));
        dialog.accept();
    });
    // addPoint still succeeds after the help was opened and closed.
    EXPECT_TRUE(dialog.addPoint(table, newCaption));
    EXPECT_TRUE(helpShown);
}

} // namespace

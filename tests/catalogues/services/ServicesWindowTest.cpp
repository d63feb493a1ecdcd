/*
 * Tests the service dialog's price arithmetic and input checks, and the services window that adds
 * and edits services through it, over a fresh data folder. Amounts are strings with a decimal
 * comma. The dialog works out the gross price from the net price and the VAT rate, and refuses a
 * zero rate or a malformed amount with a message. The window passes its search text and its
 * current row into the dialog. Dialog answers are queued with whenShown before the action that
 * opens the dialog, and stored values are read back from service.dbf under datafile.
 */
#include "catalogues/ServicesWindow.h"

#include "catalogues/CatalogueTestSupport.h"
#include "catalogues/ServiceDialog.h"
#include "store/TableLayouts.h"
#include "support/AppFolderFixture.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

class ServicesWindowTest : public AppFolderFixture
{
protected:
    void SetUp() override
    {
        AppFolderFixture::SetUp();
        makeStartupTables();
    }
};

} // namespace

TEST_F(ServicesWindowTest, GrossPriceFollowsNetAndRate)
{
    ServiceDialog dialog;
    const struct
    {
        const char *net, *rate, *gross;
    } cases[] = {{"100,00", "23", "123,00"}, {"100,00", "8", "108,00"}, {"0,50", "23", "0,62"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.net) + " @ " + c.rate);
        dialog.netInput()->setText(c.net);
        dialog.vatInput()->setText(c.rate);
        EXPECT_EQ(dialog.grossPrice(), c.gross);
    }

    // An emptied rate comes back as 23, selected, so typing 8 gives 8.
    dialog.show();
    dialog.vatInput()->setFocus();
    dialog.vatInput()->selectAll();
    QTest::keyClick(dialog.vatInput(), Qt::Key_Backspace);
    // The emptied rate is put back as 23 at once, and the gross price stays at 0,50 at 23.
    EXPECT_EQ(dialog.vatRate(), "23");
    EXPECT_EQ(dialog.grossPrice(), "0,62");
    QTest::keyClicks(dialog.vatInput(), "8");
    // The restored 23 is selected, so typing 8 replaces it instead of making "238".
    EXPECT_EQ(dialog.vatRate(), "8");
}

TEST_F(ServicesWindowTest, ZeroRateIsRefusedWhenLeft)
{
    ServiceDialog dialog;
    dialog.show();
    // The dialog is made active so that moving the focus out of the rate field runs its check.
    QApplication::setActiveWindow(&dialog);
    dialog.vatInput()->setFocus();
    dialog.vatInput()->setText("0");
    dialog.nameInput()->setFocus();
    (void)QTest::qWaitFor([&] { return prompts().messages() == QStringList{"Wartość nie może być 0"}; });
    ASSERT_EQ(prompts().messages(), QStringList{"Wartość nie może być 0"});
    EXPECT_EQ(dialog.vatRate(), "23");
    // After the refusal the rate is 23 again and the focus is back in the rate field.
    EXPECT_TRUE(dialog.vatInput()->hasFocus());

    // Leaving it by clicking "OK" (or pressing Enter) does not get the 0 stored either.
    QTest::keyClicks(dialog.nameInput(), "POMIAR");
    dialog.vatInput()->setText("0");
    // Clicking OK with a zero rate shows a second message and keeps the dialog open, not accepted,
    // with the rate reset to 23.
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    (void)QTest::qWaitFor([&] { return prompts().messages().size() == 2; });
    ASSERT_EQ(prompts().messages().size(), 2);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.vatRate(), "23");
    dialog.vatInput()->setText("0");
    // Enter in the rate field is refused the same way, with a third message.
    QTest::keyClick(dialog.vatInput(), Qt::Key_Return);
    (void)QTest::qWaitFor([&] { return prompts().messages().size() == 3; });
    ASSERT_EQ(prompts().messages().size(), 3);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.vatRate(), "23");

    // Nor a net price that is no amount.
    dialog.netInput()->setFocus();
    // A lone comma holds no digits, so it is no amount and OK is refused.
    dialog.netInput()->setText(",");
    QTest::keyClick(dialog.netInput(), Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(prompts().lastMessage(), "Nieprawidłowy format wpisanej kwoty.");
}

TEST_F(ServicesWindowTest, AddSetsTheGrossPriceAndShowsTheNewRowUnfiltered)
{
    ServiceDialog dialog;
    ServicesWindow w(dialog);
    // Values left from an earlier edit, which adding must not show.
    dialog.setValues("STARA", "10,00", "23", "12,30"); // what the last edit left behind
    // The search text becomes the new service's name in upper case, "MONTAŻ", and the gross price
    // starts at 0,00 whatever was left in the dialog.
    typeText(w.searchField(), "montaż");

    QString shownName, shownGross;
    whenShown(&dialog, [&] {
        shownName = dialog.name();
        shownGross = dialog.grossPrice();
        EXPECT_EQ(dialog.windowTitle(), "Dodawanie nowej usługi");
        dialog.netInput()->selectAll();
        QTest::keyClicks(dialog.netInput(), "0,50");
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    });
    w.addRecordAction()->trigger();
    EXPECT_EQ(shownName, "MONTAŻ");
    EXPECT_EQ(shownGross, "0,00");
    // Adding clears the search, so the new row is shown unfiltered.
    EXPECT_EQ(w.searchField()->text(), "");
    EXPECT_EQ(w.currentValue("_service"), "MONTAŻ");
    // The stored gross price is worked out from the typed net price and the default rate: 0,50 at
    // 23 gives 0,62.
    EXPECT_EQ(w.currentValue("_cena_brut"), "0,62");
    EXPECT_EQ(w.currentValue("_vat"), "23");

    // Add once more with the same net and rate: the gross price shown must be that of 0,00.
    whenShown(&dialog, [&] { shownGross = dialog.grossPrice(); });
    w.addRecordAction()->trigger();
    EXPECT_EQ(shownGross, "0,00");
}

TEST_F(ServicesWindowTest, EditShowsTheStoredGrossAndShowingEmptiesTheSearch)
{
    ServiceDialog dialog;
    ServicesWindow w(dialog);
    w.table()->append();
    w.table()->setText("_service", "POMIAR");
    w.table()->setText("_cena_nett", "100,00");
    w.table()->setText("_vat", "23");
    // The stored gross price is deliberately not 100,00 at 23. Seeing 999,99 in the dialog shows
    // that an edit displays the stored value and does not work it out again.
    w.table()->setText("_cena_brut", "999,99");
    w.table()->post();

    QString gross;
    whenShown(&dialog, [&] {
        gross = dialog.grossPrice();
        // end(false) puts the cursor at the end without selecting, so " 2" is added to the name.
        dialog.nameInput()->end(false);
        QTest::keyClicks(dialog.nameInput(), " 2");
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    });
    w.editRecordAction()->trigger();
    EXPECT_EQ(gross, "999,99");
    EXPECT_EQ(columnValues(path("datafile"), "service.dbf", "_service"), QStringList{"POMIAR 2"});
    EXPECT_EQ(columnValues(path("datafile"), "service.dbf", "_cena_brut"), QStringList{"999,99"});

    // "XYZ" filters every row out. Showing the window with exec must empty the search, so the rows
    // are back while it is open, and the search stays empty afterwards.
    QTest::keyClicks(w.searchField(), "XYZ");
    EXPECT_FALSE(w.hasRows());
    whenShown(&w, [&] { EXPECT_TRUE(w.hasRows()); });
    w.exec();
    EXPECT_EQ(w.searchField()->text(), "");
}

TEST_F(ServicesWindowTest, StoredOddValuesAreShownAsTheyAreAndABadPriceIsNotConfirmed)
{
    ServiceDialog dialog;
    ServicesWindow w(dialog);
    const struct
    {
        const char *name, *net, *rate, *gross;
    } rows[] = {{"ZŁA", "12,5,0", "x", "zz"}, {"DOBRA", "1,00", "23", "1,23"}};
    for (const auto& row : rows) {
        w.table()->append();
        w.table()->setText("_service", row.name);
        w.table()->setText("_cena_nett", row.net);
        w.table()->setText("_vat", row.rate);
        w.table()->setText("_cena_brut", row.gross);
        w.table()->post();
    }
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(w.locate("_service", row.name));
        // The messages are cleared for each row, so only the messages raised when that row's
        // dialog opens are counted.
        prompts().reset();
        QStringList shown;
        bool stillOpen = false;
        whenShown(&dialog, [&] {
            shown = {dialog.netPrice(), dialog.vatRate(), dialog.grossPrice()};
            // Only the shown row's own price may be reported, never the rate of the row before.
            const QStringList expected = QString(row.net).count(',') > 1
                                             ? QStringList{"Nieprawidłowy format wpisanej kwoty."}
                                             : QStringList{};
            EXPECT_EQ(prompts().messages(), expected);
            QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
            // Read straight after the click: the dialog stays open only when OK was refused.
            stillOpen = dialog.isVisible();
        });
        w.editRecordAction()->trigger();
        EXPECT_EQ(shown, QStringList({row.net, row.rate, row.gross}));
        // Only the net price with more than one comma keeps the dialog open, so ZŁA is never
        // confirmed and its stored values stay unchanged.
        EXPECT_EQ(stillOpen, QString(row.net).count(',') > 1);
    }
    EXPECT_EQ(columnValues(path("datafile"), "service.dbf", "_cena_nett"), QStringList({"12,5,0", "1,00"}));
    EXPECT_EQ(columnValues(path("datafile"), "service.dbf", "_cena_brut"), QStringList({"zz", "1,23"}));
}

// The name emptied and typed anew while the search's filter goes off (the cursor then stands on the
// first service): the edit goes into the service it started on.
TEST_F(ServicesWindowTest, EditWithASearchOnWritesTheServiceItStartedOn)
{
    ServiceDialog dialog;
    ServicesWindow w(dialog);
    for (const char* name : {"MONTAZ", "POMIAR RCD", "POMIAR IZOLACJI"}) {
        w.table()->append();
        w.table()->setText("_service", name);
        w.table()->setText("_cena_nett", "10,00");
        w.table()->setText("_vat", "23");
        w.table()->setText("_cena_brut", "12,30");
        w.table()->post();
    }
    // The search narrows the grid to the two POMIAR services.
    QTest::keyClicks(w.searchField(), "POMIAR");
    ASSERT_TRUE(w.locate("_service", "POMIAR IZOLACJI"));
    whenShown(&dialog, [&] {
        dialog.nameInput()->selectAll();
        QTest::keyClick(dialog.nameInput(), Qt::Key_Backspace);
        // Switching the filter off mid-edit moves the cursor to the first service, MONTAZ. The new
        // name must still go to POMIAR IZOLACJI.
        w.switchFilterOff();
        QTest::keyClicks(dialog.nameInput(), "BADANIE");
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    });
    w.editRecordAction()->trigger();
    EXPECT_EQ(columnValues(path("datafile"), "service.dbf", "_service"),
              QStringList({"MONTAZ", "POMIAR RCD", "BADANIE"}));
}

// A service name of everyday length is shown whole, not cut after the width of its title.
TEST_F(ServicesWindowTest, AnEverydayServiceNameIsShownWhole)
{
    ServiceDialog dialog;
    ServicesWindow window(dialog);
    window.show();
    const QString name = QStringLiteral("MONTAŻ GNIAZDA PODTYNKOWEGO 230V");
    QTableView* grid = window.grid();
    // columnOf gives a negative value when the name column is missing, which the assertion catches
    // before it is used as an index.
    const int column = window.model()->columnOf(ServiceColumn::Name);
    ASSERT_GE(column, 0);
    // The column must fit the name's text width plus 12 pixels of room.
    EXPECT_GE(grid->columnWidth(column), grid->fontMetrics().horizontalAdvance(name) + 12);
}

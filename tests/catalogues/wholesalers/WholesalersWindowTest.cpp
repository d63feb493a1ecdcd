/*
 * Tests the wholesalers list window together with the dialog it opens: adding, editing and
 * deleting a wholesaler, picking a row with Enter or leaving with Escape, and writing an edit into
 * the row it started on even when the table's cursor moves meanwhile.
 */
#include "catalogues/WholesalersWindow.h"

#include "catalogues/CatalogueTestSupport.h"
#include "catalogues/WholesalerDialog.h"
#include "support/AppFolderFixture.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

class WholesalersWindowTest : public AppFolderFixture
{
protected:
    void SetUp() override
    {
        AppFolderFixture::SetUp();
        makeStartupTables();
    }
};

} // namespace

TEST_F(WholesalersWindowTest, AddEditDeleteAndPick)
{
    WholesalerDialog dialog;
    // The window is given this same dialog, so whenShown can fill it in before each trigger
    // returns.
    WholesalersWindow w(dialog);
    EXPECT_FALSE(w.okButton()->isEnabled());
    EXPECT_FALSE(w.searchField()->isVisibleTo(&w));

    whenShown(&dialog, [&] {
        EXPECT_EQ(dialog.windowTitle(), "Dodawanie nowej hurtowni");
        EXPECT_FALSE(dialog.okButton()->isEnabled());
        // Typed in lower case; the file stores it upper case.
        QTest::keyClicks(dialog.input("_mail_hand"), "handlowiec@hurt.pl");
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    });
    w.addRecordAction()->trigger();
    EXPECT_EQ(columnValues(path("datafile"), "hurtownie.dbf", "_mail_hand"),
              QStringList{"HANDLOWIEC@HURT.PL"});

    whenShown(&dialog, [&] {
        EXPECT_EQ(dialog.windowTitle(), "Edycja danych hurtowni");
        // Typed into the name field, which the added row left empty; it is read back as ELEKTRO
        // when the row is picked.
        QTest::keyClicks(dialog.input("_naz_hurt"), "elektro");
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    });
    w.editRecordAction()->trigger();

    // "Dodaj" right after an edit still starts with every input empty.
    QStringList shown;
    whenShown(&dialog, [&] { shown = dialog.values(); });
    w.addRecordAction()->trigger();
    // The dialog has nine inputs, and each one must start empty.
    EXPECT_EQ(shown, QStringList(9, QString()));

    // Enter in the grid picks the current row.
    whenShown(&w, [&] { QTest::keyClick(w.grid(), Qt::Key_Return); });
    // exec blocks until the queued Return accepts the window.
    EXPECT_EQ(w.exec(), QDialog::Accepted);
    EXPECT_EQ(w.currentValue("_naz_hurt"), "ELEKTRO");
    whenShown(&w, [&] { QTest::keyClick(w.grid(), Qt::Key_Escape); });
    EXPECT_EQ(w.exec(), QDialog::Rejected);

    // The answer is queued before the trigger, so the delete question gets "Tak".
    prompts().answerYes();
    w.deleteRecordAction()->trigger();
    EXPECT_EQ(prompts().questions().value(0), "Czy chcesz usunąć ELEKTRO z bazy danych?");
    EXPECT_FALSE(w.hasRows());
    EXPECT_FALSE(w.editRecordAction()->isEnabled());
}

// The list has no search; whatever moves its cursor while the dialog is open, the edit goes into
// the wholesaler it started on.
TEST_F(WholesalersWindowTest, EditWritesTheWholesalerItStartedOn)
{
    {
        // The block ends the table's life before the window reads the file.
        DbfTable t;
        t.open(path("datafile"), "hurtownie.dbf");
        for (const char* name : {"ELEKTRO", "HURTEL", "VOLT"}) {
            t.append();
            t.setText("_naz_hurt", name);
            t.post();
        }
    }
    WholesalerDialog dialog;
    WholesalersWindow w(dialog);
    // HURTEL is the middle row, so moving to the last row leaves the cursor on a different
    // wholesaler.
    ASSERT_TRUE(w.locate("_naz_hurt", "HURTEL"));
    whenShown(&dialog, [&] {
        QLineEdit* name = dialog.input("_naz_hurt");
        name->selectAll();
        QTest::keyClick(name, Qt::Key_Backspace);
        // Moves the window's table to VOLT while the dialog is still open.
        w.table()->last();
        QTest::keyClicks(name, "AMPER");
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    });
    w.editRecordAction()->trigger();
    EXPECT_EQ(columnValues(path("datafile"), "hurtownie.dbf", "_naz_hurt"),
              QStringList({"ELEKTRO", "AMPER", "VOLT"}));
}

/*
 * Tests the warehouse window and material editor against a materials table holding odd data:
 * letters, empty fields, dots, huge numbers, one key shared by every row, a deleted row, a
 * truncated memo file, and a table left in the older layout. SetUp writes the startup tables and
 * appends the odd rows; makeWindow, called by each test after any extra setup, builds the window
 * from the fixture's Collaborators, editor and quantity dialog. Dialogs are answered by whenShown
 * callbacks registered before the action that opens them, and the tests check the prompts()
 * messages and what is stored in the table file.
 */
#include "catalogues/CatalogueTestSupport.h"
#include "catalogues/MaterialEditor.h"
#include "catalogues/WarehouseWindow.h"
#include "common/Collaborators.h"
#include "common/QuantityDialog.h"
#include "store/MaterialKeyCounter.h"
#include "store/TableLayouts.h"
#include "support/AppFolderFixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Tables written by other programs or damaged: the warehouse shows messages, never loses rows
// and never leaves the list in a state the user did not ask for.
namespace {

struct OddRow
{
    // Raw text stored in each column; the same netPrice also goes into the purchase price column.
    const char *name, *stock, *netPrice, *vatRate, *grossPrice;
};

// Each row breaks the number formats in a different way; DOBRE is the only well-formed row.
const OddRow oddRows[] = {
    {"LITERY", "abc", "12,5,0", "x", "zz"},
    {"PUSTE", "", "", "", ""},
    {"KROPKA", "1.5", "1.5", "23", "1,23"},
    {"OGROMNE", "99999999999999999999", "99999999999999,99", "99999999", "99999999999999999"},
    {"DOBRE", "2", "1,00", "23", "1,23"},
};

class WarehouseOddDataTest : public AppFolderFixture
{
protected:
    void SetUp() override
    {
        AppFolderFixture::SetUp();
        makeStartupTables();
        DbfTable t;
        t.open(path("datafile"), "materiały.dbf");
        for (const OddRow& row : oddRows) {
            t.append();
            t.setText("_klucz", "MAG-1-MAG"); // the same key on every row, as a copied table may have
            t.setText("_naz_tow", row.name);
            t.setText("_ilosc", row.stock);
            t.setText("_cena_nett", row.netPrice);
            t.setText("_ce_zak_ne", row.netPrice);
            t.setText("_st_vat", row.vatRate);
            t.setText("_cena_brut", row.grossPrice);
            t.post();
        }
        // A deleted row is added after the others, so the list should show only the five odd rows.
        t.append();
        t.setText("_naz_tow", "USUNIĘTY");
        t.post();
        t.remove();
    }

    // Called by each test after its own file setup, because building the window reads the table;
    // the quantity dialog is wired in first so the stock actions can use it.
    void makeWindow()
    {
        shared.quantityDialog = &quantity;
        w = std::make_unique<WarehouseWindow>(shared, editor);
    }

    QStringList column(const char* name) { return columnValues(path("datafile"), "materiały.dbf", name); }

    Collaborators shared;
    // Built from shared before the window exists; makeWindow passes this same editor to the
    // window.
    MaterialEditor editor{shared};
    QuantityDialog quantity;
    std::unique_ptr<WarehouseWindow> w;
};

} // namespace

TEST_F(WarehouseOddDataTest, EditorShowsStoredValuesAndCancelKeepsRowAndPlace)
{
    makeWindow();
    const QStringList stocks = column("_ilosc");
    for (const OddRow& row : oddRows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(w->locate("_naz_tow", row.name));
        prompts().reset();
        whenShown(&editor, [&] {
            // No error about this row's rate or a rate left by the row shown before.
            EXPECT_EQ(editor.vatInput()->text(), QString(row.vatRate).isEmpty() ? "23" : row.vatRate);
            EXPECT_EQ(editor.grossPriceInput()->text(), row.grossPrice);
            EXPECT_EQ(editor.stockInput()->text(), row.stock);
            QTest::mouseClick(editor.cancelButton(), Qt::LeftButton);
        });
        w->editRecordAction()->trigger();
        // The only messages allowed are amount-format messages; no error may come from the rate.
        for (const QString& message : prompts().messages())
            EXPECT_TRUE(message.contains("Nieprawidłowy format wpisanej kwoty")) << message.toStdString();
        // "Anuluj" in the editor leaves the edited material current.
        EXPECT_EQ(w->currentValue("_naz_tow").toStdString(), row.name);
    }
    // Cancelling every editor leaves the stock column as it was.
    EXPECT_EQ(column("_ilosc"), stocks);
}

TEST_F(WarehouseOddDataTest, StockThatIsNoNumberIsReportedAndKept)
{
    makeWindow();
    const QStringList stocks = column("_ilosc");
    for (const char* name : {"LITERY", "PUSTE", "KROPKA"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(w->locate("_naz_tow", name));
        // Both booking directions are tried, and each must report the bad stock, leave the table
        // in browse state and write nothing.
        for (QAction* action : {w->stockInAction(), w->stockOutAction()}) {
            prompts().reset();
            whenShown(&quantity, [this] {
                quantity.setText("1");
                QTest::mouseClick(quantity.okButton(), Qt::LeftButton);
            });
            action->trigger();
            EXPECT_TRUE(prompts().lastMessage().contains("nie jest prawidłową liczbą"))
                << prompts().lastMessage().toStdString();
            EXPECT_EQ(w->table()->state(), DbfTable::State::Browse);
        }
    }
    EXPECT_EQ(column("_ilosc"), stocks);
}

TEST_F(WarehouseOddDataTest, FailedAddShowsEveryRowAgain)
{
    makeWindow();
    // The key counter cannot be written: the material is not added, and the list, narrowed
    // while its name was typed, shows every row again.
    QFile::remove(MaterialKeyCounter::filePath());
    // A directory is created at the counter file's path so it cannot be written as a file.
    ASSERT_TRUE(QDir().mkpath(MaterialKeyCounter::filePath()));
    whenShown(&editor, [this] {
        QTest::keyClicks(editor.nameInput(), "DOB");
        // Typing the name narrows the list to the one row matching "DOB".
        EXPECT_EQ(w->table()->recordCount(), 1);
        QTest::mouseClick(editor.okButton(), Qt::LeftButton);
    });
    w->addRecordAction()->trigger();
    EXPECT_EQ(prompts().messages().size(), 1);
    EXPECT_EQ(w->searchField()->text(), "");
    // After the failure, the search is cleared and all five rows show again; the file still holds
    // only those five rows.
    EXPECT_EQ(w->table()->recordCount(), int(std::size(oddRows)));
    EXPECT_EQ(column("_naz_tow").size(), qsizetype(std::size(oddRows)));
}

TEST_F(WarehouseOddDataTest, PictureMemoCutShortShowsNoPictureAndKeepsTheColumn)
{
    // Uses the same layout lengthPrefix(3) + "png" builds, followed by 3000 filler bytes so the
    // blocks reach past 600 bytes of the memo file.
    const QByteArray blob = QByteArray("\x03\0\0\0png", 7) + QByteArray(3000, 'x');
    {
        DbfTable t;
        t.open(path("datafile"), "materiały.dbf");
        for (const char* name : {"ZE ZDJĘCIEM 1", "ZE ZDJĘCIEM 2"}) {
            t.append();
            t.setText("_naz_tow", name);
            t.setBlob("_graphic", blob);
            t.post();
        }
    }
    const QString memo = path("datafile/materiały.dbt");
    QFile::remove(path("memo.bak"));
    // The memo file is copied aside so it can be restored after the window has edited the table.
    ASSERT_TRUE(QFile::copy(memo, path("memo.bak")));
    ASSERT_TRUE(QFile::resize(memo, 600)); // the pictures' blocks are gone

    makeWindow(); // the last row, whose picture cannot be read, is current
    for (const char* name : {"ZE ZDJĘCIEM 1", "DOBRE", "ZE ZDJĘCIEM 2"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(w->locate("_naz_tow", name));
        EXPECT_TRUE(w->shownPicture().isEmpty());
        EXPECT_FALSE(w->savePictureAction()->isEnabled());
    }
    // Unreadable pictures are shown as no picture, with no message.
    EXPECT_EQ(prompts().messages(), QStringList{});

    whenShown(&editor, [this] {
        editor.descriptionInput()->setText("OPIS");
        QTest::mouseClick(editor.okButton(), Qt::LeftButton);
    });
    w->editRecordAction()->trigger();
    // Editing the row whose picture cannot be read still saves its other fields.
    EXPECT_EQ(column("_opis").last(), "OPIS");
    // Releasing the window before the memo file is replaced.
    w.reset();

    // With its memo file mended, the row still points at its picture.
    QFile::remove(memo);
    ASSERT_TRUE(QFile::copy(path("memo.bak"), memo));
    DbfTable t;
    t.open(path("datafile"), "materiały.dbf");
    t.last();
    // The restored memo still gives the full blob, so saving the edit left the row's picture
    // column as it was.
    EXPECT_EQ(t.blob("_graphic"), blob);
}

TEST_F(WarehouseOddDataTest, TableLeftInTheOlderLayoutIsStillEdited)
{
    // The upgrade to the layout with pictures cannot write its temporary table.
    FieldList older = TableLayouts::materials();
    // The older layout is the current one without its last field.
    older.removeLast(); // no _graphic
    QFile::remove(path("datafile/materiały.dbf"));
    QFile::remove(path("datafile/materiały.dbt"));
    DbfTable::create(path("datafile"), "materiały.dbf", older);
    // A directory takes the temporary table's name, so the conversion cannot create it and reports
    // one message.
    ASSERT_TRUE(QDir().mkpath(path("datafile/convert_tmp.dbf")));
    makeWindow();
    ASSERT_EQ(prompts().messages().size(), 1);
    // The table stays in the older layout, with 14 fields.
    ASSERT_EQ(w->table()->fieldCount(), 14);
    prompts().reset();

    whenShown(&editor, [this] {
        QTest::keyClicks(editor.nameInput(), "KABEL");
        QTest::mouseClick(editor.okButton(), Qt::LeftButton);
    });
    w->addRecordAction()->trigger();
    whenShown(&editor, [this] {
        editor.descriptionInput()->setText("OPIS");
        QTest::mouseClick(editor.okButton(), Qt::LeftButton);
    });
    w->editRecordAction()->trigger();
    // Adding and editing in the older layout show no messages and store the name and description.
    EXPECT_EQ(prompts().messages(), QStringList{});
    EXPECT_EQ(column("_naz_tow"), QStringList{"KABEL"});
    EXPECT_EQ(column("_opis"), QStringList{"OPIS"});
}

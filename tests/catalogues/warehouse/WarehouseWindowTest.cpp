#include "catalogues/WarehouseWindow.h"

#include "catalogues/CatalogueTestSupport.h"
#include "catalogues/MaterialEditor.h"
#include "catalogues/MaterialPicture.h"
#include "common/Collaborators.h"
#include "common/QuantityDialog.h"
#include "common/report/ReportPreviewWindow.h"
#include "store/MaterialKeyCounter.h"
#include "store/TableLayouts.h"
#include "support/AppFolderFixture.h"
#include "support/OtherProgram.h"
#include "support/PreviewScript.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

class WarehouseWindowTest : public AppFolderFixture
{
protected:
    void SetUp() override
    {
        AppFolderFixture::SetUp();
        makeStartupTables();
    }

    // Per row: name, stock, catalogue number, purchase price, and the key where one is given (else
    // one of the program's own).
    void addMaterials(const QList<QStringList>& rows)
    {
        DbfTable t;
        t.open(path("datafile"), "materiały.dbf");
        for (const QStringList& row : rows) {
            t.append();
            t.setText("_klucz",
                      row.size() > 4 ? row.at(4) : "MAG-" + QString::number(t.recordCount() + 100) + "-MAG");
            t.setText("_naz_tow", row.value(0));
            t.setText("_ilosc", row.value(1));
            t.setText("_nr_kat", row.value(2));
            t.setText("_ce_zak_ne", row.value(3));
            t.setText("_jm", "SZT.");
            t.post();
        }
    }

    void makeWindow()
    {
        shared.quantityDialog = &quantity;
        w = std::make_unique<WarehouseWindow>(shared, editor);
    }

    // Books a quantity through the window's stock command.
    void book(QAction* action, const QString& amount)
    {
        whenShown(&quantity, [this, amount] {
            quantity.setText(amount);
            QTest::mouseClick(quantity.okButton(), Qt::LeftButton);
        });
        action->trigger();
    }

    QStringList column(const char* name) { return columnValues(path("datafile"), "materiały.dbf", name); }

    static QString changedText(const QString& file)
    {
        return "Plik " + file +
               " został zmieniony przez inny program. Odczytano go ponownie; sprawdź dane i w razie potrzeby "
               "powtórz ostatnią zmianę.";
    }

    // In the open editor: the name emptied (which switches a search off), typed anew, and OK.
    // A case of a table of cases: no message yet, and the window shown on a warehouse of just these.
    void showAnew(const QList<QStringList>& materials)
    {
        prompts().reset();
        makeTableAfresh(path("datafile"), "materiały.dbf", TableLayouts::materials());
        addMaterials(materials);
        makeWindow();
        w->show();
    }

    void retypeNameAndConfirm(const QString& name)
    {
        editor.nameInput()->selectAll();
        QTest::keyClick(editor.nameInput(), Qt::Key_Backspace);
        QTest::keyClicks(editor.nameInput(), name);
        QTest::mouseClick(editor.okButton(), Qt::LeftButton);
    }

    Collaborators shared;
    MaterialEditor editor{shared};
    QuantityDialog quantity;
    std::unique_ptr<WarehouseWindow> w;
};

QByteArray png()
{
    QImage image(3, 3, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

} // namespace

TEST_F(WarehouseWindowTest, EmptyWarehouseAddsTheFirstMaterial)
{
    makeWindow();
    EXPECT_TRUE(w->addRecordAction()->isEnabled());
    EXPECT_TRUE(w->stockInAction()->isEnabled());
    EXPECT_TRUE(w->stockOutAction()->isEnabled());
    EXPECT_TRUE(w->searchField()->isEnabled());
    for (QAction* a :
         {w->deleteRecordAction(), w->editRecordAction(), w->printAction(), w->informationAction(),
          w->savePictureAction(), w->searchByNameAction(), w->purchasePriceAction()})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    EXPECT_FALSE(w->okButton()->isEnabled());

    whenShown(&editor, [this] {
        EXPECT_EQ(editor.windowTitle(), "Dodawanie nowego materiału");
        EXPECT_FALSE(editor.okButton()->isEnabled());
        EXPECT_EQ(editor.unitBox()->currentText(), "SZT.");
        EXPECT_EQ(editor.stockInput()->text(), "0");
        typeText(editor.nameInput(), "kabel ydy 3x1,5");
        editor.netPriceInput()->selectAll();
        QTest::keyClicks(editor.netPriceInput(), "2,50");
        EXPECT_EQ(editor.grossPriceInput()->text(), "3,08");
        QTest::mouseClick(editor.okButton(), Qt::LeftButton);
    });
    w->addRecordAction()->trigger();

    EXPECT_EQ(column("_klucz"), QStringList{"MAG-1-MAG"});
    EXPECT_EQ(column("_naz_tow"), QStringList{"KABEL YDY 3X1,5"});
    EXPECT_EQ(column("_cena_nett"), QStringList{"2,50"});
    EXPECT_EQ(column("_st_vat"), QStringList{"23"});
    EXPECT_EQ(column("_cena_brut"), QStringList{"3,08"});
    EXPECT_EQ(column("_ilosc"), QStringList{"0"});
    EXPECT_EQ(MaterialKeyCounter::last(), 1);
    EXPECT_EQ(w->currentValue("_klucz"), "MAG-1-MAG");
    EXPECT_EQ(w->searchField()->text(), "");
    EXPECT_EQ(w->columnChooser()->currentText(), "Nazwa towaru");
    EXPECT_TRUE(w->okButton()->isEnabled());
}

TEST_F(WarehouseWindowTest, KeysOfDeletedMaterialsAreNotReused)
{
    makeWindow();
    auto addNamed = [this](const QString& name) {
        whenShown(&editor, [this, name] {
            QTest::keyClicks(editor.nameInput(), name);
            QTest::mouseClick(editor.okButton(), Qt::LeftButton);
        });
        w->addRecordAction()->trigger();
    };
    addNamed("A");
    addNamed("B");
    prompts().answerYes();
    w->deleteRecordAction()->trigger();
    EXPECT_EQ(prompts().questions().value(0), "Czy chcesz usunąć B z magazynu?");
    addNamed("C");
    EXPECT_EQ(column("_klucz"), QStringList({"MAG-1-MAG", "MAG-3-MAG"}));
    EXPECT_EQ(MaterialKeyCounter::last(), 3);

    // A counter that cannot be written adds no material (it would get a key already issued).
    QFile::remove(MaterialKeyCounter::filePath());
    ASSERT_TRUE(QDir().mkpath(MaterialKeyCounter::filePath()));
    addNamed("D");
    EXPECT_FALSE(prompts().messages().isEmpty());
    EXPECT_EQ(column("_klucz"), QStringList({"MAG-1-MAG", "MAG-3-MAG"}));
}

TEST_F(WarehouseWindowTest, StockIsBookedExactlyAndNeverBelowZero)
{
    addMaterials({{"KABEL", "0,1"}});
    makeWindow();

    book(w->stockInAction(), "0,2");
    EXPECT_EQ(quantity.windowTitle(), "Ilość przyjmowanego materiału do magazynu");
    EXPECT_EQ(column("_ilosc"), QStringList{"0,3"});

    book(w->stockOutAction(), "0,5");
    EXPECT_EQ(quantity.windowTitle(), "Ilość usuwanego materiału z magazynu");
    EXPECT_EQ(prompts().lastMessage(),
              "Nie możesz usunąć więcej niż 0,3. Usuwana ilość jest większa od stanu magazynowego.");
    EXPECT_EQ(column("_ilosc"), QStringList{"0,3"});

    book(w->stockOutAction(), "0,3");
    EXPECT_EQ(column("_ilosc"), QStringList{"0"});

    book(w->stockInAction(), "1,2,3"); // no number: error shown, nothing written
    EXPECT_EQ(prompts().messages().size(), 2);
    EXPECT_EQ(column("_ilosc"), QStringList{"0"});
}

// Another program books onto the stock while the quantity dialog is open: the booking goes onto the
// stock as the file holds it then, and nothing afterwards tells the user to repeat it (a second
// booking would count the delivery twice). A material another program wrote without a key is known
// only by all it holds: changed, it is not the material the dialog was opened on any more, and the
// booking is refused with one message.
TEST_F(WarehouseWindowTest, AStockBookingGoesOntoTheFileAndAsksToRepeatNothing)
{
    const QString file = path("datafile/materiały.dbf");
    const struct
    {
        const char* name;
        const char* changed;
        QStringList stock;
        QStringList messages = {};
        bool bookedWithoutKey = false;
    } cases[] = {{"the booked material", "K-1", {"1", "52", "6"}},
                 {"another material", "K-2", {"1", "8", "50"}},
                 {"the booked material, without a key", "K-1", {"1", "50", "6"}, {changedText(file)}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList booked = {"KABEL YDY", "6", "K-1"};
        if (c.bookedWithoutKey)
            booked.append({QString(), QString()}); // no purchase price, a blank key
        showAnew({{"GNIAZDO", "1", "G-1"}, booked, {"KABEL OMY", "6", "K-2"}});
        ASSERT_TRUE(w->locate("_nr_kat", "K-1"));
        whenShown(&quantity, [&] {
            OtherProgram::setText(file, "_nr_kat", c.changed, "_ilosc", "50");
            quantity.setText("2");
            QTest::mouseClick(quantity.okButton(), Qt::LeftButton);
        });
        w->stockInAction()->trigger();
        QCoreApplication::processEvents();

        EXPECT_EQ(column("_ilosc"), c.stock);
        EXPECT_EQ(prompts().messages(), c.messages) << prompts().messages().join(" | ").toStdString();
        w.reset();
    }
}

// Another program renames the material out of the search while its quantity is asked: the booking
// goes onto its row, its new name kept, and the grid keeps to the search field as the edit's road
// does, also when the booking is refused.
TEST_F(WarehouseWindowTest, AStockBookingOnAMaterialRenamedOutOfTheSearchKeepsTheGridToTheSearch)
{
    const QString file = path("datafile/materiały.dbf");
    const struct
    {
        const char* name;
        bool in;
        const char* amount;
        QStringList stock;
        int messages;
    } cases[] = {{"booked in", true, "2", {"1", "8", "6"}, 0}, {"refused", false, "9", {"1", "6", "6"}, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        showAnew({{"GNIAZDO", "1", "G-1"}, {"KABEL YDY", "6", "K-1"}, {"KABEL OMY", "6", "K-2"}});
        w->columnChooser()->setCurrentIndex(1);
        QTest::keyClicks(w->searchField(), "KABEL");
        ASSERT_TRUE(w->locate("_nr_kat", "K-1"));
        whenShown(&quantity, [&] {
            OtherProgram::setText(file, "_nr_kat", "K-1", "_naz_tow", "PRZEWÓD YDY");
            quantity.setText(c.amount);
            QTest::mouseClick(quantity.okButton(), Qt::LeftButton);
        });
        (c.in ? w->stockInAction() : w->stockOutAction())->trigger();

        EXPECT_EQ(column("_ilosc"), c.stock);
        EXPECT_EQ(column("_naz_tow"), QStringList({"GNIAZDO", "PRZEWÓD YDY", "KABEL OMY"}));
        EXPECT_EQ(prompts().messages().size(), c.messages);
        EXPECT_EQ(w->searchField()->text(), "KABEL");
        EXPECT_EQ(w->table()->recordCount(), 1);
        EXPECT_EQ(w->grid()->model()->rowCount(), 1);
        EXPECT_EQ(w->currentValue("_naz_tow"), "KABEL OMY");
        w.reset();
    }
}

TEST_F(WarehouseWindowTest, SearchIsCaseSensitiveAndHidingEveryRowDisablesRowCommands)
{
    addMaterials({{"KABEL YDY"}, {"PRZEDŁUŻACZ KABLOWY"}, {"kabel"}, {"GNIAZDO"}});
    makeWindow();
    EXPECT_EQ(w->currentValue("_naz_tow"), "GNIAZDO"); // the last row is current after opening
    w->columnChooser()->setCurrentIndex(1);
    QTest::keyClicks(w->searchField(), "kab");
    EXPECT_EQ(w->table()->recordCount(), 2);

    QTest::keyClicks(w->searchField(), "XX");
    EXPECT_FALSE(w->hasRows());
    EXPECT_FALSE(w->editRecordAction()->isEnabled());
    EXPECT_FALSE(w->okButton()->isEnabled());
    EXPECT_TRUE(w->stockInAction()->isEnabled());

    w->clearSearch();
    EXPECT_EQ(w->table()->recordCount(), 4);
}

TEST_F(WarehouseWindowTest, TypingANameWhileAddingNarrowsTheListAndCancelShowsAll)
{
    addMaterials({{"KABEL YDY"}, {"GNIAZDO"}});
    makeWindow();
    int shownWhileTyping = -1;
    whenShown(&editor, [&] {
        QTest::keyClicks(editor.nameInput(), "kab");
        shownWhileTyping = w->table()->recordCount();
        QTest::mouseClick(editor.cancelButton(), Qt::LeftButton);
    });
    w->addRecordAction()->trigger();
    EXPECT_EQ(shownWhileTyping, 1);
    EXPECT_EQ(w->table()->recordCount(), 2);
    EXPECT_EQ(w->searchField()->text(), "");
    EXPECT_EQ(column("_naz_tow").size(), 2);
    EXPECT_EQ(MaterialKeyCounter::last(), 0);
}

TEST_F(WarehouseWindowTest, EditKeepsTheSearchAndWritesTheEditorsFields)
{
    addMaterials({{"KABEL YDY", "5", "K-1"}, {"KABEL OMY", "2"}});
    makeWindow();
    w->columnChooser()->setCurrentIndex(1);
    QTest::keyClicks(w->searchField(), "KABEL");
    w->table()->first();
    const QStringList keys = column("_klucz");
    whenShown(&editor, [this] {
        EXPECT_EQ(editor.windowTitle(), "Edycja istniejącego materiału");
        EXPECT_EQ(editor.catalogueNumberInput()->text(), "K-1");
        EXPECT_EQ(editor.stockInput()->text(), "5");
        editor.nameInput()->setText("PRZEWÓD YDY");
        QTest::mouseClick(editor.okButton(), Qt::LeftButton);
    });
    w->editRecordAction()->trigger();
    EXPECT_EQ(column("_naz_tow"), QStringList({"PRZEWÓD YDY", "KABEL OMY"}));
    EXPECT_EQ(column("_ilosc"), QStringList({"5", "2"}));
    EXPECT_EQ(column("_klucz"), keys);
    EXPECT_EQ(w->table()->recordCount(), 1); // the search still applies
    EXPECT_EQ(w->searchField()->text(), "KABEL");
}

// Emptying the name in the editor switches the search's filter off, which moves the cursor to the
// first material: the edit still goes into the material it started on, and only into it.
TEST_F(WarehouseWindowTest, EditWithASearchOnWritesTheMaterialItStartedOn)
{
    addMaterials({{"GNIAZDO", "1", "G-1"}, {"KABEL YDY", "5", "K-1"}, {"KABEL OMY", "2", "K-2"}});
    makeWindow();
    w->columnChooser()->setCurrentIndex(1);
    QTest::keyClicks(w->searchField(), "KABEL");
    ASSERT_TRUE(w->locate("_nr_kat", "K-2"));
    whenShown(&editor, [this] {
        editor.nameInput()->selectAll();
        QTest::keyClick(editor.nameInput(), Qt::Key_Backspace);
        QTest::keyClicks(editor.nameInput(), "PRZEWOD OMY");
        editor.stockInput()->setText("7");
        QTest::mouseClick(editor.okButton(), Qt::LeftButton);
    });
    w->editRecordAction()->trigger();
    EXPECT_EQ(column("_naz_tow"), QStringList({"GNIAZDO", "KABEL YDY", "PRZEWOD OMY"}));
    EXPECT_EQ(column("_ilosc"), QStringList({"1", "5", "7"}));
    EXPECT_EQ(column("_nr_kat"), QStringList({"G-1", "K-1", "K-2"}));

    // The stock commands keep to their row as well.
    ASSERT_TRUE(w->locate("_nr_kat", "K-1"));
    whenShown(&quantity, [this] {
        w->table()->first(); // whatever moves the cursor while the dialog is open
        quantity.setText("2");
        QTest::mouseClick(quantity.okButton(), Qt::LeftButton);
    });
    w->stockInAction()->trigger();
    EXPECT_EQ(column("_ilosc"), QStringList({"1", "7", "7"}));
}

// Another program books stock into the material while its editor is open. Emptying the name
// switches the search off and the table reads the changed file again; OK must still not write the
// editor's stale stock over the other program's.
TEST_F(WarehouseWindowTest, AnEditWritesNothingOverARowAnotherProgramChangedMeanwhile)
{
    addMaterials({{"GNIAZDO", "1", "G-1"}, {"KABEL YDY", "6", "K-1"}, {"KABEL OMY", "6", "K-2"}});
    makeWindow();
    w->show();
    w->columnChooser()->setCurrentIndex(1);
    const QString file = path("datafile/materiały.dbf");
    const QString changed = changedText(file);
    const struct
    {
        const char* search;
        const char* material;
        QStringList stock;
    } cases[] = {{"KABEL", "K-1", {"1", "50", "6"}}, {"", "K-2", {"1", "50", "50"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.search);
        w->searchField()->clear();
        QTest::keyClicks(w->searchField(), c.search);
        ASSERT_TRUE(w->locate("_nr_kat", c.material));
        const qsizetype shownBefore = prompts().messages().size();
        whenShown(&editor, [&] {
            EXPECT_EQ(editor.stockInput()->text(), "6");
            OtherProgram::setText(file, "_nr_kat", c.material, "_ilosc", "50");
            retypeNameAndConfirm("KABEL");
        });
        w->editRecordAction()->trigger();
        QCoreApplication::processEvents();

        EXPECT_EQ(column("_ilosc"), c.stock);
        EXPECT_EQ(column("_naz_tow"), QStringList({"GNIAZDO", "KABEL YDY", "KABEL OMY"}));
        const QStringList shown = prompts().messages().mid(shownBefore);
        EXPECT_TRUE(shown.contains(changed)) << shown.join(" | ").toStdString();
    }
}

// The editor is refused only when another program changed the material being edited: a change to
// another material, rows appended or a mere touch of the file leave OK writing what was typed, and
// the other change is kept. Either way the grid shows what the search box says, and a refusal is
// said once.
TEST_F(WarehouseWindowTest, AnEditIsRefusedOnlyForAChangeToItsOwnRow)
{
    const QString file = path("datafile/materiały.dbf");
    const QString changed = changedText(file);
    const struct
    {
        const char* name;
        std::function<void()> change;
        bool refused;
        QStringList stock;
    } cases[] = {
        {"the row itself",
         [&] { OtherProgram::setText(file, "_nr_kat", "K-07", "_ilosc", "50"); },
         true,
         {"1", "50", "6"}},
        {"another row",
         [&] { OtherProgram::setText(file, "_nr_kat", "K-09", "_ilosc", "50"); },
         false,
         {"1", "6", "50"}},
        {"rows appended",
         [&] { OtherProgram::appendRow(file, "_naz_tow", "LAMPA"); },
         false,
         {"1", "6", "6", ""}},
        {"only the time", [&] { OtherProgram::touch(file); }, false, {"1", "6", "6"}},
    };
    for (const char* search : {"KABEL", ""}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", search \"" + search + "\"");
            showAnew({{"GNIAZDO", "1", "G-1"}, {"KABEL 07", "6", "K-07"}, {"KABEL 09", "6", "K-09"}});
            w->columnChooser()->setCurrentIndex(1);
            QTest::keyClicks(w->searchField(), search);
            ASSERT_TRUE(w->locate("_nr_kat", "K-07"));
            whenShown(&editor, [&] {
                c.change();
                retypeNameAndConfirm("KABEL 07 YDY");
            });
            w->editRecordAction()->trigger();
            QCoreApplication::processEvents();

            EXPECT_EQ(column("_ilosc"), c.stock);
            EXPECT_EQ(column("_naz_tow").value(1), c.refused ? "KABEL 07" : "KABEL 07 YDY");
            // A refusal is said once; a written edit asks the user to repeat nothing.
            EXPECT_EQ(prompts().messages(), c.refused ? QStringList{changed} : QStringList{})
                << prompts().messages().join(" | ").toStdString();
            EXPECT_EQ(w->searchField()->text(), search);
            EXPECT_EQ(w->grid()->model()->rowCount(), *search ? 2 : int(c.stock.size()));
            w.reset();
        }
    }
}

TEST_F(WarehouseWindowTest, InformationCommandsUseTheCurrentRow)
{
    addMaterials({{"KABEL & CO #1", "1", "", "12,50"}});
    makeWindow();
    EXPECT_FALSE(w->searchByCatalogueNumberAction()->isEnabled());
    ASSERT_TRUE(w->searchByNameAction()->isEnabled());
    w->searchByNameAction()->trigger();
    ASSERT_EQ(prompts().openedUrls().size(), 1);
    EXPECT_EQ(prompts().openedUrls().first().query(QUrl::FullyEncoded),
              "client=firefox-b-d&q=KABEL%20%26%20CO%20%231");

    w->purchasePriceAction()->trigger();
    EXPECT_EQ(prompts().lastMessage(), "Cena zakupu netto: 12,50zł za SZT.");
}

TEST_F(WarehouseWindowTest, PictureIsShownSavedAndNeverOverwrittenWithoutConsent)
{
    {
        DbfTable t;
        t.open(path("datafile"), "materiały.dbf");
        t.append();
        t.setText("_naz_tow", "ZŁY OBRAZEK");
        t.setBlob("_graphic", QByteArray("\xff\xff\xff\x7f", 4) + "png");
        t.post();
        t.append();
        t.setText("_naz_tow", "LAMPA");
        t.setText("_opis", "Lampa sufitowa");
        QByteArray blob("\x03\x00\x00\x00png", 7);
        t.setBlob("_graphic", blob + png());
        t.post();
    }
    makeWindow();
    EXPECT_FALSE(w->pictureLabel()->pixmap().isNull());
    EXPECT_EQ(w->descriptionLabel()->text(), "Lampa sufitowa");
    ASSERT_TRUE(w->savePictureAction()->isEnabled());

    QFile existing(path("out.png"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("keep");
    existing.close();
    prompts().chooseFile(path("out.png"));
    prompts().answerNo();
    w->savePictureAction()->trigger();
    EXPECT_EQ(prompts().questions().value(0),
              "Plik o nazwie " + path("out.png") + " już istnieje.\rCzy chcesz go zamienić?");
    QFile check(path("out.png"));
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), "keep");
    check.close();

    prompts().chooseFile(path("out.png"));
    prompts().answerYes();
    w->savePictureAction()->trigger();
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), png());

    // A damaged picture column shows nothing and cannot be saved.
    w->table()->first();
    EXPECT_TRUE(w->pictureLabel()->pixmap().isNull());
    EXPECT_FALSE(w->savePictureAction()->isEnabled());
}

// Saving a material whose picture and description stay as they were leaves the memo file as it
// was: edits of its symbol never add another copy of the picture.
TEST_F(WarehouseWindowTest, EditsThatKeepThePictureLeaveTheMemoFileAsItWas)
{
    QImage noise(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, qRgb(x * 37 % 256, y * 91 % 256, (x * y) % 256));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    noise.save(&buffer, "PNG");
    const QByteArray blob = QByteArray("\x03\x00\x00\x00png", 7) + buffer.data();
    {
        DbfTable t;
        t.open(path("datafile"), "materiały.dbf");
        t.writeRow(DbfTable::RowChange::Append, [&] {
            t.setText("_naz_tow", "LAMPA");
            t.setText("_opis", "Lampa sufitowa");
            t.setBlob("_graphic", blob);
        });
    }
    const QString memo = path("datafile/materiały.dbt");
    const qint64 memoSize = QFileInfo(memo).size();
    makeWindow();
    for (const char* symbol : {"L-1", "L-2"}) {
        whenShown(&editor, [this, symbol] {
            editor.symbolInput()->setText(symbol);
            QTest::mouseClick(editor.okButton(), Qt::LeftButton);
        });
        w->editRecordAction()->trigger();
    }
    EXPECT_EQ(column("_symbol"), QStringList{"L-2"});
    EXPECT_EQ(QFileInfo(memo).size(), memoSize);
    DbfTable t;
    t.open(path("datafile"), "materiały.dbf");
    EXPECT_EQ(t.blob("_graphic"), blob);
    EXPECT_EQ(t.text("_opis"), "Lampa sufitowa");
}

// Another program writes another picture into the very blocks of the material's picture (the .dbf
// as it was) while the editor is open: the picture is part of the row, so OK is refused once, as
// for any change to the row, and the other program's picture stays.
TEST_F(WarehouseWindowTest, AnEditIsRefusedWhenAnotherProgramRewroteThePictureInItsBlocks)
{
    const auto picture = [](Qt::GlobalColor color) -> QByteArray {
        QImage image(3, 3, QImage::Format_RGB32);
        image.fill(color);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return QByteArray("\x03\x00\x00\x00png", 7) + buffer.data();
    };
    const QByteArray red = picture(Qt::red);
    const QByteArray blue = picture(Qt::blue);
    {
        DbfTable t;
        t.open(path("datafile"), "materiały.dbf");
        for (const char* material : {"K-05", "K-07"})
            t.writeRow(DbfTable::RowChange::Append, [&] {
                t.setText("_naz_tow", "KABEL");
                t.setText("_nr_kat", material);
                t.setBlob("_graphic", red);
            });
    }
    const QString file = path("datafile/materiały.dbf");
    makeWindow();
    w->show();
    ASSERT_TRUE(w->locate("_nr_kat", "K-07"));
    whenShown(&editor, [&] {
        OtherProgram::rewriteMemoInPlace(file, "_nr_kat", "K-07", "_graphic", blue);
        editor.symbolInput()->setText("S-7");
        QTest::mouseClick(editor.okButton(), Qt::LeftButton);
    });
    w->editRecordAction()->trigger();
    QCoreApplication::processEvents();

    EXPECT_EQ(prompts().messages(), QStringList{changedText(file)});
    DbfTable t;
    t.open(path("datafile"), "materiały.dbf");
    ASSERT_TRUE(t.locate("_nr_kat", "K-07"));
    EXPECT_EQ(t.blob("_graphic"), blue);
    EXPECT_EQ(t.text("_symbol"), "");
    t.first();
    EXPECT_EQ(t.blob("_graphic"), red);
}

TEST_F(WarehouseWindowTest, OlderFourteenColumnTableIsUpgradedAtCreation)
{
    FieldList old = TableLayouts::materials();
    old.removeLast(); // no _graphic
    ASSERT_EQ(old.size(), 14);
    QFile::remove(path("datafile/materiały.dbf"));
    QFile::remove(path("datafile/materiały.dbt"));
    DbfTable::create(path("datafile"), "materiały.dbf", old);
    {
        DbfTable t;
        t.open(path("datafile"), "materiały.dbf");
        for (const char* name : {"A", "B", "C"}) {
            t.append();
            t.setText("_naz_tow", name);
            t.setText("_ilosc", "7");
            t.post();
        }
        t.first();
        t.next();
        t.remove(); // B
    }

    makeWindow();
    EXPECT_EQ(w->table()->fieldCount(), 15);
    EXPECT_TRUE(prompts().messages().isEmpty());
    EXPECT_EQ(w->currentValue("_naz_tow"), "C");
    EXPECT_EQ(column("_naz_tow"), QStringList({"A", "C"}));
    EXPECT_EQ(column("_ilosc"), QStringList({"7", "7"}));
    EXPECT_TRUE(QFile::exists(path("datafile/materiały.dbt")));
    EXPECT_FALSE(QFile::exists(path("datafile/convert_tmp.dbf")));
    EXPECT_FALSE(QFile::exists(path("datafile/convert_tmp.dbt")));

    // Other dBase software reads the upgraded table the same way.
    const QString read = runPython("import sys, dbfread\n"
                                   "t = dbfread.DBF(sys.argv[1], encoding='utf-8')\n"
                                   "print(len(t.field_names), [r['_naz_tow'] for r in t])\n",
                                   {path("datafile/materiały.dbf")});
    EXPECT_EQ(read.trimmed(), "15 ['A', 'C']");
}

TEST_F(WarehouseWindowTest, PrintShowsTheRowsTheListShows)
{
    addMaterials({{"KABEL YDY"}, {"GNIAZDO"}});
    makeWindow();
    w->columnChooser()->setCurrentIndex(1);
    QTest::keyClicks(w->searchField(), "KABEL");

    bool kabel = false, gniazdo = true;
    QString caption;
    whenPreviewOpens([&](ReportPreviewWindow& preview) {
        caption = preview.windowTitle();
        kabel = preview.findNext("KABEL YDY");
        gniazdo = preview.findNext("GNIAZDO");
    });
    w->printAction()->trigger();
    EXPECT_TRUE(prompts().messages().isEmpty()) << prompts().lastMessage().toStdString();
    EXPECT_EQ(caption, "Podgląd - Wykaz materiałów w magazynie");
    EXPECT_TRUE(kabel);
    EXPECT_FALSE(gniazdo);
}

// "Drukuj" prints the warehouse as the file holds it now, as every printout does. Another program
// renames a material while the list is shown: the printout lists the new name, and the change is
// told once, before the preview opens. Another program removes the file, puts a folder in its
// place, cuts it inside its last material or deletes every material and packs it: "Drukuj" ends
// with the one message that says so, and no preview opens. Put back whole, it prints again.
TEST_F(WarehouseWindowTest, PrintShowsTheFileAsItIsNowOrSaysWhyItCannot)
{
    addMaterials({{"KABEL YDY"}, {"GNIAZDO"}});
    makeWindow();
    w->show();
    const QString file = path("datafile/materiały.dbf");
    QStringList toldBeforeThePreview;
    QStringList listed;
    const auto print = [&] {
        prompts().reset();
        toldBeforeThePreview.clear();
        listed.clear();
        whenPreviewOpens([&](ReportPreviewWindow& preview) {
            toldBeforeThePreview = prompts().messages();
            for (const char* name : {"KABEL YDY", "GNIAZDO PODWÓJNE"})
                if (preview.findNext(QString::fromUtf8(name)))
                    listed << QString::fromUtf8(name);
        });
        w->printAction()->trigger();
    };
    OtherProgram::setText(file, "_naz_tow", "GNIAZDO", "_naz_tow", "GNIAZDO PODWÓJNE");
    print();
    QCoreApplication::processEvents();
    EXPECT_EQ(toldBeforeThePreview, QStringList{changedText(file)});
    EXPECT_EQ(prompts().messages(), QStringList{changedText(file)});
    EXPECT_EQ(listed, (QStringList{"KABEL YDY", "GNIAZDO PODWÓJNE"}));

    for (const OtherProgram::Unreadable& way : OtherProgram::unreadableOrEmptiedFiles()) {
        SCOPED_TRACE(way.name);
        const QByteArray whole = OtherProgram::bytes(file).value_or(QByteArray());
        expectEndsWithOnly(way.make(file), path("magazyn.pdf"), [&] { w->printAction()->trigger(); });

        OtherProgram::putBack(file, whole);
        w->hide(); // shown again, the window reads the file as it holds it
        w->show();
        print();
        QCoreApplication::processEvents();
        EXPECT_TRUE(prompts().messages().isEmpty()) << prompts().messages().join('\n').toStdString();
        EXPECT_EQ(listed, (QStringList{"KABEL YDY", "GNIAZDO PODWÓJNE"}));
    }
}

TEST_F(WarehouseWindowTest, AnOlderCopyRestoredWhileTheWindowShowsTheListIsReadAnew)
{
    addMaterials({{"KABEL YDY"}, {"GNIAZDO"}});
    const auto bytesOf = [this](const QString& file) {
        QFile f(path(file));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray olderTable = bytesOf("datafile/materiały.dbf");
    const QByteArray olderMemo = bytesOf("datafile/materiały.dbt");
    QList<QStringList> more;
    for (int i = 0; i < 400; ++i)
        more.append({"PUSZKA " + QString::number(i)});
    addMaterials(more);
    makeWindow();
    w->show();
    ASSERT_EQ(w->model()->rowCount(), 402);

    // The backup copied over the open table, as cp does: the same file, cut and written again.
    for (const auto& [file, bytes] : {std::pair{QString("datafile/materiały.dbf"), olderTable},
                                      std::pair{QString("datafile/materiały.dbt"), olderMemo}}) {
        QFile f(path(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    w->grid()->setFocus();
    ASSERT_EQ(w->grid()->currentIndex().row(), 401); // the window opens on the last material
    QTest::keyClick(w->grid(), Qt::Key_Home, Qt::ControlModifier);
    (void)QTest::qWaitFor([&] { return prompts().messages().size() == 1; });
    ASSERT_EQ(prompts().messages().size(), 1);
    EXPECT_EQ(prompts().lastMessage(),
              "Plik " + path("datafile/materiały.dbf") +
                  " został zmieniony przez inny program. Odczytano go ponownie; sprawdź dane i w razie "
                  "potrzeby powtórz ostatnią zmianę.");
    EXPECT_EQ(w->model()->rowCount(), 2);

    // The window goes on with the restored rows.
    w->columnChooser()->setCurrentIndex(1);
    QTest::keyClicks(w->searchField(), "GNI");
    EXPECT_EQ(w->model()->rowCount(), 1);
    EXPECT_EQ(w->currentValue("_naz_tow"), "GNIAZDO");
}

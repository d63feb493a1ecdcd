/*
 * Tests the material editor dialog, driving its widgets with simulated keys and clicks and reading
 * results back through its accessors, fields() and the shared prompts() recorder. Each test builds
 * its own MaterialEditor from the fixture's Collaborators, usually calls prepareNew() before
 * typing, and calls show() when focus or Enter handling matters. Dialogs the editor opens, such as
 * the quantity dialog, are answered by callbacks registered with whenShown before the action that
 * opens them is triggered. Files the editor reads or writes, such as the producer list or picture
 * files, live under the fixture's folder, and SetUp creates its datafile subfolder first.
 */
#include "catalogues/MaterialEditor.h"

#include "catalogues/CatalogueTestSupport.h"
#include "catalogues/ServiceDialog.h"
#include "catalogues/rules/ProducerList.h"
#include "common/Collaborators.h"
#include "common/QuantityDialog.h"
#include "support/AppFolderFixture.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

class MaterialEditorTest : public AppFolderFixture
{
protected:
    // Creates the datafile folder after the base fixture has set up its folder, so that file paths
    // under it, such as the producer list, can be opened.
    void SetUp() override
    {
        AppFolderFixture::SetUp();
        QDir().mkpath(path("datafile"));
    }

    // Runs a stock menu command, answering the quantity dialog with `amount`.
    void stockCommand(MaterialEditor& editor, QuantityDialog& quantity, QAction* action,
                      const QString& amount)
    {
        // The answer is arranged before the action fires, so the callback is already in place when
        // triggering shows the dialog.
        whenShown(&quantity, [&quantity, amount] {
            quantity.setText(amount);
            QTest::mouseClick(quantity.okButton(), Qt::LeftButton);
        });
        action->trigger();
        (void)editor;
    }

    // Clicks the stock button to open the menu, reads the zero action's enabled state while the
    // menu is open, then hides the menu so the next call opens it again.
    bool zeroEnabledWhenMenuOpens(MaterialEditor& editor)
    {
        QTest::mouseClick(editor.stockButton(), Qt::LeftButton);
        const bool enabled = editor.zeroStockAction()->isEnabled();
        editor.stockMenu()->hide();
        return enabled;
    }

    // Collaborators handed to every editor the fixture builds; a test sets quantityDialog on it
    // before constructing the editor when the stock menu is used.
    Collaborators shared;
};

} // namespace

// Description and producer do not count as identity: only a symbol, catalogue number, bar code,
// name or a nonzero net price enables OK.
TEST_F(MaterialEditorTest, OkNeedsAnIdentityOrANetPrice)
{
    MaterialEditor editor(shared);
    editor.prepareNew();
    EXPECT_FALSE(editor.okButton()->isEnabled());
    editor.descriptionInput()->setText("opis");
    editor.producerBox()->setEditText("ABB");
    EXPECT_FALSE(editor.okButton()->isEnabled());

    editor.netPriceInput()->setText("5");
    EXPECT_TRUE(editor.okButton()->isEnabled());
    // A net price of zero counts the same as no price.
    editor.netPriceInput()->setText("0,00");
    EXPECT_FALSE(editor.okButton()->isEnabled());

    QLineEdit* identities[] = {editor.symbolInput(), editor.catalogueNumberInput(), editor.barCodeInput(),
                               editor.nameInput()};
    // Each identity field on its own enables OK with a zero price, and clearing it disables OK
    // again.
    for (QLineEdit* input : identities) {
        SCOPED_TRACE(input->objectName().toStdString());
        QTest::keyClicks(input, "x");
        EXPECT_TRUE(editor.okButton()->isEnabled());
        input->clear();
        EXPECT_FALSE(editor.okButton()->isEnabled());
    }
}

// A malformed amount in either price field shows the format message and keeps the dialog open,
// instead of being accepted.
TEST_F(MaterialEditorTest, PriceThatIsNoAmountCannotBeConfirmed)
{
    MaterialEditor editor(shared);
    editor.prepareNew();
    editor.nameInput()->setText("KABEL");
    editor.show();
    for (QLineEdit* price : {editor.netPriceInput(), editor.purchasePriceInput()})
        for (const char* text : {"1,2,3", ","}) {
            SCOPED_TRACE(price->objectName().toStdString() + " " + text);
            // Counts the messages before each attempt, so the check below proves a new message was
            // shown for this input, not one left from the previous loop.
            const qsizetype shown = prompts().messages().size();
            price->setFocus();
            price->setText(text);
            QTest::keyClick(price, Qt::Key_Return); // Enter presses "&OK" without leaving the input
            EXPECT_TRUE(editor.isVisible());
            EXPECT_GT(prompts().messages().size(), shown);
            EXPECT_EQ(prompts().lastMessage(), "Nieprawidłowy format wpisanej kwoty.");
            // A valid amount is put back before the next case, so a later refusal comes only from
            // the field under test.
            price->setText("1,00");
        }
    // With both prices now valid, Enter accepts and closes the dialog.
    QTest::keyClick(editor.netPriceInput(), Qt::Key_Return);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(editor.result(), QDialog::Accepted);
}

// Documents carry rates 0 to 99 only: the material editor and the service dialog refuse others on
// OK, however it is pressed.
TEST_F(MaterialEditorTest, RateADocumentCannotCarryIsRefusedOnOk)
{
    MaterialEditor editor(shared);
    editor.prepareNew();
    editor.nameInput()->setText("KABEL");
    ServiceDialog service;
    service.prepareNew("POMIAR");
    // Both dialogs are put through the same checks, each paired with its own rate input.
    const std::pair<QDialog*, QLineEdit*> dialogs[] = {{&editor, editor.vatInput()},
                                                       {&service, service.vatInput()}};
    for (const auto& [dialog, rate] : dialogs) {
        SCOPED_TRACE(dialog->windowTitle().toStdString());
        dialog->show();
        // The window is made active so that setFocus takes effect and hasFocus can be checked
        // after the refusal.
        QApplication::setActiveWindow(dialog);
        for (const char* text : {"150", "100"}) {
            rate->setFocus();
            rate->setText(text);
            QTest::keyClick(rate, Qt::Key_Return);
            EXPECT_TRUE(dialog->isVisible()) << text;
            EXPECT_EQ(prompts().lastMessage(), "Stawka VAT musi być liczbą całkowitą od 0 do 99.");
            // After a refused rate, focus stays in the rate input.
            EXPECT_TRUE(rate->hasFocus());
        }
        rate->setText("99");
        QTest::keyClick(rate, Qt::Key_Return);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
    }
}

// "OK" writes the amounts as leaving their inputs writes them, whether it is clicked (the input
// is left first) or pressed with Enter from inside the input.
TEST_F(MaterialEditorTest, OkFormatsTheAmountsHoweverItIsConfirmed)
{
    // Both ways of confirming are run on a fresh editor and must give the same stored amounts.
    for (const bool enter : {true, false}) {
        SCOPED_TRACE(enter ? "Enter" : "click");
        MaterialEditor editor(shared);
        editor.prepareNew();
        editor.nameInput()->setText("KABEL");
        editor.show();
        editor.purchasePriceInput()->setFocus();
        editor.purchasePriceInput()->selectAll();
        // 12,345 is rounded to two decimals: 12,35.
        QTest::keyClicks(editor.purchasePriceInput(), "12,345");
        editor.netPriceInput()->setFocus();
        editor.netPriceInput()->selectAll();
        // 350 at the default rate of 23 gives 350,00 net and 350 × 1,23 = 430,50 gross.
        QTest::keyClicks(editor.netPriceInput(), "350");
        if (enter)
            QTest::keyClick(editor.netPriceInput(), Qt::Key_Return);
        else
            QTest::mouseClick(editor.okButton(), Qt::LeftButton);
        ASSERT_EQ(editor.result(), QDialog::Accepted);
        const MaterialFields f = editor.fields();
        EXPECT_EQ(f.purchasePrice, "12,35");
        EXPECT_EQ(f.netPrice, "350,00");
        EXPECT_EQ(f.grossPrice, "430,50");
    }
}

// A price date stored in another form (from other software) is kept unless the user changes it.
TEST_F(MaterialEditorTest, StoredPriceDateInAnotherFormIsKeptUnlessChanged)
{
    MaterialEditor editor(shared);
    MaterialFields stored;
    stored.name = "LAMPA";
    stored.priceDate = "2024-01-05";
    editor.setFields(stored);
    // Read back right after setFields, the date keeps its stored form.
    EXPECT_EQ(editor.fields().priceDate, "2024-01-05");
    // Once the user sets a date, fields() writes it in the dd.MM.yyyy form.
    editor.priceDateInput()->setDate(QDate(2026, 2, 3));
    EXPECT_EQ(editor.fields().priceDate, "03.02.2026");

    editor.prepareNew(); // a new material gets today's date in the program's form
    EXPECT_EQ(editor.fields().priceDate, QDate::currentDate().toString("dd.MM.yyyy"));
}

TEST_F(MaterialEditorTest, GrossPriceFollowsNetAndRateAndEditShowsTheStoredOne)
{
    MaterialEditor editor(shared);
    editor.prepareNew();
    editor.netPriceInput()->setText("100,00");
    // 100,00 at the default rate of 23 gives 123,00; at 8 it gives 108,00.
    EXPECT_EQ(editor.grossPriceInput()->text(), "123,00");
    editor.vatInput()->setText("8");
    EXPECT_EQ(editor.grossPriceInput()->text(), "108,00");
    editor.vatInput()->clear(); // an emptied rate becomes 23 again
    EXPECT_EQ(editor.vatInput()->text(), "23");
    EXPECT_EQ(editor.grossPriceInput()->text(), "123,00");

    MaterialFields stored;
    stored.name = "LAMPA";
    stored.netPrice = "10,00";
    stored.vatRate = "23";
    // This stored gross price does not match 10,00 at 23 (which gives 12,30), so the check below
    // shows that editing keeps the stored value instead of recomputing it.
    stored.grossPrice = "99,99";
    stored.priceDate = "01.02.2026";
    editor.setFields(stored);
    EXPECT_EQ(editor.grossPriceInput()->text(), "99,99");
    EXPECT_EQ(editor.fields().priceDate, "01.02.2026");

    // "Dodaj" keeps the rate but gives the gross price of 0,00.
    editor.vatInput()->setText("8");
    // The rate typed before this call is expected to survive it, while the gross price is reset.
    editor.prepareNew();
    EXPECT_EQ(editor.vatInput()->text(), "8");
    EXPECT_EQ(editor.grossPriceInput()->text(), "0,00");
}

TEST_F(MaterialEditorTest, StockMenuChangesOnlyTheStockInput)
{
    QuantityDialog quantity;
    shared.quantityDialog = &quantity;
    MaterialEditor editor(shared);
    editor.prepareNew();
    editor.show();
    // A new material's stock is zero, so the zero command starts disabled.
    EXPECT_FALSE(zeroEnabledWhenMenuOpens(editor));

    stockCommand(editor, quantity, editor.addStockAction(), "2,25");
    EXPECT_EQ(quantity.windowTitle(), "Ilość przyjmowanego materiału");
    EXPECT_EQ(editor.stockInput()->text(), "2,25");
    EXPECT_TRUE(zeroEnabledWhenMenuOpens(editor));

    // Taking 3 from 2,25 is refused with a message naming the current stock, and the stock input
    // is left at 2,25.
    stockCommand(editor, quantity, editor.subtractStockAction(), "3");
    EXPECT_EQ(quantity.windowTitle(), "Ilość usuwanego materiału");
    EXPECT_EQ(prompts().lastMessage(),
              "Nie możesz usunąć więcej niż 2,25. Usuwana ilość jest większa od stanu magazynowego.");
    EXPECT_EQ(editor.stockInput()->text(), "2,25");

    // Taking all 2,25 away leaves exactly "0", which disables the zero command again.
    stockCommand(editor, quantity, editor.subtractStockAction(), "2,25");
    EXPECT_EQ(editor.stockInput()->text(), "0");
    EXPECT_FALSE(zeroEnabledWhenMenuOpens(editor));

    // A stock typed straight into the input also enables the zero command when the menu next
    // opens.
    editor.stockInput()->setText("4");
    EXPECT_TRUE(zeroEnabledWhenMenuOpens(editor));
    editor.zeroStockAction()->trigger();
    EXPECT_EQ(editor.stockInput()->text(), "0");
}

TEST_F(MaterialEditorTest, ProducersAreKeptWhenTheBoxIsLeft)
{
    // The producer list file is written before the editor is built, so its two entries are
    // expected in the producer box.
    QFile file(ProducerList::filePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("ABB\nHAGER\n");
    file.close();

    MaterialEditor editor(shared);
    EXPECT_EQ(editor.producerBox()->count(), 2);
    editor.show();
    QApplication::setActiveWindow(&editor);
    editor.producerBox()->setFocus();
    editor.producerBox()->setEditText("");
    // The name is typed in lower case; when the box loses focus it is added in upper case and the
    // file is rewritten with it.
    QTest::keyClicks(editor.producerBox()->lineEdit(), "legrand");
    editor.nameInput()->setFocus();
    EXPECT_EQ(editor.producers().items(), QStringList({"ABB", "HAGER", "LEGRAND"}));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "ABB\nHAGER\nLEGRAND\n");
    file.close();

    editor.producerBox()->setEditText("HAGER");
    // The remove action is enabled only while the edit text names a listed producer; after
    // removal, or with an empty text, it is disabled.
    EXPECT_TRUE(editor.removeProducerAction()->isEnabled());
    editor.removeProducerAction()->trigger();
    EXPECT_EQ(editor.producers().items(), QStringList({"ABB", "LEGRAND"}));
    EXPECT_FALSE(editor.removeProducerAction()->isEnabled());
    editor.producerBox()->setEditText("");
    EXPECT_FALSE(editor.removeProducerAction()->isEnabled());

    // Opening the box's own list is no leaving: a half-typed name is not kept.
    editor.producerBox()->setFocus();
    QTest::keyClicks(editor.producerBox()->lineEdit(), "sch");
    editor.producerBox()->showPopup();
    editor.producerBox()->hidePopup();
    EXPECT_EQ(editor.producers().items(), QStringList({"ABB", "LEGRAND"}));
}

// Covers loading a picture within the size limit, refusing a larger file without losing the loaded
// one, and building the two web searches from the bar code.
TEST_F(MaterialEditorTest, PictureIsLoadedUpToTheLimitAndSearchesAreEncoded)
{
    MaterialEditor editor(shared);
    editor.prepareNew();
    QImage image(5, 5, QImage::Format_RGB32);
    image.fill(Qt::green);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    QFile big(path("big.png"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // The PNG is padded with zero bytes to exactly 20000 bytes, the size the editor refuses.
    big.write(buffer.data() + QByteArray(20000 - buffer.data().size(), '\0'));
    big.close();
    image.save(path("small.png"));

    prompts().chooseFile(path("small.png"));
    editor.loadPictureAction()->trigger();
    EXPECT_EQ(editor.picture().typeName(), "png");
    EXPECT_FALSE(editor.pictureLabel()->pixmap().isNull());

    prompts().chooseFile(path("big.png"));
    editor.loadPictureAction()->trigger();
    EXPECT_EQ(prompts().lastMessage(),
              "Plik graficzny *.jpg nie może przekraczać 20KB. Wybrany plik jest większy.");
    // The refused file leaves the previously loaded picture unchanged.
    EXPECT_EQ(editor.picture().data().size(), QFile(path("small.png")).size()); // kept as it was

    // The image search needs a bar code; it is disabled while the bar code is empty.
    EXPECT_FALSE(editor.imagesByBarCodeAction()->isEnabled());
    editor.barCodeInput()->setText("590 123&x");
    ASSERT_TRUE(editor.imagesByBarCodeAction()->isEnabled());
    editor.imagesByBarCodeAction()->trigger();
    editor.searchBarCodeAction()->trigger();
    ASSERT_EQ(prompts().openedUrls().size(), 2);
    // The space and the ampersand in the bar code are percent-encoded (%20, %26), so the ampersand
    // cannot split the query.
    EXPECT_TRUE(prompts().openedUrls()[0].query(QUrl::FullyEncoded).startsWith("q=590%20123%26x&"));
    EXPECT_TRUE(prompts().openedUrls()[0].query(QUrl::FullyEncoded).contains("tbm=isch"));
    EXPECT_EQ(prompts().openedUrls()[1].query(QUrl::FullyEncoded), "client=firefox-b-d&q=590%20123%26x");
}

#include "commerce/LineDialog.h"

#include "catalogues/CatalogueTestSupport.h"
#include "catalogues/ServiceDialog.h"
#include "catalogues/ServicesWindow.h"
#include "common/Collaborators.h"
#include "common/InputRules.h"
#include "support/AppFolderFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

class LineDialogTest : public AppFolderFixture
{
protected:
    void SetUp() override
    {
        AppFolderFixture::SetUp();
        dialog = std::make_unique<LineDialog>(shared);
        dialog->setLineDialogCaller(LineDialog::invoiceEditorCaller);
        dialog->setLine(LineValues::newLine());
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        dialog->nameInput()->setText("MONTAŻ GNIAZDA");
        dialog->unitInput()->setCurrentIndex(0);
    }

    // Puts the focus into an input as a person does, which sets the dialog's mode.
    void enter(QLineEdit* input) { input->setFocus(Qt::TabFocusReason); }
    void type(QLineEdit* input, const QString& text)
    {
        enter(input);
        input->selectAll();
        QTest::keyClicks(input, text);
    }

    Collaborators shared;
    std::unique_ptr<LineDialog> dialog;
};

} // namespace

TEST_F(LineDialogTest, NetModeBuildsTheLineForwardAndGrossModeWorksItBack)
{
    type(dialog->quantityInput(), "2");
    type(dialog->unitNetPriceInput(), "50");
    EXPECT_TRUE(dialog->NetMode());
    EXPECT_EQ(dialog->netValueInput()->text(), "100,00");
    EXPECT_EQ(dialog->LineVatText(), "23,00");
    EXPECT_EQ(dialog->grossValueInput()->text(), "123,00");

    const struct
    {
        const char *quantity, *rate, *gross, *net, *vat, *unitNet;
    } cases[] = {{"2", "23", "123", "100,00", "23,00", "50,00"},
                 {"3", "23", "100", "81,30", "18,70", "27,10"},
                 {"1", "8", "10", "9,26", "0,74", "9,26"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.gross) + " @ " + c.rate);
        type(dialog->quantityInput(), c.quantity);
        type(dialog->vatRateInput(), c.rate);
        type(dialog->grossValueInput(), c.gross);
        EXPECT_TRUE(dialog->GrossMode());
        EXPECT_EQ(dialog->netValueInput()->text(), c.net);
        EXPECT_EQ(dialog->LineVatText(), c.vat);
        EXPECT_EQ(dialog->unitNetPriceInput()->text(), c.unitNet);
    }

    // Back in the rate input, a changed rate recomputes forward from the unit net price.
    type(dialog->vatRateInput(), "23");
    EXPECT_EQ(dialog->netValueInput()->text(), "9,26");
    EXPECT_EQ(dialog->LineVatText(), "2,13");
    EXPECT_EQ(dialog->grossValueInput()->text(), "11,39");
}

TEST_F(LineDialogTest, EmptiedQuantityIsOneAndBadInputStopsNoRecalculationWithAnError)
{
    type(dialog->unitNetPriceInput(), "10");
    type(dialog->quantityInput(), "4");
    EXPECT_EQ(dialog->netValueInput()->text(), "40,00");
    QTest::keyClick(dialog->quantityInput(), Qt::Key_Backspace);
    EXPECT_EQ(dialog->quantityInput()->text(), "1");
    EXPECT_EQ(dialog->quantityInput()->selectedText(), "1");
    EXPECT_EQ(dialog->netValueInput()->text(), "10,00");
    EXPECT_TRUE(dialog->okButton()->isEnabled());

    // A lone comma: no error box, no figure left from before, OK disabled until it is a number.
    type(dialog->quantityInput(), ",");
    EXPECT_TRUE(prompts().messages().isEmpty());
    EXPECT_EQ(dialog->netValueInput()->text(), "");
    EXPECT_EQ(dialog->grossValueInput()->text(), "");
    EXPECT_FALSE(dialog->okButton()->isEnabled());
    type(dialog->quantityInput(), "0");
    EXPECT_TRUE(dialog->okButton()->isEnabled());

    // A quantity of 0 in gross mode: no unit price to work out, "0,00" and OK disabled.
    type(dialog->grossValueInput(), "50");
    EXPECT_TRUE(prompts().messages().isEmpty());
    EXPECT_EQ(dialog->unitNetPriceInput()->text(), "0,00");
    EXPECT_FALSE(dialog->okButton()->isEnabled());
}

TEST_F(LineDialogTest, FiguresBeyondTheAmountRangeAreEmptiedAndTheLineCannotBeConfirmed)
{
    // Net mode: 99999999999999 × 1 still fits, × 10 does not.
    type(dialog->quantityInput(), "99999999999999");
    type(dialog->unitNetPriceInput(), "10,00");
    EXPECT_EQ(dialog->netValueInput()->text(), "");
    EXPECT_EQ(dialog->grossValueInput()->text(), "");
    EXPECT_FALSE(dialog->okButton()->isEnabled());
    QTest::keyClick(dialog->unitNetPriceInput(), Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(prompts().messages().isEmpty());

    // Leaving the emptied gross value keeps it empty, with no error; a price that fits computes again.
    enter(dialog->grossValueInput());
    enter(dialog->unitNetPriceInput());
    EXPECT_TRUE(prompts().messages().isEmpty());
    EXPECT_EQ(dialog->grossValueInput()->text(), "");
    type(dialog->unitNetPriceInput(), "1");
    EXPECT_EQ(dialog->netValueInput()->text(), "99999999999999,00");
    EXPECT_TRUE(dialog->okButton()->isEnabled());

    // Gross mode: the unit price of a tiny quantity is beyond the range.
    type(dialog->quantityInput(), "0,0001");
    type(dialog->grossValueInput(), "99999999999999");
    EXPECT_TRUE(dialog->GrossMode());
    EXPECT_EQ(dialog->netValueInput()->text(), "");
    EXPECT_EQ(dialog->unitNetPriceInput()->text(), "");
    EXPECT_FALSE(dialog->okButton()->isEnabled());
    EXPECT_TRUE(prompts().messages().isEmpty());
}

TEST_F(LineDialogTest, OkNeedsEveryInputButTheUnitGrossPriceAndARateUpTo99)
{
    type(dialog->unitNetPriceInput(), "10");
    EXPECT_TRUE(dialog->okButton()->isEnabled());
    dialog->nameInput()->clear();
    EXPECT_FALSE(dialog->okButton()->isEnabled());
    dialog->nameInput()->setText("X");
    dialog->unitInput()->setEditText("");
    EXPECT_FALSE(dialog->okButton()->isEnabled());
    dialog->unitInput()->setEditText("KPL.");
    EXPECT_TRUE(dialog->okButton()->isEnabled());

    for (const char* rate : {"100", "999"}) {
        type(dialog->vatRateInput(), rate);
        EXPECT_FALSE(dialog->okButton()->isEnabled()) << rate;
    }
    type(dialog->vatRateInput(), "99");
    EXPECT_TRUE(dialog->okButton()->isEnabled());
}

TEST_F(LineDialogTest, ConfirmedLineCarriesTheVatOfTheValuesShown)
{
    // A line worked out and confirmed, then a stored line opened and confirmed unchanged: the
    // VAT handed back is that line's, never the one left from before.
    type(dialog->unitNetPriceInput(), "100");
    QTest::keyClick(dialog->unitNetPriceInput(), Qt::Key_Return);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->line().vat, "23,00");
    EXPECT_EQ(dialog->line().unitNetPrice, "100,00");

    // A dialog in neither mode shows a stored line without recalculating it; its VAT must not be
    // the 23,00 left in another use, nor empty.
    LineDialog idle(shared);
    LineValues stored = LineValues::newLine();
    stored.name = "KABEL";
    stored.unit = "MB.";
    stored.quantity = "3";
    stored.unitNetPrice = "2,00";
    stored.netValue = "6,00";
    stored.vatRate = "8";
    stored.grossValue = "6,48";
    idle.setLine(stored);
    idle.accept();
    const LineValues read = idle.line();
    EXPECT_EQ(read.vat, "0,48");
    EXPECT_EQ(read.unit, "MB.");
    EXPECT_EQ(read.netValue, "6,00");

    // The first line of a run confirmed at "0,00" gets "0,00", not an empty text.
    LineDialog fresh(shared);
    fresh.setLine(LineValues::newLine());
    fresh.nameInput()->setText("A");
    fresh.unitInput()->setCurrentIndex(0);
    fresh.accept();
    EXPECT_EQ(fresh.LineVatText(), "0,00");
}

TEST_F(LineDialogTest, StoredLineOpenedInGrossModeIsWorkedBackFromItsGross)
{
    type(dialog->grossValueInput(), "50");
    ASSERT_TRUE(dialog->GrossMode());
    LineValues stored = LineValues::newLine();
    stored.name = "USŁUGA";
    stored.unit = "SZT.";
    stored.quantity = "2";
    stored.unitNetPrice = "1,00";
    stored.netValue = "2,00";
    stored.vatRate = "23";
    stored.grossValue = "123,00";
    dialog->setLine(stored);
    EXPECT_EQ(dialog->grossValueInput()->text(), "123,00");
    EXPECT_EQ(dialog->netValueInput()->text(), "100,00");
    EXPECT_EQ(dialog->unitNetPriceInput()->text(), "50,00");
    EXPECT_EQ(dialog->LineVatText(), "23,00");
}

TEST_F(LineDialogTest, ServicePickFillsTheLineInNetMode)
{
    makeStartupTables();
    ServiceDialog serviceDialog;
    ServicesWindow services(serviceDialog);
    services.table()->writeRow(DbfTable::RowChange::Append, [&] {
        services.table()->setText("_service", "POMIAR");
        services.table()->setText("_vat", "8");
        services.table()->setText("_cena_nett", "25,00");
        services.table()->setText("_cena_brut", "27,00");
    });
    shared.services = &services;
    type(dialog->quantityInput(), "2");
    type(dialog->grossValueInput(), "7");
    ASSERT_TRUE(dialog->GrossMode());

    whenShown(&services, [&] {
        EXPECT_EQ(services.windowTitle(), "Usługi");
        services.accept();
    });
    dialog->servicesButton()->click();
    EXPECT_TRUE(dialog->NetMode());
    EXPECT_EQ(dialog->nameInput()->text(), "POMIAR");
    EXPECT_EQ(dialog->vatRateInput()->text(), "8");
    EXPECT_EQ(dialog->netValueInput()->text(), "50,00");
    EXPECT_EQ(dialog->grossValueInput()->text(), "54,00");
    EXPECT_EQ(dialog->LineVatText(), "4,00");
}

// A quantity is taken as typed, whatever its decimals: 1,00005 × 1000,00 is 1000,05, not
// 1000,00 from a quantity cut to four decimals first.
TEST_F(LineDialogTest, QuantityWithMoreThanFourDecimalsIsMultipliedExactly)
{
    type(dialog->unitNetPriceInput(), "1000");
    type(dialog->quantityInput(), "1,00005");
    EXPECT_EQ(dialog->netValueInput()->text(), "1000,05");
    EXPECT_EQ(dialog->LineVatText(), "230,01");
    EXPECT_EQ(dialog->grossValueInput()->text(), "1230,06");
}

/*
 * Checks invoice printouts end to end. Each test stores an invoice through the fixture's editor,
 * reopens it from the register with inDetails, and has the editor write a PDF or open a preview.
 * It then searches the text pulled from that output. Kinds are given by item number, and the
 * InvoiceKind table pairs them as 0 F, 1 FV, 2 FP and 3 FPV. Several tests loop over every kind,
 * or over every printout of each kind, and rely on each pass appending exactly one invoice, so the
 * register row to reopen can be counted.
 */
#include "commerce/invoices/InvoiceTestSupport.h"
#include "common/report/ReportPreviewWindow.h"
#include "common/report/ReportTestSupport.h"
#include "common/rules/AmountInWords.h"

#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>
#include <QTimer>

using namespace ReportTestSupport;

namespace {

// Adds to InvoiceWindowsFixture a helper that reopens a stored invoice the way the register's
// details command does.
class InvoicePrintoutTest : public InvoiceWindowsFixture
{
protected:
    // Opens the stored invoice of row `row` in the details and runs `act` in the editor.
    void inDetails(int row, const std::function<void()>& act)
    {
        // Steps from the first record to the zero-based `row`; with 0 the table stays on the first
        // record.
        registerWindow->table()->first();
        for (int i = 0; i < row; ++i)
            registerWindow->table()->next();
        // The handler is set before ShowInvoiceDetails shows the editor, so `act` runs while it is
        // open, and Anuluj then closes it; every caller reaches its checks with the details ended.
        whenShown(editor.get(), [&] {
            act();
            editor->cancelButton()->click();
        });
        registerWindow->ShowInvoiceDetails();
    }

    static qsizetype indexAfter(const QString& text, const QString& what, qsizetype from)
    {
        return text.indexOf(what, from);
    }
};

} // namespace

TEST_F(InvoicePrintoutTest, OriginalOfAVatInvoiceHoldsHeaderLinesSummaryInRateOrderTotalsAndWords)
{
    makeInvoice(1, [&] {
        // setCurrentIndex alone emits no activated signal, so it is emitted by hand for the editor
        // to react as to a user's choice.
        editor->paymentChooser()->setCurrentIndex(1);
        emit editor->paymentChooser()->activated(1);
        editor->termInput()->setText("14");
        addLine("MONTAŻ ROZDZIELNICY", "1", "100", "23");
        // An empty net price with 10 as the fifth value: the summary below lists this line as 9,26
        // net, 0,74 VAT and 10,00 gross at 8 %.
        addLine("OPRAWA LED", "1", "", "8", "10");
        addLine("SZKOLENIE", "1", "7", "0");
        addLine("POMIAR", "2", "25", "23");
    });
    const QString file = path("oryginal.pdf");
    QString grossShown;
    inDetails(0, [&] {
        editor->writeInvoicePdf(InvoiceKind::Printout::Original, file);
        grossShown = editor->grossTotalLabel()->text();
    });
    // 123,00 + 10,00 + 7,00 + 61,50 (2 × 25,00 at 23 %) = 201,50.
    EXPECT_EQ(grossShown, "201,50");
    const QString text = pdfText(file);
    for (const QString& expected : {number("FV", 1),
                                    QString("FAKTURA VAT"),
                                    QString("ORYGINAŁ"),
                                    QString("ELEKTRO-MONT JAN NOWAK"),
                                    QString("KRAKÓW 12"),
                                    QString("30-001"),
                                    QString("NIP 677-000-00-00"),
                                    QString("KOWALSKI SP. Z O.O."),
                                    QString("UL. DŁUGA 5"),
                                    QString("NIP 945-111-22-33"),
                                    QString("BANK SPÓŁDZIELCZY"),
                                    QString("12 3456 7890 1234 5678 9012 3456"),
                                    QString("Przelew 14 dni"),
                                    QString("MONTAŻ ROZDZIELNICY"),
                                    QString("OPRAWA LED"),
                                    QString("SZKOLENIE"),
                                    QString("POMIAR"),
                                    QString("Razem do zapłaty: 201,50 zł"),
                                    AmountInWords(ParseMoney("201,50")),
                                    QString("Podpis wystawcy faktury"),
                                    QString("Strona 1 z 1")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    // Payment was switched to item 1 with a 14-day term, so the cash-payment note must be absent.
    EXPECT_FALSE(text.contains("Zapłacono gotówką"));

    // The summary rows after "W tym:", as laid out on the page: 0 %, 8 %, 23 %, each once.
    const QStringList lines = runTool("pdftotext", {"-layout", file, "-"}).split('\n');
    // Accepts only a row of exactly four columns: an amount, a whole rate, then two more amounts,
    // each amount ending in a comma and two digits.
    const QRegularExpression summaryRow(R"(^\s+(\S+,\d\d)\s+(\d+)\s+(\S+,\d\d)\s+(\S+,\d\d)\s*$)");
    QStringList rows;
    bool inSummary = false;
    for (const QString& line : lines) {
        // Once "W tym:" is seen the flag stays set, so rows of the lines table above it never
        // match into the summary.
        inSummary = inSummary || line.contains("W tym:");
        const QRegularExpressionMatch m = summaryRow.match(line);
        if (inSummary && m.hasMatch())
            rows << m.captured(1) + " " + m.captured(2) + " " + m.captured(3) + " " + m.captured(4);
    }
    // Ascending rate order: 0 % from SZKOLENIE, 8 % from OPRAWA LED, and 23 % summing MONTAŻ
    // 100,00 and POMIAR 50,00 into 150,00 net and 34,50 VAT.
    EXPECT_EQ(rows, (QStringList{"7,00 0 0,00 7,00", "9,26 8 0,74 10,00", "150,00 23 34,50 184,50"}));
    EXPECT_TRUE(text.contains("34,50")); // VAT of the 23 % rows together
    // Writing the PDF must leave no faktury_in.dbf in the data folder.
    EXPECT_FALSE(QFileInfo::exists(path("datafile/faktury_in.dbf")));
}

TEST_F(InvoicePrintoutTest, PlainInvoicePrintsNetPricesAndCopyMarkAndLogoWhereThereIsOne)
{
    makeInvoice(0, [&] { addLine("USŁUGA ELEKTRYCZNA", "2", "10", "23"); });
    const QString copy = path("kopia.pdf");
    const QString withLogo = path("logo.pdf");
    inDetails(0, [&] {
        editor->writeInvoicePdf(InvoiceKind::Printout::Copy, copy);
        // logo.jpg is created only after the copy was written, so only the second export can pick
        // it up.
        QImage logo(200, 80, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
        ASSERT_TRUE(logo.save(path("logo.jpg"), "JPG"));
        // "Zapisz do PDF" > "Kopia" replaces a chosen file without a question.
        writeFile(withLogo, "old");
        // The prompt stub hands the file that already exists to exportPdf's chooser; questions()
        // stays empty below, so it is replaced without asking.
        prompts().chooseFile(withLogo);
        editor->exportPdf(InvoiceKind::Printout::Original);
    });
    const QString text = pdfText(copy);
    EXPECT_TRUE(text.contains("FAKTURA " + number("F", 1))) << text.toStdString();
    EXPECT_TRUE(text.contains("KOPIA"));
    EXPECT_TRUE(text.contains("10,00"));   // unit price net
    EXPECT_TRUE(text.contains("20,00zł")); // _RAZEM
    // 12,30 would be 10,00 plus 23 % VAT; its absence, and that of any "0,00 ", shows that this
    // kind adds no VAT.
    EXPECT_FALSE(text.contains("12,30"));
    EXPECT_FALSE(text.contains("0,00 "));
    EXPECT_TRUE(text.contains("SPRZEDAWCA ZWOLNIONY PODMIOTOWO"));
    EXPECT_TRUE(text.contains("Zapłacono gotówką"));
    EXPECT_TRUE(text.contains(AmountInWords(ParseMoney("20"))));
    // Written before the logo existed, the copy must hold no image.
    EXPECT_EQ(pdfImageCount(copy), 0);
    EXPECT_TRUE(prompts().questions().isEmpty());
    EXPECT_TRUE(pdfText(withLogo).contains("ORYGINAŁ"));
    EXPECT_GE(pdfImageCount(withLogo), 1);
}

TEST_F(InvoicePrintoutTest, LongInvoiceRunsOverPagesWithTheTableHeaderRepeated)
{
    makeInvoice(1, [&] {
        for (int i = 1; i <= 200; ++i) {
            // Each dialog is filled as editor->addLine opens it; `i` is captured by value so every
            // handler names its own line.
            whenShown(lineDialog.get(), [&, i] { fillLine(QString("POZYCJA %1").arg(i), "1", "1", "23"); });
            editor->addLine();
        }
    });
    const QString file = path("dlugi.pdf");
    inDetails(0, [&] { editor->writeInvoicePdf(InvoiceKind::Printout::Original, file); });
    const QStringList pages = pdfPages(file);
    // Two hundred one-line rows are expected to need at least four pages.
    ASSERT_GE(pages.size(), 4);
    for (int i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(pages[i].contains(QString("Strona %1 z %2").arg(i + 1).arg(pages.size())));
        EXPECT_TRUE(pages[i].contains(number("FV", 1)));
        // Every page but the last must repeat the table header; the last one is not checked for
        // it.
        if (i + 1 < pages.size()) {
            EXPECT_TRUE(pages[i].contains("NAZWA TOWARU / USŁUGI"));
        }
    }
    // 200 × 1,00 at 23 % gives 246,00 gross.
    EXPECT_TRUE(pages.last().contains("Razem do zapłaty: 246,00 zł"));
    EXPECT_TRUE(pdfText(file).contains("POZYCJA 200"));
}

TEST(InvoiceKind, TemplatesTitlesAndSafePdfNames)
{
    const struct
    {
        int item;
        const char *code, *preview, *original, *copy, *title;
    } cases[] = {
        {0, "F", "lrfs/faktura.lrf", "lrfs/fakturaorg.lrf", "lrfs/fakturakop.lrf", "Faktura"},
        {1, "FV", "lrfs/fakturavat.lrf", "lrfs/fakturavatorg.lrf", "lrfs/fakturavatkop.lrf", "Faktura Vat"},
        {2, "FP", "lrfs/proforma.lrf", "lrfs/proformaorg.lrf", "lrfs/proformakop.lrf", "Proforma"},
        {3, "FPV", "lrfs/proformavat.lrf", "lrfs/proformavatorg.lrf", "lrfs/proformavatkop.lrf",
         "Proforma Vat"}};
    for (const auto& c : cases) {
        const InvoiceKind kind = InvoiceKind::fromItem(c.item);
        EXPECT_EQ(kind.code(), c.code);
        EXPECT_EQ(InvoiceKind::itemOfCode(c.code), c.item);
        EXPECT_EQ(kind.templatePath(InvoiceKind::Printout::Preview), c.preview);
        EXPECT_EQ(kind.templatePath(InvoiceKind::Printout::Original), c.original);
        EXPECT_EQ(kind.templatePath(InvoiceKind::Printout::Copy), c.copy);
        EXPECT_EQ(kind.previewTitle(), c.title);
        // Only the copy template is checked for on disk, under the source directory.
        EXPECT_TRUE(QFileInfo::exists(QStringLiteral(TARNIVO_SOURCE_DIR "/") + c.copy)) << c.copy;
    }
    // Codes match case-sensitively: "fv" is unknown and yields -1.
    EXPECT_EQ(InvoiceKind::itemOfCode("fv"), -1);
    // Slashes, backslashes and newlines each become an underscore; dots stay, as the next check
    // shows.
    EXPECT_EQ(InvoiceKind::fromItem(1).proposedPdfName("A/B\\C\nD"), "Faktura VAT A_B_C_D");
    EXPECT_EQ(InvoiceKind::fromItem(2).proposedPdfName("..."), "Proforma ...");
}

TEST_F(InvoicePrintoutTest, DrukujPreviewsTheInvoiceWithTheTitleOfItsKind)
{
    makeInvoice(3, [&] { addLine("PROJEKT", "1", "100", "23"); });
    bool previewed = false;
    inDetails(0, [&] {
        // The preview is modal, so its checks are queued with a zero timer that fires inside
        // printInvoice's event loop; reject() then closes it and lets printInvoice return.
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<ReportPreviewWindow*>(QApplication::activeModalWidget());
            ASSERT_NE(window, nullptr);
            previewed = true;
            EXPECT_EQ(window->windowTitle(), "Podgląd - Proforma Vat");
            EXPECT_TRUE(window->findNext("PROFORMA VAT " + number("FPV", 1)));
            EXPECT_TRUE(window->findNext("DOKUMENT NIE STANOWI FAKTURY"));
            EXPECT_TRUE(window->findNext("Podpis wystawcy dokumentu"));
            EXPECT_FALSE(window->findNext("ORYGINAŁ"));
            window->reject();
        });
        editor->printInvoice();
    });
    // Stays false if no ReportPreviewWindow ever became the active modal widget.
    EXPECT_TRUE(previewed);
    EXPECT_TRUE(prompts().messages().isEmpty()) << prompts().lastMessage().toStdString();
}

// A line whose amount is no number (a damaged table) cannot be summed: no invoice of any kind
// is written with totals that are not its lines' sums; the message names the line.
TEST_F(InvoicePrintoutTest, InvoiceWithALineThatCannotBeSummedIsNotWritten)
{
    for (int kind = 0; kind < InvoiceKind::count; ++kind) {
        SCOPED_TRACE(kind);
        makeInvoice(kind, [&] { addLine("MONTAŻ", "1", "100", "23"); });
        DbfTable& lines = *editor->lineTable();
        lines.last();
        // The bad amount is written straight into the line table with writeRow, not through the
        // line dialog.
        lines.writeRow(DbfTable::RowChange::Edit, [&] { lines.setText("_wart_pod", "2E,OO"); });
        const QString file = path(QString("faktura%1.pdf").arg(kind));
        prompts().reset();
        prompts().chooseFile(file);
        // The row equals `kind` because each pass appends one invoice; the action takes its file
        // from the prompt stub given `file` above.
        inDetails(kind, [&] { editor->findChild<QAction*>("originalPdfAction")->trigger(); });
        // The second recorded message must name the line and its value that is not a number.
        EXPECT_EQ(prompts().messages().value(1), "Pozycja „MONTAŻ”: „2E,OO” nie jest prawidłową liczbą.");
        EXPECT_FALSE(QFileInfo::exists(file));
    }
}

// A quantity prints on one line in every kind: "1250,75" never as "1250,7" above "5".
TEST_F(InvoicePrintoutTest, QuantitiesPrintWholeInEveryKind)
{
    // Each quantity has three decimals or several whole digits, wide enough to test that the
    // column keeps it on one line.
    const QStringList quantities{"12345,125", "1250,75", "100,125"};
    for (int kind = 0; kind < InvoiceKind::count; ++kind) {
        SCOPED_TRACE(kind);
        makeInvoice(kind, [&] {
            for (const QString& quantity : quantities)
                addLine("PRZEWÓD YDY 3X2,5", quantity, "1", "23");
        });
        const QString file = path(QString("faktura%1.pdf").arg(kind));
        inDetails(kind, [&] { editor->writeInvoicePdf(InvoiceKind::Printout::Original, file); });
        const QString text = pdfText(file);
        for (const QString& quantity : quantities)
            EXPECT_TRUE(text.contains(quantity)) << quantity.toStdString() << "\n" << text.toStdString();
    }
}

// Every printout of every kind carries the issue date and the sale date, each under its own name.
TEST_F(InvoicePrintoutTest, EveryPrintoutShowsTheIssueAndTheSaleDate)
{
    // Three days back, so the sale date differs from the issue date.
    const QDate sold = QDate::currentDate().addDays(-3);
    for (int kind = 0; kind < InvoiceKind::count; ++kind) {
        QString issued;
        makeInvoice(kind, [&] {
            editor->saleDateInput()->setDate(sold);
            // The issue date is read from the editor rather than assumed, so the check holds
            // whatever default the editor gives.
            issued = editor->issueDateInput()->date().toString("dd.MM.yyyy");
            addLine("MONTAŻ", "1", "100", "23");
        });
        for (const auto printout :
             {InvoiceKind::Printout::Preview, InvoiceKind::Printout::Original, InvoiceKind::Printout::Copy}) {
            // One file per kind and printout, named by both numbers, so no pass overwrites
            // another's output.
            const QString file = path(QString("faktura%1-%2.pdf").arg(kind).arg(int(printout)));
            SCOPED_TRACE(file.toStdString());
            inDetails(kind, [&] { editor->writeInvoicePdf(printout, file); });
            // simplified() folds line breaks and runs of spaces, so each label and its date match
            // as one phrase.
            const QString text = pdfText(file).simplified();
            EXPECT_TRUE(text.contains("Data wystawienia: " + issued)) << text.toStdString();
            EXPECT_TRUE(text.contains("Data sprzedaży: " + sold.toString("dd.MM.yyyy")))
                << text.toStdString();
        }
    }
}

// A non-VAT invoice (F, FP) charges no VAT, whatever rate its lines name: its labels, its row in
// the register and its printout hold one total, the sum of its lines' values.
TEST_F(InvoicePrintoutTest, NonVatInvoiceHasOneTotalOnPaperInTheLabelsAndInTheRegister)
{
    const struct
    {
        int kind;
        const char *net, *vat, *gross;
    } cases[] = {{0, "2000,00", "0,00", "2000,00"},
                 {2, "2000,00", "0,00", "2000,00"},
                 {1, "2000,00", "160,00", "2160,00"},
                 {3, "2000,00", "160,00", "2160,00"}};
    // Rows follow the order of the cases (kinds 0, 2, 1, 3), not the kind number, since each case
    // appends one invoice.
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        QStringList labels;
        makeInvoice(c.kind, [&] {
            // 2000,00 at 8 % gives 160,00 VAT on the VAT kinds and none on F and FP.
            addLine("INSTALACJA", "1", "2000", "8");
            labels = {editor->netTotalLabel()->text(), editor->vatTotalLabel()->text(),
                      editor->grossTotalLabel()->text()};
        });
        EXPECT_EQ(labels, (QStringList{c.net, c.vat, c.gross}));
        EXPECT_EQ(headerColumn("_netto").value(row), c.net);
        EXPECT_EQ(headerColumn("_vat").value(row), c.vat);
        EXPECT_EQ(headerColumn("_brutto").value(row), c.gross);
        const QString file = path(QString("razem%1.pdf").arg(c.kind));
        inDetails(row, [&] { editor->writeInvoicePdf(InvoiceKind::Printout::Original, file); });
        const QString text = pdfText(file);
        EXPECT_TRUE(text.contains(AmountInWords(ParseMoney(c.gross)))) << text.toStdString();
        if (!InvoiceKind::fromItem(c.kind).isVat()) {
            EXPECT_TRUE(text.contains(QString(c.gross) + "zł")) << text.toStdString();
            // 2160 would be the gross with 8 % VAT added; a non-VAT printout must not show it.
            EXPECT_FALSE(text.contains("2160")) << text.toStdString();
        }
        ++row;
    }
}

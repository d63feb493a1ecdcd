#include "commerce/invoices/InvoiceTestSupport.h"
#include "support/OtherProgram.h"

#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QTableView>

namespace {

class InvoiceEditorTest : public InvoiceWindowsFixture
{
protected:
    // The editor as "Nowa faktura" leaves it, shown without blocking.
    void openNew()
    {
        PreparedInvoiceNumbers numbers;
        numbers.nextInvoiceNo = 5;
        numbers.nextProformaNo = 2;
        numbers.month = 3;
        numbers.year = 2025;
        editor->prepareNew(numbers, ProgramSettings::current().company);
        editor->setDateCheckActive(true);
        editor->show();
        QApplication::setActiveWindow(editor.get());
    }
    void chooseKind(int item)
    {
        editor->kindChooser()->setCurrentIndex(item);
        emit editor->kindChooser()->activated(item);
    }
};

} // namespace

TEST_F(InvoiceEditorTest, KindChangeRenumbersUntilTheFirstLineAndOkNeedsLinesAndBuyer)
{
    openNew();
    EXPECT_EQ(editor->numberInput()->text(), "F5/3/2025");
    EXPECT_FALSE(editor->numberInput()->isEnabled());
    chooseKind(3);
    EXPECT_EQ(editor->numberInput()->text(), "FPV2/3/2025");
    chooseKind(1);
    EXPECT_EQ(editor->numberInput()->text(), "FV5/3/2025");
    EXPECT_TRUE(editor->kindChooser()->isEnabled());

    fillBuyer();
    editor->taxNumberInput()->clear(); // the tax number plays no part
    EXPECT_FALSE(editor->okButton()->isEnabled());
    addLine("A", "1", "10", "23");
    EXPECT_TRUE(editor->okButton()->isEnabled());
    EXPECT_FALSE(editor->kindChooser()->isEnabled());
    editor->postTownInput()->clear();
    EXPECT_FALSE(editor->okButton()->isEnabled());
    editor->postTownInput()->setText("KRAKÓW");

    editor->linesGrid()->setCurrentIndex(editor->linesGrid()->model()->index(0, 0));
    prompts().answerYes();
    editor->deleteLine();
    EXPECT_EQ(prompts().questions(), QStringList{"Czy chcesz usunąć z faktury pozycję „A”?"});
    EXPECT_EQ(editor->lineCount(), 0);
    EXPECT_FALSE(editor->okButton()->isEnabled());
    EXPECT_TRUE(editor->kindChooser()->isEnabled());
    editor->hide();
    editor->deleteShownLines();
}

TEST_F(InvoiceEditorTest, LinesInNetAndGrossModeAddUpPerRate)
{
    openNew();
    chooseKind(1);
    addLine("MONTAŻ", "2", "50", "23");
    addLine("KABEL", "3", "", "23", "100");
    addLine("OPRAWA", "1", "", "8", "10");
    addLine("ZWOLNIONA", "1", "5", "0");
    EXPECT_EQ(lineColumn("_wart_nett"), (QStringList{"100,00", "81,30", "9,26", "5,00"}));
    EXPECT_EQ(lineColumn("_wart_pod"), (QStringList{"23,00", "18,70", "0,74", "0,00"}));
    EXPECT_EQ(lineColumn("_wart_brut"), (QStringList{"123,00", "100,00", "10,00", "5,00"}));
    EXPECT_EQ(lineColumn("_jm_netto"), (QStringList{"50,00", "27,10", "9,26", "5,00"}));
    EXPECT_EQ(editor->netTotalLabel()->text(), "195,56");
    EXPECT_EQ(editor->vatTotalLabel()->text(), "42,44");
    EXPECT_EQ(editor->grossTotalLabel()->text(), "238,00");

    // Editing the second line writes that line, whichever row the grid went to meanwhile.
    editor->linesGrid()->setCurrentIndex(editor->linesGrid()->model()->index(1, 0));
    whenShown(lineDialog.get(), [&] {
        EXPECT_EQ(lineDialog->windowTitle(), "Edytuj usługę na fakturze");
        EXPECT_EQ(lineDialog->grossValueInput()->text(), "100,00");
        editor->linesGrid()->setCurrentIndex(editor->linesGrid()->model()->index(3, 0));
        fillLine("KABEL YDY", "3", "10", "23");
    });
    editor->editLine();
    EXPECT_EQ(lineColumn("_naz_tow"), (QStringList{"MONTAŻ", "KABEL YDY", "OPRAWA", "ZWOLNIONA"}));
    EXPECT_EQ(lineColumn("_wart_brut"), (QStringList{"123,00", "36,90", "10,00", "5,00"}));
    EXPECT_EQ(lineColumn("_type"), QStringList(4, "FV"));
    EXPECT_EQ(editor->grossTotalLabel()->text(), "174,90");
    editor->hide();
    editor->deleteShownLines();
}

// The line dialog is filled from the line; another program renames the line while it is open.
// Editing writes nothing over that change and says so.
TEST_F(InvoiceEditorTest, ALineEditWritesNothingOverALineAnotherProgramChangedMeanwhile)
{
    openNew();
    addLine("MONTAŻ", "2", "50", "23");
    addLine("KABEL", "1", "10", "23");
    const QString file = path("datafile/faktury_d.dbf");
    editor->linesGrid()->setCurrentIndex(editor->linesGrid()->model()->index(0, 0));
    whenShown(lineDialog.get(), [&] {
        OtherProgram::setText(file, "_naz_tow", "MONTAŻ", "_naz_tow", "DEMONTAŻ");
        fillLine("MONTAŻ GNIAZD", "3", "50", "23");
    });
    editor->findChild<QAction*>("editLineAction")->trigger();
    EXPECT_EQ(prompts().lastMessage(), "Plik " + file +
                                           " został zmieniony przez inny program. Odczytano go ponownie; "
                                           "sprawdź dane i w razie potrzeby powtórz ostatnią zmianę.");
    EXPECT_EQ(lineColumn("_naz_tow"), (QStringList{"DEMONTAŻ", "KABEL"}));
    EXPECT_EQ(lineColumn("_ilosc"), (QStringList{"2", "1"}));
    editor->hide();
    editor->deleteShownLines();
}

// Another program changes the invoice lines' file while a line's dialog is open. A change to another
// line, or a line it appends, neither stops the edit nor asks the user to repeat it: the line is
// written, the other change kept and shown. A change to the edited line itself refuses the edit,
// said once. A line has no key: it is known by all it holds, where it stood first, so a copy of it
// appended leaves it the line edited; moved with its copy, it cannot be told from it.
TEST_F(InvoiceEditorTest, ALineEditIsRefusedOnlyForAChangeToItsOwnLineAndSaidOnce)
{
    const QString file = path("datafile/faktury_d.dbf");
    const QString changed = "Plik " + file +
                            " został zmieniony przez inny program. Odczytano go ponownie; sprawdź dane i w "
                            "razie potrzeby powtórz ostatnią zmianę.";
    const QString notUnique = "Inny program zapisał w pliku " + file +
                              " kilka takich samych wpisów, więc nie wiadomo, który z nich jest tym wpisem. "
                              "Zmiany nie zostały zapisane.";
    // Another program's copy of the edited line, the same in every column, appended: a line of the
    // same invoice.
    const auto appendTwin = [&] {
        OtherProgram::appendRow(file, "_naz_tow", "KOPIA");
        OtherProgram::copyRow(file, "_naz_tow", "MONTAŻ", "KOPIA");
    };
    const struct
    {
        const char* name;
        std::function<void()> change;
        QStringList names;
        QStringList quantities;
        QStringList messages;
        int lines = 2; // the invoice's own lines, as the file holds them
    } cases[] = {
        {"the edited line changed",
         [&] { OtherProgram::setText(file, "_naz_tow", "MONTAŻ", "_naz_tow", "DEMONTAŻ"); },
         {"DEMONTAŻ", "KABEL"},
         {"2", "1"},
         {changed}},
        {"another line changed",
         [&] { OtherProgram::setText(file, "_naz_tow", "KABEL", "_naz_tow", "KABEL YDY"); },
         {"MONTAŻ GNIAZD", "KABEL YDY"},
         {"3", "1"},
         {}},
        {"a copy of the edited line appended",
         appendTwin,
         {"MONTAŻ GNIAZD", "KABEL", "MONTAŻ"},
         {"3", "1", "2"},
         {},
         3},
        // The lines of the cases before, deleted, are packed away: both copies move.
        {"the edited line and a copy of it moved by a pack",
         [&] {
             appendTwin();
             OtherProgram::pack(file);
         },
         {"MONTAŻ", "KABEL", "MONTAŻ"},
         {"2", "1", "2"},
         {notUnique},
         3},
        // Last: the appended row stays in the file (the file lists every row not deleted).
        {"another invoice's line appended",
         [&] { OtherProgram::appendRow(file, "_naz_tow", "DOJAZD"); },
         {"MONTAŻ GNIAZD", "KABEL", "DOJAZD"},
         {"3", "1", ""},
         {}},
    };
    openNew();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        editor->deleteShownLines();
        addLine("MONTAŻ", "2", "50", "23");
        addLine("KABEL", "1", "10", "23");
        editor->linesGrid()->setCurrentIndex(editor->linesGrid()->model()->index(0, 0));
        QCoreApplication::processEvents();
        prompts().reset();
        whenShown(lineDialog.get(), [&] {
            c.change();
            fillLine("MONTAŻ GNIAZD", "3", "50", "23");
        });
        editor->findChild<QAction*>("editLineAction")->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(lineColumn("_naz_tow"), c.names);
        EXPECT_EQ(lineColumn("_ilosc"), c.quantities);
        EXPECT_EQ(prompts().messages(), c.messages) << prompts().messages().join(" | ").toStdString();
        EXPECT_EQ(editor->lineCount(), c.lines);
    }
    editor->hide();
    editor->deleteShownLines();
}

TEST_F(InvoiceEditorTest, DueDateFollowsTheTermAndNeverComesBeforeTheIssueDate)
{
    openNew();
    editor->issueDateInput()->setDate(QDate(2025, 3, 1));
    editor->termInput()->setText("14");
    EXPECT_EQ(editor->dueDateInput()->date(), QDate(2025, 3, 15));
    editor->dueDateInput()->setDate(QDate(2025, 3, 10));
    EXPECT_EQ(editor->termInput()->text(), "9");

    editor->issueDateInput()->setDate(QDate(2025, 3, 20));
    EXPECT_EQ(prompts().messages(),
              QStringList{"Termin płatności nie może być wcześniejszy niż data wystawienia dokumentu"});
    EXPECT_EQ(editor->dueDateInput()->date(), QDate(2025, 3, 20));
    EXPECT_EQ(editor->termInput()->text(), "0");

    editor->termInput()->setText("5");
    editor->termInput()->clear();
    EXPECT_EQ(editor->termInput()->text(), "0");
    EXPECT_EQ(editor->termInput()->selectedText(), "0");

    // "Gotówka" disables the bank inputs and keeps their text.
    editor->paymentChooser()->setCurrentIndex(1);
    emit editor->paymentChooser()->activated(1);
    EXPECT_TRUE(editor->bankNameInput()->isEnabled());
    editor->paymentChooser()->setCurrentIndex(0);
    emit editor->paymentChooser()->activated(0);
    EXPECT_FALSE(editor->accountInput()->isEnabled());
    EXPECT_EQ(editor->bankNameInput()->text(), "BANK SPÓŁDZIELCZY");
    editor->hide();
}

TEST_F(InvoiceEditorTest, BuyerComesFromTheClientsPicker)
{
    clients->table()->writeRow(DbfTable::RowChange::Append, [&] {
        clients->table()->setText("_nip", "111-222-33-44");
        clients->table()->setText("_naz_klien", "ZAKŁAD STOLARSKI");
        clients->table()->setText("_adres", "RYNEK 1");
        clients->table()->setText("_kod", "33-100");
        clients->table()->setText("_poczta", "TARNÓW");
        clients->table()->setText("_email", "Biuro@Stolarz.pl");
    });
    openNew();
    whenShown(clients.get(), [&] {
        EXPECT_EQ(clients->windowTitle(), "Klienci");
        clients->accept();
    });
    editor->pickClient();
    EXPECT_EQ(editor->buyerNameInput()->text(), "ZAKŁAD STOLARSKI");
    EXPECT_EQ(editor->postTownInput()->text(), "TARNÓW");
    EXPECT_EQ(editor->taxNumberInput()->text(), "111-222-33-44");
    EXPECT_EQ(editor->ClientEmail(), "Biuro@Stolarz.pl");
    editor->hide();
}

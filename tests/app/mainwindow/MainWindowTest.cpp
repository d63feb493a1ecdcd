#include "app/MainWindow.h"

#include "catalogues/CatalogueTestSupport.h"
#include "catalogues/ClientDialog.h"
#include "catalogues/ClientsWindow.h"
#include "catalogues/JobRegisterWindow.h"
#include "catalogues/MaterialEditor.h"
#include "catalogues/WarehouseWindow.h"
#include "commerce/LocalMailServer.h"
#include "common/Collaborators.h"
#include "common/DateDialog.h"
#include "common/ListWindow.h"
#include "common/MenuBarAccessible.h"
#include "common/NameDialog.h"
#include "common/QuantityDialog.h"
#include "store/AppDir.h"
#include "store/DbfTable.h"
#include "store/TableLayouts.h"
#include "support/AppFolderFixture.h"
#include "support/DialogScript.h"
#include "support/MailTestPeers.h"
#include "support/OtherProgram.h"
#include "support/PreviewScript.h"
#include "support/RowMoves.h"
#include "support/SilentMailServer.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QQueue>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <memory>
#include <optional>

namespace {

QString cell(const QTableView* grid, int row, int column)
{
    return grid->model()->index(row, column).data().toString();
}

enum GridColumn
{
    Symbol,
    CatalogueNumber,
    Name,
    Unit,
    Quantity,
    Price,
    Net,
    Vat,
    Gross
};

} // namespace

class MainWindowTest : public AppFolderFixture
{
protected:
    void SetUp() override
    {
        AppFolderFixture::SetUp();
        makeStartupTables();
        addMaterial("MAG-1-MAG", "NK1", "KABEL YDY 3X1,5", "10", "19,99");
        addMaterial("MAG-2-MAG", "NK2", "PUSZKA PODTYNKOWA", "50", "1,20");
        DbfTable clientsTable;
        clientsTable.open(path("datafile"), QStringLiteral("klienci.dbf"));
        clientsTable.append();
        clientsTable.setText(QStringLiteral("_naz_klien"), QStringLiteral("JAN KOWALSKI"));
        clientsTable.setText(QStringLiteral("_email"), QStringLiteral("jan@example.pl"));
        clientsTable.post();
        clientsTable.close();

        // Made as start-up makes them: the main window first, the pieces it uses after it.
        window = std::make_unique<MainWindow>(shared, otherWindows);
        shared.nameDialog = nameDialog = new NameDialog(window.get());
        shared.warehouse = warehouse =
            new WarehouseWindow(shared, *new MaterialEditor(shared, window.get()), window.get());
        shared.quantityDialog = quantityDialog = new QuantityDialog(window.get());
        shared.jobs = jobRegister = new JobRegisterWindow(shared, window.get(), window.get());
        shared.clients = clients = new ClientsWindow(*new ClientDialog(window.get()), window.get());
        shared.dateDialog = dateDialog = new DateDialog(window.get());
        window->show();
    }

    void TearDown() override
    {
        window.reset();
        AppFolderFixture::TearDown();
    }

    void addMaterial(const char* key, const char* catalogueNumber, const char* name, const char* stock,
                     const char* price)
    {
        DbfTable materials;
        materials.open(path("datafile"), QStringLiteral("materiały.dbf"));
        materials.append();
        materials.setText(QStringLiteral("_klucz"), QLatin1String(key));
        materials.setText(QStringLiteral("_nr_kat"), QLatin1String(catalogueNumber));
        materials.setText(QStringLiteral("_naz_tow"), QString::fromUtf8(name));
        materials.setText(QStringLiteral("_jm"), QStringLiteral("m"));
        materials.setText(QStringLiteral("_ilosc"), QLatin1String(stock));
        materials.setText(QStringLiteral("_cena_nett"), QLatin1String(price));
        materials.setText(QStringLiteral("_st_vat"), QStringLiteral("23"));
        materials.post();
    }

    using Panel = MainWindow::StatusPanel;

    const MainWindow::Actions& act() const { return window->actions(); }

    QString panel(Panel which) const { return window->statusPanel(which)->text(); }

    QString stockOf(const char* key) const
    {
        DbfTable* t = warehouse->table();
        EXPECT_TRUE(t->locate(QStringLiteral("_klucz"), QLatin1String(key)));
        return t->text(QStringLiteral("_ilosc"));
    }

    // "Nowa robota" for JAN KOWALSKI with the name typed as given.
    void newJob(const char* typedName)
    {
        DialogScript script;
        script.then([&](QWidget* w) {
            ASSERT_EQ(w, nameDialog);
            EXPECT_EQ(nameDialog->windowTitle(), QStringLiteral("Nowa robota"));
            QTest::keyClicks(nameDialog->nameField(), QString::fromUtf8(typedName));
            nameDialog->okButton()->click();
        });
        script.then([&](QWidget* w) {
            ASSERT_EQ(w, clients);
            clients->locate(QStringLiteral("_naz_klien"), QStringLiteral("JAN KOWALSKI"));
            clients->okButton()->click();
        });
        script.then([&](QWidget* w) {
            ASSERT_EQ(w, dateDialog);
            EXPECT_EQ(dateDialog->windowTitle(), QStringLiteral("Data rozpoczęcia roboty"));
            dateDialog->setDate(QDate(2026, 3, 2));
            dateDialog->okButton()->click();
        });
        script.run([&] { act().newJob->trigger(); });
    }

    // "Dodaj": the material picked in the warehouse, the quantity typed.
    void add(const char* key, const char* quantity)
    {
        DialogScript script;
        script.then([&](QWidget* w) {
            ASSERT_EQ(w, warehouse);
            warehouse->locate(QStringLiteral("_klucz"), QLatin1String(key));
            warehouse->okButton()->click();
        });
        script.then([&](QWidget* w) {
            ASSERT_EQ(w, quantityDialog);
            EXPECT_EQ(quantityDialog->windowTitle(), QStringLiteral("Podaj ilość"));
            EXPECT_EQ(quantityDialog->text(), QString());
            QTest::keyClicks(quantityDialog->quantityField(), QLatin1String(quantity));
            quantityDialog->okButton()->click();
        });
        script.run([&] { act().add->trigger(); });
    }

    // The job list goes to `server`, which takes the connection and never answers.
    void sendTo(const SilentMailServer& server)
    {
        shared.mailSettings = [port = server.port()] {
            MailSettings s;
            s.account.mailbox = QStringLiteral("biuro@elektro.pl");
            s.account.server = QStringLiteral("127.0.0.1");
            s.account.port = QString::number(port);
            s.account.encryption = MailAccount::Encryption::None;
            return s;
        };
        window->setMailTransport(SilentMailServer::transport());
    }

    // A new job "DOM" with two materials; its list's file.
    QString jobOfTwoMaterials()
    {
        newJob("dom");
        add("MAG-1-MAG", "3");
        add("MAG-2-MAG", "2");
        return path(QStringLiteral("data/JAN KOWALSKI DOM.dbf"));
    }

    QStringList enabledJobActions() const
    {
        QStringList on;
        const MainWindow::Actions& a = act();
        for (QAction* command : {a.closeJob, a.first, a.prior, a.next, a.last, a.add, a.remove, a.edit,
                                 a.search, a.print, a.exportPdf})
            if (command->isEnabled())
                on << command->objectName();
        return on;
    }

    Collaborators shared;
    MainWindow::OtherWindows otherWindows;
    std::unique_ptr<MainWindow> window;
    WarehouseWindow* warehouse = nullptr;
    ClientsWindow* clients = nullptr;
    JobRegisterWindow* jobRegister = nullptr;
    NameDialog* nameDialog = nullptr;
    QuantityDialog* quantityDialog = nullptr;
    DateDialog* dateDialog = nullptr;
};

TEST_F(MainWindowTest, StartsWithNoJob)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tarnivo v2.1.0"));
    EXPECT_FALSE(window->grid()->isVisible());
    EXPECT_TRUE(enabledJobActions().isEmpty()) << enabledJobActions().join(' ').toStdString();
    const MainWindow::Actions& a = act();
    for (QAction* command : {a.newJob, a.openJob, a.exit, a.warehouse, a.clients})
        EXPECT_TRUE(command->isEnabled()) << command->objectName().toStdString();
    // The entry of a window that was not made says so in the error box and opens nothing.
    for (QAction* entry : {a.orders, a.quoteRequests, a.protocols, a.documentation, a.switchboards, a.offers,
                           a.invoices, a.services}) {
        entry->trigger();
        EXPECT_EQ(prompts().lastMessage(),
                  QStringLiteral("To polecenie nie jest teraz dostępne: brak potrzebnego okna."))
            << entry->objectName().toStdString();
    }
    EXPECT_FALSE(window->searchField()->isEnabled());
    EXPECT_EQ(window->columnChooser()->currentText(), QStringLiteral("Nazwa towaru"));
    EXPECT_EQ(panel(Panel::NetCaption), QStringLiteral("Wartość netto:"));
    EXPECT_EQ(panel(Panel::NetTotal), QStringLiteral("0,00zł"));
    EXPECT_EQ(panel(Panel::GrossCaption), QStringLiteral("Wartość brutto:"));
    EXPECT_EQ(panel(Panel::GrossTotal), QStringLiteral("0,00zł"));
    EXPECT_EQ(act().newJob->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    EXPECT_EQ(act().print->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    EXPECT_EQ(act().add->toolTip(), QStringLiteral("Dodaj nowy wpis (Ins)"));
    EXPECT_EQ(act().add->iconText(), QStringLiteral("Dodaj"));
    EXPECT_EQ(act().add->text(), QStringLiteral("Dodaj nowy wpis"));
}

TEST_F(MainWindowTest, BooksMaterialsOntoANewJob)
{
    newJob("dom");
    EXPECT_TRUE(QFileInfo::exists(path("data/JAN KOWALSKI DOM.dbf")));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tarnivo v2.1.0 - (JAN KOWALSKI DOM.dbf)"));
    EXPECT_TRUE(window->grid()->isVisible());
    EXPECT_EQ(enabledJobActions(), (QStringList{"closeJobAction", "addAction"}));
    EXPECT_FALSE(window->searchField()->isEnabled());
    EXPECT_FALSE(window->columnChooser()->isEnabled());
    EXPECT_EQ(panel(Panel::NetTotal), QStringLiteral("0,00zł"));
    jobRegister->table()->last();
    EXPECT_EQ(jobRegister->currentValue(QStringLiteral("_mail_kli")), QStringLiteral("jan@example.pl"));

    add("MAG-1-MAG", "3");
    EXPECT_TRUE(window->searchField()->isEnabled());
    QTableView* grid = window->grid();
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(cell(grid, 0, CatalogueNumber), QStringLiteral("NK1"));
    EXPECT_EQ(cell(grid, 0, Quantity), QStringLiteral("3"));
    EXPECT_EQ(cell(grid, 0, Net), QStringLiteral("59,97"));
    EXPECT_EQ(cell(grid, 0, Gross), QStringLiteral("73,76"));
    EXPECT_EQ(stockOf("MAG-1-MAG"), QStringLiteral("7"));
    EXPECT_EQ(panel(Panel::NetTotal), QStringLiteral("59,97zł"));
    EXPECT_EQ(panel(Panel::GrossTotal), QStringLiteral("73,76zł"));

    add("MAG-1-MAG", "2");
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(cell(grid, 0, Quantity), QStringLiteral("5"));
    EXPECT_EQ(cell(grid, 0, Net), QStringLiteral("99,95"));
    EXPECT_EQ(cell(grid, 0, Gross), QStringLiteral("122,94"));
    EXPECT_EQ(stockOf("MAG-1-MAG"), QStringLiteral("5"));

    DialogScript edit;
    edit.then([&](QWidget* w) {
        ASSERT_EQ(w, quantityDialog);
        EXPECT_EQ(quantityDialog->text(), QStringLiteral("5"));
        quantityDialog->quantityField()->selectAll();
        QTest::keyClicks(quantityDialog->quantityField(), QStringLiteral("1"));
        quantityDialog->okButton()->click();
    });
    edit.run([&] { act().edit->trigger(); });
    EXPECT_EQ(cell(grid, 0, Quantity), QStringLiteral("1"));
    EXPECT_EQ(stockOf("MAG-1-MAG"), QStringLiteral("9"));
    EXPECT_EQ(panel(Panel::NetTotal), QStringLiteral("19,99zł"));

    prompts().answerYes();
    prompts().answerYes();
    act().remove->trigger();
    EXPECT_EQ(prompts().questions(),
              (QStringList{
                  "Czy chcesz usunąć KABEL YDY 3X1,5 z wykazu materiałów roboty?",
                  "Czy chcesz zwrócić do magazynu ilość usuwanego materiału z wykazu materiałów roboty?"}));
    EXPECT_EQ(grid->model()->rowCount(), 0);
    EXPECT_EQ(stockOf("MAG-1-MAG"), QStringLiteral("10"));
    EXPECT_EQ(panel(Panel::NetTotal), QStringLiteral("0,00zł"));
    EXPECT_EQ(panel(Panel::GrossTotal), QStringLiteral("0,00zł"));

    add("MAG-1-MAG", "11");
    EXPECT_EQ(prompts().lastMessage(), QStringLiteral("Nie masz takiej ilości w magazynie."));
    // A refusal, not an error.
    EXPECT_NE(prompts().shown().last().icon, Prompts::Icon::Critical);
    EXPECT_EQ(grid->model()->rowCount(), 0);
    EXPECT_EQ(stockOf("MAG-1-MAG"), QStringLiteral("10"));
}

// Only "Tak" and "Nie" on the return question delete the row; Esc (or closing the box) keeps the
// row with its quantity and the stock as they were.
TEST_F(MainWindowTest, EscOnTheReturnQuestionDeletesNothing)
{
    newJob("dom");
    add("MAG-1-MAG", "3");
    prompts().answerYes();
    prompts().answerEsc();
    act().remove->trigger();
    EXPECT_EQ(prompts().questions().size(), 2);
    ASSERT_EQ(window->grid()->model()->rowCount(), 1);
    EXPECT_EQ(cell(window->grid(), 0, Quantity), QStringLiteral("3"));
    EXPECT_EQ(stockOf("MAG-1-MAG"), QStringLiteral("7"));

    prompts().answerYes();
    prompts().answerNo();
    act().remove->trigger();
    EXPECT_EQ(window->grid()->model()->rowCount(), 0);
    EXPECT_EQ(stockOf("MAG-1-MAG"), QStringLiteral("7"));
}

// The warehouse as the job's picker: a material edited there with a search on (its name emptied,
// which switches the filter off) is the one changed, and the one then picked is booked.
TEST_F(MainWindowTest, EditInTheWarehousePickerWritesTheMaterialItStartedOn)
{
    newJob("dom");
    DialogScript script;
    script.then([&](QWidget* w) {
        ASSERT_EQ(w, warehouse);
        warehouse->columnChooser()->setCurrentIndex(1);
        QTest::keyClicks(warehouse->searchField(), QStringLiteral("PUSZKA"));
        MaterialEditor* editor = warehouse->materialEditor();
        whenShown(editor, [editor] {
            editor->nameInput()->selectAll();
            QTest::keyClick(editor->nameInput(), Qt::Key_Backspace);
            QTest::keyClicks(editor->nameInput(), QStringLiteral("PUSZKA NATYNKOWA"));
            QTest::mouseClick(editor->okButton(), Qt::LeftButton);
        });
        warehouse->editRecordAction()->trigger();
        warehouse->okButton()->click();
    });
    script.then([&](QWidget* w) {
        ASSERT_EQ(w, quantityDialog);
        QTest::keyClicks(quantityDialog->quantityField(), QStringLiteral("2"));
        quantityDialog->okButton()->click();
    });
    script.run([&] { act().add->trigger(); });
    EXPECT_EQ(columnValues(path("datafile"), QStringLiteral("materiały.dbf"), QStringLiteral("_naz_tow")),
              (QStringList{"KABEL YDY 3X1,5", "PUSZKA NATYNKOWA"}));
    EXPECT_EQ(columnValues(path("datafile"), QStringLiteral("materiały.dbf"), QStringLiteral("_ilosc")),
              (QStringList{"10", "48"}));
    ASSERT_EQ(window->grid()->model()->rowCount(), 1);
    EXPECT_EQ(cell(window->grid(), 0, Name), QStringLiteral("PUSZKA NATYNKOWA"));
}

TEST_F(MainWindowTest, SearchFiltersTheJob)
{
    newJob("dom");
    add("MAG-1-MAG", "3");
    add("MAG-2-MAG", "2");
    QTableView* grid = window->grid();
    ASSERT_EQ(grid->model()->rowCount(), 2);
    // The cursor is on the last row after adding.
    EXPECT_EQ(enabledJobActions(),
              (QStringList{"closeJobAction", "firstAction", "priorAction", "addAction", "deleteAction",
                           "editAction", "searchAction", "printAction", "exportPdfAction"}));
    act().first->trigger();
    EXPECT_FALSE(act().prior->isEnabled());
    EXPECT_TRUE(act().last->isEnabled());

    act().search->trigger();
    EXPECT_TRUE(window->searchPanel()->isVisible());
    EXPECT_TRUE(act().search->isChecked());
    QTest::keyClicks(window->searchField(), QStringLiteral("kab"));
    EXPECT_EQ(window->searchField()->text(), QStringLiteral("KAB"));
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(cell(grid, 0, Name), QStringLiteral("KABEL YDY 3X1,5"));
    EXPECT_EQ(panel(Panel::FilterNote), QStringLiteral("Tablica przefiltrowana... Naciśnij Esc."));
    EXPECT_EQ(panel(Panel::NetTotal), QString());
    EXPECT_EQ(panel(Panel::GrossTotal), QString());

    // Nothing matches: the row commands go off, "Szukaj" stays so the search can be ended.
    QTest::keyClicks(window->searchField(), QStringLiteral("x"));
    EXPECT_EQ(grid->model()->rowCount(), 0);
    EXPECT_EQ(enabledJobActions(), (QStringList{"closeJobAction", "addAction", "searchAction"}));

    QTest::keyClick(window->searchField(), Qt::Key_Escape);
    EXPECT_EQ(window->searchField()->text(), QString());
    EXPECT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(panel(Panel::FilterNote), QString());
    EXPECT_EQ(panel(Panel::NetTotal), QStringLiteral("62,37zł"));
    EXPECT_EQ(panel(Panel::GrossTotal), QStringLiteral("76,71zł"));

    // Another column re-filters at once; hiding the panel keeps the filter; Esc in the grid ends it.
    QTest::keyClicks(window->searchField(), QStringLiteral("nk2"));
    EXPECT_EQ(grid->model()->rowCount(), 0);
    window->columnChooser()->setCurrentIndex(0);
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(cell(grid, 0, CatalogueNumber), QStringLiteral("NK2"));
    act().search->trigger();
    EXPECT_FALSE(window->searchPanel()->isVisible());
    EXPECT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(panel(Panel::FilterNote), QStringLiteral("Tablica przefiltrowana... Naciśnij Esc."));
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_EQ(grid->model()->rowCount(), 2);

    // Closing the job hides everything and keeps the chosen column.
    act().closeJob->trigger();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tarnivo v2.1.0"));
    EXPECT_FALSE(grid->isVisible());
    EXPECT_TRUE(enabledJobActions().isEmpty());
    EXPECT_EQ(panel(Panel::NetTotal), QStringLiteral("0,00zł"));
    EXPECT_EQ(window->columnChooser()->currentIndex(), 0);
}

// While the search is on, adding leaves the status bar as it was, editing shows the totals of
// the rows shown and deleting empties them; another search column does not touch them.
TEST_F(MainWindowTest, TotalsWhileSearching)
{
    newJob("dom");
    add("MAG-1-MAG", "3");
    add("MAG-2-MAG", "2");
    QTest::keyClicks(window->searchField(), QStringLiteral("KAB"));
    ASSERT_EQ(window->grid()->model()->rowCount(), 1);
    EXPECT_EQ(panel(Panel::NetTotal), QString());

    DialogScript edit;
    edit.then([&](QWidget* w) {
        ASSERT_EQ(w, quantityDialog);
        quantityDialog->quantityField()->selectAll();
        QTest::keyClicks(quantityDialog->quantityField(), QStringLiteral("1"));
        quantityDialog->okButton()->click();
    });
    edit.run([&] { act().edit->trigger(); });
    EXPECT_EQ(panel(Panel::NetTotal), QStringLiteral("19,99zł"));
    EXPECT_EQ(panel(Panel::GrossTotal), QStringLiteral("24,59zł"));

    window->columnChooser()->setCurrentIndex(2);
    EXPECT_EQ(window->grid()->model()->rowCount(), 0);
    EXPECT_EQ(panel(Panel::NetTotal), QStringLiteral("19,99zł"));
    window->columnChooser()->setCurrentIndex(1);

    // The search hides the material's row: a second row is appended.
    add("MAG-2-MAG", "1");
    EXPECT_EQ(panel(Panel::NetTotal), QStringLiteral("19,99zł"));
    EXPECT_EQ(panel(Panel::GrossTotal), QStringLiteral("24,59zł"));

    prompts().answerYes();
    prompts().answerYes();
    act().remove->trigger();
    EXPECT_EQ(panel(Panel::NetTotal), QString());
    EXPECT_EQ(panel(Panel::GrossTotal), QString());
    EXPECT_EQ(panel(Panel::FilterNote), QStringLiteral("Tablica przefiltrowana... Naciśnij Esc."));

    QTest::keyClick(window->searchField(), Qt::Key_Escape);
    EXPECT_EQ(window->grid()->model()->rowCount(), 2);
    EXPECT_EQ(panel(Panel::NetTotal), QStringLiteral("3,60zł"));
    EXPECT_EQ(panel(Panel::GrossTotal), QStringLiteral("4,43zł"));
}

TEST_F(MainWindowTest, OpeningAJobWhoseTableIsGoneShowsNoJob)
{
    newJob("szopa");
    newJob("dom");
    add("MAG-1-MAG", "3");
    ASSERT_TRUE(QFile::remove(path("data/JAN KOWALSKI SZOPA.dbf")));

    DialogScript open;
    open.then([&](QWidget* w) {
        ASSERT_EQ(w, jobRegister);
        jobRegister->locate(QStringLiteral("_naz_rob"), QStringLiteral("SZOPA"));
        jobRegister->okButton()->click();
    });
    open.run([&] { act().openJob->trigger(); });
    ASSERT_FALSE(prompts().shown().isEmpty());
    EXPECT_EQ(prompts().shown().last().icon, Prompts::Icon::Critical);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tarnivo v2.1.0"));
    EXPECT_FALSE(window->grid()->isVisible());
    EXPECT_TRUE(enabledJobActions().isEmpty()) << enabledJobActions().join(' ').toStdString();
    EXPECT_EQ(panel(Panel::NetTotal), QStringLiteral("0,00zł"));
    EXPECT_EQ(panel(Panel::GrossTotal), QStringLiteral("0,00zł"));
}

TEST_F(MainWindowTest, FinishedJobRefusesChanges)
{
    newJob("dom");
    add("MAG-1-MAG", "3");
    act().closeJob->trigger();
    DbfTable* jobs = jobRegister->table();
    jobs->last();
    jobs->edit();
    jobs->setText(QStringLiteral("_status"), QStringLiteral("Zakończona"));
    jobs->post();

    DialogScript open;
    open.then([&](QWidget* w) {
        ASSERT_EQ(w, jobRegister);
        jobRegister->okButton()->click();
    });
    open.run([&] { act().openJob->trigger(); });
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tarnivo v2.1.0 - (JAN KOWALSKI DOM.dbf)"));
    EXPECT_EQ(panel(Panel::NetTotal), QStringLiteral("59,97zł"));

    const struct
    {
        QAction* action;
        const char* message;
    } cases[] = {{act().add, "Robota zakończona. Nie można dodawać"},
                 {act().edit, "Robota zakończona. Nie można edytować"},
                 {act().remove, "Robota zakończona. Nie można usunąć"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action->objectName().toStdString());
        c.action->trigger();
        EXPECT_EQ(prompts().lastMessage(), QString::fromUtf8(c.message));
    }
    // A double click on a row (as the view reports it).
    Q_EMIT window->grid()->doubleClicked(window->grid()->model()->index(0, 0));
    EXPECT_EQ(prompts().lastMessage(), QStringLiteral("Robota zakończona. Nie można edytować."));
    EXPECT_EQ(stockOf("MAG-1-MAG"), QStringLiteral("7"));
}

TEST_F(MainWindowTest, FollowsTheJobRegister)
{
    newJob("dom");
    add("MAG-1-MAG", "3");
    QTest::keyClicks(window->searchField(), QStringLiteral("KAB"));

    // Renamed in the register: the table, the caption and the printout's name follow.
    DialogScript rename;
    rename.then([&](QWidget* w) {
        ASSERT_EQ(w, nameDialog);
        nameDialog->setText(QStringLiteral("GARAŻ"));
        nameDialog->okButton()->click();
    });
    rename.then([&](QWidget* w) {
        ASSERT_EQ(w, clients);
        clients->okButton()->click();
    });
    rename.run([&] { jobRegister->editRecordAction()->trigger(); });
    EXPECT_TRUE(QFileInfo::exists(path("data/JAN KOWALSKI GARAŻ.dbf")));
    EXPECT_EQ(window->searchField()->text(), QString());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tarnivo v2.1.0 - (JAN KOWALSKI GARAŻ.dbf)"));
    EXPECT_EQ(window->workspace().displayName(), QStringLiteral("JAN KOWALSKI GARAŻ"));
    EXPECT_EQ(window->grid()->model()->rowCount(), 1);
    EXPECT_EQ(panel(Panel::NetTotal), QStringLiteral("59,97zł"));

    // Finished there: it can no longer be changed here.
    DialogScript finish;
    finish.then([&](QWidget* w) {
        ASSERT_EQ(w, dateDialog);
        dateDialog->okButton()->click();
    });
    prompts().answerYes();
    finish.run([&] { jobRegister->finishJobAction()->trigger(); });
    act().add->trigger();
    EXPECT_EQ(prompts().lastMessage(), QStringLiteral("Robota zakończona. Nie można dodawać"));

    // Deleted there: closed here, and the totals start again from zero.
    prompts().answerYes();
    jobRegister->deleteRecordAction()->trigger();
    EXPECT_EQ(window->workspace().tableFileName(), QString());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tarnivo v2.1.0"));
    EXPECT_EQ(panel(Panel::NetTotal), QStringLiteral("0,00zł"));
    EXPECT_EQ(panel(Panel::GrossTotal), QStringLiteral("0,00zł"));
}

TEST_F(MainWindowTest, PdfHoldsTheRowsShown)
{
    newJob("dom");
    add("MAG-1-MAG", "3");
    add("MAG-2-MAG", "2");

    auto pdfText = [&](const QString& file) {
        prompts().chooseFile(file);
        act().exportPdf->trigger();
        EXPECT_EQ(prompts().lastMessage(), QStringLiteral("Plik PDF został utworzony"));
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    DialogScript preview;
    preview.then([&](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Podgląd - JAN KOWALSKI DOM"));
        w->close();
    });
    preview.run([&] { act().print->trigger(); });

    const QString all = pdfText(path("wszystko.pdf"));
    for (const char* text :
         {"JAN KOWALSKI DOM", "KABEL YDY 3X1,5", "PUSZKA PODTYNKOWA", "59,97", "62,37zł", "76,71zł"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(text))) << text << "\n" << all.toStdString();

    QTest::keyClicks(window->searchField(), QStringLiteral("PUSZ"));
    const QString shown = pdfText(path("szukane.pdf"));
    EXPECT_TRUE(shown.contains(QStringLiteral("PUSZKA PODTYNKOWA"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("KABEL"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("zł"))) << shown.toStdString();
}

// Another program removes the open job's table, puts a folder in its place, cuts it inside its
// last material or deletes every material and packs it. "Drukuj", "Utwórz PDF" and "Wyślij" of the
// job's list end with the one message that says so: no preview, no PDF, no mail, the job's send
// status as it was. Put back whole, the job opened again prints and sends its list as before.
TEST_F(MainWindowTest, AJobListThatCannotBeReadIsNeitherPrintedNorSent)
{
    SmtpTestServer server(LocalMailServer::options());
    ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
    LocalMailServer::use(shared, *window, server);
    const QString file = jobOfTwoMaterials();
    const QString pdf = path(QStringLiteral("zestawienie.pdf"));
    const auto sendStatus = [this] {
        DbfTable jobs;
        jobs.open(path(QStringLiteral("datafile")), QStringLiteral("roboty.dbf"));
        EXPECT_TRUE(jobs.locate(QStringLiteral("_naz_rob"), QStringLiteral("DOM")));
        return jobs.text(QStringLiteral("_stat_send"));
    };
    const auto openJob = [this] {
        DialogScript open;
        open.then([&](QWidget* w) {
            ASSERT_EQ(w, jobRegister);
            jobRegister->locate(QStringLiteral("_naz_rob"), QStringLiteral("DOM"));
            jobRegister->okButton()->click();
        });
        open.run([&] { act().openJob->trigger(); });
    };
    const QString statusBefore = sendStatus();
    const QString jobs = path(QStringLiteral("datafile/roboty.dbf"));
    const struct
    {
        const char* name;
        QAction* command;
        QString file; // the table the command reads
    } roads[] = {{"Drukuj", act().print, file},
                 {"Utwórz PDF", act().exportPdf, file},
                 {"Wyślij", act().send, file},
                 {"Wyślij, the job register", act().send, jobs}};
    for (const auto& road : roads) {
        for (const OtherProgram::Unreadable& way : OtherProgram::unreadableOrEmptiedFiles()) {
            if (way.emptied && road.file == jobs)
                continue; // the register holds jobs, not the list's lines
            SCOPED_TRACE(std::string(road.name) + ", " + way.name);
            ASSERT_TRUE(road.command->isEnabled());
            const QString file = road.file;
            const QByteArray whole = OtherProgram::bytes(file).value_or(QByteArray());
            const QString said = way.make(file);
            expectEndsWithOnly(said, pdf, [&] { road.command->trigger(); });
            EXPECT_FALSE(server.received());

            OtherProgram::putBack(file, whole);
            EXPECT_EQ(sendStatus(), statusBefore);
            openJob();
            QCoreApplication::processEvents(); // the job's table read again is told before the next case
            ASSERT_EQ(window->grid()->model()->rowCount(), 2);
        }
    }

    // Whole again: the list is previewed, written to PDF and mailed with both materials.
    prompts().reset();
    QStringList listed;
    whenPreviewOpens([&](ReportPreviewWindow& preview) {
        for (const QString& name : {QStringLiteral("KABEL YDY 3X1,5"), QStringLiteral("PUSZKA PODTYNKOWA")})
            if (preview.findNext(name))
                listed << name;
    });
    act().print->trigger();
    EXPECT_EQ(listed.size(), 2) << listed.join(QStringLiteral(", ")).toStdString();
    prompts().chooseFile(pdf);
    act().exportPdf->trigger();
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    pdftotext.waitForFinished(30000);
    const QString printed = QString::fromUtf8(pdftotext.readAllStandardOutput());
    prompts().answerYes();
    act().send->trigger();
    EXPECT_EQ(sendStatus(), QStringLiteral("Wysłane"));
    ASSERT_TRUE(server.received());
    const QString mailed = receivedHtml(server.messagePath());
    for (const QString& text : {printed, mailed})
        for (const char* name : {"KABEL YDY 3X1,5", "PUSZKA PODTYNKOWA"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(name))) << name << "\n" << text.toStdString();
}

// Another program changes a material of the open job before "Drukuj", "Utwórz PDF" or "Wyślij", or
// the job register before "Wyślij": the command shows that notice once, at once, before the preview,
// the file dialog or the send's question, never on top of them; the list then goes as the file
// holds it.
TEST_F(MainWindowTest, AJobListChangedBeforeItsCommandIsToldFirstAndOnce)
{
    SmtpTestServer server(LocalMailServer::options());
    ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
    LocalMailServer::use(shared, *window, server);
    const QString list = jobOfTwoMaterials();
    const QString jobs = path(QStringLiteral("datafile/roboty.dbf"));
    const QString pdf = path(QStringLiteral("zestawienie.pdf"));
    const QString sent = QStringLiteral("message: Zestawienie zostało wysłane. Można powiadomić odbiorcę, że "
                                        "wiadomość może być w folderze SPAM.");
    const QStringList sentFirst{QStringLiteral("question: Czy chcesz wysłać zestawienie materiałów na "
                                               "robocie: DOM na adres e-mail: jan@example.pl?"),
                                sent};
    const QStringList sentAgain{
        QStringLiteral("question: Zestawienie materiałów dla roboty: DOM zostało już "
                       "wcześniej wysłane. Czy chcesz wysłać ponownie na adres e-mail: "
                       "jan@example.pl?"),
        sent};
    enum Road
    {
        Print,
        Pdf,
        Send
    };
    const struct
    {
        Road road;
        QAction* command;
        QString file;       // the list's file, a material renamed from `before`; or the register
        const char* before; // none: a job added to the register
        const char* after;  // the name the printout or the mail lists
        QStringList shownAfterTheNotice;
    } cases[] = {
        {Print, act().print, list, "PUSZKA PODTYNKOWA", "PUSZKA NATYNKOWA", {}},
        {Pdf,
         act().exportPdf,
         list,
         "PUSZKA NATYNKOWA",
         "PUSZKA HERMETYCZNA",
         {QStringLiteral("save: PDF (*.pdf)"), QStringLiteral("message: Plik PDF został utworzony")}},
        {Send, act().send, list, "PUSZKA HERMETYCZNA", "PUSZKA ROZGAŁĘŹNA", sentFirst},
        {Send, act().send, jobs, nullptr, "PUSZKA ROZGAŁĘŹNA", sentAgain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command->objectName().toStdString() + ", " + c.file.toStdString());
        const QString before = QString::fromUtf8(c.before);
        const QString after = QString::fromUtf8(c.after);
        if (c.before)
            OtherProgram::setText(c.file, QStringLiteral("_naz_tow"), before, QStringLiteral("_naz_tow"),
                                  after);
        else
            OtherProgram::appendRow(c.file, QStringLiteral("_naz_rob"), QStringLiteral("SKLEP"));
        const QString notice =
            QStringLiteral("message: Plik ") + c.file +
            QStringLiteral(
                " został zmieniony przez inny program. Odczytano go ponownie; sprawdź dane i w razie "
                "potrzeby powtórz ostatnią zmianę.");
        prompts().reset();
        prompts().chooseFile(pdf);
        prompts().answerYes();
        std::optional<QStringList> shownBeforeThePreview;
        QStringList listed; // which of the two names the preview, the PDF or the mail lists
        whenPreviewOpens([&](ReportPreviewWindow& preview) {
            shownBeforeThePreview = prompts().transcript();
            for (const QString& name : {before, after})
                if (!name.isEmpty() && preview.findNext(name))
                    listed << name;
        });
        c.command->trigger();
        QCoreApplication::processEvents();

        EXPECT_EQ(prompts().transcript(), QStringList{notice} + c.shownAfterTheNotice)
            << prompts().transcript().join('\n').toStdString();
        if (c.road == Print) {
            ASSERT_TRUE(shownBeforeThePreview.has_value()) << "no preview";
            EXPECT_EQ(*shownBeforeThePreview, QStringList{notice});
        } else {
            QProcess pdftotext;
            pdftotext.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
            pdftotext.waitForFinished(30000);
            const QString text = c.road == Send ? receivedHtml(server.messagePath())
                                                : QString::fromUtf8(pdftotext.readAllStandardOutput());
            for (const QString& name : {before, after})
                if (!name.isEmpty() && text.contains(name))
                    listed << name;
        }
        EXPECT_EQ(listed, QStringList{after});
    }
}

TEST_F(MainWindowTest, ToolBarFollowsTheScreenWidth)
{
    const struct
    {
        int width;
        Qt::ToolButtonStyle style;
        int height;
    } cases[] = {{1500, Qt::ToolButtonIconOnly, 25}, {1501, Qt::ToolButtonTextUnderIcon, 45}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        window->layOutToolBar(c.width);
        for (QToolBar* bar : window->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) {
            EXPECT_EQ(bar->toolButtonStyle(), c.style);
            for (QToolButton* button : bar->findChildren<QToolButton*>())
                if (button->defaultAction()) {
                    EXPECT_EQ(button->height(), c.height) << button->text().toStdString();
                }
        }
    }
}

TEST_F(MainWindowTest, SendsTheListOfTheOpenJob)
{
    newJob("dom");
    EXPECT_FALSE(act().send->isEnabled()); // no rows yet
    add("MAG-1-MAG", "1");
    act().send->trigger(); // no mail settings handed over
    EXPECT_EQ(prompts().lastMessage(),
              QStringLiteral("To polecenie nie jest teraz dostępne: brak potrzebnego okna."));
    shared.mailSettings = [] { return MailSettings{}; };
    EXPECT_TRUE(act().send->isEnabled());

    // The register shows another job: the list still goes to the open job's client.
    DbfTable* jobs = jobRegister->table();
    jobs->append();
    jobs->setText(QStringLiteral("_naz_klien"), QStringLiteral("ANNA NOWAK"));
    jobs->setText(QStringLiteral("_naz_rob"), QStringLiteral("SKLEP"));
    jobs->setText(QStringLiteral("_mail_kli"), QStringLiteral("anna@example.pl"));
    jobs->post();
    prompts().answerNo();
    act().send->trigger();
    EXPECT_EQ(
        prompts().questions(),
        QStringList{
            "Czy chcesz wysłać zestawienie materiałów na robocie: DOM na adres e-mail: jan@example.pl?"});

    // A job without an address is not sent.
    jobs->first();
    jobs->edit();
    jobs->setText(QStringLiteral("_mail_kli"), QString());
    jobs->post();
    act().send->trigger();
    EXPECT_EQ(prompts().lastMessage(), QStringLiteral("Brak adreau e-mail."));
    EXPECT_EQ(prompts().pendingAnswers(), 0);

    // The open job's row gone from the register: nothing is sent and the user is told.
    jobs->first();
    jobs->remove();
    const int shownBefore = int(prompts().shown().size());
    act().send->trigger();
    ASSERT_EQ(prompts().shown().size(), shownBefore + 1);
    EXPECT_EQ(prompts().shown().last().kind, QStringLiteral("message"));
    EXPECT_TRUE(prompts().lastMessage().contains(QStringLiteral("DOM")))
        << prompts().lastMessage().toStdString();
}

// While the list waits for a mail server that never answers, no other command starts: not the
// window's shortcuts (Insert "Dodaj", Ctrl+P "Drukuj", Ctrl+F "Szukaj"), nor a screen reader's
// press of "Wyślij" or "Szukaj" (the search button refuses on its own and stays up), and its
// press of the menu title "Roboty" opens no drop-down. The send ends by its time-out with its
// message and "Nie wysłane"; then Ctrl+F and the menu work again.
TEST_F(MainWindowTest, NothingStartsWhileTheListWaitsForASilentServer)
{
    MenuBarAccessible::install(); // as start-up does
    const auto pressMenuTitle = [this] {
        QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(window->menuBar());
        ASSERT_NE(bar, nullptr);
        QAccessibleInterface* title = bar->child(0);
        ASSERT_NE(title, nullptr);
        ASSERT_EQ(title->text(QAccessible::Name), QStringLiteral("Roboty"));
        ASSERT_NE(title->actionInterface(), nullptr);
        title->actionInterface()->doAction(title->actionInterface()->actionNames().value(0));
    };
    newJob("dom");
    add("MAG-1-MAG", "1");
    SilentMailServer server;
    sendTo(server);
    QAbstractButton* sendButton = SilentMailServer::toolButtonOf(window.get(), act().send);
    QAbstractButton* searchButton = SilentMailServer::toolButtonOf(window.get(), act().search);
    const QList<QKeySequence> keys{QKeySequence(Qt::Key_Insert), QKeySequence(Qt::CTRL | Qt::Key_P),
                                   QKeySequence(Qt::CTRL | Qt::Key_F)};
    server.duringWait([&] {
        SilentMailServer::pressKeys(window.get(), keys);
        server.accessiblePress(sendButton);
        server.accessiblePress(searchButton);
        pressMenuTitle();
    });
    prompts().answerYes();
    act().send->trigger();

    server.expectNothingStartedDuringTheWait();
    EXPECT_EQ(prompts().questions().size(), 1) << prompts().questions().join('\n').toStdString();
    EXPECT_EQ(prompts().messages(), QStringList{mailLoginFailedText});
    DbfTable* jobs = jobRegister->table();
    ASSERT_TRUE(jobs->locate(QStringLiteral("_naz_rob"), QStringLiteral("DOM")));
    EXPECT_EQ(jobs->text(QStringLiteral("_stat_send")), QStringLiteral("Nie wysłane"));
    EXPECT_FALSE(window->searchPanel()->isVisible());
    EXPECT_FALSE(act().search->isChecked());

    SilentMailServer::pressKeys(window.get(), {QKeySequence(Qt::CTRL | Qt::Key_F)});
    EXPECT_TRUE(window->searchPanel()->isVisible());
    EXPECT_TRUE(act().search->isChecked());
    pressMenuTitle();
    QMenu* jobsMenu = window->menuBar()->actions().value(0)->menu<QMenu*>();
    ASSERT_NE(jobsMenu, nullptr);
    EXPECT_TRUE(jobsMenu->isVisible());
    jobsMenu->close();
}

// Another program appends a job to the register while the list waits for a silent server: the
// send's outcome still goes into the open job's row, its message shows, and the change is reported
// after it, once.
TEST_F(MainWindowTest, TheSendsOutcomeIsWrittenThoughTheRegisterChangedDuringTheWait)
{
    newJob("dom");
    add("MAG-1-MAG", "1");
    SilentMailServer server;
    sendTo(server);
    const QString file = path("datafile/roboty.dbf");
    server.duringWait(
        [&] { OtherProgram::appendRow(file, QStringLiteral("_naz_rob"), QStringLiteral("SKLEP")); });
    prompts().answerYes();
    act().send->trigger();
    QCoreApplication::processEvents();

    const QString changed =
        QStringLiteral("Plik ") + file +
        QStringLiteral(" został zmieniony przez inny program. Odczytano go ponownie; sprawdź "
                       "dane i w razie potrzeby powtórz ostatnią zmianę.");
    EXPECT_EQ(prompts().messages(), (QStringList{mailLoginFailedText, changed}));
    DbfTable jobs;
    jobs.open(path("datafile"), QStringLiteral("roboty.dbf"));
    ASSERT_TRUE(jobs.locate(QStringLiteral("_naz_rob"), QStringLiteral("DOM")));
    EXPECT_EQ(jobs.text(QStringLiteral("_stat_send")), QStringLiteral("Nie wysłane"));
    EXPECT_TRUE(jobs.locate(QStringLiteral("_naz_rob"), QStringLiteral("SKLEP")));
}

// Another program packs or reorders the warehouse while the job's "Dodaj" asks the quantity, or the
// job register while the job's list waits for the mail server: the material is taken from its own
// row and the outcome goes to the job's own row, wherever they stand now, or the command is
// refused with one message; no other row is ever written. The register is given back on the job
// it stood on before the send.
TEST_F(MainWindowTest, TheJobsCommandsComeBackToTheirOwnRowsOrAreRefused)
{
    addMaterial("MAG-3-MAG", "K-07", "KABEL 07", "6", "2,00");
    addMaterial("MAG-4-MAG", "K-09", "KABEL 09", "6", "2,00");
    const QString materials = path("datafile/materiały.dbf");
    QFile::copy(materials, path("materiały.kopia"));
    DbfTable* jobs = jobRegister->table();
    const auto addJob = [&](const QString& name) {
        jobs->writeRow(DbfTable::RowChange::Append, [&] {
            jobs->setText(QStringLiteral("_naz_klien"), QStringLiteral("JAN KOWALSKI"));
            jobs->setText(QStringLiteral("_naz_rob"), name);
        });
    };
    // The refusal first, then why its status is in no row; nothing follows it.
    const QString refusedUnstored =
        mailLoginFailedText +
        QStringLiteral("\nStanu wysyłki „Nie wysłane” nie zapisano. Wiersz dokumentu nie jest już dostępny.");

    int job = 0;
    for (const char* command : {"Dodaj", "Wyślij"}) {
        for (const RowMoves::Case& c : RowMoves::cases()) {
            SCOPED_TRACE(std::string(command) + ", " + c.name);
            // The warehouse as it was, and a job of its own between two others.
            QFile::remove(materials);
            QFile::copy(path("materiały.kopia"), materials);
            warehouse->table()->reloadQuietlyIfChanged();
            ++job;
            addJob(QStringLiteral("GARAŻ%1").arg(job));
            newJob(QStringLiteral("sklep%1").arg(job).toUtf8().constData());
            addJob(QStringLiteral("PIWNICA%1").arg(job));
            jobs->reloadQuietlyIfChanged();
            prompts().reset();
            const bool adding = QByteArray(command) == "Dodaj";
            const RowMoves::Row row =
                adding ? RowMoves::Row{materials, "_nr_kat", "K-07", "NK2", "K-09", "_klucz", "_opis"}
                       : RowMoves::Row{path("datafile/roboty.dbf"),
                                       "_naz_rob",
                                       QStringLiteral("SKLEP%1").arg(job),
                                       QStringLiteral("GARAŻ%1").arg(job),
                                       QStringLiteral("PIWNICA%1").arg(job),
                                       "_naz_rob",
                                       "_mail_kli"};
            QList<QByteArray> others;
            QString standing; // the job the register stood on before the send
            const auto move = [&] {
                c.move(row);
                others = RowMoves::recordsBesides(row, c.kept);
            };
            if (adding) {
                DialogScript script;
                script.then([&](QWidget*) {
                    warehouse->locate(QStringLiteral("_nr_kat"), QStringLiteral("K-07"));
                    warehouse->okButton()->click();
                });
                script.then([&](QWidget*) {
                    move();
                    QTest::keyClicks(quantityDialog->quantityField(), QStringLiteral("2"));
                    quantityDialog->okButton()->click();
                });
                script.run([&] { act().add->trigger(); });
            } else {
                add("MAG-1-MAG", "1");
                prompts().reset();
                standing = jobs->text(QStringLiteral("_naz_rob"));
                SilentMailServer server;
                sendTo(server);
                server.duringWait(move);
                prompts().answerYes();
                act().send->trigger();
            }
            QCoreApplication::processEvents();

            EXPECT_EQ(RowMoves::recordsBesides(row, c.kept), others);
            const QStringList shown = prompts().messages();
            if (adding) {
                const QStringList booked = columnValues(
                    path("data"), QStringLiteral("JAN KOWALSKI SKLEP%1.dbf").arg(job), "_nr_kat");
                EXPECT_EQ(booked, c.kept ? QStringList{"K-07"} : QStringList{});
                DbfTable t;
                t.open(path("datafile"), QStringLiteral("materiały.dbf"));
                if (c.kept) {
                    ASSERT_TRUE(t.locate(QStringLiteral("_nr_kat"), QStringLiteral("K-07")));
                    EXPECT_EQ(t.text(QStringLiteral("_ilosc")), QStringLiteral("4"));
                }
                EXPECT_EQ(shown.size(), c.kept ? 0 : 1) << shown.join(" | ").toStdString();
            } else {
                if (c.kept)
                    EXPECT_EQ(shown.value(0), mailLoginFailedText);
                else
                    EXPECT_EQ(shown, QStringList{refusedUnstored});
                // The register is given back on the job it stood on, wherever that row went; a job
                // another program renamed meanwhile is gone, and the register stays on the job sent.
                const bool standingKept =
                    columnValues(path("datafile"), QStringLiteral("roboty.dbf"), "_naz_rob")
                        .contains(standing);
                EXPECT_EQ(jobs->text(QStringLiteral("_naz_rob")), standingKept ? standing : row.value);
                if (c.kept) {
                    DbfTable t;
                    t.open(path("datafile"), QStringLiteral("roboty.dbf"));
                    ASSERT_TRUE(RowMoves::locate(t, row));
                    EXPECT_EQ(t.text(QStringLiteral("_stat_send")), QStringLiteral("Nie wysłane"));
                }
            }
        }
    }
}

// Another program (a sync tool, a merge of two folders) gives another row of the register the open
// job's client and name, before the job's row or after it, before "Wyślij" or while its question is
// up. The question names the job's own address and "sent before", the list goes to the job's own
// client, and "Wysłane" goes into the job's own row only; the other row keeps its address and
// status. So also after a send of the job's own wrote its row. A copy of the job's row that nothing
// tells from it refuses the send with the one message: nothing mailed, no status written.
TEST_F(MainWindowTest, TheJobsListGoesToItsOwnRowNotToAnotherGivenItsClientAndName)
{
    const QString registerFile = path("datafile/roboty.dbf");
    {
        DbfTable jobs;
        jobs.open(path("datafile"), QStringLiteral("roboty.dbf"));
        const auto addJob = [&](const char* client, const char* job, const char* mail, const char* status) {
            jobs.writeRow(DbfTable::RowChange::Append, [&] {
                jobs.setText(QStringLiteral("_naz_klien"), QString::fromUtf8(client));
                jobs.setText(QStringLiteral("_naz_rob"), QString::fromUtf8(job));
                jobs.setText(QStringLiteral("_mail_kli"), QString::fromUtf8(mail));
                jobs.setText(QStringLiteral("_stat_send"), QString::fromUtf8(status));
            });
        };
        addJob("KLIENT B", "GARAŻ", "klientb@example.pl", "Wysłane");
        addJob("KLIENT C", "SKLEP", "klientc@example.pl", "Nie wysłane");
        addJob("KLIENT A", "DOM", "klient@example.pl", "Nie wysłane");
        addJob("KLIENT D", "PIWNICA", "klientd@example.pl", "Wysłane");
    }
    DbfTable::create(path("data"), QStringLiteral("KLIENT A DOM.dbf"), TableLayouts::jobMaterials());
    {
        DbfTable list;
        list.open(path("data"), QStringLiteral("KLIENT A DOM.dbf"));
        list.writeRow(DbfTable::RowChange::Append, [&] {
            list.setText(QStringLiteral("_nr_kat"), QStringLiteral("NK1"));
            list.setText(QStringLiteral("_naz_tow"), QStringLiteral("KABEL YDY 3X1,5"));
            list.setText(QStringLiteral("_ilosc"), QStringLiteral("1"));
            list.setText(QStringLiteral("_wart_nett"), QStringLiteral("10,00"));
            list.setText(QStringLiteral("_wart_brut"), QStringLiteral("12,30"));
        });
    }
    QFile::copy(registerFile, path("roboty.kopia"));

    const QString ask = QStringLiteral("question: Czy chcesz wysłać zestawienie materiałów na robocie: DOM "
                                       "na adres e-mail: klient@example.pl?");
    const QString askAgain =
        QStringLiteral("question: Zestawienie materiałów dla roboty: DOM zostało już wcześniej wysłane. Czy "
                       "chcesz wysłać ponownie na adres e-mail: klient@example.pl?");
    const QString notice = QStringLiteral("message: Plik ") + registerFile +
                           QStringLiteral(" został zmieniony przez inny program. Odczytano go ponownie; "
                                          "sprawdź dane i w razie potrzeby powtórz ostatnią zmianę.");
    const QString sent = QStringLiteral("message: Zestawienie zostało wysłane. Można powiadomić odbiorcę, że "
                                        "wiadomość może być w folderze SPAM.");
    const QString notUnique =
        QStringLiteral("message: Inny program zapisał w pliku ") + registerFile +
        QStringLiteral(" kilka takich samych wpisów, więc nie wiadomo, który z nich jest "
                       "tym wpisem. Zmiany nie zostały zapisane.");
    enum Change
    {
        GivenItsNames, // the other row's client and job name become the job's
        MadeACopy      // the job's whole row written over the other row
    };
    const struct
    {
        const char* name;
        const char* other; // the job name of the row another program changes
        Change change;
        bool whileAsked;       // else before the press
        bool sentByItsOwnSend; // a send of the job's own wrote its row first
        bool mailed;
        QStringList statuses; // each row's `_stat_send` afterwards, in file order
    } cases[] = {
        {"another row given the job's client and name before the job's row, before the press",
         "GARAŻ",
         GivenItsNames,
         false,
         false,
         true,
         {"Wysłane", "Nie wysłane", "Wysłane", "Wysłane"}},
        {"another row given the job's client and name after it, before the press",
         "PIWNICA",
         GivenItsNames,
         false,
         false,
         true,
         {"Wysłane", "Nie wysłane", "Wysłane", "Wysłane"}},
        {"another row given the job's client and name before the job's row, while the question is up",
         "GARAŻ",
         GivenItsNames,
         true,
         false,
         true,
         {"Wysłane", "Nie wysłane", "Wysłane", "Wysłane"}},
        {"another row given the job's client and name after it, while the question is up",
         "PIWNICA",
         GivenItsNames,
         true,
         false,
         true,
         {"Wysłane", "Nie wysłane", "Wysłane", "Wysłane"}},
        {"another row given the job's client and name before the job's row, after the job's own send",
         "GARAŻ",
         GivenItsNames,
         false,
         true,
         true,
         {"Wysłane", "Nie wysłane", "Wysłane", "Wysłane"}},
        {"the job's row copied over another row before it, before the press",
         "GARAŻ",
         MadeACopy,
         false,
         false,
         false,
         {"Nie wysłane", "Nie wysłane", "Nie wysłane", "Wysłane"}},
        {"the job's row copied over another row after it, while the question is up",
         "PIWNICA",
         MadeACopy,
         true,
         false,
         false,
         {"Wysłane", "Nie wysłane", "Nie wysłane", "Nie wysłane"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(registerFile);
        QFile::copy(path("roboty.kopia"), registerFile);
        jobRegister->table()->reloadQuietlyIfChanged();
        // KLIENT A's DOM opened from its own row.
        DialogScript open;
        open.then([&](QWidget*) {
            jobRegister->locate(QStringLiteral("_naz_rob"), QStringLiteral("DOM"));
            jobRegister->okButton()->click();
        });
        open.run([&] { act().openJob->trigger(); });
        ASSERT_EQ(window->grid()->model()->rowCount(), 1);
        if (c.sentByItsOwnSend) {
            SmtpTestServer first(LocalMailServer::options());
            ASSERT_TRUE(first.isRunning()) << first.startError().toStdString();
            LocalMailServer::use(shared, *window, first);
            prompts().answerYes();
            act().send->trigger();
            ASSERT_TRUE(first.received());
        }

        SmtpTestServer server(LocalMailServer::options());
        ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
        LocalMailServer::use(shared, *window, server);
        const QString other = QString::fromUtf8(c.other);
        const auto change = [&] {
            if (c.change == MadeACopy) {
                OtherProgram::copyRow(registerFile, QStringLiteral("_naz_rob"), QStringLiteral("DOM"), other);
                return;
            }
            OtherProgram::setText(registerFile, QStringLiteral("_naz_rob"), other,
                                  QStringLiteral("_naz_klien"), QStringLiteral("KLIENT A"));
            OtherProgram::setText(registerFile, QStringLiteral("_naz_rob"), other, QStringLiteral("_naz_rob"),
                                  QStringLiteral("DOM"));
        };
        QStringList addresses; // as the other program left them
        const auto changeAndNote = [&] {
            change();
            addresses = columnValues(path("datafile"), QStringLiteral("roboty.dbf"), "_mail_kli");
        };
        prompts().reset();
        if (c.whileAsked) {
            prompts().answerYes(changeAndNote);
        } else {
            changeAndNote();
            prompts().answerYes();
        }
        act().send->trigger();
        QCoreApplication::processEvents();

        const QString question = c.sentByItsOwnSend ? askAgain : ask;
        const QString outcome = c.mailed ? sent : notUnique;
        QStringList shown{notice, question, outcome};
        if (c.whileAsked)
            shown = QStringList{question, notice, outcome};
        else if (!c.mailed)
            shown = QStringList{notice, outcome}; // refused before the question
        EXPECT_EQ(prompts().transcript().join('\n').toStdString(), shown.join('\n').toStdString());
        ASSERT_EQ(server.received(), c.mailed);
        if (c.mailed) {
            EXPECT_EQ(server.session()[QStringLiteral("rcpt_tos")].toArray(),
                      QJsonArray{QStringLiteral("klient@example.pl")})
                << QJsonDocument(server.session()).toJson().toStdString();
        }
        const auto column = [&](const char* name) {
            return columnValues(path("datafile"), QStringLiteral("roboty.dbf"), name)
                .join(" | ")
                .toStdString();
        };
        EXPECT_EQ(column("_stat_send"), c.statuses.join(" | ").toStdString());
        EXPECT_EQ(column("_mail_kli"), addresses.join(" | ").toStdString());
    }
}

// A value in the job's table that is no number (written by other software): the job opens, the
// error names the row, and the totals stay empty rather than show a sum without that row (the
// printout and the e-mail take them from the status bar). Deleting the row brings them back.
TEST_F(MainWindowTest, DamagedValueLeavesTheTotalsEmptyAndNamesItsRow)
{
    newJob("dom");
    add("MAG-1-MAG", "3");
    add("MAG-2-MAG", "2");
    act().closeJob->trigger();
    {
        DbfTable job;
        job.open(path("data"), QStringLiteral("JAN KOWALSKI DOM.dbf"));
        job.last();
        job.edit();
        job.setText(QStringLiteral("_wart_brut"), QStringLiteral("12,5,0"));
        job.post();
    }

    DialogScript open;
    open.then([&](QWidget*) { jobRegister->okButton()->click(); });
    open.run([&] { act().openJob->trigger(); });
    EXPECT_EQ(window->grid()->model()->rowCount(), 2);
    EXPECT_EQ(prompts().lastMessage(), QStringLiteral("Nie można zsumować wartości roboty: wpis 2 (PUSZKA "
                                                      "PODTYNKOWA): „12,5,0” nie jest prawidłową liczbą."));
    EXPECT_EQ(panel(Panel::NetTotal), QString());
    EXPECT_EQ(panel(Panel::GrossTotal), QString());

    prompts().answerYes();
    prompts().answerYes();
    act().remove->trigger();
    EXPECT_EQ(stockOf("MAG-2-MAG"), QStringLiteral("50"));
    EXPECT_EQ(panel(Panel::NetTotal), QStringLiteral("59,97zł"));
    EXPECT_EQ(panel(Panel::GrossTotal), QStringLiteral("73,76zł"));
}

// Without a mouse: an opened job takes the keyboard in its grid, Tab leaves the grid for the
// search panel (in reading order) instead of walking its cells, and Esc there ends the search.
TEST_F(MainWindowTest, KeyboardWalksFromTheGridToTheSearchAndBack)
{
    newJob("dom");
    add("MAG-1-MAG", "1");
    add("MAG-2-MAG", "1");
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Activation reaches the focus a moment later on a busy machine.
    for (int i = 0; i < 100 && QApplication::focusWidget() != window->grid(); ++i)
        QTest::qWait(20);
    ASSERT_EQ(QApplication::focusWidget(), window->grid());

    QTest::keyClick(window->grid(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(window->searchPanel()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), window->searchField());
    QTest::keyClicks(window->searchField(), QStringLiteral("pusz"));
    EXPECT_EQ(window->grid()->model()->rowCount(), 1);

    QTest::keyClick(window->searchField(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), window->columnChooser());
    QTest::keyClick(window->columnChooser(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), window->grid());
    QTest::keyClick(window->grid(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), window->columnChooser());

    QTest::keyClick(window->columnChooser(), Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClick(window->grid(), Qt::Key_Escape);
    EXPECT_EQ(window->searchField()->text(), QString());
    EXPECT_EQ(window->grid()->model()->rowCount(), 2);
}

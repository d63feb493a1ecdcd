/*
 * Runs the job register window against a real data folder with two clients, to check how it adds,
 * renames, finishes and deletes jobs. The fixture points a shared set of collaborators at a name
 * dialog, a date dialog and a clients window, and gives the register a fake host that logs what
 * the main window is told. The dialogs run modally, so each test queues their answers with
 * answer() or whenShown before it triggers an action. Results are read from the register table
 * roboty.dbf under datafile, from the job tables under data, and from the host's call log.
 */
#include "catalogues/JobRegisterWindow.h"

#include "catalogues/CatalogueTestSupport.h"
#include "catalogues/ClientDialog.h"
#include "catalogues/ClientsWindow.h"
#include "catalogues/jobs/FakeOpenJobHost.h"
#include "common/Collaborators.h"
#include "common/DateDialog.h"
#include "common/NameDialog.h"
#include "support/AppFolderFixture.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class JobRegisterWindowTest : public AppFolderFixture
{
protected:
    void SetUp() override
    {
        AppFolderFixture::SetUp();
        makeStartupTables();
        // The clients are stored after the startup tables are made, so the clients window built
        // next lists both rows.
        addClients({{"JAN KOWALSKI", "JAN@X.PL"}, {"ANNA NOWAK", "ANNA@X.PL"}});
        clients = std::make_unique<ClientsWindow>(clientDialog);
        shared.nameDialog = &names;
        shared.dateDialog = &dates;
        shared.clients = clients.get();
        // shared holds plain pointers to the fixture's dialogs and clients window, so the register
        // is built only after they are all set.
        jobs = std::make_unique<JobRegisterWindow>(shared, &host);
    }

    // Queues the answers of one name dialog, clients picker and date dialog.
    void answer(const QString& name, const QString& client, const QDate& date = {})
    {
        // Each callback runs when its dialog appears. The date answer is queued only for a valid
        // date, so a call without one leaves any date dialog unanswered.
        whenShown(&names, [this, name] {
            // The field is cleared first because on an edit the dialog opens with the current
            // name.
            names.nameField()->clear();
            typeText(names.nameField(), name);
            QTest::mouseClick(names.okButton(), Qt::LeftButton);
        });
        whenShown(clients.get(), [this, client] {
            clients->locate("_naz_klien", client);
            QTest::mouseClick(clients->okButton(), Qt::LeftButton);
        });
        if (date.isValid())
            whenShown(&dates, [this, date] {
                dates.calendar()->setSelectedDate(date);
                QTest::mouseClick(dates.okButton(), Qt::LeftButton);
            });
    }

    // Returns one field of every row of the register table, in row order.
    QStringList column(const char* name) { return columnValues(path("datafile"), "roboty.dbf", name); }

    NameDialog names;
    DateDialog dates;
    ClientDialog clientDialog;
    Collaborators shared;
    std::unique_ptr<ClientsWindow> clients;
    std::unique_ptr<JobRegisterWindow> jobs;
    FakeOpenJobHost host;
};

} // namespace

TEST_F(JobRegisterWindowTest, JobIsCreatedRenamedFinishedAndDeleted)
{
    // With no rows, OK and finishing are both off.
    EXPECT_FALSE(jobs->okButton()->isEnabled());
    EXPECT_FALSE(jobs->finishJobAction()->isEnabled());

    answer("dom", "JAN KOWALSKI", QDate(2026, 3, 2));
    jobs->addRecordAction()->trigger();
    EXPECT_EQ(names.windowTitle(), "Nowa robota");
    EXPECT_EQ(dates.windowTitle(), "Data rozpoczęcia roboty");
    // The job's table is named after the client, a space and the job name in upper case: "JAN
    // KOWALSKI" plus "dom" gives "JAN KOWALSKI DOM.dbf".
    ASSERT_TRUE(QFile::exists(path("data/JAN KOWALSKI DOM.dbf")));
    EXPECT_EQ(column("_naz_rob"), QStringList{"DOM"});
    // The start date is stored as dd.MM.yyyy, so 2 March 2026 is written as "02.03.2026".
    EXPECT_EQ(column("_data_rozp"), QStringList{"02.03.2026"});
    EXPECT_EQ(column("_mail_kli"), QStringList{"JAN@X.PL"});
    EXPECT_EQ(column("_stat_send"), QStringList{"Nie wysłane"});
    EXPECT_TRUE(jobs->finishJobAction()->isEnabled());
    EXPECT_TRUE(host.calls.isEmpty()); // the main window keeps its own job

    // The job's materials go with it when it is renamed to the other client.
    {
        // A row keyed "MAG-1-MAG" is written straight into the job's table, so the test can check
        // that the rename carries its rows.
        DbfTable job;
        job.open(path("data"), "JAN KOWALSKI DOM.dbf");
        job.append();
        job.setText("_klucz", "MAG-1-MAG");
        job.post();
    }
    // The fake host reports this table as the one the main window has open, so renaming it must
    // close and then reopen it under the new name.
    host.openTable = "JAN KOWALSKI DOM.dbf";
    // No date is queued, because an edit does not ask for one.
    answer("dom letni", "ANNA NOWAK");
    jobs->editRecordAction()->trigger();
    EXPECT_EQ(names.windowTitle(), "Edycja roboty");
    EXPECT_FALSE(QFile::exists(path("data/JAN KOWALSKI DOM.dbf")));
    EXPECT_EQ(columnValues(path("data"), "ANNA NOWAK DOM LETNI.dbf", "_klucz"), QStringList{"MAG-1-MAG"});
    EXPECT_EQ(column("_naz_klien"), QStringList{"ANNA NOWAK"});
    EXPECT_EQ(column("_mail_kli"), QStringList{"ANNA@X.PL"});
    EXPECT_EQ(host.calls, QStringList({"close", "reopen ANNA NOWAK|DOM LETNI"}));

    // Finishing: question, end date, the open job becomes read-only.
    prompts().answerYes();
    whenShown(&dates, [this] {
        dates.calendar()->setSelectedDate(QDate(2026, 4, 30));
        QTest::mouseClick(dates.okButton(), Qt::LeftButton);
    });
    jobs->finishJobAction()->trigger();
    EXPECT_EQ(prompts().questions().value(0),
              "Czy chcesz zakończyć i zamknąć robotę? Nie będzie możliwa jakakolwiek edycja dokumentu.");
    EXPECT_EQ(dates.windowTitle(), "Data zakończenia roboty");
    EXPECT_EQ(column("_status"), QStringList{"Zakończona"});
    EXPECT_EQ(column("_data_zako"), QStringList{"30.04.2026"});
    // Finishing tells the host "finished", and the finish action is off while the current job is
    // finished.
    EXPECT_EQ(host.calls.last(), "finished");
    EXPECT_FALSE(jobs->finishJobAction()->isEnabled());

    jobs->editRecordAction()->trigger();
    EXPECT_EQ(prompts().lastMessage(), "Nie można edytować zakończonej roboty");

    prompts().answerYes();
    // Deleting removes the register row and closes the job in the host, but the job's table file
    // stays on disk.
    jobs->deleteRecordAction()->trigger();
    EXPECT_EQ(prompts().questions().last(), "Czy chcesz usunąć DOM LETNI z bazy danych?");
    EXPECT_EQ(host.calls.last(), "close");
    EXPECT_TRUE(column("_naz_rob").isEmpty());
    EXPECT_TRUE(QFile::exists(path("data/ANNA NOWAK DOM LETNI.dbf")));
    EXPECT_FALSE(jobs->okButton()->isEnabled());
}

TEST_F(JobRegisterWindowTest, CancelledOrExistingJobAddsNothingAndBadNamesAreRefused)
{
    answer("dom", "JAN KOWALSKI", QDate(2026, 3, 2));
    jobs->addRecordAction()->trigger();

    // The same job again: silently nothing, the date is never asked.
    dates.setWindowTitle("-");
    answer("dom", "JAN KOWALSKI");
    jobs->addRecordAction()->trigger();
    EXPECT_EQ(dates.windowTitle(), "-");
    EXPECT_EQ(column("_naz_rob"), QStringList{"DOM"});
    EXPECT_TRUE(prompts().messages().isEmpty());

    // Cancelling the date dialog: no table, no row.
    answer("garaż", "JAN KOWALSKI");
    // Cancelling the start date has to abort the whole add, even though the name and client were
    // already given.
    whenShown(&dates, [this] { QTest::mouseClick(dates.cancelButton(), Qt::LeftButton); });
    jobs->addRecordAction()->trigger();
    EXPECT_FALSE(QFile::exists(path("data/JAN KOWALSKI GARAŻ.dbf")));
    EXPECT_EQ(column("_naz_rob"), QStringList{"DOM"});

    // A "/" would put the table outside data/.
    answer("a/b", "JAN KOWALSKI", QDate(2026, 3, 2));
    jobs->addRecordAction()->trigger();
    EXPECT_EQ(prompts().lastMessage(), "Nazwa roboty nie może zawierać znaku „/”.");
    EXPECT_EQ(column("_naz_rob"), QStringList{"DOM"});

    // Renaming onto another job's table is refused with a message, nothing moves.
    answer("garaż", "JAN KOWALSKI", QDate(2026, 3, 2));
    jobs->addRecordAction()->trigger();
    answer("dom", "JAN KOWALSKI");
    jobs->editRecordAction()->trigger();
    EXPECT_TRUE(prompts().lastMessage().contains("już istnieje"));
    EXPECT_EQ(column("_naz_rob"), QStringList({"DOM", "GARAŻ"}));
    EXPECT_TRUE(QFile::exists(path("data/JAN KOWALSKI GARAŻ.dbf")));
}

// While the name dialog and the clients picker are open the register's cursor may move: the rename
// and the finish go to the job they started on.
TEST_F(JobRegisterWindowTest, RenameAndFinishWriteTheJobTheyStartedOn)
{
    answer("dom", "JAN KOWALSKI", QDate(2026, 3, 2));
    jobs->addRecordAction()->trigger();
    answer("biuro", "ANNA NOWAK", QDate(2026, 3, 3));
    jobs->addRecordAction()->trigger();
    ASSERT_EQ(column("_naz_rob"), QStringList({"DOM", "BIURO"}));

    // The edit starts on BIURO, the second row.
    ASSERT_TRUE(jobs->locate("_naz_rob", "BIURO"));
    whenShown(&names, [this] {
        names.nameField()->selectAll();
        QTest::keyClick(names.nameField(), Qt::Key_Backspace);
        // The cursor is moved to DOM while the name dialog is still open. The rename must still
        // write BIURO, which becomes SKLEP, and leave DOM and its file alone.
        jobs->table()->first();
        typeText(names.nameField(), "SKLEP");
        QTest::mouseClick(names.okButton(), Qt::LeftButton);
    });
    whenShown(clients.get(), [this] {
        clients->locate("_naz_klien", "ANNA NOWAK");
        QTest::mouseClick(clients->okButton(), Qt::LeftButton);
    });
    jobs->editRecordAction()->trigger();
    EXPECT_EQ(column("_naz_rob"), QStringList({"DOM", "SKLEP"}));
    EXPECT_TRUE(QFile::exists(path("data/ANNA NOWAK SKLEP.dbf")));
    EXPECT_TRUE(QFile::exists(path("data/JAN KOWALSKI DOM.dbf")));

    ASSERT_TRUE(jobs->locate("_naz_rob", "SKLEP"));
    prompts().answerYes();
    whenShown(&dates, [this] {
        // The same move happens inside the date dialog during finishing. Only the second row gets
        // the end date, and the first keeps an empty "_data_zako".
        jobs->table()->first();
        dates.calendar()->setSelectedDate(QDate(2026, 4, 1));
        QTest::mouseClick(dates.okButton(), Qt::LeftButton);
    });
    jobs->finishJobAction()->trigger();
    EXPECT_EQ(column("_data_zako"), QStringList({"", "01.04.2026"}));
}

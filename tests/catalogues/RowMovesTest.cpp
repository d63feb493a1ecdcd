#include "support/RowMoves.h"

#include "catalogues/CatalogueTestSupport.h"
#include "catalogues/JobRegisterWindow.h"
#include "catalogues/MaterialEditor.h"
#include "catalogues/WarehouseWindow.h"
#include "catalogues/jobs/FakeOpenJobHost.h"
#include "catalogues/rules/JobStatus.h"
#include "common/Collaborators.h"
#include "common/DateDialog.h"
#include "common/QuantityDialog.h"
#include "store/TableLayouts.h"
#include "support/AppFolderFixture.h"
#include "support/OtherProgram.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFile>
#include <QPushButton>
#include <QTest>

namespace {

// Another program packs or reorders a table while a command's dialog is open: the command comes
// back to its own row or is refused with one message, and no other row is written.
class RowMovesTest : public AppFolderFixture
{
protected:
    void SetUp() override
    {
        AppFolderFixture::SetUp();
        makeStartupTables();
        shared.quantityDialog = &quantity;
        shared.dateDialog = &dates;
    }

    // Materials A-01, G-08, K-07, K-09 with 6 in stock each; jobs DOM, GARAŻ, SKLEP, PIWNICA
    // running; the windows made on them.
    void lay()
    {
        prompts().reset();
        warehouse.reset();
        jobs.reset();
        makeTableAfresh(path("datafile"), "materiały.dbf", TableLayouts::materials());
        makeTableAfresh(path("datafile"), "roboty.dbf", TableLayouts::jobs());
        DbfTable t;
        t.open(path("datafile"), "materiały.dbf");
        int key = 100;
        for (const char* material : {"A-01", "G-08", "K-07", "K-09"})
            t.writeRow(DbfTable::RowChange::Append, [&] {
                t.setText("_klucz", "MAG-" + QString::number(++key) + "-MAG");
                t.setText("_naz_tow", QString::fromUtf8(material));
                t.setText("_nr_kat", QString::fromUtf8(material));
                t.setText("_ilosc", "6");
            });
        t.open(path("datafile"), "roboty.dbf");
        for (const char* job : {"DOM", "GARAŻ", "SKLEP", "PIWNICA"})
            t.writeRow(DbfTable::RowChange::Append, [&] {
                t.setText("_naz_klien", "JAN KOWALSKI");
                t.setText("_naz_rob", QString::fromUtf8(job));
                t.setText("_status", JobStatus::running());
            });
        t.close();
        warehouse = std::make_unique<WarehouseWindow>(shared, editor);
        jobs = std::make_unique<JobRegisterWindow>(shared, &host);
    }

    // Books 2 of K-07 through the warehouse's `action`; `inDialog` runs in the quantity dialog.
    void book(QAction* action, const std::function<void()>& inDialog)
    {
        ASSERT_TRUE(warehouse->locate("_nr_kat", "K-07"));
        whenShown(&quantity, [&] {
            inDialog();
            quantity.setText("2");
            QTest::mouseClick(quantity.okButton(), Qt::LeftButton);
        });
        action->trigger();
    }

    // The value of `column` in the row under test, as the file holds it now.
    QString valueOf(const RowMoves::Row& row, const QString& column)
    {
        DbfTable t;
        t.open(path("datafile"), QFileInfo(row.file).fileName());
        return RowMoves::locate(t, row) ? t.text(column) : QStringLiteral("(brak)");
    }

    Collaborators shared;
    MaterialEditor editor{shared};
    QuantityDialog quantity;
    DateDialog dates;
    FakeOpenJobHost host;
    std::unique_ptr<WarehouseWindow> warehouse;
    std::unique_ptr<JobRegisterWindow> jobs;
};

} // namespace

TEST_F(RowMovesTest, ACommandComesBackToItsOwnRowOrIsRefused)
{
    const QString materials = path("datafile/materiały.dbf");
    const QString register_ = path("datafile/roboty.dbf");
    const RowMoves::Row material{materials, "_nr_kat", "K-07", "G-08", "K-09", "_klucz", "_opis"};
    const RowMoves::Row job{register_, "_naz_rob", "SKLEP", "GARAŻ", "PIWNICA", "_naz_rob", "_mail_kli"};
    const struct
    {
        const char* name;
        RowMoves::Row row;
        // Starts the command on the row; `inDialog` runs in its dialog before it is confirmed.
        std::function<void(const std::function<void()>& inDialog)> run;
        const char* column; // what the command writes into its row
        const char* written;
    } commands[] = {
        {"stock in", material, [&](const auto& inDialog) { book(warehouse->stockInAction(), inDialog); },
         "_ilosc", "8"},
        {"stock out", material, [&](const auto& inDialog) { book(warehouse->stockOutAction(), inDialog); },
         "_ilosc", "4"},
        {"finishing a job", job,
         [&](const std::function<void()>& inDialog) {
             ASSERT_TRUE(jobs->locate("_naz_rob", "SKLEP"));
             prompts().answerYes();
             whenShown(&dates, [&] {
                 inDialog();
                 dates.calendar()->setSelectedDate(QDate(2026, 4, 30));
                 QTest::mouseClick(dates.okButton(), Qt::LeftButton);
             });
             jobs->finishJobAction()->trigger();
         },
         "_status", "Zakończona"},
        {"finishing a job, moved during the question", job,
         [&](const std::function<void()>& inDialog) {
             ASSERT_TRUE(jobs->locate("_naz_rob", "SKLEP"));
             prompts().answerYes(inDialog);
             whenShown(&dates, [&] {
                 dates.calendar()->setSelectedDate(QDate(2026, 4, 30));
                 QTest::mouseClick(dates.okButton(), Qt::LeftButton);
             });
             jobs->finishJobAction()->trigger();
         },
         "_status", "Zakończona"},
    };
    for (const auto& command : commands) {
        for (const RowMoves::Case& c : RowMoves::cases()) {
            SCOPED_TRACE(std::string(command.name) + ", " + c.name);
            lay();
            QList<QByteArray> others;
            command.run([&] {
                c.move(command.row);
                others = RowMoves::recordsBesides(command.row, c.kept);
            });
            QCoreApplication::processEvents();

            EXPECT_EQ(RowMoves::recordsBesides(command.row, c.kept), others);
            if (c.kept) {
                EXPECT_EQ(valueOf(command.row, command.column), command.written);
                EXPECT_TRUE(prompts().messages().isEmpty()) << prompts().messages().join(" | ").toStdString();
            } else {
                EXPECT_EQ(prompts().messages().size(), 1) << prompts().messages().join(" | ").toStdString();
            }
        }
    }
}

// Another program packs or reorders the warehouse while "Usuń" asks about K-07: K-07 is deleted
// wherever it stands now, or, gone, nothing is; no other row changes either way.
TEST_F(RowMovesTest, ADeletionAskedAboutDeletesItsOwnRowOrIsRefused)
{
    const RowMoves::Row material{
        path("datafile/materiały.dbf"), "_nr_kat", "K-07", "G-08", "K-09", "_klucz", "_opis"};
    for (const RowMoves::Case& c : RowMoves::cases()) {
        SCOPED_TRACE(c.name);
        lay();
        ASSERT_TRUE(warehouse->locate("_nr_kat", "K-07"));
        QList<QByteArray> expected;
        prompts().answerYes([&] {
            c.move(material);
            expected = RowMoves::afterDeleting(material, c.kept);
        });
        warehouse->deleteRecordAction()->trigger();
        QCoreApplication::processEvents();

        EXPECT_EQ(OtherProgram::recordsBesides(material.file, material.column, QString()), expected);
        EXPECT_EQ(prompts().messages().size(), c.kept ? 0 : 1)
            << prompts().messages().join(" | ").toStdString();
    }
}

// Another program finishes the job while "Zakończ robotę" waits for its date: the command is refused
// with one message and the other program's end date stays; a job still running is finished.
TEST_F(RowMovesTest, FinishingAJobAnotherProgramFinishedMeanwhileIsRefused)
{
    const QString register_ = path("datafile/roboty.dbf");
    for (const bool finishedMeanwhile : {false, true}) {
        SCOPED_TRACE(finishedMeanwhile ? "finished meanwhile" : "still running");
        lay();
        ASSERT_TRUE(jobs->locate("_naz_rob", "SKLEP"));
        prompts().answerYes();
        QList<QByteArray> others;
        whenShown(&dates, [&] {
            if (finishedMeanwhile) {
                OtherProgram::setText(register_, "_naz_rob", "SKLEP", "_status", "Zakończona");
                OtherProgram::setText(register_, "_naz_rob", "SKLEP", "_data_zako", "15.04.2026");
            }
            others = OtherProgram::recordsBesides(register_, "_naz_rob", "SKLEP");
            dates.calendar()->setSelectedDate(QDate(2026, 4, 30));
            QTest::mouseClick(dates.okButton(), Qt::LeftButton);
        });
        jobs->finishJobAction()->trigger();
        QCoreApplication::processEvents();

        const RowMoves::Row job{register_, "_naz_rob", "SKLEP", "GARAŻ", "PIWNICA", "_naz_rob", "_mail_kli"};
        EXPECT_EQ(OtherProgram::recordsBesides(register_, "_naz_rob", "SKLEP"), others);
        EXPECT_EQ(valueOf(job, "_status"), "Zakończona");
        EXPECT_EQ(valueOf(job, "_data_zako"), finishedMeanwhile ? "15.04.2026" : "30.04.2026");
        EXPECT_EQ(prompts().messages(),
                  finishedMeanwhile
                      ? QStringList{"Robota „SKLEP” nie jest już rozpoczęta: inny program zmienił "
                                    "w międzyczasie jej stan na „Zakończona”. Robota nie została "
                                    "zakończona ponownie."}
                      : QStringList{});
    }
}

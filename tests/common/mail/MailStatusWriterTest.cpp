#include "common/CommandGate.h"
#include "common/ErrorBox.h"
#include "common/TableModel.h"
#include "common/mail/DocumentMail.h"
#include "store/AppError.h"
#include "store/DbfTable.h"
#include "store/TableLayouts.h"
#include "support/AppFolderFixture.h"
#include "support/FileSizeLimit.h"
#include "support/MailTestPeers.h"
#include "support/OtherProgram.h"
#include "support/RowMoves.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTableView>
#include <QTimer>
#include <functional>
#include <optional>

namespace {

const QString statusColumn = QStringLiteral("_stat_send");

class MailStatusWriterTest : public AppFolderFixture
{
protected:
    // datafile/roboty.dbf with the jobs DOM and BIURO, not sent yet; opened in `jobs`.
    void makeRegister()
    {
        const QString folder = path(QStringLiteral("datafile"));
        QDir().mkpath(folder);
        jobs.close();
        DbfTable::create(folder, QStringLiteral("roboty.dbf"), TableLayouts::jobs());
        jobs.open(folder, QStringLiteral("roboty.dbf"));
        for (const QString& job : {QStringLiteral("DOM"), QStringLiteral("BIURO")}) {
            jobs.append();
            jobs.setText(QStringLiteral("_naz_rob"), job);
            jobs.setText(statusColumn, QStringLiteral("Nie wysłane"));
            jobs.post();
        }
    }

    // A server that takes biuro@firma.pl's login and refuses odmowa@example.pl.
    static SmtpTestServer::Options serverOptions()
    {
        SmtpTestServer::Options options;
        options.user = QStringLiteral("biuro@firma.pl");
        options.password = QStringLiteral("haslo");
        options.refusedRecipients = {QStringLiteral("odmowa@example.pl")};
        return options;
    }
    static MailAccount accountOn(const SmtpTestServer& server)
    {
        MailAccount account;
        account.mailbox = serverOptions().user;
        account.password = serverOptions().password;
        account.server = QStringLiteral("127.0.0.1");
        account.port = QString::number(server.port());
        account.encryption = MailAccount::Encryption::None;
        return account;
    }
    static inline const MailStatusWords words{QStringLiteral("Wysyłanie..."), QStringLiteral("Wysłane"),
                                              QStringLiteral("Nie wysłane")};

    // A mail that goes out and one the server refuses (odmowa@example.pl), with the status and
    // the message of each.
    struct Road
    {
        const char* name;
        const char* recipient;
        MailSendResult result;
        QString word;
        QString message;
    };
    static QList<Road> roads()
    {
        return {{"sent", "klient@example.pl", MailSendResult::Sent, words.sent, successText},
                {"refused", "odmowa@example.pl", MailSendResult::Failed, words.failed, mailFailedText}};
    }
    static inline const QString successText = QStringLiteral("Zestawienie zostało wysłane.");

    // A mail that goes out with no words of its own for it, as an order does: nothing is said of
    // it while its status is stored.
    static Road sentWithoutWords()
    {
        return {"sent without words of its own", "klient@example.pl", MailSendResult::Sent, words.sent, {}};
    }

    // The job list of `job` on `road`.
    static DocumentMail jobListTo(const Road& road, const QString& job)
    {
        DocumentMail mail;
        mail.recipient = QString::fromLatin1(road.recipient);
        mail.subject = QStringLiteral("Zestawienie materiałów ") + job;
        mail.htmlBody = QStringLiteral("<html><body>treść</body></html>");
        mail.statusWords = words;
        mail.successMessage = road.result == MailSendResult::Sent ? road.message : successText;
        return mail;
    }

    // The one box of a mail whose status could not be stored, for `reason`: what happened to the
    // mail first, then why its status is not in the register.
    static QString notStored(const Road& road, const QString& reason)
    {
        const QString happened = road.result != MailSendResult::Sent ? road.message
                                 : road.message.isEmpty()
                                     ? QStringLiteral("Wiadomość została wysłana na adres ") +
                                           QString::fromLatin1(road.recipient) + QLatin1Char('.')
                                     : road.message;
        return happened + QStringLiteral("\nStanu wysyłki „") + road.word +
               QStringLiteral("” nie zapisano. ") + reason;
    }

    // The bytes of a file, none when there is no file.
    static std::optional<QByteArray> fileBytes(const QString& file)
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        return f.readAll();
    }

    DbfTable jobs;
};

// A send status the register could not take (a full disk) is dropped with its error: left
// pending, the register's next change would store it, for a mail that was never sent.
TEST_F(MailStatusWriterTest, StatusThatCannotBeWrittenIsNotStoredLater)
{
    const QString folder = path(QStringLiteral("datafile"));
    makeRegister();
    jobs.first();
    const MailStatusWriter status = statusColumnOfCurrentRow(jobs, statusColumn, JobColumn::identity());
    {
        const FileSizeLimit fullDisk(1);
        EXPECT_THROW(status(QStringLiteral("Wysyłanie...")), AppError);
    }
    EXPECT_EQ(jobs.state(), DbfTable::State::Browse);
    EXPECT_EQ(jobs.text(statusColumn), QStringLiteral("Nie wysłane"));

    // The job is finished later: only that change reaches the file.
    jobs.edit();
    jobs.setText(QStringLiteral("_data_zako"), QStringLiteral("02.03.2026"));
    jobs.post();
    DbfTable reread;
    reread.open(folder, QStringLiteral("roboty.dbf"));
    EXPECT_EQ(reread.text(QStringLiteral("_naz_rob")), QStringLiteral("DOM"));
    EXPECT_EQ(reread.text(QStringLiteral("_data_zako")), QStringLiteral("02.03.2026"));
    EXPECT_EQ(reread.text(statusColumn), QStringLiteral("Nie wysłane"));

    // With room again, the next status is written as usual.
    status(QStringLiteral("Wysłane"));
    reread.open(folder, QStringLiteral("roboty.dbf"));
    EXPECT_EQ(reread.text(statusColumn), QStringLiteral("Wysłane"));
}

// Another program changes the register while a send waits for the server. It adds a job: the
// outcome still goes into the row the send started on and its message shows; the register's grid
// reports the change after that message, once. It deletes the sent job's row, copies it over
// another, removes or cuts the register, or the disk is full: one box says first what happened to
// the mail, then why its status could not be stored, and nothing follows it that asks to repeat
// a change. For a mail that went out, with its own words or none, and for one the server refused.
TEST_F(MailStatusWriterTest, TheOutcomeIsWrittenHoweverTheRegisterChangedDuringTheWait)
{
    SmtpTestServer server(serverOptions());
    ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
    const MailAccount account = accountOn(server);
    const QString file = path(QStringLiteral("datafile/roboty.dbf"));
    const QString changed =
        QStringLiteral("Plik ") + file +
        QStringLiteral(" został zmieniony przez inny program. Odczytano go ponownie; sprawdź "
                       "dane i w razie potrzeby powtórz ostatnią zmianę.");
    const QString gone = QStringLiteral("Wiersz dokumentu nie jest już dostępny.");
    const auto appendJob = [&] {
        OtherProgram::appendRow(file, QStringLiteral("_naz_rob"), QStringLiteral("SKLEP"));
    };
    const auto deleteSentJob = [&] {
        OtherProgram::deleteRow(file, QStringLiteral("_naz_rob"), QStringLiteral("BIURO"));
    };
    // The sent row, as the sending status left it, written by another program over the other job.
    const QString twice =
        QStringLiteral("Inny program zapisał w pliku ") + file +
        QStringLiteral(" kilka takich samych wpisów, więc nie wiadomo, który z nich jest tym wpisem. "
                       "Zmiany nie zostały zapisane.");
    const auto copySentJob = [&] {
        OtherProgram::copyRow(file, QStringLiteral("_naz_rob"), QStringLiteral("BIURO"),
                              QStringLiteral("DOM"));
    };
    // A register that cannot be read stores no status, and is not taken for one without the row.
    const auto removeRegister = [&] { ASSERT_TRUE(QFile::remove(file)); };
    const auto cutRegister = [&] {
        QFile f(file);
        ASSERT_TRUE(f.resize(f.size() - 20));
    };
    const QString missing = QStringLiteral("Brak pliku ") + file + QStringLiteral(".");
    const QString cut = QStringLiteral("Plik ") + file +
                        QStringLiteral(" jest uszkodzony (liczba wierszy większa niż plik).");
    // The disk fills up during the wait: the register refuses the write.
    std::optional<FileSizeLimit> fullDisk;
    const auto fillDisk = [&] { fullDisk.emplace(1); };
    const QString refused =
        QStringLiteral("Nie można zapisać pliku ") + file + QStringLiteral(" (plik jest za duży).");

    struct Case
    {
        QString name;
        Road road;
        std::function<void()> change;
        QStringList messages;
        QStringList rows; // none to read back when the register cannot be opened
    };
    QList<Case> cases;
    QList<Road> allRoads = roads();
    allRoads << sentWithoutWords();
    for (const Road& road : allRoads) {
        const QString name = QLatin1String(road.name);
        // Stored, a mail without words of its own says nothing: the grid's report comes alone.
        if (!road.message.isEmpty())
            cases.append({name + QStringLiteral(", a job added"),
                          road,
                          appendJob,
                          {road.message, changed},
                          {QStringLiteral("DOM Nie wysłane"), QStringLiteral("BIURO ") + road.word,
                           QStringLiteral("SKLEP ")}});
        cases.append({name + QStringLiteral(", its row deleted"),
                      road,
                      deleteSentJob,
                      {notStored(road, gone)},
                      {QStringLiteral("DOM Nie wysłane")}});
        cases.append({name + QStringLiteral(", its row copied over another"),
                      road,
                      copySentJob,
                      {notStored(road, twice)},
                      {QStringLiteral("BIURO ") + words.sending, QStringLiteral("BIURO ") + words.sending}});
        cases.append({name + QStringLiteral(", the register removed"),
                      road,
                      removeRegister,
                      {notStored(road, missing)},
                      {}});
        cases.append({name + QStringLiteral(", the register cut inside its last row"),
                      road,
                      cutRegister,
                      {notStored(road, cut)},
                      {}});
        cases.append({name + QStringLiteral(", the disk full"),
                      road,
                      fillDisk,
                      {notStored(road, refused)},
                      {QStringLiteral("DOM Nie wysłane"), QStringLiteral("BIURO ") + words.sending}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        prompts().reset();
        makeRegister();
        QTableView grid;
        TableModel model(&jobs, {{QStringLiteral("_naz_rob"), QStringLiteral("Robota")}});
        model.attach(&grid);
        jobs.last(); // BIURO

        const DocumentMail mail = jobListTo(c.road, QStringLiteral("BIURO"));
        const MailStatusWriter write = statusColumnOfCurrentRow(jobs, statusColumn, JobColumn::identity());
        bool changedDuringTheWait = false;
        std::optional<QByteArray> leftByTheChange;
        const auto status = [&](const QString& word) {
            write(word);
            if (word == words.sending)
                QTimer::singleShot(0, [&] {
                    changedDuringTheWait = CommandGate::isClosed();
                    c.change();
                    leftByTheChange = fileBytes(file);
                });
        };
        MailTransport transport;
        transport.timeoutMs = 10000;
        // As a command runs it: nothing comes out at its edge, the outcome is told either way.
        MailSendResult result{};
        const bool ended = ErrorBox::guarded(
            nullptr, [&] { result = SendDocumentMail(nullptr, account, mail, status, transport); });
        fullDisk.reset();
        EXPECT_TRUE(ended);
        EXPECT_EQ(result, c.road.result);
        EXPECT_TRUE(changedDuringTheWait);
        QCoreApplication::processEvents();

        // The grid's report of the other program's change may follow a stored outcome, once;
        // nothing follows one that could not be stored, and nothing asks to repeat it.
        const QStringList shown = prompts().messages();
        EXPECT_EQ(shown.mid(0, c.messages.size()), c.messages);
        const QStringList after = shown.mid(c.messages.size());
        EXPECT_TRUE(after.isEmpty() || (!c.messages.contains(changed) && after == QStringList{changed}))
            << after.join(QLatin1Char('\n')).toStdString();
        if (c.messages.size() == 1) {
            EXPECT_EQ(shown, c.messages);
            EXPECT_FALSE(shown.join(QLatin1Char('\n')).contains(QStringLiteral("powtórz")));
        }
        // The outcome's box is up before the wait is over: nothing found during the wait can come
        // up on top of it.
        ASSERT_GE(prompts().shown().size(), 1);
        EXPECT_TRUE(prompts().shown().first().duringWait);
        for (qsizetype i = 1; i < prompts().shown().size(); ++i)
            EXPECT_FALSE(prompts().shown().at(i).duringWait) << i;
        if (c.rows.isEmpty()) {
            // Nothing was written into what is left of the file, nor a file made in its place.
            EXPECT_EQ(fileBytes(file), leftByTheChange);
            continue;
        }
        DbfTable check;
        check.open(path(QStringLiteral("datafile")), QStringLiteral("roboty.dbf"));
        QStringList rows;
        for (check.first(); !check.eof(); check.next())
            rows << check.text(QStringLiteral("_naz_rob")) + QLatin1Char(' ') + check.text(statusColumn);
        EXPECT_EQ(rows, c.rows);
    }
}

// Another program changes the job so that the register's search no longer shows it: the status
// still goes into that row, and the search stays as it was.
TEST_F(MailStatusWriterTest, TheStatusGoesPastASearchThatNoLongerShowsTheRow)
{
    makeRegister();
    jobs.setFilter([](const DbfTable& t) { return t.text(QStringLiteral("_mail_kli")).isEmpty(); });
    jobs.setFiltered(true);
    jobs.last();
    ASSERT_EQ(jobs.text(QStringLiteral("_naz_rob")), QStringLiteral("BIURO"));
    const MailStatusWriter status = statusColumnOfCurrentRow(jobs, statusColumn, JobColumn::identity());
    OtherProgram::setText(path(QStringLiteral("datafile/roboty.dbf")), QStringLiteral("_naz_rob"),
                          QStringLiteral("BIURO"), QStringLiteral("_mail_kli"), QStringLiteral("BIURO@X.PL"));

    status(QStringLiteral("Wysłane"));
    EXPECT_TRUE(jobs.isFiltered());
    EXPECT_EQ(jobs.recordCount(), 1);
    DbfTable check;
    check.open(path(QStringLiteral("datafile")), QStringLiteral("roboty.dbf"));
    check.last();
    EXPECT_EQ(check.text(QStringLiteral("_mail_kli")), QStringLiteral("BIURO@X.PL"));
    EXPECT_EQ(check.text(statusColumn), QStringLiteral("Wysłane"));
}

// Another program packs or reorders the register while a send waits for the server: the outcome
// goes to the sent document's row wherever it stands now, or, with that row gone or its number
// changed, to no row at all: the outcome's message says so, in one box. No other row is
// ever written. For a mail that went out and for one the server refused.
TEST_F(MailStatusWriterTest, TheOutcomeGoesToTheSentRowWhereverItStandsNow)
{
    SmtpTestServer server(serverOptions());
    ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
    const MailAccount account = accountOn(server);
    const QString folder = path(QStringLiteral("datafile"));
    const QString file = folder + QStringLiteral("/roboty.dbf");
    const RowMoves::Row row{file,
                            QStringLiteral("_naz_rob"),
                            QStringLiteral("SKLEP"),
                            QStringLiteral("GARAŻ"),
                            QStringLiteral("PIWNICA"),
                            QStringLiteral("_naz_rob"),
                            QStringLiteral("_mail_kli")};
    const QString success = successText;
    for (const Road& road : roads()) {
        for (const RowMoves::Case& c : RowMoves::cases()) {
            SCOPED_TRACE(std::string(road.name) + ", " + c.name);
            prompts().reset();
            QDir().mkpath(folder);
            jobs.close();
            DbfTable::create(folder, QStringLiteral("roboty.dbf"), TableLayouts::jobs());
            jobs.open(folder, QStringLiteral("roboty.dbf"));
            for (const QString job : {"DOM", "GARAŻ", "SKLEP", "PIWNICA"})
                jobs.writeRow(DbfTable::RowChange::Append, [&] {
                    jobs.setText(QStringLiteral("_naz_klien"), QStringLiteral("JAN KOWALSKI"));
                    jobs.setText(QStringLiteral("_naz_rob"), job);
                    jobs.setText(statusColumn, words.failed);
                });
            ASSERT_TRUE(jobs.locate(QStringLiteral("_naz_rob"), QStringLiteral("SKLEP")));

            const DocumentMail mail = jobListTo(road, QStringLiteral("SKLEP"));
            const MailStatusWriter write =
                statusColumnOfCurrentRow(jobs, statusColumn, JobColumn::identity());
            QList<QByteArray> others;
            const auto status = [&](const QString& word) {
                write(word);
                if (word == words.sending)
                    QTimer::singleShot(0, [&] {
                        c.move(row);
                        others = RowMoves::recordsBesides(row, c.kept);
                    });
            };
            MailTransport transport;
            transport.timeoutMs = 10000;
            QString statusError;
            try {
                SendDocumentMail(nullptr, account, mail, status, transport);
            } catch (const AppError& e) {
                statusError = e.message();
            }

            EXPECT_EQ(prompts().messages(),
                      QStringList{c.kept ? road.message
                                         : notStored(road, QStringLiteral(
                                                               "Wiersz dokumentu nie jest już dostępny."))});
            EXPECT_EQ(statusError, QString());
            EXPECT_EQ(RowMoves::recordsBesides(row, c.kept), others);
            if (c.kept) {
                DbfTable check;
                check.open(folder, QStringLiteral("roboty.dbf"));
                ASSERT_TRUE(RowMoves::locate(check, row));
                EXPECT_EQ(check.text(statusColumn), road.word);
            }
        }
    }
}

} // namespace

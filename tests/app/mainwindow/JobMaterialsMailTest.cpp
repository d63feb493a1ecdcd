/*
 * Tests for mailing an opened job's materials list and for building that list's HTML body. The
 * first fixture builds a jobs register with three jobs and a one-row materials table for NOWAK's
 * job. Each send goes through a local SMTP test server that requires STARTTLS and a login. The
 * tests check the questions and messages recorded by prompts(), the send status written to the
 * register and its file, and the message the server received. The second fixture fills a three-row
 * materials table and checks the generated lines for escaping, totals and the table's filter.
 */
#include "app/JobMaterialsMail.h"

#include "store/DbfTable.h"
#include "store/TableLayouts.h"
#include "support/AppFolderFixture.h"
#include "support/MailTestPeers.h"

#include <QDir>
#include <QJsonArray>

namespace {

// Expected message after a successful send, compared with the whole of prompts().messages().
const QString sentText = QStringLiteral(
    "Zestawienie zostało wysłane. Można powiadomić odbiorcę, że wiadomość może być w folderze SPAM.");

class JobMaterialsMailTest : public AppFolderFixture
{
protected:
    // The base SetUp runs first so that path() points at the test folder. The register under
    // "datafile" is opened only after makeStartupTables.
    void SetUp() override
    {
        AppFolderFixture::SetUp();
        makeStartupTables();
        jobs.open(path(QStringLiteral("datafile")), QStringLiteral("roboty.dbf"));
        addJob(QStringLiteral("KOWALSKI"), QStringLiteral("GARAŻ"), QStringLiteral("kowalski@example.com"),
               {});
        // NOWAK's address is stored in mixed case, so the tests can check that the question shows
        // it as stored while the envelope recipient is lower-cased.
        addJob(QStringLiteral("NOWAK"), QStringLiteral("DOM ŻÓŁTY"), QStringLiteral("Nowak@Example.COM"), {});
        addJob(QStringLiteral("ZIELIŃSKI"), QStringLiteral("SKLEP"), QStringLiteral("zielinski@example.com"),
               {});

        // The materials file is named from the client and the job joined by a space. Its "<ABC>"
        // name lets the send test check HTML escaping in the body.
        DbfTable::create(path(QStringLiteral("data")), QStringLiteral("NOWAK DOM ŻÓŁTY.dbf"),
                         TableLayouts::jobMaterials());
        materials.open(path(QStringLiteral("data")), QStringLiteral("NOWAK DOM ŻÓŁTY.dbf"));
        materials.append();
        materials.setText(QStringLiteral("_nr_kat"), QStringLiteral("ABC-1"));
        materials.setText(QStringLiteral("_naz_tow"), QStringLiteral("<ABC>"));
        materials.setText(QStringLiteral("_ilosc"), QStringLiteral("2"));
        materials.post();
    }

    // Appends and posts one job. An empty status means the job has never been sent.
    void addJob(const QString& client, const QString& job, const QString& mail, const QString& status)
    {
        jobs.append();
        jobs.setText(QStringLiteral("_naz_klien"), client);
        jobs.setText(QStringLiteral("_naz_rob"), job);
        jobs.setText(QStringLiteral("_mail_kli"), mail);
        jobs.setText(QStringLiteral("_stat_send"), status);
        jobs.post();
    }

    // ASSERT_TRUE inside a void helper returns only from the helper, not from the calling test.
    void setJobValue(const QString& job, const QString& column, const QString& value)
    {
        ASSERT_TRUE(jobs.locate(QStringLiteral("_naz_rob"), job));
        jobs.edit();
        jobs.setText(column, value);
        jobs.post();
    }

    // The register's cursor is saved and restored around the lookup, because the tests compare
    // currentRecord() before and after a send and reading a value must not move it.
    QString jobValue(const QString& job, const QString& column)
    {
        const DbfTable::Bookmark keep = jobs.currentRecord();
        jobs.locate(QStringLiteral("_naz_rob"), job);
        const QString value = jobs.text(column);
        jobs.gotoBookmark(keep);
        return value;
    }

    // Mailbox and password match serverOptions(), so login succeeds unless a test changes the
    // server's password.
    MailSettings settings(quint16 port) const
    {
        MailSettings s;
        s.account.senderName = QStringLiteral("Elektro");
        s.account.mailbox = QStringLiteral("biuro@elektro.pl");
        s.account.server = QStringLiteral("127.0.0.1");
        s.account.port = QString::number(port);
        s.account.password = QStringLiteral("hasło");
        s.account.encryption = MailAccount::Encryption::Auto;
        return s;
    }

    // Defaults to the job whose materials table SetUp created. The test CA is added so TLS
    // validation against the test server succeeds. The two strings are the net and gross totals. A
    // nullopt result means the send stopped before sending.
    std::optional<MailSendResult> sendOpenJob(quint16 port, const QString& client = QStringLiteral("NOWAK"),
                                              const QString& job = QStringLiteral("DOM ŻÓŁTY"))
    {
        MailTransport transport;
        transport.extraCaCertificates = {TestCertificates::get().ca()};
        transport.timeoutMs = 10000;
        return SendJobMaterialsList(nullptr, jobs, client, job, jobRow(client, job), materials,
                                    QStringLiteral("10,00 zł"), QStringLiteral("12,30 zł"), settings(port),
                                    transport);
    }

    // The job's row as the main window remembers it when the job is opened: the row holding its
    // names; none, nothing.
    JobRowFinder jobRow(const QString& client, const QString& job)
    {
        // The scan walks stored records by raw index, so a filter on the register does not hide
        // the job. If several rows matched, the last one would win.
        std::optional<RowIdentity> row;
        const int clientColumn = jobs.fieldIndex(QStringLiteral("_naz_klien"));
        const int jobColumn = jobs.fieldIndex(QStringLiteral("_naz_rob"));
        for (DbfTable::Bookmark record = 0; record < jobs.storedRecordCount(); ++record)
            if (jobs.textAt(record, clientColumn) == client && jobs.textAt(record, jobColumn) == job)
                row.emplace(jobs, record, JobColumn::identity());
        // The identity is captured by value. When no row matched, an empty Place is returned, as
        // in the "INNY KLIENT" case.
        return [this, row] { return row ? row->find(jobs) : RowIdentity::Place{}; };
    }

    SmtpTestServer::Options serverOptions() const
    {
        SmtpTestServer::Options o;
        o.tls = SmtpTestServer::Tls::StartTls;
        o.user = QStringLiteral("biuro@elektro.pl");
        o.password = QStringLiteral("hasło");
        return o;
    }

    DbfTable jobs;
    DbfTable materials;
};

} // namespace

// Another job is made current to show that the send finds the open job by identity, leaves the
// cursor where it was and changes only that job's status.
TEST_F(JobMaterialsMailTest, SendsTheOpenJobsListWhateverRowIsCurrent)
{
    SmtpTestServer server(serverOptions());
    ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
    jobs.last(); // another job is current in the register
    const DbfTable::Bookmark current = jobs.currentRecord();
    prompts().answerYes();

    EXPECT_EQ(sendOpenJob(server.port()), MailSendResult::Sent);
    EXPECT_EQ(
        prompts().questions(),
        QStringList{QStringLiteral("Czy chcesz wysłać zestawienie materiałów na robocie: DOM ŻÓŁTY na adres "
                                   "e-mail: Nowak@Example.COM?")});
    EXPECT_EQ(prompts().messages(), QStringList{sentText});
    EXPECT_EQ(jobValue(QStringLiteral("DOM ŻÓŁTY"), QStringLiteral("_stat_send")), QStringLiteral("Wysłane"));
    EXPECT_EQ(jobValue(QStringLiteral("SKLEP"), QStringLiteral("_stat_send")), QString());
    EXPECT_EQ(jobs.currentRecord(), current);

    // The status is in the file, not only in memory.
    DbfTable reread;
    // A separate table reads the file, so the check does not see the test table's in-memory
    // record.
    reread.open(path(QStringLiteral("datafile")), QStringLiteral("roboty.dbf"));
    ASSERT_TRUE(reread.locate(QStringLiteral("_naz_rob"), QStringLiteral("DOM ŻÓŁTY")));
    EXPECT_EQ(reread.text(QStringLiteral("_stat_send")), QStringLiteral("Wysłane"));

    ASSERT_TRUE(server.received());
    EXPECT_EQ(server.session()[QStringLiteral("rcpt_tos")].toArray(),
              QJsonArray{QStringLiteral("nowak@example.com")});
    const QJsonObject msg = parseReceivedMessage(server.messagePath());
    EXPECT_EQ(msg[QStringLiteral("subject")].toString(), QStringLiteral("Zestawienie materiałów DOM ŻÓŁTY"));
    const QJsonArray children = msg[QStringLiteral("root")][QStringLiteral("children")].toArray();
    ASSERT_EQ(children.size(), 2); // HTML and the empty alternative, no attachment
    const QString html = children[0][QStringLiteral("text")].toString();
    EXPECT_TRUE(html.contains(QStringLiteral("<td>&lt;ABC&gt;</td>")));
    EXPECT_TRUE(html.contains(QStringLiteral("robocie: DOM ŻÓŁTY</b></h4>")));
    // The second child is a nested alternative part, not an attachment.
    EXPECT_EQ(children[1][QStringLiteral("type")].toString(), QStringLiteral("multipart/alternative"));

    // A second send asks the re-send question.
    prompts().reset();
    prompts().answerNo();
    EXPECT_EQ(sendOpenJob(server.port()), std::nullopt);
    EXPECT_EQ(prompts().questions(),
              QStringList{QStringLiteral(
                  "Zestawienie materiałów dla roboty: DOM ŻÓŁTY zostało już wcześniej wysłane. "
                  "Czy chcesz wysłać ponownie na adres e-mail: Nowak@Example.COM?")});
}

TEST_F(JobMaterialsMailTest, RefusedSendLeavesTheFailedWord)
{
    SmtpTestServer::Options options = serverOptions();
    // The server's password differs from the one in settings(), so login is refused.
    options.password = QStringLiteral("inne");
    SmtpTestServer server(options);
    ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
    prompts().answerYes();
    // After the refusal, the job's status holds the failed word instead of staying empty.
    EXPECT_EQ(sendOpenJob(server.port()), MailSendResult::AuthFailed);
    EXPECT_EQ(prompts().messages(), QStringList{QStringLiteral("Błąd autoryzacji. Sprawdź ustawienia.")});
    EXPECT_EQ(jobValue(QStringLiteral("DOM ŻÓŁTY"), QStringLiteral("_stat_send")),
              QStringLiteral("Nie wysłane"));
}

TEST_F(JobMaterialsMailTest, StopsBeforeSendingWithItsMessages)
{
    struct Case
    {
        const char* name;
        QString address;
        QString client;
        QString message;
    };
    // Each case stops before any question is asked, and the status stays empty.
    const Case cases[] = {
        {"empty address", QString(), QStringLiteral("NOWAK"), QStringLiteral("Brak adreau e-mail.")},
        {"no at sign", QStringLiteral("nowak.example.com"), QStringLiteral("NOWAK"),
         QStringLiteral("Sprawdź poprawność adresu e-mail.")},
        {"job not in the register", QStringLiteral("nowak@example.com"), QStringLiteral("INNY KLIENT"),
         QStringLiteral(
             "Nie znaleziono roboty „DOM ŻÓŁTY” klienta „INNY KLIENT” w rejestrze robót. Zestawienie nie "
             "zostało wysłane.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts().reset();
        // The cases share one row and rewrite its address in turn. In the last case the address is
        // valid, so only the client lookup fails.
        setJobValue(QStringLiteral("DOM ŻÓŁTY"), QStringLiteral("_mail_kli"), c.address);
        // freeLocalPort() has nothing listening, so reaching the network would give a different
        // outcome than the expected validation message.
        EXPECT_EQ(sendOpenJob(freeLocalPort(), c.client), std::nullopt);
        EXPECT_EQ(prompts().messages(), QStringList{c.message});
        EXPECT_TRUE(prompts().questions().isEmpty());
        EXPECT_EQ(jobValue(QStringLiteral("DOM ŻÓŁTY"), QStringLiteral("_stat_send")), QString());
    }
}

TEST_F(JobMaterialsMailTest, FindsTheOpenJobWhenTheRegistersSearchHidesIt)
{
    // The filter shows only KOWALSKI, hiding the job being sent.
    jobs.setFilter(
        [](const DbfTable& t) { return t.text(QStringLiteral("_naz_klien")) == QLatin1String("KOWALSKI"); });
    jobs.setFiltered(true);
    const DbfTable::Bookmark current = jobs.currentRecord();
    prompts().answerNo();
    EXPECT_EQ(sendOpenJob(freeLocalPort()), std::nullopt);
    // Exactly one question naming the job shows that it was still found. Answering no means
    // nothing is sent.
    EXPECT_EQ(prompts().questions().size(), 1);
    EXPECT_TRUE(prompts().questions().first().contains(QStringLiteral("DOM ŻÓŁTY")));
    // The register's filter and cursor must both come back as they were.
    EXPECT_TRUE(jobs.isFiltered());
    EXPECT_EQ(jobs.currentRecord(), current);
}

class JobMaterialsHtmlTest : public AppFolderFixture
{
protected:
    // No startup tables are made here, so the data folder is created directly before the table.
    void SetUp() override
    {
        AppFolderFixture::SetUp();
        QDir().mkpath(path(QStringLiteral("data")));
        DbfTable::create(path(QStringLiteral("data")), QStringLiteral("KLIENT DOM.dbf"),
                         TableLayouts::jobMaterials());
        materials.open(path(QStringLiteral("data")), QStringLiteral("KLIENT DOM.dbf"));
        const QStringList rows[] = {
            {"K1", "Przewód YDY 3x2,5", "m", "100", "3,20", "320,00", "23", "393,60"},
            {"K2", "<ABC> & Co", "szt", "2", "10,00", "20,00", "23", "24,60"},
            {"K3", "Puszka", "szt", "5", "1,00", "5,00", "8", "5,40"},
        };
        // Column names follow the order of each row's eight values.
        const char* columns[] = {"_nr_kat",    "_naz_tow",   "_jm",     "_ilosc",
                                 "_cena_nett", "_wart_nett", "_st_vat", "_wart_brut"};
        for (const QStringList& row : rows) {
            materials.append();
            for (int i = 0; i < 8; ++i)
                materials.setText(QLatin1String(columns[i]), row[i]);
            materials.post();
        }
    }

    DbfTable materials;
};

TEST_F(JobMaterialsHtmlTest, ListsTheRowsShownEscapedAndKeepsTheCurrentRow)
{
    // The second row is made current to check that building the content restores it.
    materials.first();
    materials.next();
    const DbfTable::Bookmark current = materials.currentRecord();

    const QStringList lines = JobMaterialsMailContent(
        QStringLiteral("DOM <1>"), materials, QStringLiteral("345,00 zł"), QStringLiteral("423,60 zł"));
    EXPECT_EQ(lines.first(),
              QStringLiteral(
                  "<h4><b>Zestawienie użytych materiałów elektrycznych robocie: DOM &lt;1&gt;</b></h4>"));
    // Five rows: header, three materials and totals, as the inline note says.
    EXPECT_EQ(lines.count(QStringLiteral("<tr>")), 5); // header, three rows, totals
    // Finds K2's first cell, then compares its eight cells. "&" becomes "&amp;" and "<>" become
    // entities. Unit and VAT cells are centred, and amounts are right-aligned.
    const qsizetype second = lines.indexOf(QStringLiteral("<td>K2</td>"));
    ASSERT_GT(second, 0);
    EXPECT_EQ(lines.mid(second, 8),
              (QStringList{"<td>K2</td>", "<td>&lt;ABC&gt; &amp; Co</td>", "<td align=\"center\">szt</td>",
                           "<td align=\"right\">2</td>", "<td align=\"right\">10,00</td>",
                           "<td align=\"right\">20,00</td>", "<td align=\"center\">23</td>",
                           "<td align=\"right\">24,60</td>"}));
    // The table ends with the totals row: label, net total, an empty VAT cell, gross total, then
    // the closing tags.
    EXPECT_EQ(
        lines.mid(lines.size() - 7),
        (QStringList{"<th align=\"right\">Razem:</th>", "<th align=\"right\">345,00 zł</th>", "<th></th>",
                     "<th align=\"right\">423,60 zł</th>", "</tr>", "</thead>", " </table>"}));
    EXPECT_EQ(materials.currentRecord(), current);

    // The list's search applies: only the rows it shows, and the (empty) totals it shows.
    materials.setFilter(
        [](const DbfTable& t) { return t.text(QStringLiteral("_st_vat")) == QLatin1String("23"); });
    // Only K1 and K2 have VAT 23, giving four rows: header, two materials and totals.
    materials.setFiltered(true);
    const QStringList filtered = JobMaterialsMailContent(QStringLiteral("DOM"), materials, {}, {});
    EXPECT_EQ(filtered.count(QStringLiteral("<tr>")), 4);
    EXPECT_FALSE(filtered.contains(QStringLiteral("<td>K3</td>")));
    // Empty totals strings yield empty right-aligned header cells.
    EXPECT_TRUE(filtered.contains(QStringLiteral("<th align=\"right\"></th>")));
}

/*
 * Tests SendDocumentMail end to end against a local SMTP test server started per test or per case.
 * The fixture builds an account aimed at the loopback address, a transport that trusts the test
 * CA, and a mail with fixed recipient, subject and status words. Its send() wrapper records every
 * status the sender reports, notes whether the busy pointer was up when the sending status
 * arrived, and checks afterwards that the pointer was removed. Each test then compares the result
 * code, the exact sequence of status words, the single message shown through prompts(), and what
 * the server recorded in its session JSON or in the parsed stored message.
 */
#include "common/mail/DocumentMail.h"
#include "common/mail/rules/BuiltInMailAccount.h"
#include "store/AppError.h"
#include "store/ProgramSettings.h"
#include "support/AppFolderFixture.h"
#include "support/MailTestPeers.h"
#include "support/PaintWatch.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

namespace {

// The three status strings handed to the sender; tests compare the recorded status list against
// the sending, sent and failed fields.
const MailStatusWords words{QStringLiteral("Wysyłanie..."), QStringLiteral("Wysłane"),
                            QStringLiteral("Nie wysłane")};
const QString successText = QStringLiteral("Wiadomość została wysłana.");
// Used both as the account's mailbox and as the login the authenticating test server expects, so
// the session's auth_user and mail_from can be compared with it.
const QString user = QStringLiteral("biuro@firma.pl");
const QString password = QStringLiteral("Tajne hasło 1");

class DocumentMailTest : public AppFolderFixture
{
protected:
    // The port is kept as text, so a case can point it at a real test server or at a port nothing
    // listens on.
    MailAccount account(quint16 port, MailAccount::Encryption encryption) const
    {
        MailAccount a;
        a.senderName = QStringLiteral("Firma Żółw");
        a.mailbox = user;
        a.server = QStringLiteral("127.0.0.1");
        a.port = QString::number(port);
        a.password = password;
        a.encryption = encryption;
        return a;
    }

    // The extra CA lets certificates signed by the test CA verify, while the self-signed and
    // other-host certificates still fail; the 10 s timeout bounds a stuck exchange.
    static MailTransport transport()
    {
        MailTransport t;
        t.extraCaCertificates = {TestCertificates::get().ca()};
        t.timeoutMs = 10000;
        return t;
    }

    // The recipient is in mixed case; the tests expect it to reach the server lowercased, in RCPT
    // TO and in the To header.
    DocumentMail mail(const QString& body = QStringLiteral("<html>\n<body>treść</body>\n</html>")) const
    {
        DocumentMail m;
        m.recipient = QStringLiteral("Klient.Nowak@Example.COM");
        m.subject = QStringLiteral("Zestawienie materiałów DOM ŻÓŁTY");
        m.htmlBody = body;
        m.statusWords = words;
        m.successMessage = successText;
        return m;
    }

    MailSendResult send(const MailAccount& a, const DocumentMail& m)
    {
        // The cursor is sampled at the moment the sending status is reported, the only point
        // inside the blocking call the test can observe.
        const auto record = [this](const QString& s) {
            statuses << s;
            if (s == words.sending)
                busyWhileSending = QApplication::overrideCursor() &&
                                   QApplication::overrideCursor()->shape() == Qt::BusyCursor;
        };
        const MailSendResult result = SendDocumentMail(nullptr, a, m, record, transport());
        // The busy pointer is gone however the sending ended.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // Failures found before connecting report no sending status and never raise the busy
        // pointer, so the check only applies when that status was seen.
        if (statuses.contains(words.sending)) {
            EXPECT_TRUE(busyWhileSending);
        }
        return result;
    }
    // Overwritten each time the sending status is reported, so a value left from an earlier case
    // is never checked on its own.
    bool busyWhileSending = false;

    // Loop tests clear this per case; the whole list is compared, so order and count of statuses
    // both matter.
    QStringList statuses;
};

// Options for a server that requires login with the fixture's user and password in the given TLS
// mode.
SmtpTestServer::Options withAuth(SmtpTestServer::Tls tls)
{
    SmtpTestServer::Options o;
    o.tls = tls;
    o.user = user;
    o.password = password;
    return o;
}

} // namespace

TEST_F(DocumentMailTest, DeliversThroughEachEncryptionAndMechanism)
{
    using Tls = SmtpTestServer::Tls;
    using Enc = MailAccount::Encryption;
    // excluded names AUTH mechanisms the server will not advertise; encrypted is whether the
    // server must record a TLS session.
    struct Case
    {
        const char* name;
        Tls tls;
        Enc encryption;
        QStringList excluded;
        bool encrypted;
    };
    // The second case hides PLAIN so the client has to fall back to LOGIN; the last one offers
    // STARTTLS but the account chose no encryption, so the session must stay plain.
    const Case cases[] = {
        {"STARTTLS, PLAIN", Tls::StartTls, Enc::Auto, {}, true},
        {"STARTTLS, LOGIN", Tls::StartTls, Enc::Auto, {QStringLiteral("PLAIN")}, true},
        {"implicit TLS", Tls::Implicit, Enc::Ssl, {}, true},
        {"no encryption chosen", Tls::None, Enc::None, {}, false},
        {"no encryption chosen, STARTTLS offered", Tls::StartTls, Enc::None, {}, false},
    };
    // Lines starting with a dot (dot-stuffing), trailing blanks, "=" and long lines of Polish
    // letters (soft line breaks) must all arrive as written.
    const QString body = QStringLiteral("<html>\n.\n.kropka\n..dwie\n<p>Zażółć gęślą jaźń</p>  \n") +
                         QString(300, QChar(0x17c)) + QStringLiteral("\n") +
                         QStringLiteral("a=b ").repeated(40) + QStringLiteral("\n\t\n</html>");
    // Every case gets a fresh server and cleared statuses and prompts, so nothing carries over
    // between cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        statuses.clear();
        prompts().reset();
        SmtpTestServer::Options options = withAuth(c.tls);
        options.excludeMechanisms = c.excluded;
        SmtpTestServer server(options);
        ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();

        // The same tricky body is sent in every mode, so encoding is checked over each transport
        // path.
        EXPECT_EQ(send(account(server.port(), c.encryption), mail(body)), MailSendResult::Sent);
        EXPECT_EQ(statuses, (QStringList{words.sending, words.sent}));
        // Exactly one message, the success text, is shown per successful send.
        EXPECT_EQ(prompts().messages(), QStringList{successText});

        ASSERT_TRUE(server.received());
        const QJsonObject session = server.session();
        EXPECT_EQ(session[QStringLiteral("tls")].toBool(), c.encrypted);
        EXPECT_EQ(session[QStringLiteral("auth_user")].toString(), user);
        EXPECT_EQ(session[QStringLiteral("mail_from")].toString(), user);
        // A single recipient, lowercased from the mixed-case address set in mail().
        EXPECT_EQ(session[QStringLiteral("rcpt_tos")].toArray(),
                  QJsonArray{QStringLiteral("klient.nowak@example.com")});
        // The server advertises SIZE, so the client announces the message's size.
        const QJsonArray options2 = session[QStringLiteral("mail_options")].toArray();
        // Exactly one MAIL FROM parameter is expected; only its SIZE= prefix is checked, not the
        // number.
        ASSERT_EQ(options2.size(), 1);
        EXPECT_EQ(options2[0].toString().left(5), QStringLiteral("SIZE="));

        // The first child of the root part is the HTML part; its decoded text must equal the body
        // byte for byte.
        const QJsonObject parsed = parseReceivedMessage(server.messagePath());
        const QJsonObject html = parsed[QStringLiteral("root")][QStringLiteral("children")][0].toObject();
        EXPECT_EQ(html[QStringLiteral("text")].toString(), body);
    }
}

TEST_F(DocumentMailTest, MessageHasTheDocumentStructureAndHeaders)
{
    SmtpTestServer server(withAuth(SmtpTestServer::Tls::StartTls));
    ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();

    // A PDF header followed by 5000 bytes of i*7 mod 256; since 7 and 256 share no factor, each
    // run of 256 covers every byte value, which exercises base64 fully.
    QByteArray pdf("%PDF-1.4\n");
    for (int i = 0; i < 5000; ++i)
        pdf.append(char(i * 7 % 256));
    // The name with a space and a dash must come back unchanged as the attachment's filename and
    // in its description.
    QFile file(path(QStringLiteral("Faktura 1-2026.pdf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pdf);
    file.close();

    // A long subject with Polish letters is folded into several encoded words.
    const QString subject = QStringLiteral(
        "Zestawienie materiałów DOM ŻÓŁTY – źdźbło żółć gęś ąęćłńóśźż ĄĘĆŁŃÓŚŹŻ i jeszcze więcej ✓");
    const QString body =
        QStringLiteral("<html>\n<body>\n<p>Dzień dobry, w załączniku faktura.</p>\n</body>\n</html>");
    DocumentMail m = mail(body);
    m.subject = subject;
    m.attachmentPath = file.fileName();
    // The date's names are English whatever the program's locale.
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    // Lower bound for the Date header; the checks allow one second of slack on each side.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    ASSERT_EQ(send(account(server.port(), MailAccount::Encryption::Auto), m), MailSendResult::Sent);
    // Restores the C locale, so tests that follow format in C.
    QLocale::setDefault(QLocale::c());

    const QJsonObject msg = parseReceivedMessage(server.messagePath());
    EXPECT_EQ(msg[QStringLiteral("subject")].toString(), subject);
    EXPECT_EQ(msg[QStringLiteral("from")].toString(), QStringLiteral("Firma Żółw <biuro@firma.pl>"));
    // Reply-To is expected to be the same header value as From.
    EXPECT_EQ(msg[QStringLiteral("reply_to")].toString(), msg[QStringLiteral("from")].toString());
    EXPECT_EQ(msg[QStringLiteral("to")].toString(), QStringLiteral("klient.nowak@example.com"));
    EXPECT_EQ(msg[QStringLiteral("x_priority")].toString(), QStringLiteral("1"));
    EXPECT_EQ(msg[QStringLiteral("x_msmail_priority")].toString(), QStringLiteral("High"));
    EXPECT_EQ(msg[QStringLiteral("x_mailer")].toString(), QStringLiteral("Tarnivo v.2.1.0"));
    // An RFC 5322 date with English day and month names and a numeric zone offset.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^(Mon|Tue|Wed|Thu|Fri|Sat|Sun), \\d{1,2} "
                                                  "(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) \\d{4} "
                                                  "\\d\\d:\\d\\d:\\d\\d [+-]\\d{4}$"))
                    .match(msg[QStringLiteral("date_raw")].toString())
                    .hasMatch())
        << msg[QStringLiteral("date_raw")].toString().toStdString();
    const double date = msg[QStringLiteral("date_utc")].toDouble();
    EXPECT_GE(date, before - 1);
    EXPECT_LE(date, QDateTime::currentSecsSinceEpoch() + 1);
    // The whole message must be 7-bit ASCII, and no header line may exceed 78 characters even with
    // the long Polish subject.
    EXPECT_TRUE(msg[QStringLiteral("all_ascii")].toBool());
    EXPECT_LE(msg[QStringLiteral("longest_header_line")].toInt(), 78);

    const QJsonObject root = msg[QStringLiteral("root")].toObject();
    // Root is multipart/related with three children in order: the HTML text, the PDF, and an empty
    // multipart/alternative.
    EXPECT_EQ(root[QStringLiteral("type")].toString(), QStringLiteral("multipart/related"));
    EXPECT_EQ(root[QStringLiteral("charset")].toString().toLower(), QStringLiteral("utf-8"));
    const QJsonArray children = root[QStringLiteral("children")].toArray();
    ASSERT_EQ(children.size(), 3);

    const QJsonObject html = children[0].toObject();
    EXPECT_EQ(html[QStringLiteral("type")].toString(), QStringLiteral("text/html"));
    EXPECT_EQ(html[QStringLiteral("charset")].toString().toLower(), QStringLiteral("utf-8"));
    EXPECT_EQ(html[QStringLiteral("cte")].toString(), QStringLiteral("quoted-printable"));
    EXPECT_EQ(html[QStringLiteral("disposition")].toString(), QStringLiteral("inline"));
    EXPECT_EQ(html[QStringLiteral("description")].toString(), QStringLiteral("HTML text"));
    EXPECT_EQ(html[QStringLiteral("text")].toString(), body);

    const QJsonObject attachment = children[1].toObject();
    EXPECT_EQ(attachment[QStringLiteral("type")].toString(), QStringLiteral("application/pdf"));
    EXPECT_EQ(attachment[QStringLiteral("cte")].toString(), QStringLiteral("base64"));
    EXPECT_EQ(attachment[QStringLiteral("disposition")].toString(), QStringLiteral("attachment"));
    EXPECT_EQ(attachment[QStringLiteral("filename")].toString(), QStringLiteral("Faktura 1-2026.pdf"));
    EXPECT_EQ(attachment[QStringLiteral("description")].toString(),
              QStringLiteral("Attached file: Faktura 1-2026.pdf"));
    // The decoded attachment must hash to the same SHA-256 as the bytes written to the file.
    EXPECT_EQ(attachment[QStringLiteral("sha256")].toString(),
              QString::fromLatin1(QCryptographicHash::hash(pdf, QCryptographicHash::Sha256).toHex()));

    const QJsonObject alternative = children[2].toObject();
    EXPECT_EQ(alternative[QStringLiteral("type")].toString(), QStringLiteral("multipart/alternative"));
    // The alternative part is present but carries no children and no content.
    EXPECT_EQ(alternative[QStringLiteral("children")].toArray().size(), 0);
    EXPECT_EQ(alternative[QStringLiteral("size")].toInt(), 0);
}

TEST_F(DocumentMailTest, EachFailureGivesItsMessageAndTheFailedWord)
{
    using Tls = SmtpTestServer::Tls;
    using Enc = MailAccount::Encryption;
    const TestCertificates& certs = TestCertificates::get();
    // server false means nothing listens on the chosen port; message is the one text expected
    // through prompts().
    struct Case
    {
        const char* name;
        bool server;
        SmtpTestServer::Options options;
        Enc encryption;
        QString password;
        MailSendResult result;
        QString message;
    };
    // Default options: a server that advertises no AUTH, paired with no encryption, so the failure
    // comes from the missing login and not from TLS.
    SmtpTestServer::Options noAuth;
    SmtpTestServer::Options refusing = withAuth(Tls::StartTls);
    // The refused address is the lowercased form the client sends.
    refusing.refusedRecipients = {QStringLiteral("klient.nowak@example.com")};
    SmtpTestServer::Options untrusted = withAuth(Tls::Implicit);
    // A self-signed certificate is not under the test CA, so verification must fail.
    untrusted.certFile = certs.selfSignedCert;
    untrusted.keyFile = certs.selfSignedKey;
    SmtpTestServer::Options otherHost = withAuth(Tls::StartTls);
    // A certificate issued for another host name, so the host check must fail even though the CA
    // is trusted.
    otherHost.certFile = certs.otherHostCert;
    otherHost.keyFile = certs.otherHostKey;

    // Auth problems on a reached server give AuthFailed, connection and TLS problems give
    // LoginFailed, and a refused recipient gives the general failure.
    const Case cases[] = {
        {"wrong password", true, withAuth(Tls::StartTls), Enc::Auto, QStringLiteral("złe"),
         MailSendResult::AuthFailed, mailAuthFailedText},
        {"server offers no AUTH", true, noAuth, Enc::None, password, MailSendResult::AuthFailed,
         mailAuthFailedText},
        {"Auto without STARTTLS", true, withAuth(Tls::None), Enc::Auto, password, MailSendResult::LoginFailed,
         mailLoginFailedText},
        {"SSL against a plain server", true, withAuth(Tls::None), Enc::Ssl, password,
         MailSendResult::LoginFailed, mailLoginFailedText},
        {"untrusted certificate", true, untrusted, Enc::Ssl, password, MailSendResult::LoginFailed,
         mailLoginFailedText},
        {"certificate of another host", true, otherHost, Enc::Auto, password, MailSendResult::LoginFailed,
         mailLoginFailedText},
        {"recipient refused", true, refusing, Enc::Auto, password, MailSendResult::Failed, mailFailedText},
        {"closed port", false, {}, Enc::Auto, password, MailSendResult::LoginFailed, mailLoginFailedText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        statuses.clear();
        prompts().reset();
        std::unique_ptr<SmtpTestServer> server;
        // A free port picked in advance serves the closed-port case; it is replaced by the
        // server's own port when one runs.
        quint16 port = freeLocalPort();
        if (c.server) {
            server = std::make_unique<SmtpTestServer>(c.options);
            ASSERT_TRUE(server->isRunning()) << server->startError().toStdString();
            port = server->port();
        }
        MailAccount a = account(port, c.encryption);
        a.password = c.password;
        EXPECT_EQ(send(a, mail()), c.result);
        // Every failure still reports sending first, then failed.
        EXPECT_EQ(statuses, (QStringList{words.sending, words.failed}));
        EXPECT_EQ(prompts().messages(), QStringList{c.message});
        if (server) {
            // No message is stored by the server in any failure case.
            EXPECT_FALSE(server->received());
            // Without a verified TLS connection the password never reaches the server.
            if (c.result == MailSendResult::LoginFailed) {
                // Auto without STARTTLS also counts here: the client refuses to continue in plain
                // text rather than sending the password.
                EXPECT_TRUE(server->authAttempts().isEmpty());
            }
        }
    }
}

// A server that takes the connection and then says nothing holds the exchange: meanwhile the
// windows repaint and timers run, but no key reaches them; the server going away ends the
// login as before.
TEST_F(DocumentMailTest, WindowsPaintButTakeNoInputWhileASilentServerHoldsTheExchange)
{
    // A real window with a line edit, to see whether it repaints and whether it takes input while
    // the send blocks.
    QWidget window;
    auto* field = new QLineEdit(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    int paints = 0;
    // Counts paint events of the line edit.
    PaintWatch watch(field, [&] { ++paints; });

    // A bare TCP server that accepts but never sends an SMTP greeting, leaving the client waiting.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    std::unique_ptr<QTcpSocket> peer;
    int paintsWhileHeld = 0;
    bool pointerBusy = false;
    // On connect the paint count is reset and a repaint requested; 100 ms later the count and
    // pointer are sampled, keys and a double click are sent, and the connection is aborted.
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        peer.reset(server.nextPendingConnection());
        paints = 0;
        field->update();
        QTimer::singleShot(100, [&] {
            paintsWhileHeld = paints;
            pointerBusy =
                QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::BusyCursor;
            QTest::keyClicks(field, QStringLiteral("abc"));
            QTest::mouseDClick(field, Qt::LeftButton);
            // The abort, not the timeout, ends the exchange and makes it a login failure.
            peer->abort();
        });
    });

    MailTransport slow;
    // Three seconds is well past the 100 ms timer, so the server going away is what ends the wait.
    slow.timeoutMs = 3000;
    const auto record = [this](const QString& s) { statuses << s; };
    EXPECT_EQ(SendDocumentMail(&window, account(server.serverPort(), MailAccount::Encryption::None), mail(),
                               record, slow),
              MailSendResult::LoginFailed);
    EXPECT_GT(paintsWhileHeld, 0);
    EXPECT_TRUE(pointerBusy);
    // None of the typed keys reached the field while the exchange held it.
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(statuses, (QStringList{words.sending, words.failed}));
    EXPECT_EQ(prompts().messages(), QStringList{mailLoginFailedText});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Input comes back with the end of the exchange.
    QTest::keyClicks(field, QStringLiteral("x"));
    EXPECT_EQ(field->text(), QStringLiteral("x"));
}

TEST_F(DocumentMailTest, EmptyAccountFailsAtLogin)
{
    // A default account with no server or port still reports sending first and ends as a login
    // failure.
    EXPECT_EQ(send(MailAccount{}, mail()), MailSendResult::LoginFailed);
    EXPECT_EQ(statuses, (QStringList{words.sending, words.failed}));
    EXPECT_EQ(prompts().messages(), QStringList{mailLoginFailedText});
}

TEST_F(DocumentMailTest, TextThatBreaksOutOfAHeaderOrAddressIsRefusedBeforeConnecting)
{
    struct Case
    {
        const char* name;
        QString recipient, subject, senderName;
        // Defaults to the fixture's user; only the last case overrides it.
        QString mailbox = user;
    };
    const QString ok = QStringLiteral("klient@example.com");
    const Case cases[] = {
        {"recipient", QStringLiteral("klient@example.com\r\nBcc: inny@example.com"), QStringLiteral("Temat"),
         QStringLiteral("Firma")},
        {"subject", ok, QStringLiteral("Temat\nBcc: inny@example.com"), QStringLiteral("Firma")},
        {"sender name", ok, QStringLiteral("Temat"), QStringLiteral("Firma\r")},
        {"tab in recipient", QStringLiteral("klient@example.com\t"), QStringLiteral("Temat"),
         QStringLiteral("F")},
        // Characters that end the address early in the SMTP command or add names to the To line.
        {"bracket ends the recipient", QStringLiteral("klient@example.com> NOTIFY=SUCCESS"),
         QStringLiteral("Temat"), QStringLiteral("F")},
        {"second bracketed recipient", QStringLiteral("klient@example.com>,<inny@example.com"),
         QStringLiteral("Temat"), QStringLiteral("F")},
        {"comma-separated recipients", QStringLiteral("klient@example.com, inny@example.com"),
         QStringLiteral("Temat"), QStringLiteral("F")},
        {"semicolon-separated recipients", QStringLiteral("klient@example.com;inny@example.com"),
         QStringLiteral("Temat"), QStringLiteral("F")},
        // Not an address: a server may complete it with a domain of its own.
        {"no at sign", QStringLiteral("klient.example.com"), QStringLiteral("Temat"), QStringLiteral("F")},
        {"nothing after the at sign", QStringLiteral("klient@"), QStringLiteral("Temat"),
         QStringLiteral("F")},
        {"nothing before the at sign", QStringLiteral("@example.com"), QStringLiteral("Temat"),
         QStringLiteral("F")},
        {"bracket ends the sender's mailbox", ok, QStringLiteral("Temat"), QStringLiteral("F"),
         QStringLiteral("biuro@firma.pl> NOTIFY=SUCCESS")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        statuses.clear();
        prompts().reset();
        // Nothing listens on the port: had it connected, the result would be a login failure.
        MailAccount a = account(freeLocalPort(), MailAccount::Encryption::Auto);
        a.senderName = c.senderName;
        a.mailbox = c.mailbox;
        DocumentMail m = mail();
        m.recipient = c.recipient;
        m.subject = c.subject;
        EXPECT_EQ(send(a, m), MailSendResult::Failed);
        // Only the failed status: no sending status, and so no busy-pointer check in send().
        EXPECT_EQ(statuses, QStringList{words.failed});
        EXPECT_EQ(prompts().messages(), QStringList{mailFailedText});
    }
}

TEST_F(DocumentMailTest, UnreadableAttachmentEndsTheActionBeforeAnyStatus)
{
    // A directory named like a PDF, so the second case has a path that exists but is not a
    // readable file.
    ASSERT_TRUE(QDir(appDir()).mkdir(QStringLiteral("folder.pdf")));
    for (const char* name : {"brak.pdf", "folder.pdf"}) {
        SCOPED_TRACE(name);
        DocumentMail m = mail();
        m.attachmentPath = path(QString::fromUtf8(name));
        // The AppError propagates out of send() before any status is reported.
        EXPECT_THROW(send(account(freeLocalPort(), MailAccount::Encryption::Auto), m), AppError);
        EXPECT_TRUE(statuses.isEmpty());
    }
}

TEST_F(DocumentMailTest, BuiltInAccountComesFromItsFileBesideTheProgram)
{
    // Marked built-in, so the account's own fields are ignored and the built-in account's file is
    // looked up instead.
    MailAccount chosen = account(587, MailAccount::Encryption::None);
    chosen.builtIn = true;
    // With no file present the result is NotConfigured, with no status reported and one message
    // shown.
    EXPECT_EQ(send(chosen, mail()), MailSendResult::NotConfigured);
    EXPECT_TRUE(statuses.isEmpty());
    EXPECT_EQ(prompts().messages(), QStringList{mailBuiltInMissingText});

    QFile file(path(builtInMailAccountFile));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The password is kept scrambled as in data.ini.
    file.write("[DC]\nMail=powiadomienia@tarnivo.example\nSMTP=smtp.tarnivo.example\nPASSWORD=" +
               PasswordScrambling::apply(QStringLiteral("wbudowane")).toUtf8() + "\n");
    file.close();
    // The sender name comes from the argument, not from the file.
    const std::optional<MailAccount> builtIn = loadBuiltInMailAccount(QStringLiteral("Firma"));
    ASSERT_TRUE(builtIn.has_value());
    EXPECT_EQ(builtIn->senderName, QStringLiteral("Firma"));
    EXPECT_EQ(builtIn->mailbox, QStringLiteral("powiadomienia@tarnivo.example"));
    EXPECT_EQ(builtIn->server, QStringLiteral("smtp.tarnivo.example"));
    EXPECT_EQ(builtIn->password, QStringLiteral("wbudowane"));
    // Neither port nor encryption is in the file; the loader supplies 465 with SSL.
    EXPECT_EQ(builtIn->port, QStringLiteral("465"));
    EXPECT_EQ(builtIn->encryption, MailAccount::Encryption::Ssl);
    EXPECT_TRUE(builtIn->builtIn);
}

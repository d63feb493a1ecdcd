#include "commerce/invoices/InvoiceTestSupport.h"
#include "common/ComboBoxAccessible.h"
#include "support/MailTestPeers.h"
#include "support/OtherProgram.h"
#include "support/PaintWatch.h"
#include "support/SilentMailServer.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

const QString user = QStringLiteral("biuro@elektro-mont.pl");
const QString password = QStringLiteral("Hasło testowe 7");
const QString address = QStringLiteral("Klient@Example.PL");

class InvoiceMailTest : public InvoiceWindowsFixture
{
protected:
    void SetUp() override
    {
        // As start-up does, before any window: a combo box's interface is made with it.
        ComboBoxAccessible::install();
        InvoiceWindowsFixture::SetUp();
        MailTransport transport;
        transport.extraCaCertificates = {TestCertificates::get().ca()};
        transport.timeoutMs = 10000;
        editor->setMailTransport(transport);
        makeInvoice(1, [&] { addLine("MONTAŻ", "1", "100", "23"); });
        registerWindow->table()->writeRow(DbfTable::RowChange::Edit,
                                          [&] { registerWindow->table()->setText("_email", address); });
    }

    void useServer(const SmtpTestServer& server, const QString& accountPassword = password)
    {
        useServer(server.port(), accountPassword);
    }
    void useServer(quint16 port, const QString& accountPassword = password)
    {
        shared.mailSettings = [port, accountPassword] {
            MailSettings settings;
            settings.account.senderName = QStringLiteral("ELEKTRO-MONT");
            settings.account.mailbox = user;
            settings.account.server = QStringLiteral("127.0.0.1");
            settings.account.port = QString::number(port);
            settings.account.password = accountPassword;
            settings.account.encryption = MailAccount::Encryption::Auto;
            return settings;
        };
    }

    static SmtpTestServer::Options serverOptions()
    {
        SmtpTestServer::Options o;
        o.tls = SmtpTestServer::Tls::StartTls;
        o.user = user;
        o.password = password;
        return o;
    }

    // "Wyślij" in the details of the invoice, the memo confirmed with `memoText` (or cancelled);
    // the details are then confirmed with OK.
    void sendFromDetails(const QString& memoText, bool confirmMemo = true)
    {
        registerWindow->table()->first();
        whenShown(editor.get(), [&] {
            whenShown(memo.get(), [&] {
                EXPECT_EQ(memo->windowTitle(), "Treść wiadomości e-mail");
                EXPECT_EQ(memo->text(), "W załączniku przesyłam fakturę. Pozdrawiam.");
                memo->setText(memoText);
                if (confirmMemo)
                    memo->accept();
            });
            editor->sendInvoice();
            editor->okButton()->click();
        });
        registerWindow->ShowInvoiceDetails();
    }
};

} // namespace

TEST_F(InvoiceMailTest, InvoiceArrivesWithItsHtmlAndPdfAndTheStatusIsStored)
{
    SmtpTestServer server(serverOptions());
    ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
    useServer(server);

    prompts().answerYes();
    sendFromDetails("Dzień dobry,\nfaktura w załączniku & pozdrowienia.");
    EXPECT_EQ(prompts().questions(), QStringList{"Czy chcesz wysłać fakturę na aders: " + address + "?"});
    EXPECT_TRUE(prompts().messages().isEmpty()) << prompts().lastMessage().toStdString();

    ASSERT_TRUE(server.received());
    const QJsonObject message = parseReceivedMessage(server.messagePath());
    EXPECT_EQ(message["to"].toString(), "klient@example.pl");
    EXPECT_EQ(message["subject"].toString(), "Faktura");
    const QJsonArray parts = message["root"].toObject()["children"].toArray();
    ASSERT_GE(parts.size(), 2);
    const QString html = parts[0].toObject()["text"].toString();
    EXPECT_TRUE(html.contains("<p>Dzień dobry,\nfaktura w załączniku &amp; pozdrowienia.</p>"))
        << html.toStdString();
    EXPECT_EQ(parts[1].toObject()["type"].toString(), "application/pdf");
    EXPECT_EQ(parts[1].toObject()["filename"].toString(), "faktura.pdf");

    EXPECT_EQ(sendStatus->statusLabel()->text(), "Status wysyłania: Wysłana");
    EXPECT_TRUE(sendStatus->isVisible());
    EXPECT_TRUE(sendStatus->closeButton()->isEnabled());
    EXPECT_FALSE(QFileInfo::exists(path("faktura.pdf")));
    EXPECT_EQ(headerColumn("_stat_send"), QStringList{"Wysłana"});
    sendStatus->closeButton()->click();
    EXPECT_FALSE(sendStatus->isVisible());

    // A second send asks the re-send question alone; a refused password leaves "Nie wysłana",
    // shown in the window too, and takes the attachment away all the same.
    prompts().reset();
    prompts().answerYes();
    useServer(server, QStringLiteral("złe hasło"));
    sendFromDetails("Ponownie.");
    EXPECT_EQ(prompts().questions(), QStringList{"Faktura została już wysłana na adres " + address +
                                                 " Czy chcesz wysłać ją ponownie na: " + address + "?"});
    EXPECT_EQ(prompts().messages(), QStringList{"Błąd autoryzacji. Sprawdź ustawienia."});
    EXPECT_EQ(sendStatus->statusLabel()->text(), "Status wysyłania: Nie wysłana");
    EXPECT_TRUE(sendStatus->closeButton()->isEnabled());
    EXPECT_FALSE(QFileInfo::exists(path("faktura.pdf")));
    EXPECT_EQ(headerColumn("_stat_send"), QStringList{"Nie wysłana"});
}

// A mail sent from the details went out: when another program changed the invoice's header
// meanwhile, OK writes nothing of the typed header over that change and says so, but "Wysłana"
// is stored all the same.
TEST_F(InvoiceMailTest, ASentStatusIsStoredThoughTheHeaderIsRefused)
{
    SmtpTestServer server(serverOptions());
    ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
    useServer(server);
    const QString file = path("datafile/faktury_m.dbf");
    prompts().answerYes();
    registerWindow->table()->first();
    whenShown(editor.get(), [&] {
        whenShown(memo.get(), [&] { memo->accept(); });
        editor->sendInvoice();
        OtherProgram::setText(file, "_no_fakt", number("FV", 1), "_m_wyst", "BOCHNIA");
        editor->placeInput()->setText("TARNÓW");
        editor->okButton()->click();
    });
    registerWindow->detailsAction()->trigger();
    QCoreApplication::processEvents();

    ASSERT_TRUE(server.received());
    EXPECT_EQ(headerColumn("_stat_send"), QStringList{"Wysłana"});
    EXPECT_EQ(headerColumn("_m_wyst"), QStringList{"BOCHNIA"});
    EXPECT_EQ(prompts().messages(),
              QStringList{"Plik " + file +
                          " został zmieniony przez inny program. Odczytano go ponownie; "
                          "sprawdź dane i w razie potrzeby powtórz ostatnią zmianę."});
}

TEST_F(InvoiceMailTest, NothingIsSentWithoutMemoOkOrAValidAddress)
{
    SmtpTestServer server(serverOptions());
    ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
    useServer(server);

    sendFromDetails("x", false);
    EXPECT_TRUE(prompts().shown().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path("faktura.pdf")));

    registerWindow->table()->writeRow(DbfTable::RowChange::Edit,
                                      [&] { registerWindow->table()->setText("_email", "brak-adresu"); });
    sendFromDetails("x");
    EXPECT_EQ(prompts().messages(), QStringList{"Brak adresu e-mail lub jest niepoprawny."});
    EXPECT_TRUE(prompts().questions().isEmpty());
    EXPECT_FALSE(server.received());
    EXPECT_EQ(headerColumn("_stat_send"), QStringList{""});
}

// The status window is up and drawn with the sending word before the server hears anything; a
// server that then stays silent leaves it painting until the server gives up.
TEST_F(InvoiceMailTest, StatusWindowReadsSendingBeforeTheExchangeAndPaintsWhileItWaits)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    useServer(server.serverPort());
    QStringList painted; // the label's text at each of its paints
    PaintWatch watch(sendStatus->statusLabel(), [&] { painted << sendStatus->statusLabel()->text(); });
    std::unique_ptr<QTcpSocket> peer;
    QString textAtConnection;
    bool visibleAtConnection = false;
    QStringList paintedBeforeConnection;
    qsizetype paintsWhileHeld = 0;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        peer.reset(server.nextPendingConnection());
        textAtConnection = sendStatus->statusLabel()->text();
        visibleAtConnection = sendStatus->isVisible();
        paintedBeforeConnection = painted;
        painted.clear();
        sendStatus->update();
        QTimer::singleShot(100, [&] {
            paintsWhileHeld = painted.size();
            peer->abort();
        });
    });

    prompts().answerYes();
    sendFromDetails("Treść.");
    EXPECT_EQ(textAtConnection, "Status wysyłania: Wysyłanie faktury...");
    EXPECT_TRUE(visibleAtConnection);
    EXPECT_TRUE(paintedBeforeConnection.contains("Status wysyłania: Wysyłanie faktury..."));
    EXPECT_GT(paintsWhileHeld, 0);
    EXPECT_EQ(prompts().messages(), QStringList{"Błąd logowania. Sprawdź ustawienia."});
    EXPECT_EQ(sendStatus->statusLabel()->text(), "Status wysyłania: Nie wysłana");
    EXPECT_TRUE(sendStatus->closeButton()->isEnabled());
    EXPECT_EQ(headerColumn("_stat_send"), QStringList{"Nie wysłana"});
}

// While the invoice waits for a mail server that never answers, nothing else starts: neither
// keys nor a screen reader's press of the client picker's button or of the details' or the
// register's "OK", so no window opens or goes away under the send; its press on "Sposób
// płatności" opens no list. The send ends by its time-out with its message and "Nie wysłana";
// then the details' "OK" closes them as before.
TEST_F(InvoiceMailTest, NothingStartsWhileTheInvoiceWaitsForASilentServer)
{
    SilentMailServer server;
    useServer(server.port());
    editor->setMailTransport(SilentMailServer::transport());
    registerWindow->show();
    auto* payment = editor->findChild<QComboBox*>("paymentChooser");
    ASSERT_NE(payment, nullptr);
    const auto pressPayment = [payment] {
        QAccessible::queryAccessibleInterface(payment)->actionInterface()->doAction(
            QAccessibleActionInterface::showMenuAction());
    };
    server.duringWait([&] {
        QApplication::setActiveWindow(editor.get());
        SilentMailServer::pressKeys(editor.get(),
                                    {QKeySequence(Qt::Key_Insert), QKeySequence(Qt::CTRL | Qt::Key_P)});
        server.accessiblePress(editor->findChild<QAbstractButton*>("pickClientButton"));
        server.accessiblePress(editor->okButton());
        server.accessiblePress(registerWindow->okButton());
        pressPayment();
    });
    prompts().answerYes();
    registerWindow->table()->first();
    whenShown(editor.get(), [&] {
        whenShown(memo.get(), [&] { memo->accept(); });
        editor->sendInvoice();
        server.expectNothingStartedDuringTheWait();
        pressPayment(); // the wait is over: the list opens
        EXPECT_TRUE(payment->view()->isVisible());
        payment->hidePopup();
        editor->okButton()->click();
    });
    registerWindow->ShowInvoiceDetails();

    EXPECT_EQ(prompts().questions().size(), 1) << prompts().questions().join('\n').toStdString();
    EXPECT_EQ(prompts().messages(), QStringList{mailLoginFailedText});
    EXPECT_EQ(headerColumn("_stat_send"), QStringList{"Nie wysłana"});
    EXPECT_EQ(editor->result(), QDialog::Accepted);
    EXPECT_TRUE(registerWindow->isVisible());
}

#include "common/mail/SmtpClient.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <atomic>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace {

// A misbehaving SMTP server: serves one connection from its own thread with `script`.
class ScriptedPeer
{
public:
    using Script = std::function<void(QTcpSocket&, const std::atomic<bool>& stop)>;

    explicit ScriptedPeer(Script script)
    {
        std::promise<quint16> listening;
        std::future<quint16> port = listening.get_future();
        m_thread = std::thread([this, &listening, script = std::move(script)] {
            QTcpServer server;
            server.listen(QHostAddress::LocalHost, 0);
            listening.set_value(server.serverPort());
            while (!m_stop && !server.waitForNewConnection(50)) {
            }
            std::unique_ptr<QTcpSocket> client(server.nextPendingConnection());
            if (client)
                script(*client, m_stop);
        });
        m_port = port.get();
    }
    ~ScriptedPeer()
    {
        m_stop = true;
        m_thread.join();
    }
    quint16 port() const { return m_port; }

private:
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

void say(QTcpSocket& socket, const QByteArray& reply)
{
    socket.write(reply + "\r\n");
    socket.waitForBytesWritten(1000);
}

// Reads one command line; empty when the client went away or stop was asked for.
QByteArray hear(QTcpSocket& socket, const std::atomic<bool>& stop)
{
    while (!stop && !socket.canReadLine())
        if (!socket.waitForReadyRead(50) && socket.state() != QAbstractSocket::ConnectedState)
            return {};
    return socket.readLine().trimmed();
}

// Greets, takes EHLO, MAIL and RCPT (answering the command `refused` starts with by 550),
// accepts DATA; what follows is up to `afterData`.
ScriptedPeer::Script upToData(std::function<void(QTcpSocket&, const std::atomic<bool>&)> afterData,
                              QByteArray refused = {})
{
    return [afterData, refused](QTcpSocket& socket, const std::atomic<bool>& stop) {
        say(socket, "220 test");
        for (QByteArray line = hear(socket, stop); !line.isEmpty(); line = hear(socket, stop)) {
            if (line.startsWith("EHLO"))
                say(socket, "250-test\r\n250 AUTH PLAIN");
            else if (line.startsWith("AUTH"))
                say(socket, "235 ok");
            else if (!refused.isEmpty() && line.startsWith(refused))
                say(socket, "550 no");
            else if (line == "DATA") {
                say(socket, "354 go on");
                afterData(socket, stop);
                return;
            } else
                say(socket, "250 ok");
        }
    };
}

struct Outcome
{
    SmtpClient::LoginResult login;
    bool accepted;
    qint64 elapsedMs;
};

Outcome sendThrough(const ScriptedPeer& peer, const QByteArray& message = "Subject: x\r\n\r\ntekst\r\n",
                    int timeoutMs = 500)
{
    SmtpClient::Settings settings;
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = peer.port();
    settings.user = QStringLiteral("ja@example.com");
    settings.password = QStringLiteral("hasło");
    settings.security = SmtpClient::Security::Plain;
    settings.timeoutMs = timeoutMs;
    QElapsedTimer timer;
    timer.start();
    SmtpClient client(settings);
    Outcome out{client.login(), false, 0};
    if (out.login == SmtpClient::LoginResult::Authenticated) {
        client.mailFrom(settings.user, message.size());
        client.rcptTo(QStringLiteral("klient@example.com"));
        out.accepted = client.data(message);
    }
    out.elapsedMs = timer.elapsed();
    return out;
}

} // namespace

// A server silent after EHLO ends the login within one time-out, without a HELO on the dead
// connection; a server that refuses EHLO with 5xx is greeted with HELO.
TEST(SmtpClientTest, HeloOnlyAfterARefusedEhlo)
{
    struct Case
    {
        const char* ehloAnswer; // nullptr: silence
        bool heloExpected;
    };
    for (const Case c : {Case{nullptr, false}, Case{"502 no", true}, Case{"421 busy", false}}) {
        SCOPED_TRACE(c.ehloAnswer ? c.ehloAnswer : "silence");
        std::atomic<bool> heardHelo{false};
        ScriptedPeer peer([&](QTcpSocket& socket, const std::atomic<bool>& stop) {
            say(socket, "220 test");
            for (QByteArray line = hear(socket, stop); !line.isEmpty(); line = hear(socket, stop)) {
                if (line.startsWith("EHLO") && c.ehloAnswer)
                    say(socket, c.ehloAnswer);
                else if (line.startsWith("HELO")) {
                    heardHelo = true;
                    say(socket, "250 ok");
                } else if (!line.startsWith("EHLO"))
                    say(socket, "250 ok");
            }
        });
        // Long enough that a loaded machine's delays cannot pass for a second time-out.
        const Outcome out = sendThrough(peer, "Subject: x\r\n\r\ntekst\r\n", 1500);
        EXPECT_EQ(heardHelo.load(), c.heloExpected);
        if (!c.heloExpected) {
            EXPECT_EQ(out.login, SmtpClient::LoginResult::Failed);
        }
        EXPECT_LT(out.elapsedMs, 2700); // one time-out, not two
    }
}

TEST(SmtpClientTest, MisbehavingServersEndInFailureWithinTheTimeOut)
{
    using Login = SmtpClient::LoginResult;
    const auto silent = [](QTcpSocket& socket, const std::atomic<bool>& stop) {
        while (!stop && socket.state() == QAbstractSocket::ConnectedState)
            socket.waitForReadyRead(50);
    };
    struct Case
    {
        const char* name;
        ScriptedPeer::Script script;
        Login login;
    };
    const Case cases[] = {
        {"never greets", silent, Login::Failed},
        {"greeting that never ends",
         [](QTcpSocket& socket, const std::atomic<bool>& stop) {
             const QByteArray lines = QByteArray("220-still greeting\r\n").repeated(50000);
             while (!stop && socket.state() == QAbstractSocket::ConnectedState) {
                 if (socket.bytesToWrite() < lines.size())
                     socket.write(lines);
                 socket.waitForBytesWritten(10);
             }
         },
         Login::Failed},
        {"closes in the middle of DATA", upToData([](QTcpSocket& socket, const std::atomic<bool>& stop) {
             hear(socket, stop);
             socket.abort();
         }),
         Login::Authenticated},
        {"never answers the message", upToData(silent), Login::Authenticated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPeer peer(c.script);
        // Big enough that it cannot all sit in the socket buffers when the server goes away.
        const Outcome out = sendThrough(peer, "Subject: x\r\n\r\n" + QByteArray(8 * 1024 * 1024, 'a'));
        EXPECT_EQ(out.login, c.login);
        EXPECT_FALSE(out.accepted);
        EXPECT_LT(out.elapsedMs, 5000);
    }
}

// RFC 5321 lets a server take DATA after refusing every recipient and still end it with 250: the
// message then goes to nobody, so the client must not count it as delivered.
TEST(SmtpClientTest, ARefusedSenderOrRecipientIsNeverReportedAsAccepted)
{
    for (const char* refused : {"MAIL", "RCPT"}) {
        SCOPED_TRACE(refused);
        std::atomic<bool> heardData{false};
        ScriptedPeer peer(upToData(
            [&](QTcpSocket& socket, const std::atomic<bool>& stop) {
                heardData = true;
                for (QByteArray body = hear(socket, stop); !body.isEmpty() && body != ".";
                     body = hear(socket, stop)) {
                }
                say(socket, "250 taken");
            },
            refused));
        const Outcome out = sendThrough(peer);
        EXPECT_EQ(out.login, SmtpClient::LoginResult::Authenticated);
        EXPECT_FALSE(out.accepted);
        EXPECT_FALSE(heardData.load());
    }
}

#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QProcess>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <thread>

// Real peers for the mail tests: an SMTP server (Debian's aiosmtpd in a child process) and a
// one-shot HTTP server, both on 127.0.0.1, plus a throw-away certificate authority.

// Certificates made once per test program: a CA, a server certificate it signed for 127.0.0.1
// and localhost, one it signed for another host, and a self-signed one nobody trusts.
struct TestCertificates
{
    QString caCert;
    QString serverCert, serverKey;       // 127.0.0.1, localhost; signed by the CA
    QString otherHostCert, otherHostKey; // mail.example.org; signed by the CA
    QString selfSignedCert, selfSignedKey;

    QSslCertificate ca() const;
    static const TestCertificates& get();
};

quint16 freeLocalPort();

class SmtpTestServer
{
public:
    enum class Tls
    {
        None,
        StartTls,
        Implicit
    };

    struct Options
    {
        Tls tls = Tls::None;
        QString certFile, keyFile; // default: the CA-signed server certificate
        // With a user the server offers AUTH (PLAIN and LOGIN unless excluded) and accepts
        // only this user and password; without one it offers no AUTH.
        QString user, password;
        QStringList excludeMechanisms;
        QStringList refusedRecipients; // refused at RCPT TO
    };

    explicit SmtpTestServer(const Options& options);
    ~SmtpTestServer();

    bool isRunning() const { return m_port != 0; }
    quint16 port() const { return m_port; }
    QString startError() const { return m_error; }

    bool received() const;            // a message was accepted
    QString messagePath() const;      // the raw message as the server received it
    QJsonObject session() const;      // mail_from, rcpt_tos, mail_options, tls, auth_user
    QJsonObject authAttempts() const; // {"count": n}: how often a password reached the server

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
    QString m_error;
};

// The received message taken apart by Python's email package, as JSON (a part that is not text
// carries its bytes as "base64").
QJsonObject parseReceivedMessage(const QString& path);
// The received message's HTML text: the first part of its multipart/related body.
QString receivedHtml(const QString& path);

// Serves one fixed HTTP response to every request, from its own thread, until destroyed.
class HttpTestServer
{
public:
    explicit HttpTestServer(QByteArray response);
    ~HttpTestServer();
    QString url() const;
    int requests() const { return m_requests; }

private:
    QByteArray m_response;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_requests{0};
    std::thread m_thread;
};

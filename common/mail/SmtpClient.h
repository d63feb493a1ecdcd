#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QSslCertificate>
#include <QSslSocket>
#include <QString>
#include <QStringList>

// An SMTP client whose calls return when their step is done, telling apart the steps whose
// failure the user is told about differently: getting in (connection, greeting, EHLO/HELO, TLS),
// authenticating, and handing the message over. While a call waits for the server (each wait
// with its time-out) it runs a local event loop, so windows go on painting and timers fire; the
// caller keeps user input away from its windows meanwhile.
class SmtpClient
{
public:
    enum class Security
    {
        Plain,      // never encrypted
        StartTls,   // STARTTLS required before the password goes out
        ImplicitTls // TLS from the first byte
    };

    struct Settings
    {
        QString host;
        quint16 port = 0;
        QString user;
        QString password;
        Security security = Security::StartTls;
        QList<QSslCertificate> extraCaCertificates; // trusted beside the system's CAs
        int timeoutMs = 30000;                      // for each wait
    };

    enum class LoginResult
    {
        Failed,
        NotAuthenticated,
        Authenticated
    };

    explicit SmtpClient(Settings settings);
    ~SmtpClient();

    // Connects, reads the greeting, EHLO (HELO where EHLO is refused), STARTTLS where asked
    // for, then AUTH with a mechanism the server offers (PLAIN, else LOGIN).
    LoginResult login();
    // Their replies are kept for DATA: a refused sender or recipient makes it fail.
    void mailFrom(const QString& address, qint64 size);
    void rcptTo(const QString& address);
    // DATA with the message (CRLF lines); true when the server accepted it. Not sent at all after
    // a refused MAIL FROM or RCPT TO: a server may take the message then and deliver it to nobody.
    bool data(const QByteArray& message);
    void quit();

private:
    struct Reply
    {
        int code = 0; // 0: no valid reply (time-out, closed connection, garbage)
        QList<QByteArray> lines;
    };

    bool connectToServer();
    bool ehlo();
    bool startTls();
    bool authenticate();
    bool send(const QByteArray& bytes);
    bool waitForSocket(QDeadlineTimer deadline);
    bool waitForEncrypted();
    Reply readReply();
    Reply command(const QByteArray& line);
    QByteArray clientName() const;

    Settings m_settings;
    QSslSocket m_socket;
    QStringList m_authMechanisms;
    bool m_offersStartTls = false;
    bool m_offersSize = false;
    bool m_senderAccepted = false;
    bool m_recipientAccepted = false;
};

// A message's lines with every line that starts with "." given another ".", ending in CRLF.
QByteArray dotStuffed(const QByteArray& message);

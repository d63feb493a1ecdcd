/*
 * Speaks SMTP over one QSslSocket in blocking steps, each waiting in a local event loop. login
 * runs the connection, the 220 greeting and ehlo, then the STARTTLS upgrade when asked for, then
 * authenticate. mailFrom and rcptTo record whether the server accepted them, and data sends only
 * when both did. Every exchange goes through command, which sends one line and reads the reply; a
 * code of 0 stands for any failure. ehlo fills the capability members that startTls, authenticate
 * and mailFrom read, so it must run before them.
 */
#include "common/mail/SmtpClient.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QTimer>

namespace {

// A server that sends this many bytes without a line end gets a failed reply instead of being
// buffered forever.
constexpr qsizetype maxReplyLine = 4096;

QByteArray base64(const QString& text)
{
    return text.toUtf8().toBase64();
}

} // namespace

QByteArray dotStuffed(const QByteArray& message)
{
    QByteArray out;
    out.reserve(message.size() + message.size() / 64 + 2);
    bool lineStart = true;
    for (char c : message) {
        // A dot at the start of any line, the first line included, is doubled so the server does
        // not take it for the end of the data: ".\r\n" becomes "..\r\n".
        if (lineStart && c == '.')
            out += '.';
        out += c;
        lineStart = c == '\n';
    }
    // The ".\r\n" that data() appends must start on a line of its own.
    if (!out.endsWith("\r\n"))
        out += "\r\n";
    return out;
}

SmtpClient::SmtpClient(Settings settings) : m_settings(std::move(settings)) {}

SmtpClient::~SmtpClient()
{
    // abort drops the connection without waiting for unsent bytes, so destruction never blocks on
    // the network.
    m_socket.abort();
}

// Runs the event loop until the socket reports anything (data, bytes written, a state change, an
// error) or the deadline passes; false when it passed.
bool SmtpClient::waitForSocket(QDeadlineTimer deadline)
{
    if (deadline.hasExpired())
        return false;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    // The connections use loop as their context, so they are removed when loop goes out of scope
    // at the end of this call.
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    const auto wake = [&loop] { loop.quit(); };
    QObject::connect(&m_socket, &QSslSocket::readyRead, &loop, wake);
    QObject::connect(&m_socket, &QSslSocket::bytesWritten, &loop, wake);
    QObject::connect(&m_socket, &QSslSocket::encryptedBytesWritten, &loop, wake);
    QObject::connect(&m_socket, &QSslSocket::stateChanged, &loop, wake);
    QObject::connect(&m_socket, &QSslSocket::encrypted, &loop, wake);
    QObject::connect(&m_socket, &QSslSocket::errorOccurred, &loop, wake);
    timer.start(std::chrono::milliseconds(qMax<qint64>(deadline.remainingTime(), 0)));
    loop.exec();
    return !timedOut;
}

bool SmtpClient::send(const QByteArray& bytes)
{
    if (m_socket.state() != QAbstractSocket::ConnectedState)
        return false;
    if (m_socket.write(bytes) != bytes.size())
        return false;
    // The time-out is for a stall, not for the whole message: a large attachment on a slow line
    // may take far longer to go out, as long as it keeps moving.
    while (m_socket.bytesToWrite() > 0 || m_socket.encryptedBytesToWrite() > 0) {
        if (m_socket.state() != QAbstractSocket::ConnectedState ||
            !waitForSocket(QDeadlineTimer(m_settings.timeoutMs)))
            return false;
    }
    return true;
}

SmtpClient::Reply SmtpClient::readReply()
{
    Reply reply;
    QDeadlineTimer deadline(m_settings.timeoutMs);
    for (;;) {
        while (!m_socket.canReadLine()) {
            // Unterminated bytes piling up past maxReplyLine end the read with a zero reply.
            if (m_socket.bytesAvailable() > maxReplyLine ||
                m_socket.state() != QAbstractSocket::ConnectedState || !waitForSocket(deadline))
                return {};
        }
        const QByteArray line = m_socket.readLine(maxReplyLine).trimmed();
        bool ok = false;
        const int code = line.left(3).toInt(&ok);
        // The first three characters must be a code from 100 to 599 and the fourth, if present, a
        // space or hyphen. "250-SIZE 100" continues the reply and "250 OK" ends it.
        if (!ok || code < 100 || code > 599 || (line.size() > 3 && line[3] != ' ' && line[3] != '-'))
            return {};
        reply.lines.append(line.mid(4));
        if (line.size() == 3 || line[3] == ' ') {
            reply.code = code;
            return reply;
        }
    }
}

SmtpClient::Reply SmtpClient::command(const QByteArray& line)
{
    if (!send(line + "\r\n"))
        return {};
    return readReply();
}

QByteArray SmtpClient::clientName() const
{
    const QHostAddress local = m_socket.localAddress();
    if (local.protocol() == QAbstractSocket::IPv6Protocol)
        return "[IPv6:" + local.toString().toLatin1() + ']';
    if (local.protocol() == QAbstractSocket::IPv4Protocol)
        return '[' + local.toString().toLatin1() + ']';
    return QByteArrayLiteral("localhost");
}

bool SmtpClient::connectToServer()
{
    if (m_settings.host.isEmpty() || m_settings.port == 0)
        return false;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    if (!m_settings.extraCaCertificates.isEmpty())
        tls.addCaCertificates(m_settings.extraCaCertificates);
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    m_socket.setSslConfiguration(tls);
    m_socket.setPeerVerifyName(m_settings.host);

    // Implicit TLS connects and handshakes in one go. The other modes connect in plain text, and
    // StartTls upgrades later in startTls.
    if (m_settings.security == Security::ImplicitTls) {
        m_socket.connectToHostEncrypted(m_settings.host, m_settings.port);
        return waitForEncrypted();
    }
    m_socket.connectToHost(m_settings.host, m_settings.port);
    const QDeadlineTimer deadline(m_settings.timeoutMs);
    // A loop is needed because waitForSocket also wakes on intermediate states such as host
    // lookup.
    while (m_socket.state() != QAbstractSocket::ConnectedState) {
        if (m_socket.state() == QAbstractSocket::UnconnectedState || !waitForSocket(deadline))
            return false;
    }
    return true;
}

// A refused certificate or host name ends the handshake with the connection closed.
bool SmtpClient::waitForEncrypted()
{
    const QDeadlineTimer deadline(m_settings.timeoutMs);
    while (!m_socket.isEncrypted()) {
        if (m_socket.state() == QAbstractSocket::UnconnectedState || !waitForSocket(deadline))
            return false;
    }
    return true;
}

bool SmtpClient::ehlo()
{
    // Capabilities are reset on each call, so after STARTTLS only what the server announces under
    // TLS counts.
    m_authMechanisms.clear();
    m_offersStartTls = false;
    m_offersSize = false;
    Reply reply = command("EHLO " + clientName());
    if (reply.code != 250) {
        // Only a server that refuses EHLO (5xx) may know HELO; a silent one has had its time.
        if (reply.code < 500 || reply.code > 599 || m_socket.state() != QAbstractSocket::ConnectedState)
            return false;
        // HELO announces no capabilities, so the members stay cleared and authenticate finds no
        // mechanism.
        return command("HELO " + clientName()).code == 250;
    }
    for (qsizetype i = 1; i < reply.lines.size(); ++i) {
        const QString line = QString::fromLatin1(reply.lines[i]).toUpper();
        // Splitting on space or '=' reads both "AUTH PLAIN LOGIN" and "AUTH=PLAIN LOGIN", and
        // upper-casing makes mechanism names match in any case.
        const QStringList words = line.split(QRegularExpression(QStringLiteral("[ =]")), Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        if (words.first() == QLatin1String("STARTTLS"))
            m_offersStartTls = true;
        else if (words.first() == QLatin1String("SIZE"))
            m_offersSize = true;
        else if (words.first() == QLatin1String("AUTH"))
            m_authMechanisms += words.mid(1);
    }
    return true;
}

bool SmtpClient::startTls()
{
    // Without an advertised STARTTLS the login fails rather than sending the password unencrypted.
    if (!m_offersStartTls || command("STARTTLS").code != 220)
        return false;
    // Nothing the server sent before the handshake may be taken as sent under TLS.
    m_socket.readAll();
    m_socket.startClientEncryption();
    if (!waitForEncrypted())
        return false;
    // EHLO is repeated after the upgrade, which also refreshes the capabilities.
    return ehlo();
}

bool SmtpClient::authenticate()
{
    if (m_authMechanisms.contains(QLatin1String("PLAIN"))) {
        // PLAIN sends an empty authzid, the user and the password, separated by NUL bytes, as one
        // base64 token.
        const QByteArray credentials = QByteArray(1, '\0') + m_settings.user.toUtf8() + QByteArray(1, '\0') +
                                       m_settings.password.toUtf8();
        const QByteArray token = credentials.toBase64();
        return command("AUTH PLAIN " + token).code == 235;
    }
    if (m_authMechanisms.contains(QLatin1String("LOGIN"))) {
        // LOGIN answers each 334 prompt with the base64 of the user name, then of the password.
        if (command("AUTH LOGIN").code != 334)
            return false;
        if (command(base64(m_settings.user)).code != 334)
            return false;
        return command(base64(m_settings.password)).code == 235;
    }
    return false;
}

SmtpClient::LoginResult SmtpClient::login()
{
    if (!connectToServer() || readReply().code != 220 || !ehlo())
        return LoginResult::Failed;
    if (m_settings.security == Security::StartTls && !startTls())
        return LoginResult::Failed;
    // Telling NotAuthenticated from Failed by the socket state lets the caller separate refused
    // credentials or a missing AUTH from a lost connection.
    if (authenticate())
        return LoginResult::Authenticated;
    if (m_socket.state() != QAbstractSocket::ConnectedState)
        return LoginResult::Failed;
    return LoginResult::NotAuthenticated;
}

void SmtpClient::mailFrom(const QString& address, qint64 size)
{
    QByteArray line = "MAIL FROM:<" + address.toUtf8() + '>';
    if (m_offersSize)
        line += " SIZE=" + QByteArray::number(size);
    m_senderAccepted = command(line).code == 250;
}

void SmtpClient::rcptTo(const QString& address)
{
    const int code = command("RCPT TO:<" + address.toUtf8() + '>').code;
    // 251 (the server will forward the mail) also counts as accepted. Only the latest rcptTo's
    // answer is kept.
    m_recipientAccepted = code == 250 || code == 251;
}

bool SmtpClient::data(const QByteArray& message)
{
    if (!m_senderAccepted || !m_recipientAccepted)
        return false;
    if (command("DATA").code != 354)
        return false;
    // The stuffed message and the final "." line go out in one send.
    if (!send(dotStuffed(message) + ".\r\n"))
        return false;
    return readReply().code == 250;
}

void SmtpClient::quit()
{
    command("QUIT");
    m_socket.disconnectFromHost();
}

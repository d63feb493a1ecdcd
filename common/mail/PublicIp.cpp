/*
 * Finds the machine's public IPv4 address by asking an IP-echo page over plain HTTP/1.0.
 * GetPublicIpAddress builds the request from the endpoint URL and reads the whole answer on a
 * blocking QTcpSocket under one deadline. It then splits off the status line and headers, undoes
 * chunked encoding when a header asks for it, and hands status and body to publicIpFromEchoPage.
 * That function keeps the text after a fixed marker only when isDottedQuad accepts it. Every
 * failure gives an empty string.
 */
#include "common/mail/PublicIp.h"

#include <QDeadlineTimer>
#include <QTcpSocket>
#include <QUrl>

namespace {

// Past this many bytes the read gives up, so a server that keeps sending cannot grow the buffer
// without bound.
constexpr qsizetype maxResponse = 64 * 1024; // an echo page is a few hundred bytes

// Undoes "Transfer-Encoding: chunked"; what cannot be read ends the body.
QByteArray dechunked(const QByteArray& body)
{
    QByteArray out;
    qsizetype pos = 0;
    while (pos < body.size()) {
        const qsizetype lineEnd = body.indexOf("\r\n", pos);
        if (lineEnd < 0)
            break;
        bool ok = false;
        // Extensions after ';' are dropped and the rest is read as hex: "1a;x=y" gives 26. A zero
        // size (the last chunk) or a non-hex line ends the body.
        const qsizetype size = body.mid(pos, lineEnd - pos).split(';').first().trimmed().toLongLong(&ok, 16);
        if (!ok || size <= 0)
            break;
        // A size beyond the answer would overflow the position below and start over forever.
        const qsizetype start = lineEnd + 2;
        if (size > body.size() - start) {
            out += body.mid(start);
            break;
        }
        out += body.mid(start, size);
        // Skips the chunk data and the CRLF that follows it.
        pos = start + size + 2;
    }
    return out;
}

} // namespace

bool isDottedQuad(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (const QString& part : parts) {
        if (part.isEmpty())
            return false;
        int value = 0;
        for (QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
            // The value is checked after every digit, so a long run of digits fails at once
            // instead of overflowing int: "0255" passes, "256" fails.
            value = value * 10 + (c.unicode() - '0');
            if (value > 255)
                return false;
        }
    }
    return true;
}

QString publicIpFromEchoPage(int httpStatus, const QByteArray& body)
{
    if (httpStatus != 200 || body.isEmpty())
        return {};
    const QString text = QString::fromUtf8(body);
    qsizetype end = 0;
    while (end < text.size() && text[end] != QLatin1Char('\r') && text[end] != QLatin1Char('\n'))
        ++end;
    const QString firstLine = text.left(end);

    static const QString marker = QStringLiteral("Current IP Address:");
    const qsizetype at = firstLine.indexOf(marker);
    QString address = at < 0 ? QString() : firstLine.mid(at + marker.size());
    const qsizetype tag = address.indexOf(QLatin1Char('<'));
    if (tag >= 0)
        address.truncate(tag);
    // Control characters, DEL and Unicode spaces all count as blank, so a tab or non-breaking
    // space around the address does not spoil it.
    const auto blank = [](QChar c) { return c.unicode() <= 0x20 || c.unicode() == 0x7f || c.isSpace(); };
    qsizetype from = 0;
    qsizetype to = address.size();
    while (from < to && blank(address[from]))
        ++from;
    while (to > from && blank(address[to - 1]))
        --to;
    address = address.mid(from, to - from);
    return isDottedQuad(address) ? address : QString();
}

QString GetPublicIpAddress(const QString& endpoint, int timeoutMs)
{
    const QUrl url(endpoint);
    // Only http URLs with a host are taken, since a plain QTcpSocket speaks no TLS.
    if (!url.isValid() || url.scheme() != QLatin1String("http") || url.host().isEmpty())
        return {};
    QByteArray path = url.path(QUrl::FullyEncoded).toLatin1();
    if (path.isEmpty())
        path = "/";
    if (url.hasQuery())
        path += '?' + url.query(QUrl::FullyEncoded).toLatin1();

    // One deadline covers connecting, writing and reading, which keeps the whole call to about
    // timeoutMs.
    const QDeadlineTimer deadline(timeoutMs);
    QTcpSocket socket;
    socket.connectToHost(url.host(), quint16(url.port(80)));
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return {};
    // With HTTP/1.0 and "Connection: close" the server marks the end of the answer by closing,
    // which is what the loop below waits for.
    const QByteArray request = "GET " + path +
                               " HTTP/1.0\r\nHost: " + url.host(QUrl::FullyEncoded).toLatin1() +
                               "\r\nUser-Agent: Tarnivo\r\nConnection: close\r\n\r\n";
    socket.write(request);
    QByteArray response;
    // Reading goes on while bytes remain unread, so data that arrived together with the close is
    // still collected.
    while (socket.state() == QAbstractSocket::ConnectedState || socket.bytesAvailable() > 0) {
        response += socket.readAll();
        if (response.size() > maxResponse || deadline.hasExpired())
            return {};
        if (socket.state() != QAbstractSocket::ConnectedState)
            break;
        // A failed wait while still connected is a time-out. A failed wait after the peer closed
        // lets the loop collect the last bytes.
        if (!socket.waitForReadyRead(int(deadline.remainingTime())) &&
            socket.state() == QAbstractSocket::ConnectedState)
            return {}; // timed out
    }
    response += socket.readAll();

    const qsizetype headerEnd = response.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return {};
    const QList<QByteArray> head = response.left(headerEnd).split('\n');
    // "HTTP/1.1 200 OK" splits into three words, and the second is the status.
    const QList<QByteArray> statusLine = head.first().trimmed().split(' ');
    if (statusLine.size() < 2 || !statusLine[0].startsWith("HTTP/"))
        return {};
    bool ok = false;
    const int status = statusLine[1].toInt(&ok);
    if (!ok)
        return {};
    QByteArray body = response.mid(headerEnd + 4);
    for (qsizetype i = 1; i < head.size(); ++i) {
        // Header names are compared lower-cased, because HTTP header names ignore case.
        const QByteArray line = head[i].trimmed().toLower();
        if (line.startsWith("transfer-encoding:") && line.contains("chunked"))
            body = dechunked(body);
    }
    return publicIpFromEchoPage(status, body);
}

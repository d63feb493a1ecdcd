/*
 * Serialises a MimeMessage into the bytes of an RFC 5322 message. toBytes writes the address,
 * subject, date and identification headers, then a multipart/related body separated by fresh
 * random boundaries. The body holds the quoted-printable HTML, an optional base64 attachment typed
 * from its file name, and an empty multipart/alternative part. The Mime functions do the encodings
 * and keep encoded lines within 76 characters. headerText and displayName take the number of
 * columns already used on the header line, so the first encoded word fits beside the header name.
 */
#include "common/mail/rules/MimeMessage.h"

#include <QMimeDatabase>
#include <QRandomGenerator>

namespace {

const QByteArray crlf = QByteArrayLiteral("\r\n");
constexpr int maxEncodedLine = 76; // RFC 2045 and 2047

bool isPlainAscii(const QString& text)
{
    // Only printable ASCII counts, so a tab or line break makes the text go through encoding.
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

// Length in bytes of the UTF-8 sequence that starts with `lead`.
int utf8SequenceLength(unsigned char lead)
{
    // The lead byte's high bits give the length: 0xC3 gives 2 and 0xE2 gives 3. A continuation or
    // invalid byte counts as 1, so the callers' loops always advance.
    if (lead < 0x80)
        return 1;
    if ((lead & 0xe0) == 0xc0)
        return 2;
    if ((lead & 0xf0) == 0xe0)
        return 3;
    if ((lead & 0xf8) == 0xf0)
        return 4;
    return 1;
}

QByteArray boundary(const char* kind)
{
    // "=_" never appears in quoted-printable or base64 text.
    const quint64 a = QRandomGenerator::global()->generate64();
    const quint64 b = QRandomGenerator::global()->generate64();
    return QByteArrayLiteral("=_Tarnivo_") + kind + '_' + QByteArray::number(a, 16) +
           QByteArray::number(b, 16);
}

// A display name as an RFC 5322 phrase.
QByteArray displayName(const QString& name, int used)
{
    if (!isPlainAscii(name))
        return Mime::headerText(name, used);
    // Any of these specials makes the name a quoted string with '"' and '\' escaped, so Smith, J.
    // becomes "Smith, J.".
    static const QByteArray specials = QByteArrayLiteral("()<>[]:;@\\,.\"");
    const QByteArray bytes = name.toLatin1();
    bool needsQuotes = false;
    for (char c : bytes)
        needsQuotes = needsQuotes || specials.contains(c);
    if (!needsQuotes)
        return bytes;
    QByteArray quoted = "\"";
    for (char c : bytes) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

// A MIME parameter; names that are not plain ASCII take the RFC 2231 form.
// A whole "Name: display name <mailbox>" header; the address goes onto a continuation line
// when the last line of the name leaves no room for it.
QByteArray addressHeader(const QByteArray& header, const QString& name, const QString& mailbox)
{
    const QByteArray head = header + ": ";
    const QByteArray phrase = displayName(name, int(head.size()));
    const QByteArray address = '<' + mailbox.toUtf8() + '>';
    const qsizetype lastBreak = phrase.lastIndexOf('\n');
    // Without a fold the column includes the header name. After a fold only the text after the
    // last newline is on the line.
    const qsizetype column = lastBreak < 0 ? head.size() + phrase.size() : phrase.size() - lastBreak - 1;
    // For example, "From: " (6) plus a 20-byte name gives column 26, and a 40-byte address with
    // its space reaches 67, which stays within 76.
    const bool fits = column + 1 + address.size() <= maxEncodedLine;
    return head + phrase + (fits ? QByteArray(" ") : crlf + ' ') + address + crlf;
}

QByteArray parameter(const QByteArray& key, const QString& value)
{
    if (isPlainAscii(value) && !value.contains(QLatin1Char('"')) && !value.contains(QLatin1Char('\\')))
        return key + "=\"" + value.toLatin1() + '"';
    // The RFC 2231 form percent-encodes the UTF-8 bytes, so "é.txt" becomes
    // name*=UTF-8''%C3%A9.txt.
    return key + "*=UTF-8''" + value.toUtf8().toPercentEncoding();
}

QByteArray mailboxDomain(const QString& mailbox)
{
    // A missing, non-ASCII or malformed domain falls back to "localhost" for the Message-ID.
    const int at = mailbox.lastIndexOf(QLatin1Char('@'));
    const QString domain = at >= 0 ? mailbox.mid(at + 1) : QString();
    if (domain.isEmpty() || !isPlainAscii(domain) || domain.contains(QLatin1Char('>')))
        return QByteArrayLiteral("localhost");
    return domain.toLatin1();
}

} // namespace

namespace Mime {

bool hasControlCharacter(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    return false;
}

QByteArray headerText(const QString& text, int used)
{
    if (isPlainAscii(text))
        return text.toLatin1();
    static const QByteArray prefix = QByteArrayLiteral("=?UTF-8?B?");
    static const QByteArray suffix = QByteArrayLiteral("?=");
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    int column = used;
    int pos = 0;
    while (pos < utf8.size()) {
        if (!out.isEmpty()) {
            // Each further encoded word starts on a continuation line, whose leading space counts
            // as column 1.
            out += crlf + ' ';
            column = 1;
        }
        // Room on this line for the base64 of whole characters only.
        const int room = maxEncodedLine - column - int(prefix.size() + suffix.size());
        // Base64 turns 3 bytes into 4 characters. With used = 9, room is 76 - 9 - 12 = 55, so a
        // word carries at most 39 bytes. The floor of 4 bytes lets any single character through.
        const int maxBytes = qMax(room / 4 * 3, 4);
        int take = 0;
        // Characters are never split between words, because each word must decode to valid UTF-8
        // on its own.
        while (pos + take < utf8.size()) {
            const int len = utf8SequenceLength(static_cast<unsigned char>(utf8[pos + take]));
            if (take + len > maxBytes)
                break;
            take += len;
        }
        if (take == 0) // cannot happen with 4 bytes of room, but never loop forever
            take =
                qMin<int>(utf8SequenceLength(static_cast<unsigned char>(utf8[pos])), int(utf8.size()) - pos);
        const QByteArray word = prefix + utf8.mid(pos, take).toBase64() + suffix;
        out += word;
        column += int(word.size());
        pos += take;
    }
    return out;
}

QByteArray quotedPrintable(const QByteArray& data)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray normalized = data;
    // Turning CRLF into LF first writes each hard break as one CRLF. A lone CR stays and is
    // encoded as =0D.
    normalized.replace("\r\n", "\n");
    const QList<QByteArray> lines = normalized.split('\n');
    QByteArray out;
    for (qsizetype li = 0; li < lines.size(); ++li) {
        const QByteArray& line = lines[li];
        int column = 0;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(line[i]);
            const bool last = i == line.size() - 1;
            QByteArray token;
            // A space or tab at the end of a line is encoded as =20 or =09, since trailing blanks
            // may be stripped in transit.
            if ((c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !last))
                token = QByteArray(1, char(c));
            else
                token = QByteArray{"=", 1} + hex[c >> 4] + hex[c & 15];
            // Keep one place for the soft break's "=".
            const bool room = column + token.size() <= maxEncodedLine - 1 ||
                              (last && column + token.size() <= maxEncodedLine);
            if (!room) {
                out += "=" + crlf;
                column = 0;
            }
            out += token;
            column += int(token.size());
        }
        if (li < lines.size() - 1)
            out += crlf;
    }
    return out;
}

QByteArray base64Lines(const QByteArray& data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray out;
    for (qsizetype i = 0; i < encoded.size(); i += maxEncodedLine) {
        if (i > 0)
            out += crlf;
        out += encoded.mid(i, maxEncodedLine);
    }
    return out;
}

QByteArray rfc5322Date(const QDateTime& moment)
{
    static const char* const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate d = moment.date();
    const QTime t = moment.time();
    // offsetFromUtc is in seconds, so 7200 gives +0200 and -16200 gives -0430.
    const int offsetMinutes = moment.offsetFromUtc() / 60;
    const int absOffset = qAbs(offsetMinutes);
    return QStringLiteral("%1, %2 %3 %4 %5:%6:%7 %8%9%10")
        .arg(QLatin1String(days[d.dayOfWeek() - 1]))
        .arg(d.day())
        .arg(QLatin1String(months[d.month() - 1]))
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(t.hour(), 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.second(), 2, 10, QLatin1Char('0'))
        .arg(offsetMinutes < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(absOffset / 60, 2, 10, QLatin1Char('0'))
        .arg(absOffset % 60, 2, 10, QLatin1Char('0'))
        .toLatin1();
}

} // namespace Mime

QByteArray MimeMessage::toBytes() const
{
    const QByteArray related = boundary("related");
    const QByteArray alternative = boundary("alternative");

    QByteArray out;
    out += addressHeader("From", senderName, mailbox);
    out += addressHeader("Reply-To", senderName, mailbox);
    out += "To: " + recipient.toUtf8() + crlf;
    // 9 is the length of "Subject: ".
    out += "Subject: " + Mime::headerText(subject, 9) + crlf;
    out += "Date: " + Mime::rfc5322Date(date) + crlf;
    // The Message-ID joins a random number and the date in milliseconds, both in hex, with the
    // sender's domain.
    out += "Message-ID: <" + QByteArray::number(QRandomGenerator::global()->generate64(), 16) + '.' +
           QByteArray::number(date.toMSecsSinceEpoch(), 16) + '@' + mailboxDomain(mailbox) + '>' + crlf;
    out += "X-Priority: 1" + crlf;
    out += "X-MSMAIL-Priority: High" + crlf;
    out += "X-mailer: Tarnivo v.2.1.0" + crlf;
    out += "MIME-Version: 1.0" + crlf;
    out +=
        "Content-Type: multipart/related; charset=\"utf-8\";" + crlf + " boundary=\"" + related + '"' + crlf;
    out += crlf;
    out += "This is a multi-part message in MIME format." + crlf;

    out += crlf + "--" + related + crlf;
    out += "Content-Type: text/html; charset=\"utf-8\"" + crlf;
    out += "Content-Description: HTML text" + crlf;
    out += "Content-Disposition: inline" + crlf;
    out += "Content-Transfer-Encoding: quoted-printable" + crlf;
    out += crlf;
    out += Mime::quotedPrintable(html.toUtf8());

    // Without a file name no attachment part is written, whatever attachmentData holds.
    if (!attachmentName.isEmpty()) {
        const QString type =
            QMimeDatabase().mimeTypeForFile(attachmentName, QMimeDatabase::MatchExtension).name();
        out += crlf + "--" + related + crlf;
        out +=
            "Content-Type: " + type.toLatin1() + ';' + crlf + ' ' + parameter("name", attachmentName) + crlf;
        out += "Content-Description: " +
               Mime::headerText(QStringLiteral("Attached file: ") + attachmentName, 21) + crlf;
        out += "Content-Disposition: attachment;" + crlf + ' ' + parameter("filename", attachmentName) + crlf;
        out += "Content-Transfer-Encoding: base64" + crlf;
        out += crlf;
        out += Mime::base64Lines(attachmentData);
    }

    out += crlf + "--" + related + crlf;
    out += "Content-Type: multipart/alternative; charset=\"utf-8\";" + crlf + " boundary=\"" + alternative +
           '"' + crlf;
    out += crlf;
    // The alternative part holds no body parts, only its closing delimiter.
    out += "--" + alternative + "--";

    out += crlf + "--" + related + "--" + crlf;
    return out;
}

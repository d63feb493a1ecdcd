#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// A document mail as one MIME message (CRLF line ends, 7-bit):
//   multipart/related
//     text/html, UTF-8, quoted-printable, inline, "HTML text"
//     the attachment, base64 (only with one)
//     an empty multipart/alternative
class MimeMessage
{
public:
    QString senderName;
    QString mailbox;
    QString recipient; // written as given
    QString subject;
    QString html;
    QString attachmentName; // empty: no attachment
    QByteArray attachmentData;
    QDateTime date = QDateTime::currentDateTime();

    QByteArray toBytes() const;
};

namespace Mime {

// A header text: as it is when plain printable ASCII, else RFC 2047 encoded words in UTF-8,
// each at most 75 characters and never splitting a character, folded onto continuation lines.
// `used` is how many characters the header line already holds before the text.
QByteArray headerText(const QString& text, int used);
QByteArray quotedPrintable(const QByteArray& data);
QByteArray base64Lines(const QByteArray& data);
// RFC 5322 date with English names and the local offset, whatever the locale.
QByteArray rfc5322Date(const QDateTime& moment);
// True when the text holds a character below U+0020 or DEL (a header or command could be cut).
bool hasControlCharacter(const QString& text);

} // namespace Mime

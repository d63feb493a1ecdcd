#include "common/mail/rules/MimeMessage.h"
#include "support/AppFolderFixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Each encoded word of a header must decode on its own: a mail reader that decodes word by word
// shows a character cut between two words as garbage.
TEST(MimeHeaderTest, EncodedWordsNeverCutACharacterAndKeepTheirLines)
{
    const QString texts[] = {
        QStringLiteral("Zestawienie materiałów DOM ŻÓŁTY [Nie odpowiadaj bezpośrednio na tego maila]"),
        QString(80, QChar(0x17c)),                                    // two bytes each
        QStringLiteral("€").repeated(60),                             // three bytes each
        QStringLiteral("a😀").repeated(40),                            // four bytes, shifted by one
        QStringLiteral("ab😀ż€").repeated(25),                         // every length in turn
        QStringLiteral("Attached file: Świadectwo kwalifikacji.pdf"), // after a longer header name
    };
    const QRegularExpression word(QStringLiteral("^=\\?UTF-8\\?B\\?([A-Za-z0-9+/=]*)\\?=$"));
    for (const QString& text : texts) {
        for (int used : {9, 21}) {
            SCOPED_TRACE(text.left(20).toStdString() + " used " + std::to_string(used));
            const QList<QByteArray> lines = Mime::headerText(text, used).split('\n');
            QString decoded;
            for (qsizetype i = 0; i < lines.size(); ++i) {
                QByteArray line = lines[i];
                if (line.endsWith('\r'))
                    line.chop(1);
                EXPECT_LE(line.size() + (i == 0 ? used : 0), 76);
                if (i > 0) {
                    ASSERT_TRUE(line.startsWith(' ')); // a folded continuation
                    line.remove(0, 1);
                }
                const QRegularExpressionMatch m = word.match(QString::fromLatin1(line));
                ASSERT_TRUE(m.hasMatch()) << line.constData();
                const QByteArray bytes = QByteArray::fromBase64(m.captured(1).toLatin1());
                const QString part = QString::fromUtf8(bytes);
                EXPECT_EQ(part.toUtf8(), bytes) << "a character is cut in " << line.constData();
                decoded += part;
            }
            EXPECT_EQ(decoded, text);
        }
    }
    // Plain ASCII stays as it is.
    EXPECT_EQ(Mime::headerText(QStringLiteral("Oferta 12/2026"), 9), QByteArray("Oferta 12/2026"));
}

// A mail reader parses the whole message back: every header line keeps within 76 characters and
// the sender's name, address and the subject come back as they were written.
TEST(MimeHeaderTest, LongPolishSenderAndSubjectFoldAndReadBack)
{
    struct Case
    {
        QString name;
        QString mailbox;
        QString subject;
    };
    const Case cases[] = {
        {QStringLiteral("Przedsiębiorstwo Usług Elektrycznych „Żółć” Łęczyca"),
         QStringLiteral("biuro.uslugi-elektryczne@przyklad-firmy.com.pl"),
         QStringLiteral("Zestawienie materiałów DOM ŻÓŁTY [Nie odpowiadaj bezpośrednio na tego maila]")},
        {QStringLiteral("Zakład Instalacji Elektrycznych Grzegorz Brzęczyszczykiewicz"),
         QStringLiteral("zaklad@przyklad.pl"),
         QStringLiteral("Oferta nr 12/2026 — instalacja w budynku przy ul. Źródlanej")},
        {QStringLiteral("Jan Kowalski"), QStringLiteral("jan@example.pl"), QStringLiteral("Faktura 1/2026")},
        {QStringLiteral("Łukasz"), QStringLiteral("l@example.pl"), QStringLiteral("ż").repeated(120)},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        MimeMessage message;
        message.senderName = c.name;
        message.mailbox = c.mailbox;
        message.recipient = QStringLiteral("klient@example.pl");
        message.subject = c.subject;
        message.html = QStringLiteral("<p>Treść</p>");
        QFile file(dir.filePath(QStringLiteral("message.eml")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(message.toBytes());
        file.close();
        const QString script = QStringLiteral(R"PY(
import email, email.header, email.policy, email.utils, json, sys
data = open(sys.argv[1], 'rb').read()
head = data.split(b'\r\n\r\n', 1)[0].split(b'\r\n')
msg = email.message_from_bytes(data, policy=email.policy.default)
raw = email.message_from_bytes(data)
def address(h):
    # Adjacent encoded words join without the folding between them, as RFC 2047 reads them.
    text = str(email.header.make_header(email.header.decode_header(raw[h])))
    a = email.utils.getaddresses([text])
    return '%d|%s|%s' % (len(a), a[0][0], a[0][1])
print(json.dumps({'longest': max(len(l) for l in head),
                  'headers': [l.decode().split(':')[0] for l in head if not l.startswith(b' ')],
                  'from': address('From'), 'replyTo': address('Reply-To'),
                  'subject': str(msg['Subject']), 'defects': len(msg.defects)}))
)PY");
        const QJsonObject out =
            QJsonDocument::fromJson(runPython(script, {file.fileName()}).toUtf8()).object();
        EXPECT_LE(out.value("longest").toInt(), 76);
        EXPECT_EQ(out.value("defects").toInt(), 0);
        const QString sender = QStringLiteral("1|") + c.name + '|' + c.mailbox;
        EXPECT_EQ(out.value("from").toString().toStdString(), sender.toStdString());
        EXPECT_EQ(out.value("replyTo").toString().toStdString(), sender.toStdString());
        EXPECT_EQ(out.value("subject").toString().toStdString(), c.subject.toStdString());
        EXPECT_EQ(out.value("headers").toArray().first().toString(), "From");
    }
}

// The subject is cut into as few encoded words as the line length allows: every line but the
// last is filled to within one base64 group and two-byte characters of the limit.
TEST(MimeHeaderTest, SubjectWordsAreAsLongAsALineAllows)
{
    const QString subject = QStringLiteral("Zestawienie materiałów DOM ŻÓŁTY [Nie odpowiadaj bezpośrednio na "
                                           "tego maila] ")
                                .repeated(3);
    const QList<QByteArray> lines = Mime::headerText(subject, 9).split('\n');
    ASSERT_GE(lines.size(), 3);
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        EXPECT_GE(lines[i].trimmed().size() + (i == 0 ? 9 : 1), 70) << lines[i].constData();
}

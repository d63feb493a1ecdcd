#include "common/mail/MimeMessage.h"

#include <QRegularExpression>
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

/*
 * Builds a switchboard list's mail texts and the PDF attachment name; the attachment name passes
 * the switchboard's name through safeFileNamePart, while the message texts use the name unchanged.
 */
#include "installation/switchboards/rules/SwitchboardMail.h"

namespace SwitchboardMail {

QString safeFileNamePart(const QString& switchboardName)
{
    QString name = switchboardName;
    for (QChar& c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f ||
            c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    // Only the run of dots at the start is replaced: the loop stops at the first other character,
    // so "..a.b" becomes "__a.b" and inner dots stay.
    for (QChar& c : name) {
        if (c != QLatin1Char('.'))
            break;
        c = QLatin1Char('_');
    }
    return name;
}

QString attachmentFileName(const QString& switchboardName)
{
    return QStringLiteral("Rozpiska ") + safeFileNamePart(switchboardName) + QStringLiteral(".pdf");
}

QString firstMessageText(const QString& switchboardName)
{
    return QStringLiteral("W załączniku przesyłam rozpiskę rozdzielnicy elektrycznej ") + switchboardName +
           QStringLiteral(". Pozdrawiam.");
}

QString againMessageText(const QString& switchboardName)
{
    return QStringLiteral("W załączniku przesyłam rozpiskę rozdzielnicę elektrycznej ") + switchboardName +
           QStringLiteral(". Pozdrawiam.");
}

} // namespace SwitchboardMail

/*
 * Reads the built-in mail account from its ini file beside the program and sets the port,
 * encryption and built-in flag itself. It returns nothing when the file is absent or lacks a
 * mailbox or server.
 */
#include "common/mail/rules/BuiltInMailAccount.h"

#include "store/AppDir.h"
#include "store/IniFile.h"
#include "store/ProgramSettings.h"

#include <QFileInfo>

std::optional<MailAccount> loadBuiltInMailAccount(const QString& senderName)
{
    const QString path = AppDir::file(builtInMailAccountFile);
    if (!QFileInfo::exists(path))
        return std::nullopt;
    const IniFile ini(path);
    const QString section = QStringLiteral("DC");
    MailAccount account;
    account.senderName = senderName;
    account.mailbox = ini.readString(section, QStringLiteral("Mail"));
    account.server = ini.readString(section, QStringLiteral("SMTP"));
    // Kept as data.ini keeps its password, so one scrambling serves both files.
    account.password = PasswordScrambling::undo(ini.readString(section, QStringLiteral("PASSWORD")));
    account.port = QStringLiteral("465");
    account.encryption = MailAccount::Encryption::Ssl;
    account.builtIn = true;
    // This check comes after filling, so a file holding only a password is still rejected.
    if (account.mailbox.isEmpty() || account.server.isEmpty())
        return std::nullopt;
    return account;
}

#pragma once

#include "store/MailAccount.h"

#include <QString>
#include <optional>

// The built-in account's mailbox, server and password are not part of the program: they are
// kept in a file beside it, with the keys of the own account in data.ini:
//
//   [DC]
//   Mail=sender mailbox (also the SMTP user name)
//   SMTP=server
//   PASSWORD=password
//
// Port 465 with implicit TLS is fixed for this account.
inline const QString builtInMailAccountFile = QStringLiteral("konto.ini");

// The account from AppDir + builtInMailAccountFile, with `senderName` as the display name;
// nothing when the file is missing or names no mailbox or server.
std::optional<MailAccount> loadBuiltInMailAccount(const QString& senderName);

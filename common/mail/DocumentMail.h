#pragma once

#include "store/MailAccount.h"

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <functional>

class DbfTable;
class QWidget;

// The three messages a send can end with.
inline const QString mailLoginFailedText = QStringLiteral("Błąd logowania. Sprawdź ustawienia.");
inline const QString mailAuthFailedText = QStringLiteral("Błąd autoryzacji. Sprawdź ustawienia.");
inline const QString mailFailedText = QStringLiteral("Błąd. Sprawdź ustawienia.");
// The built-in account was chosen but its file is not beside the program.
inline const QString mailBuiltInMissingText = QStringLiteral(
    "Brak ustawień konta pocztowego programu (plik konto.ini obok programu). Wiadomość nie została wysłana.\n"
    "Odznacz „Użyj ustawień programu” w ustawieniach i wpisz dane własnego konta pocztowego.");

// The words a document's send status takes.
struct MailStatusWords
{
    QString sending;
    QString sent;
    QString failed;
};

// Writes a send status where the document keeps it. Each call must be visible at once.
using MailStatusWriter = std::function<void(const QString& status)>;

// The status column of the row that is current in `table` now: each status is its own edit
// and post of that row, so the register's list shows it at once. Written however another program
// changed the register meanwhile, on the file as it is then, to the row that holds the document's
// number in `documentColumns` wherever it stands then; none or more than one: nothing is written.
// The grid's report of another program's change follows a status that was written, never one
// that was not: the send says why.
MailStatusWriter statusColumnOfCurrentRow(DbfTable& table, const QString& column,
                                          const QStringList& documentColumns);

// One document's message.
struct DocumentMail
{
    QString recipient;      // one address, as stored; sent to its lower-cased form
    QString subject;        // without the built-in account's suffix
    QString attachmentPath; // empty: no attachment
    QString htmlBody;       // the body from BuildDocumentMailHtml
    MailStatusWords statusWords;
    QString successMessage; // shown after a successful send; empty: none
};

// The connection's technical settings. Tests add the CA of their own server.
struct MailTransport
{
    QList<QSslCertificate> extraCaCertificates;
    int timeoutMs = 30000;
};

enum class MailSendResult
{
    Sent,
    LoginFailed,  // connection, greeting, EHLO/HELO, STARTTLS or TLS failed (or no TLS to protect the
                  // password)
    AuthFailed,   // connected, but no authentication achieved
    Failed,       // the message was refused, or an address or name held a control character
    NotConfigured // the built-in account file is missing; nothing was sent, the status is untouched
};

// Sends `mail` through `account` and keeps the document's status up to date: the sending word
// at once, then the sent or the failed word. While the exchange goes on the windows keep
// painting (the list shows the sending word) but take no input, under the busy pointer, and no
// command starts by any road (CommandGate), so nothing can start a second send or open a
// window. The outcome's message, or the success message, is shown through Prompts, however the
// status write went: a status that could not be written is said in the same box, after what
// happened to the mail (sent, in the success message's words or the recipient's address; or the
// server's refusal), and nothing is thrown for it, as nothing is to be sent again. The sending
// word that cannot be written throws its AppError, and nothing is sent.
// An unreadable attachment throws AppError before anything is sent or written.
MailSendResult SendDocumentMail(QWidget* parent, const MailAccount& account, const DocumentMail& mail,
                                const MailStatusWriter& status, const MailTransport& transport = {});

#include "common/mail/DocumentMail.h"

#include "common/BusyInputBlock.h"
#include "common/CommandGate.h"
#include "common/Prompts.h"
#include "common/mail/SmtpClient.h"
#include "common/mail/rules/BuiltInMailAccount.h"
#include "common/mail/rules/MimeMessage.h"
#include "store/AppError.h"
#include "store/DbfTable.h"
#include "store/RowIdentity.h"
#include "store/SystemError.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <exception>
#include <functional>
#include <optional>

namespace {

const QString statusRowGoneText =
    QStringLiteral("Nie można zapisać stanu wysyłki: wiersz dokumentu nie jest już dostępny.");

// A mail went out, or was refused, but its status could not be stored: said after what happened
// to the mail, in the same box.
QString statusNotStoredText(const QString& word, const QString& reason)
{
    // The row's own report says no more than this sentence does.
    const QString why =
        reason == statusRowGoneText ? QStringLiteral("Wiersz dokumentu nie jest już dostępny.") : reason;
    return QStringLiteral("Stanu wysyłki „%1” nie zapisano. %2").arg(word, why);
}

const QString builtInSubjectSuffix = QStringLiteral(" [Nie odpowiadaj bezpośrednio na tego maila]");

// Only ASCII capitals are changed; the address is otherwise sent as stored.
QString asciiLower(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return out;
}

SmtpClient::Security securityFor(const MailAccount& account)
{
    if (account.builtIn)
        return SmtpClient::Security::ImplicitTls;
    switch (account.encryption) {
    case MailAccount::Encryption::Auto:
        return SmtpClient::Security::StartTls;
    case MailAccount::Encryption::Ssl:
        return SmtpClient::Security::ImplicitTls;
    case MailAccount::Encryption::None:
        break;
    }
    return SmtpClient::Security::Plain;
}

} // namespace

MailStatusWriter statusColumnOfCurrentRow(DbfTable& table, const QString& column,
                                          const QStringList& documentColumns)
{
    const DbfTable::Bookmark row = table.bookmark();
    // The document's row is its number, not its place: another program may pack or sort the
    // register during the wait, putting another document's row at the old place.
    std::optional<RowIdentity> document;
    if (row >= 0)
        document.emplace(table, row, documentColumns);
    return [&table, document, column, documentColumns](const QString& status) mutable {
        // Another program's change to the register meanwhile, the row's other columns included,
        // stops no status: the register is taken as the file holds it now (the grid reports it)
        // and only the status column is written, over what the row holds then.
        // A register that cannot be read stores no status, and says why. The grid's report of
        // another program's change comes only after a status that was stored: with none stored
        // the send's own message says why, and nothing is to be repeated after a mail went out.
        const bool changedMeanwhile = table.reloadQuietlyIfChanged();
        if (!document)
            throw AppError(statusRowGoneText);
        // Gone, or its number written by another program into several rows none of which is told
        // from the others: nothing is written, and the message says which.
        const DbfTable::Bookmark found = document->require(table, statusRowGoneText);
        if (table.currentRecord() != found)
            table.gotoBookmark(found);
        // A search that hides the row now is a view: the status goes past it, the search stays.
        const bool pastSearch = table.currentRecord() != found && table.isFiltered();
        if (pastSearch) {
            table.setFiltered(false);
            table.gotoBookmark(found);
        }
        try {
            if (table.currentRecord() != found)
                throw AppError(statusRowGoneText);
            // A status that cannot be written is dropped: left pending, the next post of anything
            // in the register would store it after all, for a mail never sent.
            table.writeRow(DbfTable::RowChange::Edit, [&] { table.setText(column, status); });
            // The row is the row as this status left it: known by its bytes (a blank number), or
            // told by its other columns from another row given its number meanwhile.
            document.emplace(table, found, documentColumns);
        } catch (...) {
            if (pastSearch)
                table.setFiltered(true);
            throw;
        }
        if (pastSearch)
            table.setFiltered(true);
        if (changedMeanwhile)
            Q_EMIT table.fileChanged(table.changedByOtherProgramReport());
    };
}

MailSendResult SendDocumentMail(QWidget* parent, const MailAccount& account, const DocumentMail& mail,
                                const MailStatusWriter& status, const MailTransport& transport)
{
    MailAccount sender = account;
    if (account.builtIn) {
        const std::optional<MailAccount> builtIn = loadBuiltInMailAccount(account.senderName);
        if (!builtIn) {
            Prompts::error(parent, mailBuiltInMissingText);
            return MailSendResult::NotConfigured;
        }
        sender = *builtIn;
    }

    // Input and every other command stay away while the exchange waits for the server (the
    // windows go on painting); given back before any message and on every way out.
    std::optional<BusyInputBlock> busy;
    std::optional<CommandGate::Wait> gate;

    // The outcome goes to the status and its message always shows. A status that could not be
    // written is said in the same box, after what happened to the mail: the mail went out or was
    // refused all the same, so the box never reads as a change to repeat.
    // The gate stays closed until the outcome's message is closed, so that a report found during
    // the wait (another program's change to the register) comes after it, not on top of it.
    const auto finish = [&](const QString& word, const std::function<void(const QString&)>& say) {
        busy.reset();
        QString notStored;
        try {
            status(word);
        } catch (const std::exception& e) {
            notStored = statusNotStoredText(word, SystemError::describe(e));
        }
        say(notStored);
        gate.reset();
    };
    const auto fail = [&](MailSendResult result, const QString& text) {
        finish(mail.statusWords.failed, [&](const QString& notStored) {
            Prompts::error(parent, notStored.isEmpty() ? text : text + QLatin1Char('\n') + notStored);
        });
        return result;
    };

    MimeMessage message;
    message.senderName = sender.senderName;
    message.mailbox = sender.mailbox;
    message.recipient = asciiLower(mail.recipient);
    message.subject = mail.subject + (sender.builtIn ? builtInSubjectSuffix : QString());
    message.html = mail.htmlBody;

    // A line break here would let the text add header lines or SMTP commands of its own.
    for (const QString* text : {&message.recipient, &message.subject, &message.senderName, &message.mailbox})
        if (Mime::hasControlCharacter(*text))
            return fail(MailSendResult::Failed, mailFailedText);
    // An angle bracket would close the address early in MAIL FROM, RCPT TO and the header, so
    // the rest of the text would be taken as command parameters; a comma or semicolon would make
    // the To line name more addresses than the one the message goes to.
    const auto breaksOutOfAddress = [](const QString& address, QStringView characters) {
        for (QChar c : characters)
            if (address.contains(c))
                return true;
        return false;
    };
    if (breaksOutOfAddress(message.recipient, u"<>,;") || breaksOutOfAddress(message.mailbox, u"<>"))
        return fail(MailSendResult::Failed, mailFailedText);
    // A recipient with no domain is not sent: many servers would complete it with their own
    // domain and deliver the document to a stranger's mailbox.
    const qsizetype at = message.recipient.lastIndexOf(QLatin1Char('@'));
    if (at <= 0 || at == message.recipient.size() - 1)
        return fail(MailSendResult::Failed, mailFailedText);

    if (!mail.attachmentPath.isEmpty()) {
        QFile file(mail.attachmentPath);
        if (!file.open(QIODevice::ReadOnly))
            throw AppError(QStringLiteral("Nie można odczytać pliku: ") + mail.attachmentPath);
        message.attachmentName = QFileInfo(mail.attachmentPath).fileName();
        message.attachmentData = file.readAll();
    }
    const QByteArray encoded = message.toBytes();

    SmtpClient::Settings settings;
    settings.host = sender.server.trimmed();
    bool portOk = false;
    settings.port = sender.port.trimmed().toUShort(&portOk);
    if (!portOk)
        settings.port = 0; // refused at connecting: a login failure
    settings.user = sender.mailbox;
    settings.password = sender.password;
    settings.security = securityFor(sender);
    settings.extraCaCertificates = transport.extraCaCertificates;
    settings.timeoutMs = transport.timeoutMs;

    busy.emplace();
    status(mail.statusWords.sending);
    // Closed only now: what the status write sets off in the windows (a list re-read, the
    // enabling of their commands) runs as usual.
    gate.emplace();
    // The list shows the sending word before the first byte goes out.
    QCoreApplication::processEvents();

    SmtpClient client(settings);
    switch (client.login()) {
    case SmtpClient::LoginResult::Failed:
        return fail(MailSendResult::LoginFailed, mailLoginFailedText);
    case SmtpClient::LoginResult::NotAuthenticated:
        return fail(MailSendResult::AuthFailed, mailAuthFailedText);
    case SmtpClient::LoginResult::Authenticated:
        break;
    }
    client.mailFrom(sender.mailbox, encoded.size());
    client.rcptTo(message.recipient);
    if (!client.data(encoded))
        return fail(MailSendResult::Failed, mailFailedText);
    client.quit();
    finish(mail.statusWords.sent, [&](const QString& notStored) {
        if (notStored.isEmpty()) {
            if (!mail.successMessage.isEmpty())
                Prompts::info(parent, mail.successMessage);
            return;
        }
        // A mail that went out is said as sent, in the document's own words where it has them.
        const QString sent =
            mail.successMessage.isEmpty()
                ? QStringLiteral("Wiadomość została wysłana na adres %1.").arg(mail.recipient)
                : mail.successMessage;
        Prompts::warn(parent, sent + QLatin1Char('\n') + notStored);
    });
    return MailSendResult::Sent;
}

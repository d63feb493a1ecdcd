#pragma once

#include <QString>

// The values a mail send needs, as plain data: the settings (data.ini and the settings window)
// fill them, the mail code reads nothing else.

// The SMTP account a message goes out through.
struct MailAccount
{
    enum class Encryption
    {
        Auto, // STARTTLS; a server that does not offer it gets no password in clear
        Ssl,  // implicit TLS from the first byte
        None  // the user's explicit choice: never encrypted
    };

    QString senderName; // [DC] Name, shown in From
    QString mailbox;    // [DC] Mail, also the SMTP user name
    QString server;     // [DC] SMTP
    QString port;       // [DC] Port, as typed
    QString password;   // [DC] PASSWORD, already unscrambled
    Encryption encryption = Encryption::Auto;

    // "Użyj ustawień programu": send through the built-in account. Its mailbox, server and
    // password are then taken from the built-in account file beside the program (see
    // common/mail/BuiltInMailAccount.h), port 465 with implicit TLS; the fields above except senderName
    // are ignored.
    bool builtIn = false;

    // The settings window's "Szyfrowanie" items in their order; any other index is no encryption.
    static Encryption encryptionFromIndex(int index)
    {
        switch (index) {
        case 0:
            return Encryption::Auto;
        case 1:
            return Encryption::Ssl;
        default:
            return Encryption::None;
        }
    }
};

// The signature block of every mail body: the settings window's signature inputs.
struct MailSignature
{
    QString company; // company name, shown in bold
    QString person;  // name and position
    QString phone;
    QString email;
};

// Where the public address for the long footer is asked for (plain HTTP).
inline const QString defaultPublicIpEndpoint = QStringLiteral("http://checkip.dyndns.org/");

// Everything a document mail needs of the settings, read at the moment of sending.
struct MailSettings
{
    MailAccount account;
    MailSignature signature;
    // The long footer (with the public address) goes with the built-in account.
    bool useProgramMailSettings() const { return account.builtIn; }
    QString publicIpEndpoint = defaultPublicIpEndpoint;
};

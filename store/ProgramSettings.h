#pragma once

#include "store/MailAccount.h"

#include <QString>
#include <array>
#include <functional>

// The reversible scrambling of the mail password in data.ini. Keyless and length-keeping: it
// hides the password from a glance, nothing more. The scrambled text survives a round trip
// through the ini file unchanged: no line breaks, and no blanks for the reader to trim.
namespace PasswordScrambling {
QString apply(const QString& password);
QString undo(const QString& stored);
} // namespace PasswordScrambling

// The desktop's secret store for the mail password. Where one is installed and answers, the
// password lives there and data.ini keeps an empty PASSWORD; otherwise data.ini keeps it
// scrambled and is readable by its owner only.
class PasswordVault
{
public:
    // Told once whether the store kept the password.
    using WriteDone = std::function<void(bool stored)>;

    virtual ~PasswordVault() = default;
    // False when the store cannot be used or holds no password under `key`.
    virtual bool read(const QString& key, QString& password) = 0;
    // Hands the password to the store without waiting for it: `done` is called when the store
    // has answered, at once or later from the event loop, or never when it does not answer.
    virtual void write(const QString& key, const QString& password, WriteDone done) = 0;
};

struct CompanyData
{
    QString name;              // [DC] Name, also the sender's name of every e-mail
    QString street;            // [DC] Addres
    QString houseNumber;       // [DC] Numer
    QString postcode;          // [DC] Code
    QString postTown;          // [DC] Post
    QString taxNumber;         // [DC] NIP
    QString statisticalNumber; // [DC] REGON
    QString bankName;          // [DC] Bank
    QString bankAccount;       // [DC] NK
    bool operator==(const CompanyData&) const = default;
};

struct MailServerSettings
{
    enum Encryption
    {
        Auto = 0,
        Ssl = 1,
        NoEncryption = 2
    }; // the "Szyfrowanie" items in order

    QString mailbox;                    // [DC] Mail, also the SMTP user name
    QString server;                     // [DC] SMTP
    QString password;                   // [DC] PASSWORD (or the secret store), in clear only in memory
    QString port;                       // [DC] Port
    int encryption = Ssl;               // [DC] Szyfrowanie
    bool useProgramMailSettings = true; // [DC] SetSystem
    bool operator==(const MailServerSettings&) const = default;
};

// Everything data.ini holds. One shared instance, current(), is what every window reads; the
// settings window changes it only when its "OK" has written the file, so what the program uses
// is always what is saved.
class ProgramSettings
{
public:
    static constexpr int instrumentCount = 5;

    CompanyData company;
    MailServerSettings mail;
    MailSignature signature;                            // [DS]
    std::array<QString, instrumentCount> instruments;   // [ME] Miernik1 … Miernik5
    QString pdfViewerPath;                              // [REST] AdobeReader
    QString publicIpEndpoint = defaultPublicIpEndpoint; // [REST] PublicIpUrl, read when present

    // What a mail send needs, at the moment of sending.
    MailSettings mailSettings() const;

    // Reads a data.ini; a missing or unreadable file gives the defaults.
    void load(const QString& path);
    // Writes every key in its order into the file, keeping the file's other lines and order;
    // the file is made readable by its owner only. Line breaks in the texts are dropped (a
    // value is one line). Throws AppError when it cannot be written. A changed password is
    // written scrambled and handed to the secret store, without waiting for it; the file's copy
    // is taken out only once the store confirms it keeps the password.
    void save(const QString& path) const;

    bool operator==(const ProgramSettings& other) const;

    static QString dataIniPath(); // AppDir + "data.ini"

    // The settings of the run, read from data.ini at first use (again when AppDir has moved).
    static const ProgramSettings& current();
    // Writes `settings` to data.ini; only when that succeeded are they, as written, the settings
    // of the run.
    static void store(const ProgramSettings& settings);
    // Forgets the settings of the run, so the next current() reads data.ini again.
    static void forgetCurrent();

    // The secret store for the password; nullptr (the default) keeps it scrambled in data.ini.
    // Not owned.
    static void setPasswordVault(PasswordVault* vault);
};

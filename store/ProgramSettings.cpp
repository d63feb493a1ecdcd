#include "store/ProgramSettings.h"

#include "store/AppDir.h"
#include "store/AppError.h"
#include "store/IniFile.h"
#include "store/SystemError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <optional>
#include <tuple>

namespace PasswordScrambling {

namespace {

// ROT47 on printable ASCII, the blank swapped with DEL (which no one types into a password,
// and which the ini reader does not trim from the ends of a value), and a flip of the low bits
// of the second byte of a two-byte UTF-8 letter from U+00C0 on (Polish letters included).
// Each step is its own inverse and keeps the byte length.
QByteArray scramble(QByteArray bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b >= 0x21 && b <= 0x7E) {
            bytes[i] = static_cast<char>(0x21 + (b - 0x21 + 47) % 94);
        } else if (b == 0x20 || b == 0x7F) {
            bytes[i] = static_cast<char>(b == 0x20 ? 0x7F : 0x20);
        } else if (b >= 0xC3 && b <= 0xDF && i + 1 < bytes.size()) {
            const auto next = static_cast<unsigned char>(bytes[i + 1]);
            if ((next & 0xC0) == 0x80)
                bytes[i + 1] = static_cast<char>(next ^ 0x15);
            ++i;
        }
    }
    return bytes;
}

} // namespace

QString apply(const QString& password)
{
    return QString::fromUtf8(scramble(password.toUtf8()));
}

QString undo(const QString& stored)
{
    return QString::fromUtf8(scramble(stored.toUtf8()));
}

} // namespace PasswordScrambling

namespace {

const QString dc = QStringLiteral("DC");
const QString ds = QStringLiteral("DS");
const QString me = QStringLiteral("ME");
const QString rest = QStringLiteral("REST");
const QString publicIpKey = QStringLiteral("PublicIpUrl");
const QString passwordKey = QStringLiteral("PASSWORD");

PasswordVault* g_vault = nullptr;
// For each data.ini, the last password handed to the store: the answer to an earlier write
// says nothing about what the store ends up holding.
QHash<QString, quint64> g_latestVaultWrite;
quint64 g_vaultWrites = 0;
std::optional<ProgramSettings> g_current;
QString g_currentPath;

QString instrumentKey(int index)
{
    return QStringLiteral("Miernik%1").arg(index + 1);
}

// One password per data.ini, so two copies of the program on one machine keep their own.
QString vaultKey(const QString& iniPath)
{
    return QStringLiteral("smtp-password ") + QFileInfo(iniPath).absoluteFilePath();
}

void restrictToOwner(const QString& path)
{
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    if (!QFileInfo::exists(path)) {
        // Created with the narrow permissions, so the password is never readable by others.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly))
            throw AppError(QStringLiteral("Nie można zapisać pliku %1%2.")
                               .arg(QDir::toNativeSeparators(path), SystemError::lastReasonSuffix()));
        return;
    }
    QFile::setPermissions(path, ownerOnly);
}

} // namespace

MailSettings ProgramSettings::mailSettings() const
{
    MailSettings settings;
    settings.account.senderName = company.name;
    settings.account.mailbox = mail.mailbox;
    settings.account.server = mail.server;
    settings.account.port = mail.port;
    settings.account.password = mail.password;
    settings.account.encryption = MailAccount::encryptionFromIndex(mail.encryption);
    settings.account.builtIn = mail.useProgramMailSettings;
    settings.signature = signature;
    settings.publicIpEndpoint = publicIpEndpoint;
    return settings;
}

namespace {

// The scrambled password key; the reader and writer treat it on their own.
struct Secret
{
    QString& password;
};

// Every key of data.ini in the file's order, each with the setting it holds. Reading and writing
// both go through this one list, so they cannot drift apart.
template <typename Visit> void forEachKey(ProgramSettings& s, Visit&& visit)
{
    visit(dc, "Name", s.company.name);
    visit(dc, "Addres", s.company.street);
    visit(dc, "Numer", s.company.houseNumber);
    visit(dc, "Code", s.company.postcode);
    visit(dc, "Post", s.company.postTown);
    visit(dc, "NIP", s.company.taxNumber);
    visit(dc, "REGON", s.company.statisticalNumber);
    visit(dc, "Bank", s.company.bankName);
    visit(dc, "NK", s.company.bankAccount);
    visit(dc, "Mail", s.mail.mailbox);
    visit(dc, "SMTP", s.mail.server);
    visit(dc, passwordKey, Secret{s.mail.password});
    visit(dc, "Port", s.mail.port);
    visit(dc, "Szyfrowanie", s.mail.encryption);
    visit(dc, "SetSystem", s.mail.useProgramMailSettings);
    visit(ds, "Name", s.signature.company);
    visit(ds, "Nazwisko", s.signature.person);
    visit(ds, "Phone", s.signature.phone);
    visit(ds, "Mail", s.signature.email);
    for (int i = 0; i < ProgramSettings::instrumentCount; ++i)
        visit(me, instrumentKey(i), s.instruments[i]);
    visit(rest, "AdobeReader", s.pdfViewerPath);
}

// Reads each key into its setting; a missing key keeps the setting's default.
struct KeyReader
{
    const IniFile& ini;
    QString vaultKey;

    void operator()(const QString& section, const QString& key, QString& value) const
    {
        value = ini.readString(section, key, value);
    }
    void operator()(const QString& section, const QString& key, int& value) const
    {
        value = ini.readInteger(section, key, value);
    }
    void operator()(const QString& section, const QString& key, bool& value) const
    {
        value = ini.readBool(section, key, value);
    }
    void operator()(const QString& section, const QString& key, Secret secret) const
    {
        // A password in the file was written by a run without the secret store, so it is the newer.
        secret.password = PasswordScrambling::undo(ini.readString(section, key));
        QString fromVault;
        if (secret.password.isEmpty() && g_vault && g_vault->read(vaultKey, fromVault))
            secret.password = fromVault;
    }
};

struct KeyWriter
{
    IniFile& ini;
    QString previousPassword;                // as the run knows it, without asking the secret store
    std::optional<QString>& changedPassword; // set when the password differs from it

    void operator()(const QString& section, const QString& key, const QString& value) const
    {
        ini.writeString(section, key, value);
    }
    void operator()(const QString& section, const QString& key, int value) const
    {
        ini.writeInteger(section, key, value);
    }
    void operator()(const QString& section, const QString& key, bool value) const
    {
        ini.writeBool(section, key, value);
    }
    void operator()(const QString& section, const QString& key, Secret secret) const
    {
        // An unchanged password stays where it already lives, and the store is not asked: on a
        // desktop without one, asking costs seconds.
        if (secret.password == previousPassword) {
            ini.writeString(section, key, ini.readString(section, key));
            return;
        }
        // A changed one is kept in the file until the store has confirmed it keeps it.
        ini.writeString(section, key, PasswordScrambling::apply(secret.password));
        changedPassword = secret.password;
    }
};

// Takes the scrambled copy of the password out of data.ini now that the store keeps it, unless
// the file holds another one by now. When the file cannot be written, the copy stays and still
// serves.
void dropPasswordFromFile(const QString& path, const QString& scrambled)
{
    if (scrambled.isEmpty())
        return;
    try {
        IniFile ini;
        if (!ini.load(path) || ini.readString(dc, passwordKey) != scrambled)
            return;
        ini.writeString(dc, passwordKey, QString());
        ini.saveAs(path);
    } catch (const AppError&) {
    }
}

// Hands a changed password to the store without waiting for it; once the store confirms the
// latest write for this file, the file's copy is dropped.
void handPasswordToVault(const QString& path, const QString& password)
{
    if (!g_vault)
        return;
    const QString file = QFileInfo(path).absoluteFilePath();
    const quint64 write = ++g_vaultWrites;
    g_latestVaultWrite.insert(file, write);
    g_vault->write(vaultKey(file), password,
                   [file, write, scrambled = PasswordScrambling::apply(password)](bool stored) {
                       if (g_latestVaultWrite.value(file) != write)
                           return;
                       g_latestVaultWrite.remove(file);
                       if (stored)
                           dropPasswordFromFile(file, scrambled);
                   });
}

// An ini value is one line. The inputs are one-line fields, yet a pasted text may bring a line
// break along (a password copied with its line end): it would cut the value and could start a
// key of its own. The breaks are dropped before the settings are kept.
struct LineBreakRemover
{
    static void clean(QString& text)
    {
        text.remove(QLatin1Char('\r'));
        text.remove(QLatin1Char('\n'));
    }
    void operator()(const QString&, const QString&, QString& value) const { clean(value); }
    void operator()(const QString&, const QString&, Secret secret) const { clean(secret.password); }
    void operator()(const QString&, const QString&, int) const {}
    void operator()(const QString&, const QString&, bool) const {}
};

ProgramSettings withoutLineBreaks(ProgramSettings settings)
{
    forEachKey(settings, LineBreakRemover{});
    return settings;
}

} // namespace

void ProgramSettings::load(const QString& path)
{
    *this = ProgramSettings();
    IniFile ini;
    if (!ini.load(path))
        return;
    forEachKey(*this, KeyReader{ini, vaultKey(path)});
    // An index the list does not have falls back to the default, which never sends in clear.
    if (mail.encryption < MailServerSettings::Auto || mail.encryption > MailServerSettings::NoEncryption)
        mail.encryption = MailServerSettings::Ssl;
    if (ini.hasKey(rest, publicIpKey))
        publicIpEndpoint = ini.readString(rest, publicIpKey);
}

void ProgramSettings::save(const QString& path) const
{
    // Loaded first, so that an existing file keeps its order and lines and only gains the keys
    // it lacks, at the end of their section.
    IniFile ini;
    ini.load(path);
    ProgramSettings copy = withoutLineBreaks(*this);
    const QString previous = g_current && g_currentPath == path
                                 ? g_current->mail.password
                                 : PasswordScrambling::undo(ini.readString(dc, passwordKey));
    std::optional<QString> changedPassword;
    forEachKey(copy, KeyWriter{ini, previous, changedPassword});
    restrictToOwner(path);
    ini.saveAs(path);
    restrictToOwner(path);
    // Only a password the file already keeps goes to the store.
    if (changedPassword)
        handPasswordToVault(path, *changedPassword);
}

bool ProgramSettings::operator==(const ProgramSettings& other) const
{
    auto signatureTuple = [](const MailSignature& s) {
        return std::tie(s.company, s.person, s.phone, s.email);
    };
    return company == other.company && mail == other.mail &&
           signatureTuple(signature) == signatureTuple(other.signature) && instruments == other.instruments &&
           pdfViewerPath == other.pdfViewerPath && publicIpEndpoint == other.publicIpEndpoint;
}

QString ProgramSettings::dataIniPath()
{
    return AppDir::file(QStringLiteral("data.ini"));
}

const ProgramSettings& ProgramSettings::current()
{
    const QString path = dataIniPath();
    if (!g_current || g_currentPath != path) {
        ProgramSettings settings;
        settings.load(path);
        g_current = settings;
        g_currentPath = path;
    }
    return *g_current;
}

void ProgramSettings::store(const ProgramSettings& settings)
{
    const QString path = dataIniPath();
    const ProgramSettings saved = withoutLineBreaks(settings);
    saved.save(path);
    g_current = saved;
    g_currentPath = path;
}

void ProgramSettings::forgetCurrent()
{
    g_current.reset();
}

void ProgramSettings::setPasswordVault(PasswordVault* vault)
{
    g_vault = vault;
}

/*
 * Exercises ProgramSettings against a data.ini in the fixture's folder, covering defaults,
 * restarts, hand-edited files, the encryption fallback, password scrambling and the password
 * vault. current() gives a cached instance that is read lazily, store() writes the file and
 * updates that cache, and forgetCurrent() drops the cache so the next current() rereads the file,
 * which is how a restart is simulated. SetUp and TearDown detach any vault and clear the cache so
 * that no test sees state left by another.
 */
#include "store/ProgramSettings.h"

#include "store/IniFile.h"
#include "support/AppFolderFixture.h"
#include "support/MemoryVault.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Every setting with its own value, Polish letters included, so a key read into the wrong
// place shows.
ProgramSettings filledSettings()
{
    ProgramSettings s;
    // Nine values in the order the company fields are declared, matching the DC keys Name through
    // NK checked in the restart test.
    s.company = {"ELEKTRO-ŻAK",   "UL. ŁĄKOWA", "12a",         "30-001",      "KRAKÓW",
                 "123-456-78-90", "123456789",  "BANK ŚLĄSKI", "12 3456 7890"};
    s.mail.mailbox = "biuro@example.pl";
    s.mail.server = "smtp.example.pl";
    s.mail.password = "Zażółć gęślą jaźń 123!";
    s.mail.port = "587";
    // Auto is written as "0", which the restart test checks in the Szyfrowanie key.
    s.mail.encryption = MailServerSettings::Auto;
    s.mail.useProgramMailSettings = false;
    s.signature = {"Elektro-Żak", "Jan Żak, właściciel", "600100200", "jan@example.pl"};
    // The empty third entry checks that an empty value keeps its slot instead of shifting the
    // later instruments.
    s.instruments = {"MIERNIK A 1", "MIERNIK B 2", "", "MIERNIK D 4", "MIERNIK E 5"};
    s.pdfViewerPath = "/usr/bin/przeglądarka";
    return s;
}

// Returns the raw bytes on disk, so tests can see encoding, line endings and leaked text that
// IniFile parsing would hide.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// ASSERT_TRUE needs a void function; on failure it returns from this helper only, and the calling
// test carries on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Writes the bytes unchanged, so a byte-order mark and mixed line endings reach the file
    // exactly as given.
    f.write(bytes);
}

class ProgramSettingsTest : public AppFolderFixture
{
protected:
    void SetUp() override
    {
        AppFolderFixture::SetUp();
        ProgramSettings::setPasswordVault(nullptr);
        // Without this, current() could return settings cached from a folder used earlier.
        ProgramSettings::forgetCurrent();
    }
    void TearDown() override
    {
        // Each vault is a local of its test, so leaving its address registered would point at a
        // destroyed object.
        ProgramSettings::setPasswordVault(nullptr);
        ProgramSettings::forgetCurrent();
        AppFolderFixture::TearDown();
    }
};

} // namespace

TEST_F(ProgramSettingsTest, FirstRunHasTheDefaults)
{
    const ProgramSettings& s = ProgramSettings::current();
    EXPECT_TRUE(s.company.name.isEmpty());
    EXPECT_TRUE(s.mail.password.isEmpty());
    EXPECT_EQ(s.mail.encryption, MailServerSettings::Ssl);
    EXPECT_TRUE(s.mail.useProgramMailSettings);
    // current() with no file must only fill in defaults and never create data.ini.
    EXPECT_FALSE(QFileInfo::exists(path("data.ini"))); // reading writes nothing
}

TEST_F(ProgramSettingsTest, StoredSettingsSurviveARestartInTheFileLayout)
{
    const ProgramSettings saved = filledSettings();
    ProgramSettings::store(saved);
    ProgramSettings::forgetCurrent(); // the next start
    // The comparison covers every field, the password included, so the whole round trip is
    // checked.
    EXPECT_TRUE(ProgramSettings::current() == saved);

    IniFile ini(path("data.ini"));
    // A fresh file gets this fixed section order and key order, with the keys spelled exactly as
    // listed.
    EXPECT_EQ(ini.sections(), (QStringList{"DC", "DS", "ME", "REST"}));
    EXPECT_EQ(ini.keys("DC"),
              (QStringList{"Name", "Addres", "Numer", "Code", "Post", "NIP", "REGON", "Bank", "NK", "Mail",
                           "SMTP", "PASSWORD", "Port", "Szyfrowanie", "SetSystem"}));
    EXPECT_EQ(ini.keys("DS"), (QStringList{"Name", "Nazwisko", "Phone", "Mail"}));
    EXPECT_EQ(ini.keys("ME"), (QStringList{"Miernik1", "Miernik2", "Miernik3", "Miernik4", "Miernik5"}));
    EXPECT_EQ(ini.keys("REST"), (QStringList{"AdobeReader"}));
    EXPECT_EQ(ini.readString("DC", "Szyfrowanie"), "0");
    EXPECT_EQ(ini.readString("DC", "SetSystem"), "0");
    EXPECT_EQ(ini.readString("DC", "NIP"), "123-456-78-90");

    // The password is kept where only its owner reads it, and never in clear.
    const QByteArray bytes = fileBytes(path("data.ini"));
    // Neither the whole password nor a fragment of it may appear in the bytes.
    EXPECT_FALSE(bytes.contains(saved.mail.password.toUtf8()));
    EXPECT_FALSE(bytes.contains("gęślą"));
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // Only owner permission bits may be set on the file.
    EXPECT_EQ(QFileInfo(path("data.ini")).permissions() & others, QFile::Permissions());
}

TEST_F(ProgramSettingsTest, AnExistingFileKeepsItsOrderAndGainsMissingKeysAtTheEndOfTheirSection)
{
    writeFile(path("data.ini"), "[REST]\r\nAdobeReader=/opt/viewer\r\nPublicIpUrl=http://127.0.0.1:8/ip\r\n"
                                "[DC]\r\nSMTP=old.example.pl\r\nName=STARA\r\n");
    ProgramSettings s = ProgramSettings::current();
    EXPECT_EQ(s.company.name, "STARA");
    EXPECT_EQ(s.pdfViewerPath, "/opt/viewer");
    // PublicIpUrl is not among the fixed REST keys, yet it is read and must be written back
    // untouched.
    EXPECT_EQ(s.mailSettings().publicIpEndpoint, "http://127.0.0.1:8/ip");
    s.company.name = "NOWA";
    ProgramSettings::store(s);

    IniFile ini(path("data.ini"));
    // Existing sections keep their order, and the missing sections are appended after them.
    EXPECT_EQ(ini.sections(), (QStringList{"REST", "DC", "DS", "ME"}));
    EXPECT_EQ(ini.keys("REST"), (QStringList{"AdobeReader", "PublicIpUrl"}));
    EXPECT_EQ(ini.readString("REST", "PublicIpUrl"), "http://127.0.0.1:8/ip");
    // The two keys already present keep their order, and the first missing key, Addres, follows
    // them.
    EXPECT_EQ(ini.keys("DC").mid(0, 3), (QStringList{"SMTP", "Name", "Addres"}));
    EXPECT_EQ(ini.readString("DC", "Name"), "NOWA");
}

// A data.ini edited by hand in a Windows editor: byte-order mark, comments, a key given twice.
TEST_F(ProgramSettingsTest, AHandEditedFileReadsTheFirstOfTwiceGivenKeysAndKeepsItsComments)
{
    // The file has a byte-order mark, spaces around a key and value, two Name lines, and an ME
    // section that uses bare newlines.
    writeFile(path("data.ini"),
              "\xEF\xBB\xBF; dane firmy\r\n[DC]\r\nName = PIERWSZA \r\n; poprzednia nazwa:\r\n"
              "Name=DRUGA\r\n[ME]\nMiernik1=M1\n");
    ProgramSettings s = ProgramSettings::current();
    // Spaces are trimmed and the first of the two Name lines wins.
    EXPECT_EQ(s.company.name, "PIERWSZA");
    EXPECT_EQ(s.instruments[0], "M1");
    s.company.name = "NOWA";
    ProgramSettings::store(s);

    ProgramSettings::forgetCurrent();
    EXPECT_EQ(ProgramSettings::current().company.name, "NOWA");
    const QByteArray bytes = fileBytes(path("data.ini"));
    // The mark is gone, the first Name is replaced in place, and the comments and the second Name
    // stay where they were.
    EXPECT_TRUE(
        bytes.startsWith("; dane firmy\r\n[DC]\r\nName=NOWA\r\n; poprzednia nazwa:\r\nName=DRUGA\r\n"))
        << bytes.constData();
}

TEST_F(ProgramSettingsTest, EncryptionOutsideTheListFallsBackToSsl)
{
    const struct
    {
        QByteArray stored;
        int expected;
    } cases[] = {{"0", 0}, {"1", 1}, {"2", 2}, {"3", 1}, {"-1", 1}, {"x", 1}, {"", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.constData());
        writeFile(path("data.ini"), "[DC]\r\nSzyfrowanie=" + c.stored + "\r\n");
        ProgramSettings s;
        // load() on a plain instance reads the given path directly and bypasses the cached current
        // settings.
        s.load(path("data.ini"));
        EXPECT_EQ(s.mail.encryption, c.expected);
    }
}

TEST_F(ProgramSettingsTest, EveryPasswordReadsBackUnchanged)
{
    // The list covers empty, one-character, ini-special, space-padded, non-BMP and quote or
    // backslash cases.
    const QString passwords[] = {"",       "a", "Hasło123",    " spacje na końcach ", "a=b;c#", "[sekcja]",
                                 "ŻÓŁĆ€😀", "P", "O~!\"\\'`{}", "ąćęłńóśźżĄĆĘŁŃÓŚŹŻ"};
    for (const QString& password : passwords) {
        SCOPED_TRACE(password.toStdString());
        const QString stored = PasswordScrambling::apply(password);
        // Scrambling keeps the UTF-8 byte length, so for example the 9 bytes of "Hasło123" stay 9
        // bytes.
        EXPECT_EQ(stored.toUtf8().size(), password.toUtf8().size());
        // A change is demanded only above two characters; shorter inputs may come out unchanged.
        if (password.size() > 2) {
            EXPECT_NE(stored, password);
        }

        ProgramSettings s;
        s.mail.password = password;
        s.save(path("data.ini"));
        ProgramSettings back;
        back.load(path("data.ini"));
        // The space-padded password has to come back with its spaces, even though the reader trims
        // plain values.
        EXPECT_EQ(back.mail.password, password);
    }
}

TEST_F(ProgramSettingsTest, PasswordGoesToTheSecretStoreWhereOneAnswers)
{
    MemoryVault vault;
    ProgramSettings::setPasswordVault(&vault);
    ProgramSettings s = filledSettings();
    ProgramSettings::store(s);

    // With an answering vault, the PASSWORD key is still written, but its value is empty.
    EXPECT_EQ(IniFile(path("data.ini")).readString("DC", "PASSWORD"), "");
    ASSERT_EQ(vault.entries.size(), 1);
    EXPECT_EQ(vault.entries.first(), s.mail.password);
    ProgramSettings::forgetCurrent();
    // After a restart the password comes from the vault, because the file holds none.
    EXPECT_EQ(ProgramSettings::current().mail.password, s.mail.password);

    // Without an answering store the file keeps it, scrambled, and that newer copy wins later.
    vault.answers = false;
    s.mail.password = "nowe hasło";
    ProgramSettings::store(s);
    EXPECT_NE(IniFile(path("data.ini")).readString("DC", "PASSWORD"), "");
    vault.answers = true;
    ProgramSettings::forgetCurrent();
    // The vault answers again but still holds the older password; the newer copy in the file wins.
    EXPECT_EQ(ProgramSettings::current().mail.password, "nowe hasło");
}

// Asking the store can take seconds on a desktop without one: only a changed password asks it.
TEST_F(ProgramSettingsTest, SecretStoreIsAskedOnlyForAChangedPassword)
{
    MemoryVault vault;
    ProgramSettings::setPasswordVault(&vault);
    ProgramSettings s = filledSettings();
    s.mail.password.clear();
    ProgramSettings::store(s); // no password typed
    ProgramSettings::store(s);
    // An empty password never causes a vault write.
    EXPECT_EQ(vault.writes, 0);

    s.mail.password = "hasło";
    ProgramSettings::store(s);
    s.company.name = "Inna nazwa";
    ProgramSettings::store(s); // the password as it was
    // Storing an unchanged password does not count as a second write.
    EXPECT_EQ(vault.writes, 1);
    ProgramSettings::forgetCurrent();
    EXPECT_EQ(ProgramSettings::current().mail.password, "hasło");

    // A password kept in the file while the store did not answer stays there.
    vault.answers = false;
    s.mail.password = "nowe hasło";
    ProgramSettings::store(s);
    ProgramSettings::forgetCurrent();
    ProgramSettings::store(ProgramSettings::current());
    // The failed write at the previous store counts as an attempt, and storing the reloaded
    // settings adds none.
    EXPECT_EQ(vault.writes, 2);
    ProgramSettings::forgetCurrent();
    EXPECT_EQ(ProgramSettings::current().mail.password, "nowe hasło");
}

// Quick changes leave several writes waiting, and the store answers them in turn: only the
// answer to the latest one counts, and only a confirmation takes the copy out of the file.
TEST_F(ProgramSettingsTest, FileKeepsThePasswordUntilTheStoreConfirmsTheLatestWrite)
{
    MemoryVault vault;
    // With holdAnswers set, writes queue up until answer() replies to the oldest one.
    vault.holdAnswers = true;
    ProgramSettings::setPasswordVault(&vault);
    auto filePassword = [this] { return IniFile(path("data.ini")).readString("DC", "PASSWORD"); };
    ProgramSettings s = filledSettings();
    // Three quick stores queue three writes, and the last one sets the password back to
    // "pierwsze".
    for (const QString password : {"pierwsze", "drugie", "pierwsze"}) {
        s.mail.password = password;
        ProgramSettings::store(s);
    }
    EXPECT_EQ(vault.waitingWrites(), 3);
    vault.answer(true); // out of date: the store is about to hold "drugie"
    // The second confirmation is for "drugie", still not the latest write, so the file keeps its
    // scrambled copy.
    vault.answer(true);
    EXPECT_EQ(filePassword(), PasswordScrambling::apply("pierwsze"));
    // The latest write fails, so the file's copy stays, and it wins at the next start.
    vault.answer(false);
    EXPECT_EQ(filePassword(), PasswordScrambling::apply("pierwsze"));
    ProgramSettings::forgetCurrent();
    EXPECT_EQ(ProgramSettings::current().mail.password, "pierwsze"); // the file's copy wins

    s.mail.password = "trzecie";
    ProgramSettings::store(s);
    vault.answer(true);
    // Confirming the latest write clears the value, but the key stays, leaving all 15 DC keys.
    EXPECT_EQ(filePassword(), "");
    EXPECT_EQ(IniFile(path("data.ini")).keys("DC").size(), 15);
    ProgramSettings::forgetCurrent();
    EXPECT_EQ(ProgramSettings::current().mail.password, "trzecie");
}

TEST_F(ProgramSettingsTest, MailSettingsCarryTheAccountAndSignature)
{
    ProgramSettings s = filledSettings();
    // The account's sender name comes from the company name, and the encryption maps onto
    // MailAccount's own enum.
    const MailSettings m = s.mailSettings();
    EXPECT_EQ(m.account.senderName, "ELEKTRO-ŻAK");
    EXPECT_EQ(m.account.mailbox, "biuro@example.pl");
    EXPECT_EQ(m.account.password, s.mail.password);
    EXPECT_EQ(m.account.encryption, MailAccount::Encryption::Auto);
    EXPECT_FALSE(m.account.builtIn);
    EXPECT_EQ(m.signature.person, "Jan Żak, właściciel");
}

TEST_F(ProgramSettingsTest, LineBreaksPastedIntoAnInputCannotBreakTheFile)
{
    ProgramSettings s = filledSettings();
    s.mail.password = "Hasło 1\r\n";
    s.company.name = "FIRMA\nSetSystem=1";
    s.pdfViewerPath = "/usr/bin/viewer\n[DC]\nSMTP=evil.example";
    // Each of these values tries to add lines, keys or a section to the file.
    ProgramSettings::store(s);

    // What the run uses is what the next start reads.
    EXPECT_EQ(ProgramSettings::current().mail.password, "Hasło 1");
    // Line breaks are removed, not turned into new lines: a trailing CR LF is dropped and an
    // embedded newline joins the text.
    EXPECT_EQ(ProgramSettings::current().company.name, "FIRMASetSystem=1");
    const ProgramSettings run = ProgramSettings::current();
    ProgramSettings::forgetCurrent();
    // The cleaned values in use now are exactly what the next start reads back.
    EXPECT_TRUE(ProgramSettings::current() == run);

    IniFile ini(path("data.ini"));
    EXPECT_EQ(ini.sections(), (QStringList{"DC", "DS", "ME", "REST"}));
    EXPECT_EQ(ini.keys("DC").size(), 15);
    EXPECT_EQ(ini.keys("REST"), QStringList{"AdobeReader"});
    // The injected SMTP line did not reach the file, and SetSystem keeps the stored false value.
    EXPECT_EQ(ini.readString("DC", "SMTP"), "smtp.example.pl");
    EXPECT_FALSE(ProgramSettings::current().mail.useProgramMailSettings);
}

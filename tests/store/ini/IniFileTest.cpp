/*
 * Exercises the ini reader and writer. Sections and keys keep their file order and are found
 * whatever their case. Hand-edited lines survive a save, values go out and come back raw, and
 * booleans and defaults follow fixed rules. A save replaces the file whole, keeps its permissions
 * and leaves no temporary file behind. Saved files are compared as raw bytes, with CRLF line ends
 * and the blank lines the writer adds.
 */
#include "store/IniFile.h"

#include "store/AppError.h"
#include "support/AppFolderFixture.h"
#include "support/FileSizeLimit.h"

#include <QFile>

class IniFileTest : public AppFolderFixture
{
protected:
    QByteArray read(const QString& file) const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(IniFileTest, KeepsFileOrderAndFindsNamesWhateverTheirCase)
{
    const QString file = path(QStringLiteral("data.ini"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The input opens with a UTF-8 byte order mark, mixes CRLF and LF line ends, and puts blanks
    // around a key's value; the save below removes or evens out all three.
    f.write("\xEF\xBB\xBF[Zeta]\r\nb=2\r\na=1\r\n\r\n; comment\r\n[Alfa]\nKey = value with blanks  "
            "\nflag=True\n");
    f.close();

    IniFile ini(file);
    EXPECT_EQ(ini.sections(), QStringList({"Zeta", "Alfa"}));
    // Keys come in file order, b before a, whatever case the section is asked for in.
    EXPECT_EQ(ini.keys(QStringLiteral("zeta")), QStringList({"b", "a"}));
    EXPECT_EQ(ini.readString(QStringLiteral("ALFA"), QStringLiteral("key")),
              QStringLiteral("value with blanks"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("zeta"), QStringLiteral("B")), 2);
    EXPECT_TRUE(ini.hasKey(QStringLiteral("Zeta"), QStringLiteral("A")));
    EXPECT_FALSE(ini.hasKey(QStringLiteral("Zeta"), QStringLiteral("c")));

    // Changing a key keeps its place; new keys and sections go at the end.
    ini.writeString(QStringLiteral("ZETA"), QStringLiteral("B"), QStringLiteral("20"));
    ini.writeString(QStringLiteral("Zeta"), QStringLiteral("c"), QStringLiteral("3"));
    ini.writeBool(QStringLiteral("Nowa"), QStringLiteral("x"), true);
    ini.save();
    // The byte order mark is dropped, every line ends in CRLF, the new key c follows a in Zeta,
    // the comment keeps its place, and a true boolean is saved as 1.
    EXPECT_EQ(read(file), QByteArray("[Zeta]\r\nb=20\r\na=1\r\nc=3\r\n\r\n; comment\r\n[Alfa]\r\nKey=value "
                                     "with blanks\r\nflag=True\r\n\r\n"
                                     "[Nowa]\r\nx=1\r\n\r\n"));
}

// A file another program wrote, with what hand editing leaves behind.
TEST_F(IniFileTest, ReadsHandEditedFilesAndWritesBackEveryLine)
{
    const QString file = path(QStringLiteral("data.ini"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The input has a key before any section, a section name padded with blanks, padding around a
    // key and its value, a '#' comment, a key repeated in another case, a line without '=', two
    // blank lines, and a second DC part written [dc].
    f.write("\xEF\xBB\xBF"
            "Zgubiony=przed sekcją\n"
            "; firma\n"
            "[ DC ]\n"
            "  Name  =  Firma A  \n"
            "# stary adres:\n"
            "City=Kraków\n"
            "name=Firma B\n"
            "bez znaku równości\n"
            "\n"
            "\n"
            "[ME]\r\n"
            "Miernik1=M1\r\n"
            "[dc]\n"
            "Street=Długa 1\n"
            "city=Gdańsk\n");
    f.close();

    IniFile ini(file);
    // "[ DC ]" is read as DC, and the later "[dc]" joins it instead of making a third section.
    EXPECT_EQ(ini.sections(), QStringList({"DC", "ME"}));
    // The repeats of Name and City written in another case are not listed again; Street from the
    // second part follows them.
    EXPECT_EQ(ini.keys(QStringLiteral("DC")), QStringList({"Name", "City", "Street"}));
    // Of a key given twice the first counts, within a section and across its two parts.
    EXPECT_EQ(ini.readString(QStringLiteral("DC"), QStringLiteral("NAME")), QStringLiteral("Firma A"));
    EXPECT_EQ(ini.readString(QStringLiteral("DC"), QStringLiteral("City")), QStringLiteral("Kraków"));
    EXPECT_EQ(ini.readString(QStringLiteral("dc"), QStringLiteral("Street")), QStringLiteral("Długa 1"));
    EXPECT_EQ(ini.readString(QStringLiteral("ME"), QStringLiteral("Miernik1")), QStringLiteral("M1"));
    // The key before the first section cannot be read, not even with an empty section name, yet
    // the save below keeps its line.
    EXPECT_FALSE(ini.hasKey(QString(), QStringLiteral("Zgubiony")));

    ini.writeString(QStringLiteral("DC"), QStringLiteral("Name"), QStringLiteral("Nowa"));
    ini.writeString(QStringLiteral("ME"), QStringLiteral("Miernik2"), QStringLiteral("M2"));
    ini.save();
    const QByteArray saved = read(file);
    // Only the changed key's line and the section header are rewritten. The [dc] part's lines move
    // to the end of DC, the two blank lines become one that closes DC, and Miernik2 follows
    // Miernik1.
    EXPECT_EQ(saved, QByteArray("Zgubiony=przed sekcją\r\n"
                                "; firma\r\n"
                                "[DC]\r\n"
                                "Name=Nowa\r\n"
                                "# stary adres:\r\n"
                                "City=Kraków\r\n"
                                "name=Firma B\r\n"
                                "bez znaku równości\r\n"
                                "Street=Długa 1\r\n"
                                "city=Gdańsk\r\n"
                                "\r\n"
                                "[ME]\r\n"
                                "Miernik1=M1\r\n"
                                "Miernik2=M2\r\n"
                                "\r\n"));
    // Saved and read again, the file says the same and saves to the same bytes.
    IniFile again(file);
    EXPECT_EQ(again.readString(QStringLiteral("DC"), QStringLiteral("Name")), QStringLiteral("Nowa"));
    EXPECT_EQ(again.readString(QStringLiteral("DC"), QStringLiteral("City")), QStringLiteral("Kraków"));
    again.save();
    EXPECT_EQ(read(file), saved);
}

TEST_F(IniFileTest, ValuesRoundTripRawWithoutQuotingOrEscaping)
{
    const QStringList values = {QStringLiteral("a=b=c"),
                                QStringLiteral("x; y # z"),
                                QStringLiteral("\"w cudzysłowie\""),
                                QStringLiteral("'pojedyncze'"),
                                QStringLiteral("Zażółć gęślą jaźń"),
                                QStringLiteral("C:\\Users\\Łukasz\\Pulpit"),
                                QStringLiteral("%APPDATA%,@Variant(0)")};
    IniFile ini;
    for (int i = 0; i < values.size(); ++i)
        ini.writeString(QStringLiteral("Ustawienia"), QStringLiteral("k%1").arg(i), values.at(i));
    ini.saveAs(path(QStringLiteral("raw.ini")));
    const QByteArray bytes = read(path(QStringLiteral("raw.ini")));
    for (const QString& value : values)
        EXPECT_TRUE(bytes.contains(QByteArray("=" + value.toUtf8() + "\r\n"))) << value.toStdString();

    IniFile again(path(QStringLiteral("raw.ini")));
    for (int i = 0; i < values.size(); ++i)
        EXPECT_EQ(again.readString(QStringLiteral("ustawienia"), QStringLiteral("K%1").arg(i)), values.at(i));
}

TEST_F(IniFileTest, ReadsBooleansAndDefaults)
{
    struct BoolCase
    {
        const char* stored;
        bool defaultValue;
        bool expected;
    };
    // "1" and "true" in any case give true; "0" and "False" give false. "tak" and the empty string
    // are not read as booleans, so the default decides, as the two "tak" rows show.
    const QList<BoolCase> cases = {{"1", false, true},    {"0", true, false},     {"true", false, true},
                                   {"TRUE", false, true}, {"False", true, false}, {"tak", true, true},
                                   {"tak", false, false}, {"", true, true}};
    IniFile ini;
    for (const BoolCase& c : cases) {
        SCOPED_TRACE(c.stored);
        ini.writeString(QStringLiteral("S"), QStringLiteral("b"), QString::fromUtf8(c.stored));
        EXPECT_EQ(ini.readBool(QStringLiteral("s"), QStringLiteral("B"), c.defaultValue), c.expected);
    }

    IniFile missing;
    // load reports false for a missing file, and every reader then returns its default.
    EXPECT_FALSE(missing.load(path(QStringLiteral("brak.ini"))));
    EXPECT_EQ(missing.readString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("domyślna")),
              QStringLiteral("domyślna"));
    EXPECT_EQ(missing.readInteger(QStringLiteral("S"), QStringLiteral("k"), 7), 7);
    EXPECT_TRUE(missing.readBool(QStringLiteral("S"), QStringLiteral("k"), true));
    missing.writeInteger(QStringLiteral("S"), QStringLiteral("k"), 5);
    // save writes to the path given to the failed load, since a fresh IniFile opened on that path
    // reads 5.
    missing.save();
    EXPECT_EQ(IniFile(path(QStringLiteral("brak.ini"))).readInteger(QStringLiteral("S"), QStringLiteral("k")),
              5);

    IniFile unwritable;
    unwritable.writeInteger(QStringLiteral("S"), QStringLiteral("k"), 1);
    EXPECT_THROW(unwritable.saveAs(path(QStringLiteral("brak/folder/x.ini"))), AppError);
}

// A save is whole or nothing, and what an interrupted save left behind goes with the next one;
// the file keeps its permissions (a file with a password stays the owner's alone).
TEST_F(IniFileTest, SavesReplaceTheFileWholeAndClearAnInterruptedSavesLeftovers)
{
    const QString file = path(QStringLiteral("data.ini"));
    // A partial file under this name stands for an interrupted save; after the next save it must
    // be gone.
    const QString leftover = file + QStringLiteral(".tmp");
    IniFile ini;
    ini.writeString(QStringLiteral("DC"), QStringLiteral("Name"), QStringLiteral("Firma"));
    ini.saveAs(file);
    // Owner-only read and write, which the next save must keep.
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
    {
        QFile interrupted(leftover);
        ASSERT_TRUE(interrupted.open(QIODevice::WriteOnly));
        interrupted.write("[DC]\r\nNa");
    }

    ini.writeString(QStringLiteral("DC"), QStringLiteral("Name"), QStringLiteral("Nowa firma"));
    ini.save();
    EXPECT_EQ(read(file), QByteArray("[DC]\r\nName=Nowa firma\r\n\r\n"));
    EXPECT_FALSE(QFile::exists(leftover));
    const QFile::Permissions others =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    // Of the read and write bits for owner, group and others, only the owner's two may be set.
    EXPECT_EQ(QFile::permissions(file) & (others | QFile::ReadOwner | QFile::WriteOwner),
              QFile::ReadOwner | QFile::WriteOwner);

    // A save the disk cannot take leaves the file as it was and nothing beside it.
    ini.writeString(QStringLiteral("DC"), QStringLiteral("Name"), QStringLiteral("Niezapisana"));
    {
        // A size limit of 4 bytes, shorter than the new content, makes the save throw.
        const FileSizeLimit fullDisk(4);
        EXPECT_THROW(ini.save(), AppError);
    }
    EXPECT_EQ(read(file), QByteArray("[DC]\r\nName=Nowa firma\r\n\r\n"));
    EXPECT_FALSE(QFile::exists(leftover));
}

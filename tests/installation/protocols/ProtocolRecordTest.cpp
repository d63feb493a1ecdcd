/*
 * Tests protocol records against a real app folder. The sheet tables made for house and PV
 * protocols are read by an outside Python dbfread script and checked against each sheet's layout.
 * A header is written to the register table and read back. Protocol folders are removed and named.
 * SetUp prepares the folder and startup tables before every test. makeProtocol builds a kept
 * folder that later steps inspect or remove.
 */
#include "installation/protocols/rules/ProtocolRecord.h"

#include "common/documents/rules/YearlyDocumentCounter.h"
#include "store/AppError.h"
#include "support/AppFolderFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

class ProtocolRecordTest : public AppFolderFixture
{
protected:
    void SetUp() override
    {
        AppFolderFixture::SetUp();
        // The base fixture's setup runs first, so the startup tables are made inside its folder.
        makeStartupTables();
    }

    // Makes a protocol's folder and sheet tables as "Nowy protokół" does, keeping them.
    QString makeProtocol(const ProtocolRecord& record)
    {
        NewDocumentFolder made(record.series());
        record.createSheetTables(made.folder(), made);
        made.keep();
        return made.folder();
    }

    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        // ASSERT_TRUE in a void helper leaves only writeFile on failure; the calling test goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

} // namespace

TEST_F(ProtocolRecordTest, SheetTablesAsAnIndependentReaderSeesThem)
{
    const QString house = makeProtocol(ProtocolRecord::house());
    const QString pv = makeProtocol(ProtocolRecord::pv());
    // Prints one JSON object that maps each path given on the command line to its fields as [name,
    // type, length], read by a reader that shares no code with DbfTable.
    const QString script = QStringLiteral(R"(
import json, sys, dbfread
out = {}
for path in sys.argv[1:]:
    t = dbfread.DBF(path, encoding='utf-8', load=True)
    out[path] = [[f.name, f.type, f.length] for f in t.fields]
print(json.dumps(out))
)");
    QStringList paths;
    QList<FieldList> layouts;
    // Each record is paired with its own folder, so paths[t] and layouts[t] always describe the
    // same sheet for the comparison loop below.
    for (const auto& [record, folder] :
         {std::pair{&ProtocolRecord::house(), house}, std::pair{&ProtocolRecord::pv(), pv}})
        for (const ProtocolSheet& sheet : record->sheets()) {
            paths << folder + QLatin1Char('/') + sheet.fileName;
            layouts << sheet.layout();
        }
    const QJsonObject seen = QJsonDocument::fromJson(runPython(script, paths).toUtf8()).object();

    const auto descriptors = [&](const QString& path) { return seen.value(path).toArray(); };
    for (int t = 0; t < paths.size(); ++t) {
        const QString& path = paths.at(t);
        SCOPED_TRACE(path.toStdString());
        const FieldList& layout = layouts.at(t);
        const QJsonArray fields = descriptors(path);
        ASSERT_EQ(fields.size(), layout.size());
        for (int i = 0; i < layout.size(); ++i) {
            EXPECT_EQ(fields.at(i).toArray().at(0).toString(), layout.at(i).name);
            // Every column of every sheet is expected to be a character field.
            EXPECT_EQ(fields.at(i).toArray().at(1).toString(), "C");
            EXPECT_EQ(fields.at(i).toArray().at(2).toInt(), layout.at(i).width);
        }
        // No sheet may bring a memo file along.
        EXPECT_FALSE(QFileInfo::exists(DbfTable::memoFileFor(path)));
    }
    // The AC sheets of a PV protocol have exactly the descriptors of their house twins.
    for (const char* twin : {"rio", "sp", "dwr", "ru"}) {
        SCOPED_TRACE(twin);
        // For example, house rio.dbf is compared with PV rio_pv_ac.dbf.
        EXPECT_EQ(descriptors(house + "/" + twin + ".dbf"), descriptors(pv + "/" + twin + "_pv_ac.dbf"));
    }
    // A few widths as they stand, so the layouts cannot drift together unseen.
    EXPECT_EQ(descriptors(house + "/rio.dbf").at(0).toArray(), (QJsonArray{"_point", "C", 100}));
    EXPECT_EQ(descriptors(house + "/dwr.dbf").at(9).toArray(), (QJsonArray{"_kontrola", "C", 20}));
    EXPECT_EQ(descriptors(pv + "/inw_pv.dbf").at(4).toArray(), (QJsonArray{"_wejscia", "C", 10}));
    EXPECT_EQ(descriptors(pv + "/rio_pv_dc.dbf").at(1).toArray(), (QJsonArray{"_PLUS_PE", "C", 20}));
    EXPECT_EQ(descriptors(pv + "/ppoz_pv_dc.dbf").at(1).toArray(), (QJsonArray{"_correct", "C", 50}));
}

TEST_F(ProtocolRecordTest, HeaderRoundTripCutsAtWholeCharactersAndReadsStrayResultsAsNone)
{
    // The seed text uses CRLF and ends with a line break; the verdict expected below has LF and no
    // trailing break.
    writeFile(path("opis_pv.txt"), "Instalacja sprawna.\r\nDruga linia\r\n");
    const ProtocolRecord& pv = ProtocolRecord::pv();
    ProtocolHeader header = pv.defaults();
    EXPECT_EQ(header.verdict, "Instalacja sprawna.\nDruga linia");
    EXPECT_EQ(header.text(HeaderText::NetworkSystem), "TNC-S");
    EXPECT_EQ(header.text(HeaderText::DisconnectTime), "0,2");
    EXPECT_EQ(header.sheets, QList<bool>(7, false));
    header.text(HeaderText::Postcode) = QStringLiteral("ąąąąąą"); // 12 bytes into a column of 10
    header.text(HeaderText::Object) = QStringLiteral("Dach");
    header.sheets[0] = true;
    header.inspections[1] = true;
    header.results = {-1, 1, 0, -1, 1, 0};

    DbfTable reg;
    reg.open(pv.registerFolder(), pv.registerFile());
    reg.writeRow(DbfTable::RowChange::Append, [&] { pv.write(header, reg); });
    ProtocolHeader back = pv.read(reg);
    // Ten bytes hold five two-byte characters, so the sixth "ą" is dropped whole rather than
    // split.
    EXPECT_EQ(back.text(HeaderText::Postcode), "ąąąąą");
    // Restores the cut text so the equality below checks every other field exactly.
    back.text(HeaderText::Postcode) = header.text(HeaderText::Postcode);
    EXPECT_EQ(back, header);
    EXPECT_EQ(reg.text("_obiect"), "Dach");
    EXPECT_EQ(reg.text("_temp"), "");

    // Stored results outside -1..1 (here 2, -2 and 1000) are all read back as -1.
    for (const qint64 stored : {qint64(2), qint64(-2), qint64(1000)}) {
        reg.writeRow(DbfTable::RowChange::Edit, [&] { reg.setInteger("_w_kcp", stored); });
        EXPECT_EQ(pv.read(reg).results[5], -1) << stored;
    }
    // A missing seed text is an error, not an empty verdict.
    EXPECT_THROW(ProtocolRecord::house().defaults(), AppError);
}

TEST_F(ProtocolRecordTest, RemovalIsNeverRecursiveAndTakesNoDbfAlong)
{
    const ProtocolRecord& house = ProtocolRecord::house();
    const QString folder = makeProtocol(house);
    // A no.dbf in the folder does not stop the removal, and the folder itself goes.
    writeFile(folder + "/no.dbf", "x");
    house.removeProtocolFiles(folder);
    EXPECT_FALSE(QFileInfo::exists(folder));

    const QString second = makeProtocol(house);
    writeFile(second + "/zdjęcie.jpg", "obcy");
    QDir().mkdir(second + "/podkatalog");
    // A foreign file and a subfolder make removal throw, but the known sheet files are already
    // deleted by then, while the foreign entries stay.
    EXPECT_THROW(house.removeProtocolFiles(second), AppError);
    EXPECT_FALSE(QFileInfo::exists(second + "/rio.dbf"));
    EXPECT_TRUE(QFileInfo::exists(second + "/zdjęcie.jpg"));
    EXPECT_TRUE(QFileInfo(second + "/podkatalog").isDir());

    // A register number that is no plain folder name never becomes a path.
    for (const char* number : {"", ".", "..", "../protokoły_pv", "a/b", "a\\b"}) {
        SCOPED_TRACE(number);
        // Empty, dot names, parent references and either slash are all refused with AppError.
        EXPECT_THROW(house.protocolFolder(QString::fromUtf8(number)), AppError);
    }
    // A plain number resolves directly under the house series folder.
    EXPECT_EQ(house.protocolFolder("3-2026"), path("protokoły/3-2026"));
}

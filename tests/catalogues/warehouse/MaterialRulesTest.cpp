/*
 * Tests the editor's rule helpers without any window: the material key counter, stock booking,
 * gross price and save rules, web search URLs, the picture type with its stored blob layout and
 * file size limit, and the producer list file. File-backed helpers work under the fixture's
 * folder, and SetUp creates its datafile subfolder first. The small helpers read and write raw
 * files, build a PNG in memory, and build the four-byte little-endian length that starts a stored
 * picture blob.
 */
#include "catalogues/MaterialPicture.h"
#include "catalogues/rules/PriceRules.h"
#include "catalogues/rules/ProducerList.h"
#include "catalogues/rules/StockBooking.h"
#include "catalogues/rules/WebSearch.h"
#include "store/AppError.h"
#include "store/DbfTable.h"
#include "store/MaterialKeyCounter.h"
#include "store/TableLayouts.h"
#include "support/AppFolderFixture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QtEndian>

namespace {

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty bytes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // Fails the current test if the file cannot be created; f closes when it goes out of scope, so
    // the bytes are on disk before the caller goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The same side always gives the same bytes, so tests can compare a stored copy against a fresh
// call.
QByteArray pngBytes(int side = 4)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::red);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

// Builds the four-byte little-endian length that starts a picture blob, ahead of its type name.
QByteArray lengthPrefix(qint32 n)
{
    QByteArray b(4, '\0');
    qToLittleEndian<qint32>(n, b.data());
    return b;
}

class MaterialRulesTest : public AppFolderFixture
{
protected:
    void SetUp() override
    {
        AppFolderFixture::SetUp();
        QDir().mkpath(path("datafile"));
    }
};

} // namespace

TEST_F(MaterialRulesTest, KeyCounterStartsAtZeroAndKeepsTheFilesOtherEntries)
{
    DbfTable materials;
    DbfTable::create(path("datafile"), "materiały.dbf", TableLayouts::materials());
    materials.open(path("datafile"), "materiały.dbf");
    // Without mn.ini the last number is 0, so the first key is MAG-1-MAG.
    EXPECT_EQ(MaterialKeyCounter::last(), 0);
    EXPECT_EQ(MaterialKeyCounter::keyFor(MaterialKeyCounter::next(materials)), "MAG-1-MAG");

    // With No=26 stored, the next key is MAG-27-MAG; storing 27 rewrites the number and keeps the
    // other section's A=b line.
    writeFile(path("datafile/mn.ini"), "[Inne]\nA=b\n[MN]\nNo=26\n");
    EXPECT_EQ(MaterialKeyCounter::keyFor(MaterialKeyCounter::next(materials)), "MAG-27-MAG");
    MaterialKeyCounter::store(27);
    EXPECT_EQ(MaterialKeyCounter::last(), 27);
    EXPECT_TRUE(readFile(path("datafile/mn.ini")).contains("A=b"));

    // A value that is not a number reads as 0.
    writeFile(path("datafile/mn.ini"), "[MN]\nNo=abc\n");
    EXPECT_EQ(MaterialKeyCounter::last(), 0);

    // Beyond 32 bits the keys go on growing, never wrapping to a negative number.
    writeFile(path("datafile/mn.ini"), "[MN]\nNo=2147483647\n");
    // 2147483647 + 1 gives 2147483648 and does not wrap, so the counter is 64-bit.
    EXPECT_EQ(MaterialKeyCounter::keyFor(MaterialKeyCounter::next(materials)), "MAG-2147483648-MAG");
    MaterialKeyCounter::store(2147483648LL);
    EXPECT_EQ(MaterialKeyCounter::last(), 2147483648LL);
    // At the largest 64-bit value there is no next number, so next() throws instead of wrapping.
    writeFile(path("datafile/mn.ini"), "[MN]\nNo=9223372036854775807\n");
    EXPECT_THROW(MaterialKeyCounter::next(materials), AppError);
}

// A lost or older counter (no mn.ini) never hands out a key a material has or had: the next number
// skips every key in use, also those hidden by the warehouse's search or marked deleted.
TEST_F(MaterialRulesTest, KeyCounterSkipsKeysInUse)
{
    DbfTable materials;
    DbfTable::create(path("datafile"), "materiały.dbf", TableLayouts::materials());
    materials.open(path("datafile"), "materiały.dbf");
    for (const char* key : {"MAG-1-MAG", "MAG-2-MAG", "MAG-4-MAG", "MAG-X-MAG"}) {
        materials.append();
        materials.setText("_klucz", key);
        materials.post();
    }
    // The filter shows only MAG-X-MAG, yet next() still has to see keys 1 and 2 and return 3, and
    // the filter must still be on afterwards.
    materials.setFilter([](const DbfTable& t) { return t.text("_klucz") == "MAG-X-MAG"; });
    materials.setFiltered(true);
    EXPECT_EQ(MaterialKeyCounter::next(materials), 3);
    EXPECT_TRUE(materials.isFiltered());
    // With 3 stored, 4 is in use, so the next free number is 5.
    MaterialKeyCounter::store(3);
    EXPECT_EQ(MaterialKeyCounter::next(materials), 5);

    // A deleted material's key stays taken: a job row may still name it.
    materials.setFiltered(false);
    materials.writeRow(DbfTable::RowChange::Append, [&] { materials.setText("_klucz", "MAG-5-MAG"); });
    ASSERT_TRUE(materials.locate("_klucz", "MAG-5-MAG"));
    materials.remove();
    QFile::remove(MaterialKeyCounter::filePath());
    // With the counter file removed, next() again returns 3, the lowest unused number; storing 4
    // then skips the deleted MAG-5-MAG and gives 6.
    EXPECT_EQ(MaterialKeyCounter::next(materials), 3);
    MaterialKeyCounter::store(4);
    EXPECT_EQ(MaterialKeyCounter::next(materials), 6);
}

TEST(StockBookingTest, BooksInAndOutExactly)
{
    struct Case
    {
        const char* stock;
        const char* quantity;
        const char* in;
        const char* out; // nullptr: refused
    };
    // Quantities are decimal strings with a comma; the cases show exact decimal results, e.g. 0,3
    // − 0,1 = 0,2, and booking out more than the stock (0,1 − 0,2, 1,5 − 2,25) is refused.
    const Case cases[] = {
        {"0,1", "0,2", "0,3", nullptr}, {"1,5", "2,25", "3,75", nullptr}, {"12", "0", "12", "12"},
        {"2", "2", "4", "0"},           {"10", "3", "13", "7"},           {"0,3", "0,1", "0,4", "0,2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stock) + " / " + c.quantity);
        EXPECT_EQ(StockBooking::bookIn(c.stock, c.quantity), c.in);
        if (c.out) {
            EXPECT_EQ(StockBooking::bookOut(c.stock, c.quantity), c.out);
        } else {
            try {
                StockBooking::bookOut(c.stock, c.quantity);
                ADD_FAILURE() << "not refused";
            } catch (const AppError& e) {
                EXPECT_EQ(e.message(), QStringLiteral("Nie możesz usunąć więcej niż %1. Usuwana ilość jest "
                                                      "większa od stanu magazynowego.")
                                           .arg(c.stock));
            }
        }
    }
    // An empty stock or a malformed quantity throws instead of booking.
    EXPECT_THROW(StockBooking::bookIn("", "1"), AppError);
    EXPECT_THROW(StockBooking::bookOut("5", "1,2,3"), AppError);
    EXPECT_TRUE(StockBooking::isZero("0"));
    EXPECT_TRUE(StockBooking::isZero("0,00"));
    EXPECT_FALSE(StockBooking::isZero("0,5"));
    // An empty stock does not count as zero.
    EXPECT_FALSE(StockBooking::isZero(""));
}

TEST(PriceRulesTest, GrossPriceOfOneUnit)
{
    const struct
    {
        const char *net, *rate, *gross;
    } cases[] = {{"100,00", "23", "123,00"}, {"100,00", "8", "108,00"}, {"0,50", "23", "0,62"},
                 {"2,50", "23", "3,08"},     {"0,00", "23", "0,00"},    {"12,5", "0", "12,50"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.net) + " @ " + c.rate);
        EXPECT_EQ(PriceRules::grossPrice(c.net, c.rate), c.gross);
    }
    // A net price that is no amount throws instead of giving a price.
    EXPECT_THROW(PriceRules::grossPrice(",", "23"), AppError);
}

TEST(PriceRulesTest, MaterialNeedsAnIdentityOrANetPrice)
{
    // The first four arguments are identity fields and the last is the net price; with no
    // identity, a zero or malformed price gives false.
    EXPECT_FALSE(PriceRules::materialCanBeSaved("", "", "", "", "0,00"));
    EXPECT_FALSE(PriceRules::materialCanBeSaved("", "", "", "", ","));
    EXPECT_TRUE(PriceRules::materialCanBeSaved("", "", "", "", "5"));
    EXPECT_TRUE(PriceRules::materialCanBeSaved("", "", "590", "", "0,00"));
    EXPECT_TRUE(PriceRules::materialCanBeSaved("", "", "", "KABEL", "0,00"));
}

TEST(WebSearchTest, ValueIsPercentEncodedIntoTheQuery)
{
    const QUrl page = WebSearch::pageSearch(QStringLiteral("A&B #1/ŁĄ"));
    EXPECT_EQ(page.path(), "/search");
    // The characters & # / and the Polish letters are percent-encoded, the letters as their UTF-8
    // bytes.
    EXPECT_EQ(page.query(QUrl::FullyEncoded), "client=firefox-b-d&q=A%26B%20%231%2F%C5%81%C4%84");
    EXPECT_EQ(page.scheme(), "https");

    const QUrl images = WebSearch::imageSearch(QStringLiteral("YDY 3x1,5"));
    // The comma in "3x1,5" is encoded as %2C in the image search query.
    EXPECT_TRUE(images.query(QUrl::FullyEncoded).startsWith("q=YDY%203x1%2C5&client=firefox-b-d"));
    EXPECT_TRUE(images.query(QUrl::FullyEncoded).contains("&tbm=isch&"));
}

TEST_F(MaterialRulesTest, PictureBlobRoundTripAndStoredLayout)
{
    writeFile(path("a.png"), pngBytes());
    const MaterialPicture picture = MaterialPicture::fromFile(path("a.png"));
    EXPECT_EQ(picture.typeName(), "png");
    // A blob is the type name's length, the type name, then the file's bytes unchanged.
    EXPECT_EQ(picture.toBlob(), lengthPrefix(3) + "png" + pngBytes());
    EXPECT_FALSE(MaterialPicture::fromBlob(picture.toBlob()).image().isNull());
    // An empty picture gives an empty blob.
    EXPECT_TRUE(MaterialPicture().toBlob().isEmpty());

    // A JPEG is stored under "jpeg", whatever its file is called.
    QImage(8, 8, QImage::Format_RGB32).save(path("b.jpg"), "JPEG");
    EXPECT_EQ(MaterialPicture::fromFile(path("b.jpg")).typeName(), "jpeg");
}

// Each malformed blob gives an empty picture instead of an exception: too short for a length, a
// negative or oversized length, a length past the end, no data after the type name, or a type name
// with a non-letter byte.
TEST_F(MaterialRulesTest, MalformedPictureColumnsGiveNoPicture)
{
    const QByteArray png = pngBytes();
    const QByteArray blobs[] = {
        QByteArray(),
        QByteArray("\x03\x00", 2),
        lengthPrefix(-1) + "png" + png,
        lengthPrefix(0x7fffffff) + "png" + png,
        lengthPrefix(200) + "png",
        lengthPrefix(3) + "png",          // no data
        lengthPrefix(3) + "P\x01G" + png, // type name that is no word
    };
    for (const QByteArray& blob : blobs) {
        SCOPED_TRACE(blob.toHex().left(40).toStdString());
        const MaterialPicture picture = MaterialPicture::fromBlob(blob);
        EXPECT_TRUE(picture.isEmpty());
        EXPECT_TRUE(picture.image().isNull());
    }
    // Well formed but not a picture: kept, shows nothing.
    EXPECT_TRUE(MaterialPicture::fromBlob(lengthPrefix(3) + "png" + "garbage").image().isNull());
}

TEST_F(MaterialRulesTest, PictureFilesOfTwentyThousandBytesAreRefused)
{
    // Bytes after a PNG's end are ignored by readers, so padding keeps it a valid picture.
    const QByteArray png = pngBytes();
    // 19999 bytes are accepted and exactly MaxFileSize (20000) is refused, so the limit is
    // strictly below MaxFileSize.
    writeFile(path("small.png"), png + QByteArray(MaterialPicture::MaxFileSize - 1 - png.size(), '\0'));
    writeFile(path("big.png"), png + QByteArray(MaterialPicture::MaxFileSize - png.size(), '\0'));
    EXPECT_EQ(MaterialPicture::fromFile(path("small.png")).data().size(), 19999);
    try {
        MaterialPicture::fromFile(path("big.png"));
        ADD_FAILURE() << "not refused";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), "Plik graficzny *.jpg nie może przekraczać 20KB. Wybrany plik jest większy.");
    }
    writeFile(path("text.png"), "not a picture");
    // A file that is not an image is refused with an AppError.
    EXPECT_THROW(MaterialPicture::fromFile(path("text.png")), AppError);
}

TEST_F(MaterialRulesTest, PictureIsSavedInTheFormatOfTheExtension)
{
    writeFile(path("a.png"), pngBytes());
    const MaterialPicture picture = MaterialPicture::fromFile(path("a.png"));
    picture.saveTo(path("copy.png"));
    // Saving to .png writes the stored bytes unchanged.
    EXPECT_EQ(readFile(path("copy.png")), pngBytes());
    picture.saveTo(path("copy.jpg"));
    // Saving the PNG picture to .jpg re-encodes it, so the extension chooses the format.
    EXPECT_TRUE(readFile(path("copy.jpg")).startsWith("\xFF\xD8"));
    // A target folder that does not exist raises an AppError.
    EXPECT_THROW(picture.saveTo(path("no/such/folder/x.png")), AppError);
}

TEST_F(MaterialRulesTest, ProducerListWritesOnlyRealChanges)
{
    ProducerList list;
    list.load();
    EXPECT_TRUE(list.items().isEmpty());
    EXPECT_TRUE(list.add("LEGRAND"));
    EXPECT_TRUE(list.add("ŁĄCZNIK"));
    EXPECT_EQ(readFile(ProducerList::filePath()), "LEGRAND\nŁĄCZNIK\n");

    // The file is removed here so that any write by the next calls would show up as a recreated
    // file.
    QFile::remove(ProducerList::filePath());
    EXPECT_FALSE(list.add("LEGRAND")); // already listed: nothing written
    EXPECT_FALSE(list.add(""));
    EXPECT_FALSE(list.remove("ABB"));
    EXPECT_FALSE(QFile::exists(ProducerList::filePath()));

    // A real removal rewrites the file with the remaining entries.
    EXPECT_TRUE(list.remove("LEGRAND"));
    EXPECT_EQ(readFile(ProducerList::filePath()), "ŁĄCZNIK\n");

    // Loading accepts CRLF line ends and a last line without a newline.
    writeFile(ProducerList::filePath(), "ABB\r\nHAGER\nSCHNEIDER");
    ProducerList loaded;
    loaded.load();
    EXPECT_EQ(loaded.items(), QStringList({"ABB", "HAGER", "SCHNEIDER"}));
}

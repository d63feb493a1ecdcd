#include "commerce/LocalMailServer.h"
#include "commerce/OrdersWindow.h"
#include "commerce/QuoteRequestsWindow.h"
#include "commerce/UnreadableLines.h"
#include "commerce/orders/WholesalerDocumentFixture.h"
#include "common/report/ReportPreviewWindow.h"
#include "common/report/ReportTestSupport.h"
#include "store/RecordWriter.h"
#include "store/RowIdentity.h"
#include "store/SystemError.h"
#include "support/OtherProgram.h"
#include "support/PreviewScript.h"
#include "support/RowMoves.h"
#include "support/SilentMailServer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QPdfWriter>
#include <QScopeGuard>
#include <QtEndian>
#include <cerrno>

namespace {

// Another program deletes an order's first LAMPA line, before the others, and packs the lines.
void packedPastTheFirstLampa(const QString& linesFile)
{
    OtherProgram::deleteRow(linesFile, "_klucz", "MAG-3-MAG");
    OtherProgram::pack(linesFile);
}

class OrderSendAndBookTest : public WholesalerDocumentFixture
{
protected:
    // Writes a line's quantity behind the window's back, as another program might.
    void setQuantity(OrdersWindow& w, int line, const QString& quantity)
    {
        DbfTable& lines = *w.lineTable();
        lines.gotoBookmark(lines.visibleRecords().at(line));
        lines.writeRow(DbfTable::RowChange::Edit, [&] { lines.setText("_ilosc", quantity); });
    }

    // A sent order shown with its lines, as the user sees it before a command; it is the register's
    // `row`-th.
    void showSentOrder(OrdersWindow& w, const QList<std::pair<QString, QString>>& lines, int row = 0)
    {
        newDocument(w, "ELEKTRO");
        for (const auto& [key, typed] : lines)
            addLine(w, key, typed);
        w.registerTable()->writeRow(DbfTable::RowChange::Edit,
                                    [&] { w.registerTable()->setText("_status", "Wysłane"); });
        openDocument(w, row);
        w.show();
    }

    QString linesFile(OrdersWindow& w) { return w.lineTable()->filePath(); }

    // The next sent order of a test that makes one per case, shown; its number.
    QString showNextSentOrder(OrdersWindow& w, const QList<std::pair<QString, QString>>& lines, int& made)
    {
        showSentOrder(w, lines, made);
        EXPECT_EQ(w.currentNumber(), "Z" + QString::number(++made) + "-" + thisYear());
        return w.currentNumber();
    }

    // A booking `command` answered "Tak", during which another program `move`s the order's lines
    // once the first stock is written: between that stock and its lines' removal.
    void bookWhileLinesMove(OrdersWindow& w, QAction* command,
                            const std::function<void(const QString&)>& move)
    {
        DbfTable& stock = *warehouse->table();
        const QString file = linesFile(w);
        int written = 0;
        const QMetaObject::Connection moving = QObject::connect(&stock, &DbfTable::rowWritten, &stock, [&] {
            if (++written == 1)
                move(file);
        });
        prompts().reset();
        prompts().answerYes();
        command->trigger();
        QCoreApplication::processEvents();
        QObject::disconnect(moving);
    }

    QString changedText(const QString& file)
    {
        return "Plik " + file +
               " został zmieniony przez inny program. Odczytano go ponownie; sprawdź dane i w razie "
               "potrzeby powtórz ostatnią zmianę.";
    }
};

} // namespace

TEST_F(OrderSendAndBookTest, SentOrderIsBookedWholeIntoTheWarehouse)
{
    SmtpTestServer server(LocalMailServer::options());
    ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
    OrdersWindow w(shared);
    LocalMailServer::use(shared, w, server);
    newDocument(w, "ELEKTRO");
    const QString z1 = "Z1-" + thisYear();
    addLine(w, "MAG-1-MAG", "2,5");
    addLine(w, "MAG-2-MAG", "2");
    addLine(w, "MAG-2-MAG", "0,00001");
    addLine(w, "MAG-3-MAG", "1");

    // Booking before sending is refused.
    w.bookOrderAction()->trigger();
    EXPECT_EQ(prompts().lastMessage(), "Aby dodać materiał do magazynu, najpierw trzeba wysłać zamówienie.");
    EXPECT_EQ(stockOf("MAG-1-MAG"), "10");

    prompts().answerYes();
    w.sendAction()->trigger();
    EXPECT_EQ(prompts().questions().value(0), "Czy chcesz wysłać zamówienie nr: " + z1 + "?");
    EXPECT_EQ(w.registerValue("_status"), "Wysłane");
    EXPECT_FALSE(w.linesOpen()); // the status write closed the lines
    ASSERT_TRUE(server.received());
    EXPECT_EQ(server.session()["rcpt_tos"].toArray(), QJsonArray{"jan.kowal@hurt.pl"});
    const QJsonObject message = parseReceivedMessage(server.messagePath());
    EXPECT_EQ(message["subject"].toString(), "Zamówienie materiałów");
    const QString html = message["root"]["children"][0]["text"].toString();
    EXPECT_TRUE(html.contains("<h4><b>Zamówienie z dnia " + QDate::currentDate().toString("dd.MM.yyyy") +
                              " nr: " + z1 + "</b></h4>"))
        << html.toStdString();
    EXPECT_TRUE(
        html.contains("<tr>\n<td>K-1</td>\n<td>KABEL YDY 3X2,5</td>\n<td>SZT.</td>\n<td>2,5</td>\n</tr>"))
        << html.toStdString();
    EXPECT_TRUE(html.contains("<!-- and so on... --> \n </tbody></table>"));

    // A second send asks the re-send question; No sends nothing.
    openDocument(w, 0);
    w.sendAction()->trigger();
    EXPECT_EQ(prompts().questions().value(1),
              "Zamówienie materiałów " + z1 + " zostało już wysłane. Czy chcesz wysłać je ponownie?");
    EXPECT_TRUE(w.linesOpen());

    // One material left the warehouse meanwhile; one line has a quantity that is no number.
    {
        DbfTable& stock = *warehouse->table();
        ASSERT_TRUE(stock.locate("_klucz", "MAG-3-MAG"));
        stock.remove();
    }
    setQuantity(w, 1, "1,2,3");
    prompts().answerYes();
    w.bookOrderAction()->trigger();
    EXPECT_EQ(prompts().questions().value(2), "Czy chcesz dodać do magazynu wszystkie pozycje z zamówienia?");
    EXPECT_EQ(prompts().lastMessage(),
              "Pozycja GNIAZDO: „1,2,3” nie jest prawidłową liczbą. Nic nie zostało dodane do magazynu.");
    EXPECT_EQ(stockOf("MAG-1-MAG"), "10");
    EXPECT_EQ(lineColumn("zamówienia", z1, "_ilosc").size(), 4);

    // With a search left on in the warehouse that hides every material, booking still finds them
    // and says how many lines went in and which stayed.
    setQuantity(w, 1, "2");
    warehouse->columnChooser()->setCurrentIndex(1);
    QTest::keyClicks(warehouse->searchField(), "NIC TAKIEGO");
    ASSERT_EQ(warehouse->table()->recordCount(), 0);
    prompts().answerYes();
    w.bookOrderAction()->trigger();
    EXPECT_EQ(prompts().lastMessage(),
              "Dodano do magazynu pozycji: 3.\nW zamówieniu zostały pozycje, których "
              "materiału nie ma w magazynie (został z niego usunięty):\nLAMPA");
    EXPECT_EQ(warehouse->searchField()->text(), "NIC TAKIEGO");
    EXPECT_EQ(warehouse->table()->recordCount(), 0);
    warehouse->clearSearch();
    EXPECT_EQ(stockOf("MAG-1-MAG"), "12,5");
    EXPECT_EQ(stockOf("MAG-2-MAG"), "5,00001"); // exact: no rounding to 4 decimals
    EXPECT_EQ(lineColumn("zamówienia", z1, "_naz_tow"), QStringList{"LAMPA"});
    EXPECT_EQ(w.registerValue("_status"), "Wysłane");
}

TEST_F(OrderSendAndBookTest, OneLineIsBookedPastTheWarehouseSearchOrTheUserIsToldWhyNot)
{
    OrdersWindow w(shared);
    newDocument(w, "ELEKTRO");
    addLine(w, "MAG-1-MAG", "2");
    w.registerTable()->writeRow(DbfTable::RowChange::Edit,
                                [&] { w.registerTable()->setText("_status", "Wysłane"); });
    openDocument(w, 0);

    addLine(w, "MAG-3-MAG", "1");
    {
        DbfTable& stock = *warehouse->table();
        ASSERT_TRUE(stock.locate("_klucz", "MAG-3-MAG"));
        stock.remove();
    }

    // Not Yes: nothing.
    w.linesGrid()->setCurrentIndex(w.linesGrid()->model()->index(0, 0));
    w.bookLineAction()->trigger();
    EXPECT_EQ(prompts().questions().value(0),
              "Czy chcesz dodać do magazynu KABEL YDY 3X2,5 z listy zamówienia?");
    EXPECT_EQ(stockOf("MAG-1-MAG"), "10");

    // A search in the warehouse that hides the material is a view: the line is booked, and the
    // warehouse keeps its search.
    warehouse->columnChooser()->setCurrentIndex(1);
    QTest::keyClicks(warehouse->searchField(), "GNIAZDO");
    const QString shownBefore = warehouse->currentValue("_klucz");
    prompts().answerYes();
    w.bookLineAction()->trigger();
    EXPECT_TRUE(prompts().messages().isEmpty());
    EXPECT_EQ(lineColumn("zamówienia", w.currentNumber(), "_naz_tow"), QStringList{"LAMPA"});
    EXPECT_EQ(warehouse->searchField()->text(), "GNIAZDO");
    EXPECT_EQ(warehouse->currentValue("_klucz"), shownBefore);
    warehouse->clearSearch();
    EXPECT_EQ(stockOf("MAG-1-MAG"), "12");

    // A material gone from the warehouse: the line stays and the user is told which and why.
    prompts().answerYes();
    w.bookLineAction()->trigger();
    EXPECT_EQ(prompts().lastMessage(),
              "Nie dodano do magazynu LAMPA: tego materiału nie ma w magazynie (został "
              "z niego usunięty). Pozycja zostaje w zamówieniu.");
    EXPECT_EQ(lineColumn("zamówienia", w.currentNumber(), "_naz_tow"), QStringList{"LAMPA"});

    prompts().answerYes();
    w.bookOrderAction()->trigger();
    EXPECT_EQ(prompts().lastMessage(),
              "Dodano do magazynu pozycji: 0.\nW zamówieniu zostały pozycje, których "
              "materiału nie ma w magazynie (został z niego usunięty):\nLAMPA");
    prompts().answerYes();
    w.removeLineAction()->trigger();
    EXPECT_EQ(w.linesGrid()->model()->rowCount(), 0);
    EXPECT_FALSE(w.bookAction()->isEnabled());
    EXPECT_FALSE(w.printAction()->isEnabled());
}

TEST_F(OrderSendAndBookTest, QuoteRequestIsMailedWithItsOwnWords)
{
    SmtpTestServer server(LocalMailServer::options());
    ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
    QuoteRequestsWindow q(shared);
    LocalMailServer::use(shared, q, server);
    newDocument(q, "ELEKTRO");
    addLine(q, "MAG-2-MAG", "4");
    const QString w1 = "W1-" + thisYear();
    prompts().answerYes();
    q.sendAction()->trigger();
    EXPECT_EQ(prompts().questions().value(0), "Czy chcesz wysłać prośbę o wycenę nr: " + w1 + "?");
    EXPECT_EQ(q.registerValue("_status"), "Wysłane");
    ASSERT_TRUE(server.received());
    const QJsonObject message = parseReceivedMessage(server.messagePath());
    EXPECT_EQ(message["subject"].toString(), "Wycena materiałów");
    const QString html = message["root"]["children"][0]["text"].toString();
    EXPECT_TRUE(html.contains("<h4><b>Prośba o wycenę z dnia " + QDate::currentDate().toString("dd.MM.yyyy") +
                              " nr: " + w1 + "</b></h4>"));
    EXPECT_TRUE(html.contains("<td>GNIAZDO</td>"));

    openDocument(q, 0);
    q.sendAction()->trigger();
    EXPECT_EQ(prompts().questions().value(1),
              "Prośba o wycenę nr: " + w1 + " została już wysłana. Czy chcesz wysłać ją ponownie?");
}

// Another program changes the order's lines after they were shown: the whole order is booked as
// the file holds it when "Tak" is answered, a line removed meanwhile included.
TEST_F(OrderSendAndBookTest, AWholeOrderIsBookedFromItsLinesAsTheFileHoldsThemNow)
{
    OrdersWindow w(shared);
    showSentOrder(w, {{"MAG-1-MAG", "3"}, {"MAG-2-MAG", "2"}});
    const QString z1 = w.currentNumber();
    ASSERT_EQ(lineColumn("zamówienia", z1, "_ilosc"), QStringList({"3", "2"}));

    OtherProgram::setText(linesFile(w), "_klucz", "MAG-1-MAG", "_ilosc", "7");
    OtherProgram::deleteRow(linesFile(w), "_klucz", "MAG-2-MAG");
    const qsizetype shownBefore = prompts().messages().size();
    prompts().answerYes();
    w.bookOrderAction()->trigger();
    QCoreApplication::processEvents();

    EXPECT_EQ(stockOf("MAG-1-MAG"), "17");
    EXPECT_EQ(stockOf("MAG-2-MAG"), "3");
    // The booking's report is all that shows: it was made from the file as it is.
    EXPECT_EQ(prompts().messages().mid(shownBefore), QStringList{"Dodano do magazynu pozycji: 1."});
    EXPECT_TRUE(lineColumn("zamówienia", z1, "_ilosc").isEmpty());
}

// Once the first material is booked, another program books onto the next one: its stock is
// booked onto as the file holds it then. Then it leaves the warehouse file broken off, so the
// stock after that cannot be written: the message says which lines went in and which stayed in the
// order, where the booked ones are gone, so that booking again adds each line once.
TEST_F(OrderSendAndBookTest, ABookingStoppedOnTheWaySaysWhichLinesWentIn)
{
    OrdersWindow w(shared);
    showSentOrder(w, {{"MAG-1-MAG", "3"}, {"MAG-2-MAG", "2"}, {"MAG-3-MAG", "4"}});
    const QString z1 = w.currentNumber();
    DbfTable& stock = *warehouse->table();
    const QString stockFile = stock.filePath();
    int written = 0;
    QObject::connect(&stock, &DbfTable::rowWritten, &stock, [&] {
        if (++written == 1)
            OtherProgram::setText(stockFile, "_klucz", "MAG-2-MAG", "_ilosc", "50");
        else
            OtherProgram::countOneRowMore(stockFile);
    });
    const qsizetype shownBefore = prompts().messages().size();
    prompts().answerYes();
    w.bookOrderAction()->trigger();
    QCoreApplication::processEvents();

    EXPECT_EQ(prompts().messages().mid(shownBefore),
              QStringList{"Dodano do magazynu pozycji: 2.\nNie dodano do magazynu (zostają w zamówieniu): "
                          "LAMPA.\nPlik " +
                          stockFile + " jest uszkodzony (liczba wierszy większa niż plik)."});
    // Read through the window's table: the broken-off file no longer opens.
    const auto shownStock = [&](const char* key) {
        return stock.locate("_klucz", key) ? stock.text("_ilosc") : QString("(brak)");
    };
    EXPECT_EQ(shownStock("MAG-1-MAG"), "13");
    EXPECT_EQ(shownStock("MAG-2-MAG"), "52");
    EXPECT_EQ(shownStock("MAG-3-MAG"), "0");
    EXPECT_EQ(lineColumn("zamówienia", z1, "_ilosc"), QStringList{"4"});
}

// The writes of the warehouse file fail from the header update of GNIAZDO's booking on, its row
// written: GNIAZDO is in the stock, so the message says it went in and it leaves the order; only
// LAMPA stays. A second "Wszystko" once the disk takes writes again books LAMPA alone.
TEST_F(OrderSendAndBookTest, ABookingWhoseRowIsWrittenIsReportedAsBookedAndNotBookedTwice)
{
    OrdersWindow w(shared);
    showSentOrder(w, {{"MAG-1-MAG", "3"}, {"MAG-2-MAG", "2"}, {"MAG-3-MAG", "4"}});
    const QString z1 = w.currentNumber();
    DbfTable& stock = *warehouse->table();
    const QString stockFile = stock.filePath();
    ASSERT_TRUE(stock.locate("_klucz", "MAG-2-MAG"));
    QFile header(stockFile);
    ASSERT_TRUE(header.open(QIODevice::ReadOnly));
    const QByteArray head = header.read(12);
    const qint64 gniazdoRow =
        qFromLittleEndian<quint16>(head.constData() + 8) +
        qint64(stock.currentRecord()) * qFromLittleEndian<quint16>(head.constData() + 10);
    bool failing = false;
    RecordWriter::setTestHook([&](const QString& file, qint64 offset, qint64 length) -> qint64 {
        if (file != stockFile)
            return length;
        if (failing)
            return 0;
        failing = offset == gniazdoRow;
        return length;
    });
    const auto noFaults = qScopeGuard([] { RecordWriter::setTestHook({}); });
    const qsizetype shownBefore = prompts().messages().size();
    prompts().answerYes();
    w.bookOrderAction()->trigger();
    QCoreApplication::processEvents();
    RecordWriter::setTestHook({});

    EXPECT_EQ(prompts().messages().mid(shownBefore),
              QStringList{"Dodano do magazynu pozycji: 2.\nNie dodano do magazynu (zostają w zamówieniu): "
                          "LAMPA.\n" +
                          SystemError::cannotSaveMessage(stockFile, EIO)});
    EXPECT_EQ(stockOf("MAG-1-MAG"), "13");
    EXPECT_EQ(stockOf("MAG-2-MAG"), "5");
    EXPECT_EQ(stockOf("MAG-3-MAG"), "0");
    EXPECT_EQ(lineColumn("zamówienia", z1, "_naz_tow"), QStringList{"LAMPA"});

    prompts().answerYes();
    w.bookOrderAction()->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(prompts().lastMessage(), "Dodano do magazynu pozycji: 1.");
    EXPECT_EQ(stockOf("MAG-2-MAG"), "5");
    EXPECT_EQ(stockOf("MAG-3-MAG"), "4");
    EXPECT_TRUE(lineColumn("zamówienia", z1, "_naz_tow").isEmpty());
}

// Once KABEL's stock is written, another program packs or sorts the order's lines before KABEL's
// line leaves the order: the booked lines leave it wherever they stand now, the LAMPA lines (their
// material gone from the warehouse) stay. A booked line that cannot be told from another any more
// ends the booking with nothing of it removed, and the message says it went in.
TEST_F(OrderSendAndBookTest, TheBookedLinesLeaveTheOrderWhereverAnotherProgramMovedThem)
{
    const QString report = "Dodano do magazynu pozycji: 2.\nW zamówieniu zostały pozycje, których "
                           "materiału nie ma w magazynie (został z niego usunięty):\nLAMPA\nLAMPA";
    const struct
    {
        const char* name;
        std::function<void(const QString& file)> move;
        QStringList keys;
        QStringList quantities;
        QString gniazdoStock;
        bool notUnique;
    } cases[] = {
        {"a line before it deleted and packed", packedPastTheFirstLampa, {"MAG-3-MAG"}, {"5"}, "5", false},
        {"sorted: swapped with a line before it",
         [](const QString& file) { OtherProgram::swapRows(file, "_klucz", "MAG-1-MAG", "MAG-3-MAG"); },
         {"MAG-3-MAG", "MAG-3-MAG"},
         {"1", "5"},
         "5",
         false},
        {"it deleted and packed",
         [](const QString& file) {
             OtherProgram::deleteRow(file, "_klucz", "MAG-1-MAG");
             OtherProgram::pack(file);
         },
         {"MAG-3-MAG", "MAG-3-MAG"},
         {"1", "5"},
         "5",
         false},
        {"copied over a later line, then sorted away from its place",
         [](const QString& file) {
             OtherProgram::copyRow(file, "_klucz", "MAG-1-MAG", "MAG-2-MAG");
             OtherProgram::swapRows(file, "_klucz", "MAG-1-MAG", "MAG-3-MAG");
         },
         {"MAG-1-MAG", "MAG-3-MAG", "MAG-3-MAG", "MAG-1-MAG"},
         {"3", "1", "5", "3"},
         "3",
         true},
    };
    OrdersWindow w(shared);
    DbfTable& stock = *warehouse->table();
    int order = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString number = showNextSentOrder(
            w, {{"MAG-3-MAG", "1"}, {"MAG-1-MAG", "3"}, {"MAG-3-MAG", "5"}, {"MAG-2-MAG", "2"}}, order);
        // The warehouse as the fixture made it, but LAMPA gone from it.
        for (const auto& [key, quantity] : {std::pair{"MAG-1-MAG", "10"}, std::pair{"MAG-2-MAG", "3"}}) {
            ASSERT_TRUE(stock.locate("_klucz", key));
            stock.writeRow(DbfTable::RowChange::Edit, [&] { stock.setText("_ilosc", quantity); });
        }
        ASSERT_TRUE(stock.locate("_klucz", "MAG-3-MAG"));
        stock.remove();
        bookWhileLinesMove(w, w.bookOrderAction(), c.move);

        const QString said =
            c.notUnique ? "Dodano do magazynu pozycji: 0.\nW zamówieniu zostały pozycje, których materiału "
                          "nie ma w magazynie (został z niego usunięty):\nLAMPA\nLAMPA\nDodano do "
                          "magazynu, ale nie usunięto z zamówienia (nie dodawaj ich ponownie): KABEL YDY "
                          "3X2,5.\nNie dodano do magazynu (zostają w zamówieniu): GNIAZDO.\n" +
                              RowIdentity::notUniqueMessage(*w.lineTable())
                        : report;
        EXPECT_EQ(prompts().messages(), QStringList{said});
        EXPECT_EQ(lineColumn("zamówienia", number, "_klucz"), c.keys);
        EXPECT_EQ(lineColumn("zamówienia", number, "_ilosc"), c.quantities);
        EXPECT_EQ(stockOf("MAG-1-MAG"), "13");
        EXPECT_EQ(stockOf("MAG-2-MAG"), c.gniazdoStock);
        stock.writeRow(DbfTable::RowChange::Append, [&] {
            stock.setText("_klucz", "MAG-3-MAG");
            stock.setText("_naz_tow", "LAMPA");
        });
    }
}

// Once the chosen line's stock is written, another program packs or sorts the order's lines before
// the line leaves the order: it leaves it wherever it stands now, and the other lines stay. A line
// that cannot be told from another any more stays, and the message says it went in.
TEST_F(OrderSendAndBookTest, TheBookedLineLeavesTheOrderWhereverAnotherProgramMovedIt)
{
    const struct
    {
        const char* name;
        std::function<void(const QString& file)> move;
        QStringList keys;
        bool notUnique;
    } cases[] = {
        {"a line before it deleted and packed", packedPastTheFirstLampa, {"MAG-2-MAG"}, false},
        {"sorted: swapped with the line after it",
         [](const QString& file) { OtherProgram::swapRows(file, "_klucz", "MAG-1-MAG", "MAG-2-MAG"); },
         {"MAG-3-MAG", "MAG-2-MAG"},
         false},
        {"copied over the line after it, then sorted away from its place",
         [](const QString& file) {
             OtherProgram::copyRow(file, "_klucz", "MAG-1-MAG", "MAG-2-MAG");
             OtherProgram::swapRows(file, "_klucz", "MAG-1-MAG", "MAG-3-MAG");
         },
         {"MAG-1-MAG", "MAG-3-MAG", "MAG-1-MAG"},
         true},
    };
    OrdersWindow w(shared);
    int order = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString number =
            showNextSentOrder(w, {{"MAG-3-MAG", "1"}, {"MAG-1-MAG", "3"}, {"MAG-2-MAG", "2"}}, order);
        const QString stockBefore = stockOf("MAG-1-MAG");
        w.linesGrid()->setCurrentIndex(w.linesGrid()->model()->index(1, 0));
        bookWhileLinesMove(w, w.bookLineAction(), c.move);

        EXPECT_EQ(prompts().messages(),
                  c.notUnique ? QStringList{"Dodano do magazynu, ale nie usunięto z zamówienia (nie dodawaj "
                                            "ich ponownie): KABEL YDY 3X2,5.\n" +
                                            RowIdentity::notUniqueMessage(*w.lineTable())}
                              : QStringList{});
        EXPECT_EQ(lineColumn("zamówienia", number, "_klucz"), c.keys);
        EXPECT_EQ(stockOf("MAG-1-MAG").toDouble(), stockBefore.toDouble() + 3);
    }
}

// A line's quantity dialog is filled from the line; another program changes the line while it is
// open. OK writes nothing over that change and says so.
TEST_F(OrderSendAndBookTest, ALineEditWritesNothingOverALineAnotherProgramChangedMeanwhile)
{
    OrdersWindow w(shared);
    showSentOrder(w, {{"MAG-1-MAG", "3"}});
    const QString z1 = w.currentNumber();
    const QString file = linesFile(w);
    whenShown(warehouse.get(), [this] { warehouse->okButton()->click(); });
    whenShown(&quantity, [&] {
        EXPECT_EQ(quantity.quantityField()->text(), "3");
        OtherProgram::setText(file, "_klucz", "MAG-1-MAG", "_ilosc", "7");
        quantity.quantityField()->selectAll();
        QTest::keyClicks(quantity.quantityField(), "5");
        quantity.okButton()->click();
    });
    w.editLineAction()->trigger();
    QCoreApplication::processEvents();

    EXPECT_EQ(lineColumn("zamówienia", z1, "_ilosc"), QStringList{"7"});
    // Said once: the refusal's box, not the grid's report of the change besides.
    EXPECT_EQ(prompts().messages().count(changedText(file)), 1)
        << prompts().messages().join(" | ").toStdString();
}

// Another program changes the order's lines while a line's pickers are open. A change to another
// line, or a line it appends, neither stops the edit nor asks the user to repeat it: the line is
// written and the other change kept. A change to the edited line itself refuses the edit, said once.
TEST_F(OrderSendAndBookTest, ALineEditIsRefusedOnlyForAChangeToItsOwnLineAndSaidOnce)
{
    const struct
    {
        const char* name;
        std::function<void(const QString& file)> change;
        QStringList keys;
        QStringList quantities;
        bool refused;
    } cases[] = {
        {"another line changed",
         [](const QString& file) { OtherProgram::setText(file, "_klucz", "MAG-2-MAG", "_ilosc", "9"); },
         {"MAG-1-MAG", "MAG-2-MAG"},
         {"5", "9"},
         false},
        {"a line appended",
         [](const QString& file) { OtherProgram::appendRow(file, "_klucz", "MAG-3-MAG"); },
         {"MAG-1-MAG", "MAG-2-MAG", "MAG-3-MAG"},
         {"5", "4", ""},
         false},
        {"the edited line changed",
         [](const QString& file) { OtherProgram::setText(file, "_klucz", "MAG-1-MAG", "_ilosc", "7"); },
         {"MAG-1-MAG", "MAG-2-MAG"},
         {"7", "4"},
         true},
    };
    OrdersWindow w(shared);
    w.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        newDocument(w, "ELEKTRO");
        addLine(w, "MAG-1-MAG", "3");
        addLine(w, "MAG-2-MAG", "4");
        const QString number = w.currentNumber();
        const QString file = linesFile(w);
        w.linesGrid()->setCurrentIndex(w.linesGrid()->model()->index(0, 0));
        QCoreApplication::processEvents();
        prompts().reset();
        whenShown(warehouse.get(), [this] { warehouse->okButton()->click(); });
        whenShown(&quantity, [&] {
            c.change(file);
            quantity.quantityField()->selectAll();
            QTest::keyClicks(quantity.quantityField(), "5");
            quantity.okButton()->click();
        });
        w.editLineAction()->trigger();
        QCoreApplication::processEvents();

        EXPECT_EQ(lineColumn("zamówienia", number, "_klucz"), c.keys);
        EXPECT_EQ(lineColumn("zamówienia", number, "_ilosc"), c.quantities);
        EXPECT_EQ(prompts().messages(), c.refused ? QStringList{changedText(file)} : QStringList{});
        EXPECT_EQ(w.lineTable()->recordCount(), c.keys.size()); // the grid shows the file
    }
}

// The order mailed to the wholesaler is the order as the file holds it when it is sent.
TEST_F(OrderSendAndBookTest, AnOrderIsMailedWithItsLinesAsTheFileHoldsThemNow)
{
    SmtpTestServer server(LocalMailServer::options());
    ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
    OrdersWindow w(shared);
    LocalMailServer::use(shared, w, server);
    newDocument(w, "ELEKTRO");
    addLine(w, "MAG-1-MAG", "3");
    addLine(w, "MAG-2-MAG", "2");
    w.show();

    OtherProgram::setText(linesFile(w), "_klucz", "MAG-1-MAG", "_ilosc", "7");
    OtherProgram::deleteRow(linesFile(w), "_klucz", "MAG-2-MAG");
    prompts().answerYes();
    w.sendAction()->trigger();

    ASSERT_TRUE(server.received());
    const QString html = receivedHtml(server.messagePath());
    EXPECT_TRUE(html.contains("<td>KABEL YDY 3X2,5</td>\n<td>SZT.</td>\n<td>7</td>")) << html.toStdString();
    EXPECT_FALSE(html.contains("GNIAZDO")) << html.toStdString();
}

// The paper order is the order as the file holds it when "Drukuj" is pressed, as the mailed one is:
// another program's change, deletion and new line are printed, the lines shown before are not.
TEST_F(OrderSendAndBookTest, AnOrderIsPrintedWithItsLinesAsTheFileHoldsThemNow)
{
    OrdersWindow w(shared);
    newDocument(w, "ELEKTRO");
    addLine(w, "MAG-1-MAG", "3");
    addLine(w, "MAG-2-MAG", "2");
    addLine(w, "MAG-3-MAG", "1");
    w.show();

    const QString file = linesFile(w);
    OtherProgram::setText(file, "_klucz", "MAG-1-MAG", "_ilosc", "7");
    OtherProgram::deleteRow(file, "_klucz", "MAG-3-MAG");
    OtherProgram::appendRow(file, "_klucz", "MAG-4-MAG");
    OtherProgram::setText(file, "_klucz", "MAG-4-MAG", "_naz_tow", "DŁAWIK");
    OtherProgram::setText(file, "_klucz", "MAG-4-MAG", "_ilosc", "5");
    prompts().reset();
    const QString pdf = path("zamówienie.pdf");
    whenPreviewOpens([&](ReportPreviewWindow& preview) {
        QPdfWriter writer(pdf);
        preview.document().print(writer);
    });
    w.printAction()->trigger();
    QCoreApplication::processEvents();

    QStringList printed;
    for (const QString& line : ReportTestSupport::runTool("pdftotext", {"-layout", pdf, "-"}).split('\n'))
        if (line.contains("KABEL") || line.contains("GNIAZDO") || line.contains("LAMPA") ||
            line.contains("DŁAWIK"))
            printed << line.simplified();
    EXPECT_EQ(printed, (QStringList{"1 K-1 KABEL YDY 3X2,5 SZT. 7", "2 G-2 GNIAZDO SZT. 2", "3 DŁAWIK 5"}))
        << printed.join(" | ").toStdString();
    // The reading anew is reported as every reading of a changed file is.
    EXPECT_EQ(prompts().messages(), QStringList{changedText(file)});
}

// Another program removes a document's line file, puts a folder in its place, cuts it inside its
// last row or deletes every line and packs it while the document is shown: before the command, or
// while its question is up. Sending, printing or booking the document then ends with the one
// message naming the file (for lines deleted, that the file was changed): no mail reaches
// the server, the register keeps the status it had, no preview opens, the stock stays as it was and
// nothing is written where the file stood. Put back whole, the same document goes out, prints and
// books with both its lines. The first case is the order Z1 with two lines.
TEST_F(OrderSendAndBookTest, ADocumentWhoseLineFileCannotBeReadIsNeitherMailedPrintedNorBooked)
{
    SmtpTestServer server(LocalMailServer::options());
    ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
    OrdersWindow orders(shared);
    QuoteRequestsWindow quoteRequests(shared);
    LocalMailServer::use(shared, orders, server);
    LocalMailServer::use(shared, quoteRequests, server);

    // What each command does with the document's two lines, read whole.
    QString stockBefore[2];
    const auto mailed = [&](const UnreadableLines&) {
        ASSERT_TRUE(server.received());
        const QString html = receivedHtml(server.messagePath());
        EXPECT_TRUE(html.contains("<td>KABEL YDY 3X2,5</td>\n<td>SZT.</td>\n<td>3</td>"))
            << html.toStdString();
        EXPECT_TRUE(html.contains("<td>GNIAZDO</td>\n<td>SZT.</td>\n<td>2</td>")) << html.toStdString();
    };
    const auto booked = [&](const QString& cable, const QString& socket) {
        EXPECT_EQ(stockOf("MAG-1-MAG"), cable);
        EXPECT_EQ(stockOf("MAG-2-MAG"), socket);
    };
    const auto plus = [](const QString& stock, int added) { return QString::number(stock.toInt() + added); };
    struct Command
    {
        const char* name;
        WholesalerDocumentWindow* window;
        QAction* action;
        const char* numberColumn;
        bool asks; // a question comes before the lines are read
        QString statusBefore, statusDone;
        std::function<void(const UnreadableLines&)> expectDone;
        QString saidOfEmptied = {}; // none: that the file changed
    };
    const QString sent = WholesalerDocumentWindow::sentStatus;
    const QString notSent = WholesalerDocumentWindow::notSentStatus;
    const Command commands[] = {
        {"an order sent", &orders, orders.sendAction(), "_zam_numer", true, notSent, sent, mailed},
        {"an order printed", &orders, orders.printAction(), "_zam_numer", false, notSent, notSent,
         [&](const UnreadableLines& press) {
             EXPECT_TRUE(press.previewed());
             EXPECT_TRUE(press.printed().contains("KABEL YDY 3X2,5")) << press.printed().toStdString();
             EXPECT_TRUE(press.printed().contains("GNIAZDO")) << press.printed().toStdString();
         }},
        {"an order booked whole", &orders, orders.bookOrderAction(), "_zam_numer", true, sent, sent,
         [&](const UnreadableLines&) {
             booked(plus(stockBefore[0], 3), plus(stockBefore[1], 2));
             EXPECT_EQ(prompts().lastMessage(), "Dodano do magazynu pozycji: 2.");
         }},
        {"an order's line booked", &orders, orders.bookLineAction(), "_zam_numer", true, sent, sent,
         [&](const UnreadableLines&) { booked(plus(stockBefore[0], 3), stockBefore[1]); },
         // The line asked about is gone.
         "Usuwany wpis został w międzyczasie usunięty lub zmieniony przez inny program. Nic nie zostało "
         "usunięte."},
        {"a quote request sent", &quoteRequests, quoteRequests.sendAction(), "_wyc_numer", true, notSent,
         sent, mailed},
    };
    const auto statusOf = [](WholesalerDocumentWindow& w, const char* numberColumn, const QString& number) {
        const QFileInfo file(w.registerTable()->filePath());
        DbfTable reg;
        reg.open(file.path(), file.fileName());
        return reg.locate(numberColumn, number) ? reg.text("_status") : QString("(brak)");
    };

    for (const Command& command : commands) {
        for (const UnreadableLines::Case& c : UnreadableLines::cases(command.asks)) {
            SCOPED_TRACE(std::string(command.name) + ", " + c.name());
            WholesalerDocumentWindow& w = *command.window;
            newDocument(w, "ELEKTRO");
            addLine(w, "MAG-1-MAG", "3");
            addLine(w, "MAG-2-MAG", "2");
            const QString number = w.currentNumber();
            if (command.statusBefore != notSent) {
                w.registerTable()->writeRow(DbfTable::RowChange::Edit, [&] {
                    w.registerTable()->setText("_status", command.statusBefore);
                });
                w.openCurrentDocument();
            }
            w.show();
            stockBefore[0] = stockOf("MAG-1-MAG");
            stockBefore[1] = stockOf("MAG-2-MAG");
            UnreadableLines press(w, command.action, command.asks,
                                  [&] { QFile::remove(server.messagePath()); });
            press.sayOfEmptied(command.saidOfEmptied);

            press.pressOnUnreadable(c);
            press.expectRefused();
            EXPECT_EQ(prompts().questions().size(), command.asks ? 1 : 0);
            EXPECT_FALSE(server.received());
            EXPECT_EQ(statusOf(w, command.numberColumn, number), command.statusBefore);
            booked(stockBefore[0], stockBefore[1]);

            press.pressOnWhole();
            command.expectDone(press);
            EXPECT_EQ(statusOf(w, command.numberColumn, number), command.statusDone);
            w.hide();
        }
    }
}

// While an order or a quote request waits for a mail server that never answers, nothing else
// starts: neither keys nor a screen reader's press of the new-document button.
// The send ends by its time-out with its message and "Nie wysłane"; then a new document can be
// made as before.
TEST_F(OrderSendAndBookTest, NothingStartsWhileADocumentWaitsForASilentServer)
{
    OrdersWindow orders(shared);
    QuoteRequestsWindow quoteRequests(shared);
    for (WholesalerDocumentWindow* w : {static_cast<WholesalerDocumentWindow*>(&orders),
                                        static_cast<WholesalerDocumentWindow*>(&quoteRequests)}) {
        SCOPED_TRACE(w->windowTitle().toStdString());
        prompts().reset();
        SilentMailServer server;
        LocalMailServer::use(shared, *w, server.port(), SilentMailServer::transport());
        newDocument(*w, "ELEKTRO");
        addLine(*w, "MAG-2-MAG", "4");
        w->show();
        QApplication::setActiveWindow(w);
        server.duringWait([&] {
            SilentMailServer::pressKeys(w,
                                        {QKeySequence(Qt::Key_Insert), QKeySequence(Qt::CTRL | Qt::Key_P)});
            server.accessiblePress(SilentMailServer::toolButtonOf(w, w->newDocumentAction()));
        });
        prompts().answerYes();
        w->sendAction()->trigger();

        server.expectNothingStartedDuringTheWait();
        EXPECT_EQ(prompts().questions().size(), 1) << prompts().questions().join('\n').toStdString();
        EXPECT_EQ(prompts().messages(), QStringList{mailLoginFailedText});
        EXPECT_EQ(w->registerValue("_status"), WholesalerDocumentWindow::notSentStatus);
        newDocument(*w, "ELEKTRO");
        EXPECT_EQ(w->registerGrid()->model()->rowCount(), 2);
        w->hide();
    }
}

// Another program packs or reorders the register while an order or a quote request waits for the
// mail server: the outcome goes to the sent document's row wherever it stands now, or, with that
// row gone or its number changed, to no row, and the status's own message follows the outcome's;
// no other row is ever written.
TEST_F(OrderSendAndBookTest, TheSendsOutcomeGoesToItsOwnDocumentOrToNone)
{
    OrdersWindow orders(shared);
    QuoteRequestsWindow quoteRequests(shared);
    for (WholesalerDocumentWindow* w : {static_cast<WholesalerDocumentWindow*>(&orders),
                                        static_cast<WholesalerDocumentWindow*>(&quoteRequests)}) {
        const QString numberColumn =
            w == &orders ? QStringLiteral("_zam_numer") : QStringLiteral("_wyc_numer");
        for (const RowMoves::Case& c : RowMoves::cases()) {
            SCOPED_TRACE(w->windowTitle().toStdString() + ", " + c.name);
            // Three documents of their own, the middle one sent.
            const int first = w->registerGrid()->model()->rowCount();
            for (int i = 0; i < 3; ++i) {
                newDocument(*w, "ELEKTRO");
                addLine(*w, "MAG-2-MAG", "4");
            }
            openDocument(*w, first + 1);
            DbfTable& reg = *w->registerTable();
            const auto numberAt = [&](int row) {
                return reg.textAt(reg.visibleRecords().at(row), reg.fieldIndex(numberColumn));
            };
            const RowMoves::Row row{reg.filePath(),      numberColumn, numberAt(first + 1), numberAt(first),
                                    numberAt(first + 2), numberColumn, "_naz_hurt"};
            prompts().reset();
            SilentMailServer server;
            LocalMailServer::use(shared, *w, server.port(), SilentMailServer::transport());
            RowMoves::expectSendsStatusInItsOwnRow(server, row, c, "_status",
                                                   WholesalerDocumentWindow::notSentStatus, [&] {
                                                       prompts().answerYes();
                                                       w->sendAction()->trigger();
                                                   });
        }
    }
}

// Another program packs or reorders the register or the lines while an order's or a quote
// request's command asks its question or shows its picker: the command deletes, books or edits
// the row it was started on, wherever it stands now, or is refused with one message; no other
// row is deleted or written.
TEST_F(OrderSendAndBookTest, ACommandAfterAQuestionOrAPickerActsOnItsOwnRowOrIsRefused)
{
    OrdersWindow orders(shared);
    QuoteRequestsWindow quoteRequests(shared);
    using Meanwhile = std::function<void()>;
    const auto ask = [&](QAction* action) {
        return [this, action](const Meanwhile& meanwhile) {
            prompts().answerYes(meanwhile);
            action->trigger();
        };
    };
    const struct
    {
        const char* name;
        WholesalerDocumentWindow* window;
        bool onLines; // the command's row is the middle line of a document, else the middle document
        std::function<void(const Meanwhile&)> run;
        bool deletes; // else it writes the wholesaler "BEZ MAILA" into its row
    } commands[] = {
        {"deleting an order", &orders, false, ask(orders.deleteDocumentAction()), true},
        {"deleting a quote request", &quoteRequests, false, ask(quoteRequests.deleteDocumentAction()), true},
        {"removing an order's line", &orders, true, ask(orders.removeLineAction()), true},
        {"removing a quote request's line", &quoteRequests, true, ask(quoteRequests.removeLineAction()),
         true},
        {"booking one line of an order", &orders, true, ask(orders.bookLineAction()), true},
        {"another wholesaler for an order", &orders, false,
         [&](const Meanwhile& meanwhile) {
             whenShown(wholesalers.get(), [&] {
                 meanwhile();
                 wholesalers->locate("_naz_hurt", "BEZ MAILA");
                 wholesalers->okButton()->click();
             });
             orders.editDocumentAction()->trigger();
         },
         false},
    };
    for (const auto& command : commands) {
        WholesalerDocumentWindow& w = *command.window;
        const QString numberColumn =
            &w == &orders ? QStringLiteral("_zam_numer") : QStringLiteral("_wyc_numer");
        for (const RowMoves::Case& c : RowMoves::cases()) {
            SCOPED_TRACE(std::string(command.name) + ", " + c.name);
            prompts().reset();
            const int first = w.registerGrid()->model()->rowCount();
            DbfTable& reg = *w.registerTable();
            for (int i = 0; i < 3; ++i) {
                newDocument(w, "ELEKTRO");
                reg.writeRow(DbfTable::RowChange::Edit, [&] { reg.setText("_status", "Wysłane"); });
            }
            openDocument(w, first + 1);
            for (const char* key : {"MAG-1-MAG", "MAG-2-MAG", "MAG-3-MAG"})
                addLine(w, key, "4");
            const auto numberAt = [&](int row) {
                return reg.textAt(reg.visibleRecords().at(row), reg.fieldIndex(numberColumn));
            };
            RowMoves::Row row{reg.filePath(),      numberColumn, numberAt(first + 1), numberAt(first),
                              numberAt(first + 2), numberColumn, "_naz_hurt"};
            if (command.onLines) {
                row = {w.lineTable()->filePath(),
                       "_naz_tow",
                       "GNIAZDO",
                       "KABEL YDY 3X2,5",
                       "LAMPA",
                       "_naz_tow",
                       "_jm"};
                w.linesGrid()->setCurrentIndex(w.linesGrid()->model()->index(1, 0));
            } else {
                w.registerGrid()->setCurrentIndex(w.registerGrid()->model()->index(first + 1, 0));
            }
            const QString stockBefore = stockOf("MAG-2-MAG");
            QList<QByteArray> expected;
            command.run([&] {
                c.move(row);
                expected = command.deletes ? RowMoves::afterDeleting(row, c.kept)
                                           : RowMoves::recordsBesides(row, c.kept);
            });
            QCoreApplication::processEvents();

            if (command.deletes) {
                EXPECT_EQ(OtherProgram::recordsBesides(row.file, row.column, QString()), expected);
            } else {
                EXPECT_EQ(RowMoves::recordsBesides(row, c.kept), expected);
                DbfTable t;
                t.open(QFileInfo(row.file).path(), QFileInfo(row.file).fileName());
                if (c.kept) {
                    ASSERT_TRUE(RowMoves::locate(t, row));
                    EXPECT_EQ(t.text("_naz_hurt"), "BEZ MAILA");
                }
            }
            // Only a line booked goes into the warehouse.
            const bool booked = c.kept && QString(command.name).startsWith("booking");
            EXPECT_EQ(stockOf("MAG-2-MAG"), QString::number(stockBefore.toInt() + (booked ? 4 : 0)));
            if (c.kept)
                EXPECT_TRUE(prompts().messages().isEmpty()) << prompts().messages().join(" | ").toStdString();
            else
                EXPECT_EQ(prompts().messages().size(), 1) << prompts().messages().join(" | ").toStdString();
        }
    }
}

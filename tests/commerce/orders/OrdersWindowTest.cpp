/*
 * Drives the orders window and the quote-requests window end to end over real pickers and checks
 * the results on disk. It covers toolbar and menu captions, which actions start enabled, yearly
 * numbering per series, rollback of a failed "new", and line editing tied to the current register
 * row. It also covers refusing to open odd or missing document numbers, and printing. Each test
 * builds a window over the fixture's shared collaborators and queues picker answers before
 * triggering an action. It then reads the register DBF, the line tables, the series counter file
 * and the document folders back from the app folder.
 */
#include "commerce/OrdersWindow.h"

#include "commerce/QuoteRequestsWindow.h"
#include "commerce/orders/WholesalerDocumentFixture.h"
#include "common/documents/rules/YearlyDocumentCounter.h"
#include "common/report/ReportPreviewWindow.h"
#include "support/PreviewScript.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTimer>
#include <QToolBar>

namespace {

// Adds direct access to a series' counter file, so a case can set the stored count and year before
// "new" and check what "new" wrote afterwards.
class OrdersWindowTest : public WholesalerDocumentFixture
{
protected:
    // Builds the counter from an empty IniFile and saves it over the series' counter file: No is
    // the last issued count and NoY the year it was issued in.
    void writeCounter(const DocumentSeries& series, int no, int noY)
    {
        IniFile ini;
        ini.writeString(series.section, "No", QString::number(no));
        ini.writeString(series.section, "NoY", QString::number(noY));
        ini.saveAs(path(series.counterFile));
    }
    // Reads one key of the series' section straight from the file on disk, so the check sees what
    // was saved and not what a window holds in memory.
    QString counter(const DocumentSeries& series, const char* key)
    {
        return IniFile(path(series.counterFile)).readString(series.section, key);
    }

    // Object names of the actions that depend on an open line table; passed to enabled() to see
    // which of them are on in a given state.
    const QStringList lineActions{"addLineAction", "removeLineAction", "editLineAction",
                                  "sendAction",    "printAction",      "bookAction"};
};

} // namespace

// Captions and tooltips are compared in toolbar order, so a moved, renamed or missing action fails
// the test, as does a change of which actions a fresh window enables.
TEST_F(OrdersWindowTest, ToolBarTextsAndStartState)
{
    OrdersWindow w(shared);
    EXPECT_EQ(w.windowTitle(), "Zamówienia do hurtowni");
    QStringList shown;
    // A separator has no text, so it is written as "|" to keep its position visible in the
    // compared list.
    for (QAction* a : w.toolBar()->actions())
        shown << (a->isSeparator() ? QString("|") : a->text() + " / " + a->toolTip());
    EXPECT_EQ(shown, (QStringList{
                         "Nowe zamówienie / Nowe zamówienie towarów do hurtowni",
                         "Usuń zamówienie / Usuń zamówienie z listy zamówień",
                         "Edytuj zamówienie / Edytuj zamówienie na liście zamówień",
                         "Drukuj / Drukuj zamówienie",
                         "Wyślij zamówienie / Wyślij zamówienie do hurtowni",
                         "|",
                         "Dodaj do zamówienia / Dodaj towar do zamówienia",
                         "Usuń z zamówienia / Usuń towar z zamówienia",
                         "Edytuj towar / Edytuj towar w zamówieniu",
                         "Dodaj do magazynu / Dodaj do magazynu jeżeli zamówienie zostało zrealizowane",
                     }));
    QStringList menu;
    for (QAction* a : w.bookMenu()->actions())
        menu << a->text();
    EXPECT_EQ(menu, (QStringList{"Pojedynczo (zaznaczone)", "Wszystko (całe zamówienie)"}));
    // enabled() keeps only the names whose action is on, in the order asked. With no register row
    // and no open lines, "new" alone is on.
    EXPECT_EQ(enabled(w, QStringList{"newDocumentAction", "deleteDocumentAction", "editDocumentAction"} +
                             lineActions),
              QStringList{"newDocumentAction"});

    // The quote-requests window has no print or book action, so its list is three document
    // actions, one separator and three line actions.
    QuoteRequestsWindow q(shared);
    EXPECT_EQ(q.windowTitle(), "Wyceny towarów do hurtowni");
    shown.clear();
    for (QAction* a : q.toolBar()->actions())
        shown << (a->isSeparator() ? QString("|") : a->text() + " / " + a->toolTip());
    EXPECT_EQ(shown, (QStringList{
                         "Nowa wycena / Nowa prośba o wycenę towarów do hurtowni",
                         "Usuń wycenę / Usuń prośbę o wycenę z listy zapytań",
                         "Edytuj wycenę / Edytuj wycenę na liście wycen",
                         "Wyślij prośbę o wycenę / Wyślij prośbę o wycenę towarów do hurtowni",
                         "|",
                         "Dodaj do wyceny / Dodaj towar do wyceny",
                         "Usuń z wyceny / Usuń towar z wyceny",
                         "Edytuj towar / Edytuj towar w wycenie",
                     }));
}

TEST_F(OrdersWindowTest, NewDocumentsAreNumberedPerYearAndSeries)
{
    const DocumentSeries& orders = DocumentSeries::orders();
    const struct
    {
        const char* name;
        // noYearOffset is added to the current year to give NoY. Example: {41, -1} stores 41 for
        // last year, so the count restarts at 1. {6, +1} stores a later year, and counting goes on
        // to 7.
        int no, noYearOffset; // -1: no counter file
        int expected;
    } cases[] = {
        {"no counter", -1, 0, 1},
        {"tenth of the year", 9, 0, 10},
        {"a new year restarts", 41, -1, 1},
        {"a counter from a later year goes on", 6, +1, 7},
    };
    // One window serves all cases, so the end of each iteration resets the register and the
    // document folders by hand.
    OrdersWindow w(shared);
    int rows = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without the counter file the previous "new" wrote.
        QFile::remove(path(orders.counterFile));
        if (c.no >= 0)
            writeCounter(orders, c.no, year() + c.noYearOffset);
        newDocument(w, "ELEKTRO");
        ++rows;
        // Numbers read "Z<count>-<year>"; the "tenth of the year" case gives Z10 followed by the
        // current year.
        const QString number = "Z" + QString::number(c.expected) + "-" + thisYear();
        EXPECT_EQ(w.currentNumber(), number);
        EXPECT_EQ(counter(orders, "No"), QString::number(c.expected));
        // NoY always becomes the current year after "new", even when the stored year was a later
        // one.
        EXPECT_EQ(counter(orders, "NoY"), thisYear());
        EXPECT_TRUE(QFileInfo::exists(path("zamówienia/" + number + "/" + number + ".dbf")));
        EXPECT_TRUE(w.linesOpen());
        // A case that meets a folder from an earlier case is the "folder stands" case below.
        QDir(path("zamówienia")).removeRecursively();
        QDir().mkpath(path("zamówienia"));
        makeStartupTables();
        w.registerTable()->close();
        w.registerTable()->open(path("zamówienia"), "zamówienia.dbf");
    }
    // Guards against an empty case table passing silently.
    EXPECT_GT(rows, 0);

    // The new order's register row.
    writeCounter(orders, 0, year());
    newDocument(w, "ELEKTRO");
    const QString z1 = "Z1-" + thisYear();
    // The register row takes today's date in dd.MM.yyyy and the wholesaler's name, person and mail
    // from the wholesaler table. Its status starts as not sent.
    EXPECT_EQ(columnValues(path("zamówienia"), "zamówienia.dbf", "_zam_numer"), QStringList{z1});
    EXPECT_EQ(w.registerValue("_date"), QDate::currentDate().toString("dd.MM.yyyy"));
    EXPECT_EQ(w.registerValue("_naz_hurt"), "ELEKTRO");
    EXPECT_EQ(w.registerValue("_naz_hand"), "JAN");
    EXPECT_EQ(w.registerValue("_mail_hand"), "Jan.Kowal@Hurt.PL");
    EXPECT_EQ(w.registerValue("_status"), "Nie wysłane");

    // The quote requests count by themselves.
    QuoteRequestsWindow q(shared);
    newDocument(q, "BEZ MAILA");
    newDocument(q, "ELEKTRO");
    EXPECT_EQ(columnValues(path("wyceny"), "wyceny.dbf", "_wyc_numer"),
              (QStringList{"W1-" + thisYear(), "W2-" + thisYear()}));
    newDocument(w, "ELEKTRO");
    EXPECT_EQ(w.currentNumber(), "Z2-" + thisYear());
    EXPECT_EQ(counter(DocumentSeries::quoteRequests(), "No"), "2");

    // A request's line table has the seventh column, which stays empty.
    addLine(q, "MAG-1-MAG", "2");
    DbfTable lines;
    lines.open(path("wyceny/W2-" + thisYear()), "W2-" + thisYear() + ".dbf");
    EXPECT_EQ(lines.fieldCount(), 7);
    lines.first();
    EXPECT_EQ(lines.text("_wyc_numer"), "W2-" + thisYear());
    EXPECT_EQ(lines.text("_status"), "");
    // The whole sequence must run without a single message box; the last one is printed if any
    // appeared.
    EXPECT_TRUE(prompts().messages().isEmpty()) << prompts().lastMessage().toStdString();
}

TEST_F(OrdersWindowTest, StandingFolderIsReportedAndAFailedNewTakesBackWhatItMade)
{
    OrdersWindow w(shared);
    const QString z1 = "Z1-" + thisYear();
    // A folder for the number that "new" would issue already exists. Both attempts must refuse
    // with the folder path, add no register row and write no counter file, so the count does not
    // advance.
    QDir().mkpath(path("zamówienia/" + z1));
    for (int attempt = 0; attempt < 2; ++attempt) {
        newDocument(w, "ELEKTRO");
        EXPECT_EQ(prompts().lastMessage(), DocumentFolderTakenMessage(path("zamówienia/" + z1)));
        EXPECT_FALSE(w.registerHasRows());
        EXPECT_FALSE(QFileInfo::exists(path("zamówienia/zn.ini")));
    }
    // rmdir removes only an empty folder, which this one is because nothing was created in it.
    QDir().rmdir(path("zamówienia/" + z1));

    // The counter cannot be written (a folder stands where the file goes): the register row,
    // the table and the folder the command made are taken back.
    QDir().mkpath(path("zamówienia/zn.ini"));
    prompts().reset();
    newDocument(w, "ELEKTRO");
    // Exactly one message, the write failure, is shown for the failed command.
    EXPECT_EQ(prompts().messages().size(), 1);
    EXPECT_FALSE(w.registerHasRows());
    EXPECT_EQ(columnValues(path("zamówienia"), "zamówienia.dbf", "_zam_numer"), QStringList{});
    // The Z1 folder made by the command is removed again, leaving the number free.
    EXPECT_FALSE(QFileInfo::exists(path("zamówienia/" + z1)));
    EXPECT_FALSE(w.linesOpen());
}

TEST_F(OrdersWindowTest, LinesBelongToTheCurrentRegisterRow)
{
    OrdersWindow w(shared);
    newDocument(w, "ELEKTRO");
    newDocument(w, "BEZ MAILA");
    const QString z1 = "Z1-" + thisYear(), z2 = "Z2-" + thisYear();
    // After the second "new", Z2 (BEZ MAILA) is current with an empty line table, so only adding a
    // line is possible.
    EXPECT_EQ(enabled(w, lineActions), QStringList{"addLineAction"});

    // The quantity dialog's OK needs a number.
    whenShown(warehouse.get(), [this] {
        warehouse->locate("_klucz", "MAG-2-MAG");
        warehouse->okButton()->click();
    });
    // Both flags start true, so if the callback never ran, the checks below fail instead of
    // passing.
    bool commaOk = true, twoCommasOk = true;
    whenShown(&quantity, [&] {
        // A bare comma and "1,2,3" are not numbers and keep OK disabled; "1,5" uses the decimal
        // comma and is accepted.
        QTest::keyClicks(quantity.quantityField(), ",");
        commaOk = quantity.okButton()->isEnabled();
        quantity.setText("1,2,3");
        twoCommasOk = quantity.okButton()->isEnabled();
        quantity.setText("1,5");
        quantity.okButton()->click();
    });
    w.addLineAction()->trigger();
    EXPECT_FALSE(commaOk);
    EXPECT_FALSE(twoCommasOk);
    // The number rule is switched off again once the dialog closes, so other users of the same
    // dialog keep the looser check.
    EXPECT_FALSE(quantity.numberRequired()); // other callers keep their plain rule
    // The line lands in Z2's table because Z2 is the current register row.
    EXPECT_EQ(lineColumn("zamówienia", z2, "_ilosc"), QStringList{"1,5"});
    EXPECT_EQ(lineColumn("zamówienia", z2, "_zam_numer"), QStringList{z2});
    // Without a salesperson's address the order cannot be sent.
    EXPECT_EQ(enabled(w, lineActions), (QStringList{"addLineAction", "removeLineAction", "editLineAction",
                                                    "printAction", "bookAction"}));

    // A move in the register closes the lines until the next double click.
    w.registerGrid()->setCurrentIndex(w.registerGrid()->model()->index(0, 0));
    EXPECT_FALSE(w.linesOpen());
    EXPECT_EQ(w.linesGrid()->model()->rowCount(), 0);
    EXPECT_EQ(enabled(w, lineActions), QStringList{});
    // Return on the register grid opens the current document as a double click does, and
    // documentsDir points at the orders folder.
    QTest::keyClick(w.registerGrid(), Qt::Key_Return); // as a double click
    EXPECT_EQ(w.documentsDir(), path("zamówienia/"));
    addLine(w, "MAG-1-MAG", "2");
    addLine(w, "MAG-1-MAG", "3");
    // Z1 belongs to ELEKTRO, which has a mail address, so with lines present sendAction comes on.
    EXPECT_EQ(lineColumn("zamówienia", z1, "_ilosc"), (QStringList{"2", "3"}));
    EXPECT_TRUE(enabled(w, lineActions).contains("sendAction"));

    // Editing a line writes that line, even with the warehouse searched meanwhile.
    w.linesGrid()->setCurrentIndex(w.linesGrid()->model()->index(0, 0));
    whenShown(warehouse.get(), [this] {
        EXPECT_EQ(warehouse->currentValue("_klucz"), "MAG-1-MAG");
        warehouse->locate("_klucz", "MAG-3-MAG");
        warehouse->okButton()->click();
    });
    QString offered;
    whenShown(&quantity, [&] {
        offered = quantity.text();
        quantity.setText("4");
        quantity.okButton()->click();
    });
    w.editLineAction()->trigger();
    EXPECT_EQ(offered, "2");
    EXPECT_TRUE(w.linesOpen());
    EXPECT_EQ(lineColumn("zamówienia", z1, "_naz_tow"), (QStringList{"LAMPA", "KABEL YDY 3X2,5"}));
    EXPECT_EQ(lineColumn("zamówienia", z1, "_ilosc"), (QStringList{"4", "3"}));

    // Removing a line; the question ends with the name.
    prompts().answerYes();
    w.removeLineAction()->trigger();
    EXPECT_EQ(prompts().questions().value(0), "Czy chcesz usunąć z zamówienia LAMPA");
    EXPECT_EQ(lineColumn("zamówienia", z1, "_naz_tow"), QStringList{"KABEL YDY 3X2,5"});

    // Changing the wholesaler is a write to the register: it closes the lines.
    whenShown(wholesalers.get(), [this] {
        wholesalers->locate("_naz_hurt", "BEZ MAILA");
        wholesalers->okButton()->click();
    });
    w.editDocumentAction()->trigger();
    EXPECT_FALSE(w.linesOpen());
    EXPECT_EQ(columnValues(path("zamówienia"), "zamówienia.dbf", "_naz_hurt"),
              (QStringList{"BEZ MAILA", "BEZ MAILA"}));
    EXPECT_EQ(w.currentNumber(), z1);

    // Deleting keeps the folder; the next order takes the next number. Esc (not Yes) keeps it.
    w.deleteDocumentAction()->trigger();
    EXPECT_EQ(prompts().questions().value(1),
              "Czy chcesz usunąć zamówienie numer " + z1 + " z listy zamówień?");
    EXPECT_EQ(columnValues(path("zamówienia"), "zamówienia.dbf", "_zam_numer").size(), 2);
    prompts().answerYes();
    w.deleteDocumentAction()->trigger();
    EXPECT_EQ(columnValues(path("zamówienia"), "zamówienia.dbf", "_zam_numer"), QStringList{z2});
    // Deleting removes only the register row; the folder and table stay, and the counter is not
    // lowered, so the next order is Z3.
    EXPECT_TRUE(QFileInfo::exists(path("zamówienia/" + z1 + "/" + z1 + ".dbf")));
    newDocument(w, "ELEKTRO");
    EXPECT_EQ(w.currentNumber(), "Z3-" + thisYear());
}

TEST_F(OrdersWindowTest, OpeningTakesOnlyAPlainNumberAndNeverCreates)
{
    OrdersWindow w(shared);
    const struct
    {
        const char* number;
        bool makeFolder;
    } cases[] = {{"..", false}, {"../datafile", false}, {"Z9-2026", false}, {"Z8-2026", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        prompts().reset();
        if (c.makeFolder)
            QDir().mkpath(path("zamówienia/") + c.number);
        // The number is written straight into a new register row, bypassing "new", so no folder or
        // counter is made for it.
        w.registerTable()->writeRow(DbfTable::RowChange::Append,
                                    [&] { w.registerTable()->setText("_zam_numer", c.number); });
        w.openCurrentDocument();
        EXPECT_FALSE(w.linesOpen());
        EXPECT_EQ(prompts().messages().size(), 1);
        EXPECT_FALSE(QFileInfo::exists(path("zamówienia/") + c.number + "/" + c.number + ".dbf"));
        // The path exists only where the test made the folder, or where ".." climbs to a folder
        // that already exists.
        EXPECT_EQ(QFileInfo::exists(path("zamówienia/") + c.number),
                  c.makeFolder || QString(c.number).startsWith(".."));
    }
    // The last case's message names the missing table path and the document number.
    EXPECT_EQ(prompts().lastMessage(), "Nie znaleziono pliku " + path("zamówienia/Z8-2026/Z8-2026.dbf") +
                                           " dokumentu Z8-2026. Dokument nie może zostać otwarty.");
}

TEST_F(OrdersWindowTest, QuoteRequestLineEditEmptiesTheWarehouseSearchFirst)
{
    QuoteRequestsWindow q(shared);
    newDocument(q, "ELEKTRO");
    addLine(q, "MAG-2-MAG", "1");
    // The warehouse's search hides the line's material.
    warehouse->columnChooser()->setCurrentIndex(1);
    QTest::keyClicks(warehouse->searchField(), "LAMPA");
    ASSERT_EQ(warehouse->currentValue("_klucz"), "MAG-3-MAG");

    QString pickerShows, searchText;
    whenShown(warehouse.get(), [&] {
        pickerShows = warehouse->currentValue("_klucz");
        searchText = warehouse->SearchText();
        warehouse->okButton()->click();
    });
    // OK is clicked with the offered quantity, so only the search handling is under test.
    whenShown(&quantity, [&] { quantity.okButton()->click(); });
    q.editLineAction()->trigger();
    EXPECT_EQ(searchText, "");
    EXPECT_EQ(pickerShows, "MAG-2-MAG");
    EXPECT_EQ(lineColumn("wyceny", q.currentNumber(), "_naz_tow"), QStringList{"GNIAZDO"});

    prompts().answerYes();
    q.removeLineAction()->trigger();
    // Request wording replaces the order wording in both the line and the document removal
    // questions; the second question is the delete of W1.
    EXPECT_EQ(prompts().questions().value(0), "Czy chcesz usunąć z prośby o wycenę GNIAZDO");
    q.deleteDocumentAction()->trigger();
    EXPECT_EQ(prompts().questions().value(1),
              "Czy chcesz usunąć prośbę o wycenę numer W1-" + thisYear() + " z listy wycen?");
}

TEST_F(OrdersWindowTest, PrintShowsTheOrdersLinesNumberAndDate)
{
    OrdersWindow w(shared);
    newDocument(w, "ELEKTRO");
    addLine(w, "MAG-1-MAG", "2,5");
    QString caption, text;
    // The callback catches the preview window when it opens and keeps its caption and the text of
    // page 0.
    whenPreviewOpens([&](ReportPreviewWindow& preview) {
        caption = preview.windowTitle();
        text = preview.document().pageText(0);
    });
    w.printAction()->trigger();
    EXPECT_TRUE(prompts().messages().isEmpty()) << prompts().lastMessage().toStdString();
    EXPECT_EQ(caption, "Podgląd - Zamówienie do hurtowni elektrycznej");
    EXPECT_TRUE(text.contains("Z1-" + thisYear())) << text.toStdString();
    EXPECT_TRUE(text.contains(QDate::currentDate().toString("dd.MM.yyyy")));
    EXPECT_TRUE(text.contains("KABEL YDY 3X2,5"));
    // The quantity appears in the printout exactly as typed, with its decimal comma.
    EXPECT_TRUE(text.contains("2,5"));
}

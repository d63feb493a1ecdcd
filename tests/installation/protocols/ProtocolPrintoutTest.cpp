/*
 * Prints house and PV protocols to PDF with ProtocolPrintout and reads the result back through
 * pdftotext, so the checks are on the words and page count in the file. ProtocolPrintoutTest
 * builds empty sheet tables in the application folder, fills rows with addRow and a full header
 * with header(), then calls setSheetTables before writePdf. The variable test asks
 * ProtocolPrintout::variable directly for single template values. ProtocolEditorPrintoutTest goes
 * through the editors instead, with printing attached, and creates a protocol in the register. It
 * then changes that protocol's sheet files the way another program would and checks what each way
 * of printing reports, before and after the files are put back.
 */
#include "installation/protocols/ProtocolPrintout.h"

#include "common/ErrorBox.h"
#include "installation/protocols/ProtocolTestSupport.h"
#include "store/AppError.h"
#include "store/DbfTable.h"
#include "support/AppFolderFixture.h"
#include "support/OtherProgram.h"
#include "support/PreviewScript.h"

#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

namespace {

// Runs pdftotext (layout kept) on a PDF and returns its text, pages split by form feeds.
QString pdfText(const QString& pdf)
{
    // pdftotext runs as an external program; with "-" as output it writes the text to standard
    // output, read after it ends or after at most 60 seconds.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pdfPages(const QString& text)
{
    // pdftotext ends every page with a form feed, so their count is the page count.
    return int(text.count(QLatin1Char('\f')));
}

class ProtocolPrintoutTest : public AppFolderFixture
{
protected:
    // Opens the kind's sheet tables, made empty in the application folder.
    QList<DbfTable*> makeSheets(ProtocolKind kind)
    {
        // Each table is created empty, then opened; m_tables keeps ownership and callers get the
        // raw pointers.
        QList<DbfTable*> tables;
        for (const ProtocolSheet& sheet : ProtocolRecord::of(kind).sheets()) {
            DbfTable::create(appDir(), sheet.fileName, sheet.layout());
            auto* table = new DbfTable;
            table->open(appDir(), sheet.fileName);
            // Owned by the fixture, so the tables live through every writePdf of the test.
            m_tables.emplace_back(table);
            tables << table;
        }
        return tables;
    }
    static void addRow(DbfTable* table, const QList<QPair<QString, QString>>& values)
    {
        // All values are set inside one Append change, so they land in the same new row.
        table->writeRow(DbfTable::RowChange::Append, [&] {
            for (const auto& [column, value] : values)
                table->setText(column, value);
        });
    }
    static ProtocolHeader header(ProtocolKind kind)
    {
        // Fills every header text and a two-line verdict so the printout has a value for each; no
        // sheet is ticked.
        ProtocolHeader h;
        h.text(HeaderText::CompanyName) = "ELEKTRO-MONT Jan Kowalski";
        h.text(HeaderText::Address) = "ul. Polna 5";
        h.text(HeaderText::Postcode) = "33-100";
        h.text(HeaderText::PostTown) = "Tarnów";
        h.text(HeaderText::Nip) = "873-123-45-67";
        h.text(HeaderText::Place) = "Tarnów";
        h.text(HeaderText::Date) = "12.05.2025";
        h.text(HeaderText::TestDate) = "10.05.2025";
        h.text(HeaderText::TestPlace) = "Dom jednorodzinny, ul. Leśna 3, Zbylitowska Góra";
        h.text(HeaderText::Reason) = "Odbiór instalacji";
        h.text(HeaderText::Owners) = "Anna i Piotr Nowak";
        h.text(HeaderText::Object) = "Budynek mieszkalny";
        h.text(HeaderText::Weather) = "Słonecznie";
        h.text(HeaderText::Instruments) = "MPI-530 nr 123456";
        h.text(HeaderText::NetworkSystem) = "TN-C-S";
        h.text(HeaderText::NominalVoltage) = "230/400";
        h.text(HeaderText::Frequency) = "50";
        h.text(HeaderText::AllowedVoltage) = "50";
        h.text(HeaderText::DisconnectTime) = "0,4";
        h.verdict = "Instalacja nadaje się do eksploatacji.\nPomiary wykonano zgodnie z normą.";
        // One false per sheet of the kind, so the list has the right length before a test ticks
        // some.
        h.sheets = QList<bool>(ProtocolRecord::of(kind).sheets().size(), false);
        return h;
    }

    std::vector<std::unique_ptr<DbfTable>> m_tables;
};

TEST_F(ProtocolPrintoutTest, HouseProtocolPrintsTheTickedTestsOnly)
{
    QImage logo(200, 80, QImage::Format_RGB32);
    logo.fill(QColor("#1b5e20"));
    ASSERT_TRUE(logo.save(path("logo.jpg"), "JPG"));
    // Sheets in the record's order; as the ticks and expected texts show, 0 is insulation, 1 shock
    // protection and 3 earthing.
    const QList<DbfTable*> sheets = makeSheets(ProtocolKind::House);
    addRow(sheets[0], {{"_point", "Gniazda kuchnia"},
                       {"_L1PE", ">100"},
                       {"_ra", "1,0"},
                       {"_uiso", "500"},
                       {"_ocena", "Pozytywna"}});
    addRow(sheets[0], {{"_point", "Oświetlenie salon"}, {"_L1PE", "250"}, {"_ocena", "Pozytywna"}});
    // A shock-protection row, printed only once its sheet is ticked.
    addRow(sheets[1], {{"_point", "Obwód pieca"}, {"_typ", "B"}, {"_In", "16"}, {"_Ia", "80"}});
    addRow(sheets[3], {{"_point", "Uziom fundamentowy"},
                       {"_Rs", "12,5"},
                       {"_Kg", "1,2"},
                       {"_RsP", "15,00"},
                       {"_Ra", "30"},
                       {"_cont", "Tak"},
                       {"_ocena", "Pozytywna"}});

    ProtocolHeader h = header(ProtocolKind::House);
    h.sheets = {true, false, false, true}; // insulation and earthing
    ProtocolPrintout printout(ProtocolKind::House);
    printout.setSheetTables(sheets);
    // The number line passed here is printed as given, as the expected texts check.
    printout.writePdf(h, "Protokół numer: 7-2025", path("dom.pdf"));
    const QString text = pdfText(path("dom.pdf"));

    // Header texts, the network row with its units, both lines of the verdict and the headings of
    // both ticked sheets.
    for (const char* expected : {"Tarnów, dnia 12.05.2025",
                                 "WYKONAWCA",
                                 "ELEKTRO-MONT Jan Kowalski",
                                 "33-100 Tarnów",
                                 "NIP: 873-123-45-67",
                                 "Protokół numer: 7-2025",
                                 "z przeprowadzonych pomiarów ochronnych instalacji elektrycznej",
                                 "Data przeprowadzonych badań:",
                                 "10.05.2025",
                                 "Objekt:",
                                 "Budynek mieszkalny",
                                 "MPI-530 nr 123456",
                                 "230/400 V",
                                 "50 Hz",
                                 "0,4 s",
                                 "Zakres pomiarów",
                                 "Instalacja nadaje się do eksploatacji.",
                                 "Pomiary wykonano zgodnie z normą.",
                                 "Pomiary wykonał",
                                 "Pomiary sprawdził",
                                 "Badanie rezystancji izolacji obwodów",
                                 "Uiso [V] - Napięcie probiercze prądu stałego",
                                 "Opis badań stanu instalacji odgromowej",
                                 "Rs` - Rzeczywista wartość rezystancji",
                                 "Ciągłość"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    // The scope of measurements names the tests made, in their order, and nothing else.
    const QString scope = text.section(QStringLiteral("Zakres pomiarów"), 1)
                              .section(QStringLiteral("Opis instalacji elektrycznej"), 0, 0)
                              .simplified();
    // The text between the two headings, squeezed to single spaces, names only the two ticked
    // tests.
    EXPECT_EQ(scope, QStringLiteral("Badanie rezystancji izolacji obwodów Badanie rezystancji uziemienia"));
    // The sheet's rows in the order of the grid.
    EXPECT_LT(text.indexOf("Gniazda kuchnia"), text.indexOf("Oświetlenie salon"));
    EXPECT_TRUE(text.contains("Uziom fundamentowy"));
    // No page for the unticked tests: title page, insulation, earthing.
    EXPECT_EQ(pdfPages(text), 3);
    EXPECT_FALSE(text.contains("Obwód pieca"));
    EXPECT_FALSE(text.contains("Opis badań skuteczności przeciwporażeniowej"));
    EXPECT_FALSE(text.contains("Opis badań wyłączników różnicowoprądowych"));

    // The template is read anew: a test ticked now prints its page again.
    h.sheets[1] = true;
    // The same printout object prints again with shock protection ticked, and its page appears.
    printout.writePdf(h, "Protokół numer: 7-2025", path("dom2.pdf"));
    const QString again = pdfText(path("dom2.pdf"));
    // Title, insulation, shock protection, earthing.
    EXPECT_EQ(pdfPages(again), 4);
    EXPECT_TRUE(again.contains("Obwód pieca"));
    EXPECT_TRUE(again.contains("Opis badań skuteczności przeciwporażeniowej"));
}

// Another program changes, deletes and adds points of a sheet after they were printed once (and
// so read): the next print lists the points as the file holds them then.
TEST_F(ProtocolPrintoutTest, EachPrintListsThePointsAsTheFileHoldsThemNow)
{
    // Three points are printed once; then another program renames one, deletes one and appends
    // one.
    const QList<DbfTable*> sheets = makeSheets(ProtocolKind::House);
    for (const char* point : {"Gniazda kuchnia", "Oświetlenie salon", "Piekarnik"})
        addRow(sheets[0], {{"_point", point}, {"_ocena", "Pozytywna"}});
    ProtocolHeader h = header(ProtocolKind::House);
    h.sheets = {true, false, false, false};
    ProtocolPrintout printout(ProtocolKind::House);
    printout.setSheetTables(sheets);
    printout.writePdf(h, "Protokół numer: 7-2025", path("przed.pdf"));
    // The first print has read the table, including the point about to be deleted.
    ASSERT_TRUE(pdfText(path("przed.pdf")).contains("Piekarnik"));

    // The other program works on the file path, not through the open table.
    const QString file = sheets[0]->filePath();
    OtherProgram::setText(file, "_point", "Gniazda kuchnia", "_point", "Gniazda łazienka");
    OtherProgram::deleteRow(file, "_point", "Piekarnik");
    OtherProgram::appendRow(file, "_point", "Pompa ciepła");
    printout.writePdf(h, "Protokół numer: 7-2025", path("po.pdf"));
    const QString text = pdfText(path("po.pdf"));
    for (const char* printed : {"Gniazda łazienka", "Oświetlenie salon", "Pompa ciepła"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(printed))) << printed;
    // Neither the old name nor the deleted point may come from what the first print read.
    for (const char* gone : {"Gniazda kuchnia", "Piekarnik"})
        EXPECT_FALSE(text.contains(QString::fromUtf8(gone))) << gone;
}

// PV sheets 0 (inverters), 1 (DC insulation) and 6 (earthing) are ticked. Sheet 2 has a row but
// stays unticked and unprinted.
TEST_F(ProtocolPrintoutTest, PvProtocolPrintsInspectionResults)
{
    const QList<DbfTable*> sheets = makeSheets(ProtocolKind::Pv);
    addRow(sheets[0], {{"_producent", "Słoneczna"},
                       {"_model", "SX-10"},
                       {"_moc", "10"},
                       {"_napiecie", "3x230/400"},
                       {"_wejscia", "2"},
                       {"_ocena", "Pozytywna"}});
    addRow(sheets[1], {{"_point", "String 1"},
                       {"_PLUS_PE", ">100"},
                       {"_MINUS_PE", ">100"},
                       {"_ra", "1,0"},
                       {"_uiso", "1000"}});
    addRow(sheets[1], {{"_point", "String 2"}, {"_PLUS_PE", "250"}});
    addRow(sheets[2], {{"_point", "Wyłącznik dachowy"}, {"_correct", "Rozłączył"}, {"_ocena", "Sprawny"}});
    addRow(sheets[6], {{"_point", "Uziom PV"}, {"_Rs", "3,33"}, {"_Kg", "1,4"}, {"_RsP", "4,66"}});

    ProtocolHeader h = header(ProtocolKind::Pv);
    h.sheets = {true, true, false, false, false, false, true};
    h.inspections = {true, true, false, true, true, false};
    // Item 2 has result 1 but is unticked, and item 3 is ticked without a result.
    h.results = {0, 1, 1, -1, 0, -1};
    ProtocolPrintout printout(ProtocolKind::Pv);
    printout.setSheetTables(sheets);
    printout.writePdf(h, "Protokół numer: 3-2025", path("pv.pdf"));
    const QString text = pdfText(path("pv.pdf"));

    // In printout order: a ticked item with a result shows "TAK - Wynik:" and the result name, and
    // an unticked item shows NIE DOTYCZY. The ticked item without a result prints nothing before
    // its line ends.
    const QRegularExpression inspections(
        QStringLiteral("połączeń DC\\s+TAK - Wynik: Pozytywny.*przepięć DC\\s+TAK - Wynik: Negatywny.*"
                       "połączeń AC\\s+NIE DOTYCZY.*przepięć AC\\s*\\n.*oznakowania.*DC i AC\\s+TAK - "
                       "Wynik: Pozytywny.*"
                       "wyrównawczych\\s+NIE DOTYCZY"),
        QRegularExpression::DotMatchesEverythingOption);
    EXPECT_TRUE(inspections.match(text).hasMatch()) << text.toStdString();
    // Each measurement line shows TAK or NIE after the tick of sheets 1 to 6, in order.
    const QRegularExpression measurements(
        QStringLiteral("obwodów DC\\s+TAK.*P.Poż. DC\\s+NIE.*obwodów AC\\s+NIE.*przeciwporażeniowej\\s+NIE.*"
                       "różnicowoprądowych\\s+NIE.*uziemienia\\s+TAK"),
        QRegularExpression::DotMatchesEverythingOption);
    EXPECT_TRUE(measurements.match(text).hasMatch()) << text.toStdString();
    EXPECT_TRUE(text.contains("z przeprowadzonych pomiarów ochronnych instalacji fotowoltaicznej"));
    EXPECT_TRUE(text.contains("Protokół numer: 3-2025"));
    EXPECT_TRUE(text.contains("Słoneczna"));
    EXPECT_LT(text.indexOf("String 1"), text.indexOf("String 2"));
    EXPECT_TRUE(text.contains("Uziom PV"));
    // Sheet 2 is unticked, so its row is not printed.
    EXPECT_FALSE(text.contains("Wyłącznik dachowy"));
    EXPECT_EQ(pdfPages(text), 4); // title, inverters, DC insulation, earthing
}

// variable answers a template name only when the name matches exactly and belongs to the kind;
// otherwise it returns std::nullopt.
TEST_F(ProtocolPrintoutTest, VariablesAnsweredByExactName)
{
    ProtocolHeader h = header(ProtocolKind::Pv);
    h.sheets = {false, true, true, true, true, true, false};
    const auto pv = [&](const char* name) {
        return ProtocolPrintout::variable(ProtocolKind::Pv, h, "Protokół numer: 7-2025",
                                          QString::fromLatin1(name));
    };
    EXPECT_EQ(pv("NUMER"), QStringLiteral("Protokół numer: 7-2025"));
    EXPECT_EQ(pv("Numer"), std::nullopt);
    EXPECT_EQ(pv("CHECK_RU"), QStringLiteral("NIE")); // the PV earthing box
    EXPECT_EQ(pv("CHECK_RIO"), std::nullopt);         // a house variable
    // A ticked item without a result: no value, so it prints empty.
    h.inspections[2] = true;
    EXPECT_EQ(pv("CHECK_CONNECT_AC"), std::nullopt);
    h.results[2] = 1;
    // With result 1 chosen, the value names it: Negatywny.
    EXPECT_EQ(pv("CHECK_CONNECT_AC"), QStringLiteral("TAK - Wynik: Negatywny"));
    h.inspections[2] = false;
    // Unticked, the item reads NIE DOTYCZY whatever result is stored.
    EXPECT_EQ(pv("CHECK_CONNECT_AC"), QStringLiteral("NIE DOTYCZY"));
    // With all four house sheets ticked, CHECK_RU reads TAK for the house as well.
    h.sheets = {true, true, true, true};
    EXPECT_EQ(ProtocolPrintout::variable(ProtocolKind::House, h, {}, "CHECK_RU"), QStringLiteral("TAK"));
    EXPECT_EQ(ProtocolPrintout::variable(ProtocolKind::House, h, {}, "OPIS"), h.verdict);
    // The scope of measurements: the names of the tests made, one a line; none made, nothing.
    EXPECT_EQ(pv("ZAKRES_POMIAROW"), std::nullopt);
    h.sheets = {false, true, true, false};
    // With house sheets 1 and 2 ticked, their test names are joined by a newline in sheet order.
    EXPECT_EQ(ProtocolPrintout::variable(ProtocolKind::House, h, {}, "ZAKRES_POMIAROW"),
              QStringLiteral("Badanie skuteczności przeciwporażeniowej\n"
                             "Badanie działania wyłączników różnicowoprądowych"));
    h.sheets = {false, false, false, false};
    // None ticked gives an empty text, which is a value, not std::nullopt.
    EXPECT_EQ(ProtocolPrintout::variable(ProtocolKind::House, h, {}, "ZAKRES_POMIAROW"), QString());
}

// The template written here has only two pages, so writePdf throws an AppError naming the template
// file, and no PDF is left.
TEST_F(ProtocolPrintoutTest, TemplateWithTooFewPagesIsAnErrorNamingIt)
{
    // Written under lrfs in the application folder, for the printout to read.
    QFile file(path("lrfs/protokół.lrf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<report><page><reportTitle><text>x</text></reportTitle>"
        "</page><page/></report>\n");
    file.close();
    const QList<DbfTable*> sheets = makeSheets(ProtocolKind::House);
    ProtocolPrintout printout(ProtocolKind::House);
    printout.setSheetTables(sheets);
    ProtocolHeader h = header(ProtocolKind::House); // nothing ticked: pages 1 to 4 to empty
    try {
        printout.writePdf(h, {}, path("x.pdf"));
        // Reached only if writePdf returned without throwing.
        ADD_FAILURE() << "no error";
    } catch (const AppError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("protokół.lrf")))
            << error.message().toStdString();
    }
    // No partial PDF remains after the error.
    EXPECT_FALSE(QFile::exists(path("x.pdf")));
}

// The protocol editors as the program wires them, "Drukuj" included.
class ProtocolEditorPrintoutTest : public ProtocolWindowsFixture,
                                   public ::testing::WithParamInterface<ProtocolKind>
{
protected:
    // attach wires the printout into each editor, so its Drukuj button prints.
    void SetUp() override
    {
        ProtocolWindowsFixture::SetUp();
        ProtocolPrintout::attach(house.get());
        ProtocolPrintout::attach(pv.get());
    }
};

// Another program removes the open protocol's folder of sheets, puts a folder in place of a sheet's
// table or cuts it inside its last point. "Drukuj" and the protocol's PDF end with the one message
// naming the file: no preview, no PDF, never the header and verdict over an empty table. Put back
// whole, the same open protocol prints its points again. A sheet whose points another program
// deleted and packed away is a sheet with no points, which a protocol prints as its empty page: the
// printout shows the sheet as the file holds it now, none of the deleted points, and the change is
// told once.
TEST_P(ProtocolEditorPrintoutTest, ASheetThatCannotBeReadIsNotPrinted)
{
    // Runs once per kind; only the kind's first sheet is ticked and filled.
    const ProtocolKind kind = GetParam();
    ProtocolEditor* e = editor(kind);
    const ProtocolSheet& sheet = ProtocolRecord::of(kind).sheets().first();
    // The points are written into the first column of that sheet.
    const QString column = sheet.layout().first().name;
    const QStringList points{"ALFA-1", "BETA-2"};
    whenShown(e, [&] {
        // A company name makes OK usable.
        typeText(e->textInput(HeaderText::CompanyName), "Elektro");
        e->sheetTick(sheet.kind)->setChecked(true);
        DbfTable* table = e->sheetTables().first();
        for (const QString& point : points)
            table->writeRow(DbfTable::RowChange::Append, [&] { table->setText(column, point); });
        e->okButton()->click();
    });
    // Triggering the register's new action shows the editor, which runs the callback above and
    // saves one protocol.
    reg->newAction(kind)->trigger();
    ASSERT_EQ(reg->table(kind)->recordCount(), 1);
    // The protocol's folder of sheets follows from the number the register stored.
    const QString folder = ProtocolRecord::of(kind).protocolFolder(reg->table(kind)->text("_numer"));
    const QString file = folder + "/" + sheet.fileName;
    const QString pdf = path("protokół.pdf");

    // Removes the whole folder; the program must then report the sheet's file as missing.
    const auto folderRemoved = [&] {
        EXPECT_TRUE(QDir(folder).removeRecursively());
        return QStringLiteral("Brak pliku %1.").arg(file);
    };
    const struct
    {
        std::string name;
        std::function<QString()> change; // returns what the program says then
        bool printed = false;            // the file can be read: the printout shows it as it is
    } ways[] = {
        {"the sheets' folder removed", folderRemoved},
        // The other two of the ways another program leaves a table unreadable: a folder, a cut.
        {"a sheet's table a folder", [&] { return OtherProgram::unreadableFiles().at(1).make(file); }},
        {"a sheet's table cut inside its last point",
         [&] { return OtherProgram::unreadableFiles().at(2).make(file); }},
        {"a sheet's points deleted and packed",
         [&] { return OtherProgram::unreadableOrEmptiedFiles().last().make(file); }, true},
    };
    const struct
    {
        const char* name;
        std::function<void()> print;
    } roads[] = {
        {"Drukuj", [&] { e->printButton()->click(); }},
        {"PDF",
         [&] {
             // Prints as the editor would, with its header, number label and sheet tables.
             ErrorBox::guarded(e, [&] {
                 ProtocolPrintout printout(kind);
                 printout.setSheetTables(e->sheetTables());
                 printout.writePdf(e->header(), e->numberLabel()->text(), pdf);
             });
         }},
    };
    for (const auto& road : roads) {
        for (const auto& way : ways) {
            SCOPED_TRACE(road.name + (", " + way.name));
            whenShown(e, [&] {
                // A copy of every file in the folder before the change, to put back afterwards.
                QMap<QString, QByteArray> whole;
                for (const QString& name : filesIn(folder))
                    whole.insert(name, OtherProgram::bytes(folder + "/" + name).value_or(QByteArray()));
                const QString said = way.change();
                if (way.printed) {
                    // A PDF left from an earlier pass must not count as printed.
                    QFile::remove(pdf);
                    // Only messages from this print are collected.
                    prompts().reset();
                    bool opened = false;
                    QStringList listedPoints;
                    // The Drukuj road opens a preview and the PDF road writes the file; either
                    // counts as printed, and each is searched for the deleted points.
                    whenPreviewOpens([&](ReportPreviewWindow& preview) {
                        opened = true;
                        for (const QString& point : points)
                            if (preview.findNext(point))
                                listedPoints << point;
                    });
                    road.print();
                    if (QFile::exists(pdf)) {
                        opened = true;
                        const QString text = pdfText(pdf);
                        for (const QString& point : points)
                            if (text.contains(point))
                                listedPoints << point;
                    }
                    // Runs queued events before the checks.
                    QCoreApplication::processEvents();
                    EXPECT_TRUE(opened);
                    EXPECT_TRUE(listedPoints.isEmpty()) << listedPoints.join(", ").toStdString();
                    // Exactly one message: the one the change returned.
                    EXPECT_EQ(prompts().messages(), QStringList{said})
                        << prompts().messages().join('\n').toStdString();
                } else {
                    // For an unreadable table, expectEndsWithOnly checks the print against the
                    // returned message and the PDF path.
                    expectEndsWithOnly(said, pdf, road.print);
                }

                // Whole again, as the other program left it before.
                QDir().mkpath(folder);
                // Only files that differ from the copy are put back, each written as another
                // program would write it.
                for (auto sheetFile = whole.cbegin(); sheetFile != whole.cend(); ++sheetFile)
                    if (OtherProgram::bytes(folder + "/" + sheetFile.key()).value_or(QByteArray()) !=
                        sheetFile.value())
                        OtherProgram::putBack(folder + "/" + sheetFile.key(), sheetFile.value());
                prompts().reset();
                bool listed = false;
                whenPreviewOpens([&](ReportPreviewWindow& preview) {
                    listed = preview.findNext(points[0]) && preview.findNext(points[1]);
                });
                // Printed again from the same open editor, both points must appear.
                road.print();
                if (QFile::exists(pdf)) {
                    const QString text = pdfText(pdf);
                    listed = text.contains(points[0]) && text.contains(points[1]);
                }
                EXPECT_TRUE(listed);
                QCoreApplication::processEvents();
                if (!way.printed) { // points put back are another program's change, told as such
                    EXPECT_FALSE(prompts().messages().contains(said)) << said.toStdString();
                }
                e->cancelButton()->click();
            });
            // Opens the saved protocol again, which shows the editor and runs the callback for the
            // next combination.
            reg->openAction(kind)->trigger();
        }
    }
}

// Runs the test once per kind, named House and Pv.
INSTANTIATE_TEST_SUITE_P(BothKinds, ProtocolEditorPrintoutTest,
                         ::testing::Values(ProtocolKind::House, ProtocolKind::Pv),
                         [](const auto& info) { return info.param == ProtocolKind::House ? "House" : "Pv"; });

} // namespace

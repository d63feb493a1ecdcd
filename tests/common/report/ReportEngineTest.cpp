/*
 * Tests the report engine by rendering templates to PDF and reading back their text, page count,
 * page sizes and images through ReportTestSupport helpers. Templates are either the shipped ones
 * under lrfs/ in the fixture's app folder or small ones written by writeTemplate. Data comes from
 * MemoryReportDataSet rows or a live DbfTable, and variables come from a callback. Each export
 * goes through WriteReportPdf into the same out.pdf, optionally with a setup callback that can
 * empty pages first. The tests cover variable lookup, paging and repeated headers, filtered and
 * unreadable tables, missing data sets, broken templates, content that overflows, logos, and wide
 * amounts and quantities that must print unbroken.
 */
#include "ReportTestSupport.h"
#include "store/AppError.h"
#include "store/DbfTable.h"
#include "store/TableLayouts.h"
#include "support/AppFolderFixture.h"

#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

using namespace ReportTestSupport;

namespace {

// Eight columns in this order; every row made by jobRows gives one value per column in the same
// order.
const QStringList jobColumns{"_nr_kat",    "_naz_tow",   "_jm",     "_ilosc",
                             "_cena_nett", "_wart_nett", "_st_vat", "_wart_brut"};

// Row i carries KAT-i and a name ending "nr i", so tests can find a row by its number. The other
// six values are the same in every row.
std::shared_ptr<MemoryReportDataSet> jobRows(int count)
{
    auto rows = std::make_shared<MemoryReportDataSet>(jobColumns);
    for (int i = 1; i <= count; ++i)
        rows->addRow({QStringLiteral("KAT-%1").arg(i), QStringLiteral("Puszka podtynkowa Ø60 nr %1").arg(i),
                      QStringLiteral("SZT."), QStringLiteral("2"), QStringLiteral("1,50"),
                      QStringLiteral("3,00"), QStringLiteral("23"), QStringLiteral("3,69")});
    return rows;
}

class ReportEngineTest : public AppFolderFixture
{
protected:
    // A template of the test's own in AppDir + "lrfs/".
    QString writeTemplate(const QString& name, const QString& pages)
    {
        // Writes the pages wrapped in the XML header and the report element, as UTF-8, over any
        // earlier file of that name; the template-rereading test depends on that.
        writeFile(path(QStringLiteral("lrfs/") + name),
                  (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<report>") + pages +
                   QStringLiteral("</report>"))
                      .toUtf8());
        // Returned relative to the app folder, the form that WriteReportPdf and the shipped
        // template names use.
        return QStringLiteral("lrfs/") + name;
    }

    // Always writes out.pdf, so each call replaces the previous output; with the default setup,
    // nothing is changed before rendering.
    QString exportPdf(Report& report, const QString& templatePath, const ReportSetup& setup = {})
    {
        const QString file = path(QStringLiteral("out.pdf"));
        WriteReportPdf(report, templatePath, file, setup);
        return file;
    }
};

TEST_F(ReportEngineTest, VariablesAreAskedByExactNameAndUnknownOnesPrintEmpty)
{
    // [dla] and [Dla] differ only in case, [nieznana] has no value, the Uiso line holds brackets
    // that are no variables, and [html] puts markup-like text inside bold markup.
    const QString tmpl = writeTemplate(QStringLiteral("v.lrf"), QStringLiteral(R"(<page><reportTitle>
        <text>Dla: [dla]|</text>
        <text>Wielkie: &lt;[Dla]&gt;</text>
        <text>Nieznana: &lt;[nieznana]&gt;</text>
        <text>Jednostka Uiso [[V] i Ra [MΩ] [dostawa towarów]</text>
        <text>Bogaty: <b>[html]</b></text>
    </reportTitle></page>)"));
    QStringList asked;
    Report report;
    // Records every name the engine asks for, in the order it asks.
    report.setVariables([&](const QString& name) {
        asked << name;
        if (name == QLatin1String("dla"))
            return QStringLiteral("KOWALSKI JAN Łazienka");
        if (name == QLatin1String("html"))
            return QStringLiteral("<i>a&b</i>");
        return QString();
    });
    const QString text = pdfText(exportPdf(report, tmpl));
    EXPECT_TRUE(text.contains(QStringLiteral("Dla: KOWALSKI JAN Łazienka|"))) << text.toStdString();
    // [Dla] is asked as Dla and gets no value, so the lookup is case-sensitive.
    EXPECT_TRUE(text.contains(QStringLiteral("Wielkie: <>")));
    EXPECT_TRUE(text.contains(QStringLiteral("Nieznana: <>")));
    // "[[V]" prints as "[V]", and [MΩ] and [dostawa towarów] print as they stand.
    EXPECT_TRUE(text.contains(QStringLiteral("Uiso [V] i Ra [MΩ] [dostawa towarów]")));
    // A value is text, never markup.
    EXPECT_TRUE(text.contains(QStringLiteral("Bogaty: <i>a&b</i>")));
    // Each variable is asked once, in template order; the bracketed texts on the Uiso line are
    // never asked.
    EXPECT_EQ(asked, (QStringList{"dla", "Dla", "nieznana", "html"}));
}

TEST_F(ReportEngineTest, RowsComeInTheDataSetsOrderWithHeadersAndPageNumbersOnEveryPage)
{
    Report report;
    // 120 rows give the job list at least three pages.
    report.setDataSet(QStringLiteral("jobMaterials"), jobRows(120));
    report.setVariables([](const QString& name) {
        return name == QLatin1String("netto") ? QStringLiteral("360,00 zł") : QString();
    });
    const QStringList pages = pdfPages(exportPdf(report, QStringLiteral("lrfs/zestawienie.lrf")));
    ASSERT_GE(pages.size(), 3);
    // The highest row number found so far; each page must continue from it. The trailing newline
    // in the search text keeps KAT-1 from matching inside KAT-10.
    int lastRow = 0;
    for (int p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(p);
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Nazwa towaru"))); // the column header repeats
        // Page numbers count the printed pages, for example "Strona 2 z 3" on the second of three.
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Strona %1 z %2").arg(p + 1).arg(pages.size())));
        // Rows continue where the previous page stopped, none lost or repeated.
        for (int row = lastRow + 1; pages[p].contains(QStringLiteral("KAT-%1\n").arg(row)); ++row)
            lastRow = row;
    }
    EXPECT_EQ(lastRow, 120);
    // The netto value printed by the template's variable must be on the last page.
    EXPECT_TRUE(pages.last().contains(QStringLiteral("360,00 zł")));
    // KAT-1 comes before KAT-2 on the first page, as in the data set.
    EXPECT_LT(pages.first().indexOf(QStringLiteral("KAT-1\n")),
              pages.first().indexOf(QStringLiteral("KAT-2\n")));
}

TEST_F(ReportEngineTest, TableRowsAreTheRowsTheWindowShowsInPhysicalOrder)
{
    makeStartupTables();
    // The table file is created empty, with the job materials layout.
    DbfTable::create(path(QStringLiteral("data")), QStringLiteral("job.dbf"), TableLayouts::jobMaterials());
    DbfTable table;
    table.open(path(QStringLiteral("data")), QStringLiteral("job.dbf"));
    // Five rows in physical order; one is deleted below, and "kabel mały" is in lower case.
    for (const char* name :
         {"KABEL YDY 3x1,5", "PUSZKA", "KABEL YDYp 3x2,5", "USUNIĘTY KABEL", "kabel mały"}) {
        table.append();
        table.setText(QStringLiteral("_naz_tow"), QString::fromUtf8(name));
        // The catalogue number is NR- followed by the first three characters of the name.
        table.setText(QStringLiteral("_nr_kat"), QStringLiteral("NR-") + QString::fromUtf8(name).left(3));
        table.post();
    }
    table.locate(QStringLiteral("_naz_tow"), QStringLiteral("USUNIĘTY KABEL"));
    // The deleted row contains KAB, so only its deletion keeps it out of the printout.
    table.remove();
    // QString::contains is case-sensitive here, so the filter drops both PUSZKA and "kabel mały".
    table.setFilter(
        [](const DbfTable& t) { return t.text(QStringLiteral("_naz_tow")).contains(QStringLiteral("KAB")); });
    table.setFiltered(true);

    Report report;
    // The live table is handed over, and the second half shows that a later change to its filter
    // reaches the next printout.
    report.setDataSet(QStringLiteral("jobMaterials"), table);
    const QString text = pdfText(exportPdf(report, QStringLiteral("lrfs/zestawienie.lrf")));
    const qsizetype first = text.indexOf(QStringLiteral("KABEL YDY 3x1,5"));
    const qsizetype second = text.indexOf(QStringLiteral("KABEL YDYp 3x2,5"));
    EXPECT_GE(first, 0) << text.toStdString();
    // Rows print in the order they were appended, not sorted.
    EXPECT_GT(second, first);
    EXPECT_FALSE(text.contains(QStringLiteral("PUSZKA")));
    EXPECT_FALSE(text.contains(QStringLiteral("USUNIĘTY")));
    EXPECT_FALSE(text.contains(QStringLiteral("kabel mały")));

    // The filter switched off: the next printout has every row that is not deleted.
    table.setFiltered(false);
    const QString all = pdfText(exportPdf(report, QStringLiteral("lrfs/zestawienie.lrf")));
    EXPECT_TRUE(all.contains(QStringLiteral("PUSZKA")));
    EXPECT_TRUE(all.contains(QStringLiteral("kabel mały")));
    EXPECT_FALSE(all.contains(QStringLiteral("USUNIĘTY")));
}

// A table whose file another program removed while it was open is no table without rows: the
// printout ends with what the file is, and no PDF is written; put back, it prints again.
TEST_F(ReportEngineTest, ATableWhoseFileCannotBeReadIsNotPrintedEmpty)
{
    makeStartupTables();
    DbfTable::create(path(QStringLiteral("data")), QStringLiteral("job.dbf"), TableLayouts::jobMaterials());
    DbfTable table;
    table.open(path(QStringLiteral("data")), QStringLiteral("job.dbf"));
    table.writeRow(DbfTable::RowChange::Append, [&] { table.setText(QStringLiteral("_naz_tow"), "KABEL"); });
    const QString file = table.filePath();
    const QString kept = path(QStringLiteral("job.kopia"));
    // A copy is kept so the file can be put back at the end.
    ASSERT_TRUE(QFile::copy(file, kept));
    ASSERT_TRUE(QFile::remove(file));
    table.first(); // the grid's look finds it gone

    Report report;
    report.setDataSet(QStringLiteral("jobMaterials"), table);
    try {
        exportPdf(report, QStringLiteral("lrfs/zestawienie.lrf"));
        ADD_FAILURE() << "a file that cannot be read was printed";
    } catch (const AppError& e) {
        // The error is the exact message naming the full path of the missing table file.
        EXPECT_EQ(e.message(), QStringLiteral("Brak pliku ") + file + QStringLiteral("."));
    }
    // The failed printout leaves no out.pdf behind.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("out.pdf"))));

    ASSERT_TRUE(QFile::copy(kept, file));
    // first() is called again after the file is back, as before the failed printout.
    table.first();
    EXPECT_TRUE(pdfText(exportPdf(report, QStringLiteral("lrfs/zestawienie.lrf"))).contains("KABEL"));
}

TEST_F(ReportEngineTest, TwoDataSetsFeedTheirOwnBands)
{
    // Two data bands, each naming its own set. [#] is a column of its own, and "stawka [_sp]%"
    // mixes literal text with a field.
    const QString tmpl = writeTemplate(QStringLiteral("two.lrf"), QStringLiteral(R"(<page>
        <data dataSet="lines"><column title="Nazwa">[_naz_tow]</column><column>[#]</column></data>
        <data dataSet="vat"><column title="Stawka">stawka [_sp]%</column><column>[_wn]</column></data>
    </page>)"));
    // The column order is _wn, then _sp; each row gives its values in that same order.
    auto vat = std::make_shared<MemoryReportDataSet>(QStringList{"_wn", "_sp"});
    vat->addRow({QStringLiteral("10,00"), QStringLiteral("8")});
    vat->addRow({QStringLiteral("20,00"), QStringLiteral("23")});
    Report report;
    report.setDataSet(QStringLiteral("lines"), jobRows(2));
    report.setDataSet(QStringLiteral("vat"), vat);
    const QString text = pdfText(exportPdf(report, tmpl));
    for (const char* expected :
         {"Puszka podtynkowa Ø60 nr 1", "Puszka podtynkowa Ø60 nr 2", "stawka 8%", "stawka 23%", "20,00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    // The lines band prints in full before the vat band starts.
    EXPECT_LT(text.indexOf(QStringLiteral("nr 2")), text.indexOf(QStringLiteral("stawka 8%")));

    // A band whose data set the window did not give is an error that names it.
    Report withoutVat;
    withoutVat.setDataSet(QStringLiteral("lines"), jobRows(1));
    try {
        exportPdf(withoutVat, tmpl);
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("„vat”"))) << e.message().toStdString();
    }
}

TEST_F(ReportEngineTest, EmptiedPagesAreGoneAndComeBackWithTheNextLoad)
{
    // Four pages: the third is landscape, and only the fourth has a footer with page numbers.
    const QString tmpl = writeTemplate(QStringLiteral("pages.lrf"), QStringLiteral(R"(
        <page><reportTitle><text>Strona tytułowa</text></reportTitle></page>
        <page><reportTitle><text>Rezystancja izolacji</text></reportTitle></page>
        <page orientation="landscape"><reportTitle><text>Różnicówki</text></reportTitle></page>
        <page><reportTitle><text>Uziemienie</text></reportTitle>
              <pageFooter><text>Strona [PAGE] z [PAGES]</text></pageFooter></page>)"));
    Report report;
    // Indexes count from 0, so this empties Rezystancja and Różnicówki and leaves the title page
    // and Uziemienie. The footer then counts the two pages that remain: "Strona 2 z 2".
    QStringList pages = pdfPages(exportPdf(report, tmpl, [](Report& r) {
        r.emptyPage(1);
        r.emptyPage(2);
    }));
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Strona tytułowa")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Uziemienie")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Strona 2 z 2")));

    // Without setup all four pages come back: emptying holds for one printout only.
    pages = pdfPages(exportPdf(report, tmpl));
    ASSERT_EQ(pages.size(), 4);
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Rezystancja izolacji")));
    EXPECT_EQ(pdfInfoLine(path(QStringLiteral("out.pdf")), QStringLiteral("Pages")),
              QStringLiteral("Pages: 4"));
    // A page keeps the orientation its template page asks for.
    EXPECT_EQ(pdfPageSize(path(QStringLiteral("out.pdf")), 2), QStringLiteral("595 x 842"));
    EXPECT_EQ(pdfPageSize(path(QStringLiteral("out.pdf")), 3), QStringLiteral("842 x 595"));

    // Index 4 is past the last of the four pages and is an error.
    EXPECT_THROW(exportPdf(report, tmpl, [](Report& r) { r.emptyPage(4); }), AppError);
}

TEST_F(ReportEngineTest, FoundTextIsMarkedWhereItStandsInPlainAndRichText)
{
    // The word to find comes after "druga linia" (on the second line of the rich text).
    const QString tmpl = writeTemplate(QStringLiteral("find.lrf"), QStringLiteral(R"(<page><reportTitle>
        <text>druga linia ŁAZIENKA</text>
        <text>bogaty <b>tekst</b><br/>druga linia KUCHNIA</text>
    </reportTitle></page>)"));
    Report report;
    // loadTemplate takes the full path, and prepare() lays out the pages without writing a PDF.
    report.loadTemplate(path(tmpl));
    const ReportDocument document = report.prepare();
    // One laid-out entry for each text element of the title.
    ASSERT_EQ(document.page(0).content.texts.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QString word = i == 0 ? QStringLiteral("łazienka") : QStringLiteral("kuchnia");
        SCOPED_TRACE(word.toStdString());
        const QRectF text = document.page(0).content.texts[i].rect;
        // The lower-case words find the upper-case text, so find() ignores case.
        const QList<ReportDocument::Match> matches = document.find(word);
        ASSERT_EQ(matches.size(), 1);
        const QRectF match = matches[0].rect;
        EXPECT_FALSE(match.isEmpty());
        EXPECT_TRUE(text.contains(match));
        // The match must start more than 10 mm into its text box, past "druga linia".
        EXPECT_GT(match.left(), text.left() + 10 * ReportDocument::unitsPerMm); // after "druga linia"
        if (i == 1) {
            // In the rich text the word is on the line after the <br/>, so its match lies below
            // the top third of the box.
            EXPECT_GT(match.top(), text.top() + text.height() / 3);
        }
    }
}

TEST_F(ReportEngineTest, TheTemplateIsReadAnewForEveryPrintout)
{
    const QString tmpl =
        writeTemplate(QStringLiteral("t.lrf"),
                      QStringLiteral("<page><reportTitle><text>Pierwsza wersja</text></reportTitle></page>"));
    Report report;
    EXPECT_TRUE(pdfText(exportPdf(report, tmpl)).contains(QStringLiteral("Pierwsza wersja")));
    // The same file is rewritten while the same Report object is used again.
    writeTemplate(QStringLiteral("t.lrf"),
                  QStringLiteral("<page><reportTitle><text>Druga wersja</text></reportTitle></page>"));
    EXPECT_TRUE(pdfText(exportPdf(report, tmpl)).contains(QStringLiteral("Druga wersja")));
}

TEST_F(ReportEngineTest, BrokenTemplatesAreErrorsThatNameTheFile)
{
    // An XML document that never ends.
    writeFile(path(QStringLiteral("lrfs/zepsuty.lrf")), "<report><page><reportTitle><text>bez końca");
    // An element the engine does not know.
    writeFile(path(QStringLiteral("lrfs/obcy.lrf")), "<report><page><tabela/></page></report>");
    writeFile(path(QStringLiteral("lrfs/bezmiar.lrf")),
              "<report><page><reportTitle><space height=\"inf\"/></reportTitle></page></report>");
    // Margins that are not a number.
    writeFile(path(QStringLiteral("lrfs/nieliczba.lrf")), "<report><page margins=\"nan\"/></report>");
    for (const char* name :
         {"lrfs/brak.lrf", "lrfs/zepsuty.lrf", "lrfs/obcy.lrf", "lrfs/bezmiar.lrf", "lrfs/nieliczba.lrf"}) {
        SCOPED_TRACE(name);
        Report report;
        try {
            WriteReportPdf(report, QString::fromUtf8(name), QStringLiteral("out.pdf"));
            ADD_FAILURE() << "no error";
        } catch (const AppError& e) {
            // Each message names the template by its full path in the app folder; only the
            // malformed XML also has to say why.
            EXPECT_TRUE(e.message().contains(path(QString::fromUtf8(name)))) << e.message().toStdString();
            if (QByteArray(name) == "lrfs/zepsuty.lrf") {
                EXPECT_TRUE(e.message().contains(QStringLiteral("niepoprawny zapis XML")))
                    << e.message().toStdString();
            }
        }
        // Checked for every case: a broken template writes no output.
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("out.pdf"))));
    }
}

TEST_F(ReportEngineTest, OversizedContentStillEndsInPages)
{
    // Margins leave no room at all, a title taller than a page (it flows item by item), and a
    // word no column can hold.
    const QString tmpl =
        writeTemplate(QStringLiteral("ciasny.lrf"), QStringLiteral(R"(<page margins="10 150 10 150">
        <pageHeader><text>Nagłówek</text></pageHeader>
        <reportTitle><space height="400"/><text>Tytuł</text></reportTitle>
        <data dataSet="pozycje" repeatHeader="1">
            <column title="Nr" width="12">[#]</column>
            <column title="Nazwa" width="*">[_naz_tow]</column>
        </data>
    </page>)"));
    auto rows = std::make_shared<MemoryReportDataSet>(jobColumns);
    // One word of 255 characters with no place to break it.
    const QString word(255, QLatin1Char('W'));
    for (int i = 0; i < 300; ++i)
        rows->addRow({{}, word, {}, {}, {}, {}, {}, {}});
    Report report;
    report.setDataSet(QStringLiteral("pozycje"), rows);
    const QStringList pages = pdfPages(exportPdf(report, tmpl));
    // The title's space fills a page and its text takes the next, then every row on a page of
    // its own, none dropped.
    ASSERT_EQ(pages.size(), 302);
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Tytuł"))) << pages[1].toStdString();
    // The last page holds row number 300. Only the first 20 letters of the long word are checked,
    // so the word need not print whole.
    EXPECT_TRUE(pages.last().contains(QStringLiteral("300\n"))) << pages.last().toStdString();
    EXPECT_TRUE(pages.last().contains(word.left(20)));
}

TEST_F(ReportEngineTest, CompanyLogoFillsOnlyTheNamedPicturesWhenTheFileExists)
{
    // picture1 differs from Picture1 only in case, and Picture2 is right-aligned.
    const QString tmpl = writeTemplate(QStringLiteral("logo.lrf"), QStringLiteral(R"(<page><reportTitle>
        <picture name="Picture1" width="30" height="15"/>
        <picture name="picture1" width="30" height="15"/>
        <picture name="Picture2" width="30" height="15" align="right"/>
    </reportTitle></page>)"));
    struct Case
    {
        bool logoFile;
        QStringList names;
        int images;
    } cases[] = {
        {false, {"Picture1", "Picture2"}, 0},
        {true, {"Picture1"}, 1},
        {true, {"Picture1", "Picture2"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.join(u',').toStdString() +
                     (c.logoFile ? " with logo.jpg" : " without logo.jpg"));
        QFile::remove(path(QStringLiteral("logo.jpg")));
        if (c.logoFile) {
            QImage logo(60, 30, QImage::Format_RGB32);
            logo.fill(Qt::darkBlue);
            ASSERT_TRUE(logo.save(path(QStringLiteral("logo.jpg")), "JPG"));
        }
        Report report;
        QStringList seen;
        // The hook is called for every picture, in template order, whether or not it gets the
        // logo.
        report.setObjectHook([&](ReportObject& object) {
            seen << object.name;
            InsertCompanyLogo(object, c.names);
        });
        EXPECT_EQ(pdfImageCount(exportPdf(report, tmpl)), c.images);
        EXPECT_EQ(seen, (QStringList{"Picture1", "picture1", "Picture2"}));
    }

    // A logo file that is not a picture is reported, not printed as nothing.
    writeFile(path(QStringLiteral("logo.jpg")), "not a picture");
    Report report;
    report.setObjectHook([](ReportObject& object) { InsertCompanyLogo(object, {"Picture1"}); });
    // A logo file that cannot be read as an image is an AppError.
    EXPECT_THROW(exportPdf(report, tmpl), AppError);
}

TEST_F(ReportEngineTest, ShippedWarehouseListPrintsItsRows)
{
    auto materials = std::make_shared<MemoryReportDataSet>(
        QStringList{"_symbol", "_nr_kat", "_kod", "_producent", "_naz_tow", "_jm", "_ilosc", "_cena_nett",
                    "_st_vat", "_cena_brut", "_cenazdnia"});
    // One value per column, in the order given above.
    materials->addRow({"S1", "5SL6116-7", "5901234567890", "Siemens", "Wyłącznik nadprądowy B16", "SZT.",
                       "1,5", "12,50", "23", "15,38", "13.12.2026"});
    Report report;
    report.setDataSet(QStringLiteral("materials"), materials);
    const QString file = path(QStringLiteral("magazyn.pdf"));
    WriteReportPdf(report, QStringLiteral("lrfs/magazyn.lrf"), file);
    const QString text = pdfText(file);
    for (const char* expected : {"WYKAZ MATERIAŁÓW W MAGAZYNIE", "Wyłącznik nadprądowy B16", "5901234567890",
                                 "13.12.2026", "15,38", "Strona 1 z 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    // The warehouse list prints on landscape A4.
    EXPECT_TRUE(
        pdfInfoLine(file, QStringLiteral("Page size")).startsWith(QStringLiteral("Page size: 842 x 595")));
}

// A warehouse runs into thousands of materials: the row number stays on its own line.
TEST_F(ReportEngineTest, WarehouseListNumbersThousandsOfRowsOnOneLine)
{
    auto materials = std::make_shared<MemoryReportDataSet>(QStringList{"_naz_tow", "_jm", "_ilosc"});
    for (int i = 0; i < 1001; ++i)
        materials->addRow({"Puszka", "SZT.", "1"});
    Report report;
    report.setDataSet(QStringLiteral("materials"), materials);
    const QString file = path(QStringLiteral("magazyn.pdf"));
    WriteReportPdf(report, QStringLiteral("lrfs/magazyn.lrf"), file);
    const QString text = pdfText(file);
    // Whitespace or the text's edge must stand on both sides of the number, so 1001 split into
    // "100" and "1" would not match.
    for (const char* number : {"999", "1000", "1001"})
        EXPECT_TRUE(
            text.contains(QRegularExpression(QStringLiteral("(^|\\s)%1(\\s|$)").arg(QLatin1String(number)))))
            << number;
}

} // namespace

TEST_F(ReportEngineTest, CameraSizedLogoPrintsScaledDown)
{
    const QString tmpl = writeTemplate(QStringLiteral("logo.lrf"), QStringLiteral(R"(<page><reportTitle>
        <picture name="Picture1" width="30" height="15"/>
    </reportTitle></page>)"));
    {
        // Decoded at full size it would be past the image readers' memory limit.
        QImage logo(6000, 6000, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
        ASSERT_TRUE(logo.save(path(QStringLiteral("logo.jpg")), "JPG"));
    }
    Report report;
    report.setObjectHook([](ReportObject& object) { InsertCompanyLogo(object, {"Picture1"}); });
    const QString file = exportPdf(report, tmpl);
    EXPECT_EQ(pdfImageCount(file), 1);
    // A file under 1 MiB shows the logo was stored scaled down rather than at 6000 by 6000.
    EXPECT_LT(QFileInfo(file).size(), 1024 * 1024);
}

TEST_F(ReportEngineTest, ShippedTemplatesPrintAmountsOfTensOfMillionsWhole)
{
    // Amounts of the widths the stored columns allow: a unit price in millions, a line value, its
    // VAT and the totals in tens of millions. A cell too narrow for one breaks it inside its digits.
    const QString unitPrice = QStringLiteral("1234567,89");
    const QString net = QStringLiteral("12345678,90");
    const QString vat = QStringLiteral("22716049,38");
    const QString gross = QStringLiteral("99999999,99");
    const QString netTotal = QStringLiteral("81234567,89");
    const QString vatTotal = QStringLiteral("18683950,61");
    const QString grossTotal = QStringLiteral("99918518,50");
    const QStringList lineColumns{"_naz_tow",   "_jm",       "_ilosc",  "_jm_netto", "_cena_nett",
                                  "_wart_nett", "_st_podat", "_st_vat", "_wart_pod", "_wart_brut"};
    auto lines = std::make_shared<MemoryReportDataSet>(lineColumns);
    lines->addRow(
        {"Falownik hybrydowy", "SZT.", "1250,5", unitPrice, unitPrice, net, "23", "23", vat, gross});
    auto vatSummary = std::make_shared<MemoryReportDataSet>(QStringList{"_wn", "_sp", "_wp", "_wb"});
    vatSummary->addRow({netTotal, "23", vatTotal, grossTotal});

    struct Case
    {
        const char* templatePath;
        const char* lineSet;
        QStringList amounts;
    } cases[] = {
        {"lrfs/zestawienie.lrf", "jobMaterials", {unitPrice, net, gross, netTotal, grossTotal}},
        {"lrfs/oferta.lrf", "offerLines", {unitPrice, net, vat, gross, netTotal, vatTotal, grossTotal}},
        {"lrfs/fakturavat.lrf", "invoiceLines", {unitPrice, net, vat, gross, netTotal, vatTotal, grossTotal}},
        {"lrfs/fakturavatorg.lrf", "invoiceLines", {net, vat, gross, netTotal, vatTotal, grossTotal}},
        {"lrfs/fakturavatkop.lrf", "invoiceLines", {net, vat, gross, netTotal, vatTotal, grossTotal}},
        {"lrfs/proformavat.lrf", "invoiceLines", {net, vat, gross, netTotal, vatTotal, grossTotal}},
        {"lrfs/proformavatorg.lrf", "invoiceLines", {net, vat, gross, netTotal, vatTotal, grossTotal}},
        {"lrfs/proformavatkop.lrf", "invoiceLines", {net, vat, gross, netTotal, vatTotal, grossTotal}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templatePath);
        Report report;
        report.setDataSet(QString::fromUtf8(c.lineSet), lines);
        report.setDataSet(QStringLiteral("vatSummary"), vatSummary);
        // The templates ask for the totals under either of two names, and both names get the same
        // value.
        report.setVariables([&](const QString& name) {
            if (name == QLatin1String("netto") || name == QLatin1String("_R_NETTO"))
                return netTotal;
            if (name == QLatin1String("podatek") || name == QLatin1String("_R_PODATEK"))
                return vatTotal;
            if (name == QLatin1String("brutto") || name == QLatin1String("_R_BRUTTO"))
                return grossTotal;
            return QString();
        });
        const QString text = pdfText(exportPdf(report, QString::fromUtf8(c.templatePath)));
        for (const QString& amount : c.amounts)
            EXPECT_TRUE(text.contains(amount)) << amount.toStdString() << "\n" << text.toStdString();
    }
}

TEST_F(ReportEngineTest, TableTotalsStayWithTheLastRow)
{
    // As many rows as fill the first sheet exactly: the totals do not fit under them.
    auto firstSheetRows = [&] {
        Report report;
        report.setDataSet(QStringLiteral("jobMaterials"), jobRows(100));
        // Row count that fills the first sheet of a 100-row printout; the rows after it went to
        // the next page.
        const QString page = pdfPages(exportPdf(report, QStringLiteral("lrfs/zestawienie.lrf"))).first();
        int last = 0;
        while (page.contains(QStringLiteral("KAT-%1\n").arg(last + 1)))
            ++last;
        return last;
    };
    const int rows = firstSheetRows();
    // Guards against a page-break layout so odd that the test would prove nothing.
    ASSERT_GT(rows, 10);
    Report report;
    report.setDataSet(QStringLiteral("jobMaterials"), jobRows(rows));
    report.setVariables([](const QString& name) {
        return name == QLatin1String("netto") ? QStringLiteral("4321,00") : QString();
    });
    const QStringList pages = pdfPages(exportPdf(report, QStringLiteral("lrfs/zestawienie.lrf")));
    // Exactly two sheets: the totals did not fit, so they went over with only the last row.
    ASSERT_EQ(pages.size(), 2);
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Razem netto")));
    // The last row went over with the totals, under the table's heading.
    for (const QString& expected :
         {QStringLiteral("Nazwa towaru"), QStringLiteral("KAT-%1\n").arg(rows), QStringLiteral("Razem netto"),
          QStringLiteral("4321,00"), QStringLiteral("Strona 2 z 2")})
        EXPECT_TRUE(pages[1].contains(expected)) << expected.toStdString() << "\n" << pages[1].toStdString();
    // Only the last row moved; the row before it stays on the first sheet.
    EXPECT_FALSE(pages[1].contains(QStringLiteral("KAT-%1\n").arg(rows - 1)));
}

TEST_F(ReportEngineTest, TitlePageTallerThanASheetFlowsOntoTheNextOneAboveTheFooter)
{
    // The protocol title pages end with the verdict, a memo of any length, in lines or in one
    // paragraph: none of it may run past the page footer or off the paper.
    QStringList sentences;
    for (int i = 1; i <= 150; ++i)
        sentences << QStringLiteral("Zdanie nr %1: instalacja sprawna, pomiary pozytywne.").arg(i);
    // The memo is joined either by newlines into separate lines or by spaces into one paragraph.
    for (const QChar joint : {QLatin1Char('\n'), QLatin1Char(' ')}) {
        for (const char* name : {"lrfs/protokół.lrf", "lrfs/protokół_pv.lrf"}) {
            SCOPED_TRACE(std::string(name) + (joint == QLatin1Char(' ') ? " one paragraph" : " in lines"));
            Report report;
            // Seven empty data sets, one for each band the protocol templates name.
            for (const char* set : {"frDBDataSet1", "frDBDataSet2", "frDBDataSet3", "frDBDataSet4",
                                    "frDBDataSet5", "frDBDataSet6", "frDBDataSet7"})
                report.setDataSet(QString::fromUtf8(set), std::make_shared<MemoryReportDataSet>(jobColumns));
            report.setVariables([&](const QString& variable) {
                if (variable == QLatin1String("OPIS"))
                    return sentences.join(joint);
                if (variable == QLatin1String("NUMER"))
                    return QStringLiteral("Protokół numer: 7-2026");
                return QString();
            });
            const QStringList pages = pdfPages(exportPdf(report, QString::fromUtf8(name)));
            ASSERT_GE(pages.size(), 2);
            // Every sentence printed, in order, and each sheet's footer below the last of them.
            int next = 1;
            for (const QString& page : pages) {
                // The footer's position on this page. Every sentence found on the page must come
                // before it.
                const qsizetype footer =
                    page.indexOf(QRegularExpression(QStringLiteral("Strona \\d+ z \\d+")));
                // `at` carries on from the previous hit, so sentences must appear in order. A
                // sentence missing from this page ends the loop, and the next page goes on from
                // that same number.
                for (qsizetype at = 0; next <= sentences.size(); ++next) {
                    at = page.indexOf(QStringLiteral("nr %1:").arg(next), at);
                    if (at < 0)
                        break;
                    EXPECT_LT(at, footer) << next;
                }
            }
            // The loop went past the last sentence, so all 150 were printed.
            EXPECT_EQ(next, sentences.size() + 1);
        }
    }
}

TEST_F(ReportEngineTest, ShippedListsPrintQuantitiesWhole)
{
    // A quantity prints on one line: "1250,125" never as "1250,12" above "5".
    const QStringList quantities{"1250,125", "12345,75", "0,5"};
    struct Case
    {
        const char* templatePath;
        const char* dataSet;
    } cases[] = {
        {"lrfs/zestawienie.lrf", "jobMaterials"},
        {"lrfs/magazyn.lrf", "materials"},
        {"lrfs/zamówienie.lrf", "orderLines"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templatePath);
        auto rows =
            std::make_shared<MemoryReportDataSet>(QStringList{"_nr_kat", "_naz_tow", "_jm", "_ilosc"});
        for (const QString& quantity : quantities)
            rows->addRow({"YDY325", "Przewód YDYżo 3x2,5", "MB.", quantity});
        Report report;
        report.setDataSet(QString::fromUtf8(c.dataSet), rows);
        const QString text = pdfText(exportPdf(report, QString::fromUtf8(c.templatePath)));
        for (const QString& quantity : quantities)
            EXPECT_TRUE(text.contains(quantity)) << quantity.toStdString() << "\n" << text.toStdString();
    }
}

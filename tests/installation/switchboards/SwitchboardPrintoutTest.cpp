/*
 * Checks the switchboard printouts: that each print item opens a preview carrying the printout's
 * caption and the switchboard's name, that a printout reads a list again after another program
 * changed it, and that PDF exports ask before overwriting and draw labels to scale. The fixture
 * makes a window with one switchboard and eight description lines, then splits them by width. The
 * helpers call the external pdftotext and pdftoppm tools and scan the rendered page for long dark
 * columns. preview() catches the modal preview with a timer that runs inside the dialog's own
 * event loop.
 */
#include "common/report/ReportPreviewWindow.h"
#include "installation/switchboards/SwitchboardsWindowTestSupport.h"
#include "support/OtherProgram.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QProcess>
#include <QTimer>

namespace {

QString pdfText(const QString& pdf)
{
    QProcess p;
    // The "-" target makes pdftotext write to standard output. If the tool is missing or times
    // out, the text is empty and the contains checks fail.
    p.start("pdftotext", {pdf, "-"});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Renders page 1 of a PDF at 254 dpi (10 pixels a millimetre) and returns the picture.
QImage renderFirstPage(const QString& pdf, const QString& pngBase)
{
    QProcess p;
    // -singlefile stops pdftoppm from adding a page number to the name, which is why only ".png"
    // is appended below.
    p.start("pdftoppm", {"-r", "254", "-png", "-singlefile", "-f", "1", "-l", "1", pdf, pngBase});
    p.waitForFinished(60000);
    return QImage(pngBase + ".png");
}

// The x positions (pixels) of the vertical lines drawn over at least `minLength` pixels.
QList<int> verticalLines(const QImage& image, int minLength)
{
    QList<int> lines;
    // Starting 10 below zero lets a line at x = 0 pass the more-than-3 gap test.
    int last = -10;
    for (int x = 0; x < image.width(); ++x) {
        int run = 0, best = 0;
        for (int y = 0; y < image.height(); ++y) {
            // A pixel counts as dark below grey level 128; run is the current stretch of dark
            // pixels down this column, best the longest.
            run = qGray(image.pixel(x, y)) < 128 ? run + 1 : 0;
            best = qMax(best, run);
        }
        if (best >= minLength) {
            // Neighbouring columns of one thick line are kept as a single x. With columns 100 to
            // 102 qualifying, only 100 is kept, because last moves on each time. A later line at
            // 280 is appended.
            if (x - last > 3)
                lines.append(x);
            last = x;
        }
    }
    return lines;
}

class SwitchboardPrintoutTest : public SwitchboardsWindowFixture
{
protected:
    void SetUp() override
    {
        SwitchboardsWindowFixture::SetUp();
        makeWindow();
        window->show();
        // The name is given in lower case; the tests look for it as "RG-1 PARTER".
        newSwitchboard("ANNA NOWAK", "dom", "rg-1 parter");
        const TestLine lines[] = {
            {"Q1", "0", "ROZŁĄCZNIK GŁÓWNY", "3P 63A", "Moduł", "3"},
            {"F1", "1", "OŚWIETLENIE SALON", "B10 1P", "Moduł", "1"},
            {"F2", "2", "GNIAZDA KUCHNIA", "B16 1P", "Moduł", "1"},
            {"F3", "3", "PŁYTA INDUKCYJNA", "B20 3P", "Moduł", "3"},
            {"RCD1", "-", "WYŁĄCZNIK RÓŻNICOWOPRĄDOWY", "40A 30mA 4P", "Moduł", "4"},
            {"-", "-", "ZAŚLEPKA", "-", "ZUG", ""},
            {"F4", "4", "PRALKA", "C16 1P", "Moduł", "1"},
            {"F5", "5", "BOJLER", "B16 2P", "Moduł", "2"},
        };
        for (const TestLine& line : lines)
            appendLine(window->descriptionList(), line);
        // Fills the per-width module lists that most of the printouts read. The first test expects
        // width 1 to hold the three lines whose count is "1", in order.
        window->descriptionItem("splitByWidthItem")->trigger();
        QDir().mkpath(path("out"));
    }

    // Runs a print item and reads the preview it shows: found the text, and the caption.
    std::pair<bool, QString> preview(QAction* item, const QString& text)
    {
        bool found = false;
        QString title;
        // item->trigger() does not return while the modal preview runs. Polling every 10 ms, the
        // timer fires inside that dialog's loop, reads it, then closes it.
        auto* timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [&, timer] {
            auto* shown = qobject_cast<ReportPreviewWindow*>(QApplication::activeModalWidget());
            if (!shown)
                return;
            // Stopped first so a later tick cannot act on another modal widget.
            timer->stop();
            found = shown->findNext(text);
            title = shown->windowTitle();
            shown->reject();
        });
        timer->start(10);
        item->trigger();
        // Deleted only after trigger() returns, since the lambda writes found and title through
        // references. If no preview opened, both stay false and empty.
        delete timer;
        return {found, title};
    }
};

} // namespace

TEST_F(SwitchboardPrintoutTest, EveryPrintoutIsPreviewedWithTheSwitchboardsName)
{
    struct Case
    {
        QAction* item;
        const char* title;
        const char* shows; // a text of its own rows
    };
    const Case cases[] = {
        {window->printMenu()->actions()[0], "Rozdzielnica elektryczna", "ROZŁĄCZNIK GŁÓWNY"},
        {window->printMenu()->actions()[1], "Oznaczenia modułów w rozdzielnicy.", "RCD1"},
        {window->printWidthItem(1, false), "Opisy modułów w rozdzielnicy.", "PRALKA"},
        {window->printWidthItem(2, false), "Opisy modułów w rozdzielnicy.", "BOJLER"},
        {window->printWidthItem(3, false), "Opisy modułów w rozdzielnicy.", "PŁYTA"},
        {window->printWidthItem(4, false), "Opisy modułów w rozdzielnicy.", "30mA"},
        {window->printWidthItem(1, true), "Opisy modułów w rozdzielnicy za szybką.", "GNIAZDA"},
        {window->printWidthItem(4, true), "Opisy modułów w rozdzielnicy za szybką.", "RÓŻNICOWOPRĄDOWY"},
        {window->moduleItem(3, "previewGlassModuleListItem"), "Opisy modułów w rozdzielnicy za szybką.",
         "PŁYTA"},
        {window->moduleItem(2, "previewModuleListItem"), "Opisy modułów w rozdzielnicy.", "BOJLER"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // ASSERT ends the test at a missing or disabled item rather than triggering a null
        // pointer.
        ASSERT_TRUE(c.item && c.item->isEnabled());
        // Each item is previewed twice: once for the switchboard's name, once for text only its
        // own rows hold.
        const auto [found, caption] = preview(c.item, "RG-1 PARTER");
        EXPECT_TRUE(found);
        EXPECT_EQ(caption.toStdString(), "Podgląd - " + std::string(c.title));
        EXPECT_TRUE(preview(c.item, c.shows).first);
    }
    // None of the previews may produce a message.
    EXPECT_TRUE(prompts().messages().isEmpty());
    EXPECT_EQ(columnOf(window->moduleList(1), "_opis"),
              QStringList({"OŚWIETLENIE SALON", "GNIAZDA KUCHNIA", "PRALKA"}));
}

// Another program changes a line of a list after it was shown or printed: the next printout of that
// list, previewed or written to PDF, reads it anew and prints the line as the file holds it, never
// as it was shown.
TEST_F(SwitchboardPrintoutTest, APrintoutListsTheLinesAsTheFileHoldsThemNow)
{
    const QString pdf = path("out/lista.pdf");
    const struct
    {
        const char* name;
        DbfTable* list;
        QAction* item;
        // Chooses between exporting with a chosen file name and searching a preview.
        bool toPdf;
        const char* shown;
        const char* changed;
    } cases[] = {
        {"description previewed", &window->descriptionList(), window->printMenu()->actions()[0], false,
         "BOJLER", "ZMYWARKA"},
        {"description to PDF", &window->descriptionList(), window->descriptionItem("exportDescriptionItem"),
         true, "ZMYWARKA", "CZAJNIK"},
        {"modules of width 1 previewed", &window->moduleList(1), window->printWidthItem(1, false), false,
         "PRALKA", "SUSZARKA"},
        {"modules of width 1 to PDF", &window->moduleList(1), window->moduleItem(1, "exportModuleListItem"),
         true, "SUSZARKA", "LODÓWKA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = c.list->filePath();
        // Rewrites the line whose _opis is shown, outside the window. Each second case for a list
        // starts from the text the first case wrote, so each change is made to a line the window
        // already printed.
        OtherProgram::setText(file, "_opis", c.shown, "_opis", c.changed);
        // Cleared so only this case's messages are compared.
        prompts().reset();
        QStringList said;
        if (c.toPdf) {
            QFile::remove(pdf);
            prompts().chooseFile(pdf);
            c.item->trigger();
            const QString text = pdfText(pdf);
            EXPECT_TRUE(text.contains(c.changed)) << text.toStdString();
            EXPECT_FALSE(text.contains(c.shown)) << text.toStdString();
            said << "Plik PDF został utworzony";
        } else {
            EXPECT_TRUE(preview(c.item, c.changed).first);
            EXPECT_FALSE(preview(c.item, c.shown).first);
        }
        // Delivers pending events so that the notice about the changed file is recorded before the
        // comparison.
        QCoreApplication::processEvents();
        // After "Plik PDF został utworzony" in the PDF cases, the only message expected is the
        // notice that the file was read again.
        said << "Plik " + file +
                    " został zmieniony przez inny program. Odczytano go ponownie; sprawdź dane i w razie "
                    "potrzeby powtórz ostatnią zmianę.";
        EXPECT_EQ(prompts().messages(), said);
    }
}

TEST_F(SwitchboardPrintoutTest, PdfFilesWithTheOverwriteQuestionAndLabelsTrueToScale)
{
    const QString list = path("out/rozpiska.pdf");
    prompts().chooseFile(list);
    window->descriptionItem("exportDescriptionItem")->trigger();
    EXPECT_EQ(prompts().lastMessage(), "Plik PDF został utworzony");
    const QString text = pdfText(list);
    EXPECT_TRUE(text.contains("ROZPISKA ROZDZIELNICY ELEKTRYCZNEJ"));
    EXPECT_TRUE(text.contains("RG-1 PARTER"));
    EXPECT_TRUE(text.contains("WYŁĄCZNIK RÓŻNICOWOPRĄDOWY"));

    // The same name again and "Nie": the file stays as it was, nothing is said.
    prompts().reset();
    // Cut to 100 bytes so that the size check below shows whether the file was written again.
    QFile(list).resize(100);
    prompts().chooseFile(list);
    prompts().answerNo();
    window->descriptionItem("exportDescriptionItem")->trigger();
    EXPECT_EQ(prompts().questions(),
              QStringList{"Plik o podanej nazwie już istnieje. Czy chcesz go zastąpić?"});
    EXPECT_TRUE(prompts().messages().isEmpty());
    EXPECT_EQ(QFileInfo(list).size(), 100);

    // Markers and labels: the switchboard's name on each, every width at N x 18 mm.
    struct Case
    {
        QAction* item;
        const char* file;
        int width; // modules a label takes
    };
    const Case cases[] = {
        {window->descriptionItem("exportMarkersItem"), "ozn_mod", 1},
        {window->moduleItem(1, "exportModuleListItem"), "opisy_mod_1x", 1},
        {window->moduleItem(1, "exportGlassModuleListItem"), "opisy_mod_szybka_1x", 1},
        {window->moduleItem(2, "exportModuleListItem"), "opisy_mod_2x", 2},
        {window->moduleItem(3, "exportGlassModuleListItem"), "opisy_mod_szybka_3x", 3},
        {window->moduleItem(4, "exportModuleListItem"), "opisy_mod_4x", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString pdf = path(QString("out/%1.pdf").arg(c.file));
        prompts().chooseFile(pdf);
        c.item->trigger();
        ASSERT_TRUE(QFileInfo::exists(pdf));
        EXPECT_TRUE(pdfText(pdf).contains("RG-1 PARTER"));
        const QImage page = renderFirstPage(pdf, path(QString("out/%1").arg(c.file)));
        ASSERT_FALSE(page.isNull());
        // The cut lines between labels: the first two are one label apart, 18 mm a module.
        const QList<int> lines = verticalLines(page, 60);
        ASSERT_GE(lines.size(), 2);
        // 18 mm a module is 180 pixels: width 3 expects 540, within 3 pixels.
        EXPECT_NEAR(lines[1] - lines[0], 180 * c.width, 3);
    }
}

/*
 * Exercises the report actions against the scripted prompts object that AppFolderFixture provides:
 * export to a chosen PDF, writing to a fixed file, and the modal preview. The fixture gives each
 * test a Report with 150 in-memory rows of the jobMaterials set and one variable. Before an action
 * runs, the test queues the file to choose and the Yes or No reply on prompts(). Afterwards it
 * compares what was asked, shown and written. The preview tests schedule their checks with a
 * zero-delay single shot, because PreviewReport does not return until the window closes.
 */
#include "ReportTestSupport.h"
#include "common/report/ReportPreviewWindow.h"
#include "store/AppError.h"
#include "support/AppFolderFixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

using namespace ReportTestSupport;

namespace {

// The exact overwrite question; tests compare it with prompts().questions() to show it is asked
// once, or not at all.
const QString overwriteQuestion =
    QStringLiteral("Plik o podanej nazwie już istnieje. Czy chcesz go zastąpić?");
const QString createdMessage = QStringLiteral("Plik PDF został utworzony");

class ReportActionsTest : public AppFolderFixture
{
protected:
    void SetUp() override
    {
        AppFolderFixture::SetUp();
        // 150 rows make the job list run over several pages; the preview test needs at least three
        // of them.
        auto rows = std::make_shared<MemoryReportDataSet>(QStringList{"_nr_kat", "_naz_tow"});
        for (int i = 1; i <= 150; ++i)
            rows->addRow({QStringLiteral("KAT-%1").arg(i), QStringLiteral("Przewód YDY nr %1").arg(i)});
        m_report.setDataSet(QStringLiteral("jobMaterials"), rows);
        // Only the variable dla has a value. The tests look for it in the PDF text and in the
        // preview's title; every other name prints empty.
        m_report.setVariables([](const QString& name) {
            return name == QLatin1String("dla") ? QStringLiteral("NOWAK ADAM Garaż") : QString();
        });
    }

    // Exports with the job list template under the app folder, through m_dialog, which keeps the
    // name it last used.
    void exportJobList()
    {
        ExportReportPdf(nullptr, m_report, m_dialog, QStringLiteral("lrfs/zestawienie.lrf"));
    }

    Report m_report;
    // Lives as long as the test, so fileName() read after an export shows the name that export
    // used.
    PdfSaveDialog m_dialog;
};

TEST_F(ReportActionsTest, ExportAsksOnceBeforeReplacingAndWritesOnlyOnYes)
{
    const QByteArray old = "stara zawartość";
    // `exists` decides whether an old file is planted first, `answer` is the queued reply and
    // `written` says whether a PDF must result. The new-file case queues No and still expects a
    // file, which shows that no question is asked there.
    struct Case
    {
        const char* name;
        bool exists;
        bool answer;
        bool written;
    } cases[] = {
        {"new file", false, false, true},
        {"existing file, Yes", true, true, true},
        {"existing file, No", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts().reset();
        const QString file = path(QStringLiteral("zestawienie.pdf"));
        // Removed first, so the new-file case really starts without a file even after an earlier
        // case wrote one.
        QFile::remove(file);
        if (c.exists)
            writeFile(file, old);
        prompts().chooseFile(file);
        if (c.answer)
            prompts().answerYes();
        else
            prompts().answerNo();

        exportJobList();

        EXPECT_EQ(prompts().questions(), c.exists ? QStringList{overwriteQuestion} : QStringList{});
        if (c.exists) {
            // Entry 0 of shown() is the save dialog, so entry 1 is the overwrite question.
            EXPECT_EQ(prompts().shown()[1].icon, Prompts::Icon::Information);
        }
        if (c.written) {
            EXPECT_TRUE(readFile(file).startsWith("%PDF"));
            EXPECT_TRUE(pdfText(file).contains(QStringLiteral("NOWAK ADAM Garaż")));
            // The PDF's metadata must carry this fixed string.
            EXPECT_TRUE(pdfInfo(file).contains(QStringLiteral("Tworzenie dokumentu")));
            EXPECT_EQ(prompts().messages(), QStringList{createdMessage});
        } else {
            EXPECT_EQ(readFile(file), old); // byte for byte
            // With No, nothing is written and no confirmation follows.
            EXPECT_TRUE(prompts().messages().isEmpty());
        }
    }
}

TEST_F(ReportActionsTest, SaveDialogOffersOnlyPdfAndTheNameIsUsedAsTyped)
{
    // A name without an extension must be used exactly as typed; no .pdf is added to it.
    prompts().chooseFile(path(QStringLiteral("bez rozszerzenia")));
    exportJobList();
    EXPECT_EQ(prompts().shown().first().kind, QStringLiteral("save"));
    // For a save dialog, the recorded text is the filter, which offers PDF only.
    EXPECT_EQ(prompts().shown().first().text, QStringLiteral("PDF (*.pdf)"));
    EXPECT_TRUE(readFile(path(QStringLiteral("bez rozszerzenia"))).startsWith("%PDF"));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("bez rozszerzenia.pdf"))));
    EXPECT_EQ(m_dialog.fileName(), path(QStringLiteral("bez rozszerzenia")));

    // Cancelled: no question, no file, no message.
    prompts().reset();
    // An empty name is how a cancelled save dialog is scripted.
    prompts().chooseFile(QString());
    exportJobList();
    EXPECT_TRUE(prompts().questions().isEmpty());
    EXPECT_TRUE(prompts().messages().isEmpty());
}

TEST_F(ReportActionsTest, AFailedExportLeavesTheOldFileAndConfirmsNothing)
{
    const QString file = path(QStringLiteral("zestawienie.pdf"));
    writeFile(file, "stara zawartość");
    struct Case
    {
        const char* name;
        std::function<void()> breakIt;
    } cases[] = {
        {"missing template", [&] { QFile::remove(path(QStringLiteral("lrfs/zestawienie.lrf"))); }},
        {"hook error",
         [&] {
             // A template with one picture named Picture1, so the object hook set next is called
             // and throws.
             writeFile(
                 path(QStringLiteral("lrfs/zestawienie.lrf")),
                 "<report><page><reportTitle><picture name=\"Picture1\"/></reportTitle></page></report>");
             m_report.setObjectHook([](ReportObject&) { throw AppError(QStringLiteral("błąd obrazka")); });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts().reset();
        c.breakIt();
        prompts().chooseFile(file);
        prompts().answerYes();
        // The error leaves ExportReportPdf as an AppError even though Yes was queued for the
        // overwrite question.
        EXPECT_THROW(exportJobList(), AppError);
        // The old bytes survive, and together with the file count below this shows the target is
        // replaced only when rendering succeeds.
        EXPECT_EQ(readFile(file), QByteArray("stara zawartość"));
        EXPECT_TRUE(prompts().messages().isEmpty());
        EXPECT_EQ(QDir(appDir()).entryList(QDir::Files).size(), 1); // no temporary file left behind
    }
}

TEST_F(ReportActionsTest, AnUnwritableTargetIsAnErrorNamingIt)
{
    // The folder holds a file, so it is a directory that is not empty, and the end of the test
    // checks that this file is left untouched.
    QDir(appDir()).mkdir(QStringLiteral("folder"));
    writeFile(path(QStringLiteral("folder/inny.txt")), "zostaje");
    // Each case pairs a target with the Polish reason its message must end with: the parent folder
    // does not exist, or the target is a folder itself.
    const QPair<QString, QString> cases[] = {
        {path(QStringLiteral("brak/zestawienie.pdf")), QStringLiteral(": brak pliku lub folderu.")},
        {path(QStringLiteral("folder")), QStringLiteral(": to jest folder.")}};
    for (const auto& [target, reason] : cases) {
        SCOPED_TRACE(target.toStdString());
        prompts().reset();
        prompts().chooseFile(target);
        try {
            exportJobList();
            // Reached only when no AppError is thrown.
            ADD_FAILURE() << "no error";
        } catch (const AppError& e) {
            EXPECT_TRUE(e.message().contains(target)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(reason))
                << e.message().toStdString(); // Polish, not the library's text
        }
        // The existing folder is not treated as a file to replace: no overwrite question is asked,
        // and no success message is shown.
        EXPECT_TRUE(prompts().questions().isEmpty());
        EXPECT_TRUE(prompts().messages().isEmpty());
    }
    // The export must not create the missing parent folder.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("brak"))));
    EXPECT_EQ(readFile(path(QStringLiteral("folder/inny.txt"))), QByteArray("zostaje"));
}

TEST_F(ReportActionsTest, FixedFileIsWrittenInAppDirWithoutQuestions)
{
    writeFile(path(QStringLiteral("faktura.pdf")), "stara");
    // Takes the output name relative to the app folder and replaces the existing file without
    // asking, as the empty shown() below proves.
    WriteReportPdf(m_report, QStringLiteral("lrfs/zestawienie.lrf"), QStringLiteral("faktura.pdf"));
    // KAT-150 is the last row, so all 150 rows reached the file.
    EXPECT_TRUE(pdfText(path(QStringLiteral("faktura.pdf"))).contains(QStringLiteral("KAT-150")));
    EXPECT_TRUE(prompts().shown().isEmpty());
}

TEST_F(ReportActionsTest, PreviewShowsTheTitleFindsTextOnItsPageAndCloses)
{
    bool checked = false;
    // A zero-delay single shot fires once an event loop runs, and the first one to run is the
    // preview's modal loop. A failed ASSERT here only leaves the lambda, so `checked` stays false
    // and the EXPECT after the call reports it.
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<ReportPreviewWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Podgląd - NOWAK ADAM Garaż"));
        const ReportDocument& document = window->document();
        // 150 rows must take at least three pages.
        ASSERT_GE(document.pageCount(), 3);

        // The last row is on the last page: finding it goes there and marks it.
        EXPECT_TRUE(window->findNext(QStringLiteral("przewód ydy nr 150")));
        ASSERT_TRUE(window->currentMatch().has_value());
        EXPECT_EQ(window->currentMatch()->page, document.pageCount() - 1);
        EXPECT_EQ(window->currentPage(), document.pageCount() - 1);
        EXPECT_FALSE(window->currentMatch()->rect.isEmpty());
        // Searching again goes on to the next occurrence and wraps round.
        EXPECT_TRUE(window->findNext(QStringLiteral("KAT-1")));
        // Kept to show that the next occurrence is found without leaving this page.
        const int firstPage = window->currentMatch()->page;
        EXPECT_TRUE(window->findNext(QStringLiteral("KAT-1")));
        EXPECT_EQ(window->currentMatch()->page, firstPage); // KAT-10 is beside KAT-1
        // findNext returns false when the text occurs nowhere.
        EXPECT_FALSE(window->findNext(QStringLiteral("nie ma takiego tekstu")));

        // As a person searches: the text typed in the field and Enter.
        auto* field = window->findChild<QLineEdit*>(QStringLiteral("findField"));
        ASSERT_NE(field, nullptr);
        // Cleared so that the typed characters are the whole query.
        field->clear();
        QTest::keyClicks(field, QStringLiteral("kat-75"));
        QTest::keyClick(field, Qt::Key_Return);
        ASSERT_TRUE(window->currentMatch().has_value());
        // The page holding the match must be the one whose text contains the row's catalogue
        // number as a whole line.
        const QString pageText = document.pageText(window->currentMatch()->page);
        EXPECT_TRUE(pageText.contains(QStringLiteral("KAT-75\n")));
        field->setText(QStringLiteral("brak"));
        QTest::keyClick(field, Qt::Key_Return);
        // A failed search from the field reports the query back in the status label.
        EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("statusLabel"))->text(),
                  QStringLiteral("Nie znaleziono tekstu „brak”."));

        // Zooming in one step and out one step must land on exactly the same zoom.
        const double zoom = window->zoom();
        window->findChild<QAction*>(QStringLiteral("zoomInAction"))->trigger();
        EXPECT_GT(window->zoom(), zoom);
        window->findChild<QAction*>(QStringLiteral("zoomOutAction"))->trigger();
        EXPECT_DOUBLE_EQ(window->zoom(), zoom);
        checked = true;
        // The close action ends the modal loop, so PreviewReport returns and the checks after it
        // run.
        window->findChild<QAction*>(QStringLiteral("closeAction"))->trigger();
    });
    PreviewReport(nullptr, m_report, QStringLiteral("lrfs/zestawienie.lrf"),
                  QStringLiteral("NOWAK ADAM Garaż"));
    EXPECT_TRUE(checked);
    // PreviewReport leaves the title it was given on the report.
    EXPECT_EQ(m_report.title(), QStringLiteral("NOWAK ADAM Garaż"));
}

TEST_F(ReportActionsTest, PreviewIsWorkedFromTheKeyboard)
{
    bool checked = false;
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<ReportPreviewWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        auto* field = window->findChild<QLineEdit*>(QStringLiteral("findField"));
        auto* scroll = window->findChild<QScrollArea*>();
        ASSERT_TRUE(field && scroll);
        // A page wider than the window opens fitted to its width.
        EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width());
        // Resized, then events are processed, so the layout is applied before the scroll checks.
        window->resize(700, 600);
        QApplication::processEvents();

        // The pages have the keys at first: Page Down scrolls, it types nothing.
        EXPECT_EQ(QApplication::focusWidget(), scroll);
        const int top = scroll->verticalScrollBar()->value();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
        EXPECT_GT(scroll->verticalScrollBar()->value(), top);

        // Zooming keeps the middle of the view on the same spot of the document.
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum() / 2);
        const int pageBefore = window->currentPage();
        const double zoom = window->zoom();
        // Ctrl with = zooms in one step, the same as the zoom-in action.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Equal, Qt::ControlModifier);
        EXPECT_GT(window->zoom(), zoom);
        EXPECT_EQ(window->currentPage(), pageBefore);
        // The wheel with Ctrl zooms too (here back out).
        const QPointF at(scroll->viewport()->rect().center());
        // A delta of -120 is one notch of a wheel turned towards the user; with Ctrl held it must
        // undo the one zoom step above.
        QWheelEvent wheel(at, scroll->viewport()->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(scroll->viewport(), &wheel);
        EXPECT_DOUBLE_EQ(window->zoom(), zoom);

        // Ctrl+F, the text, Enter: found; Esc closes.
        QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
        // Ctrl+F moves the focus to the find field.
        EXPECT_EQ(QApplication::focusWidget(), field);
        QTest::keyClicks(field, QStringLiteral("KAT-120"));
        QTest::keyClick(field, Qt::Key_Return);
        ASSERT_TRUE(window->currentMatch().has_value());
        EXPECT_EQ(window->currentPage(), window->currentMatch()->page);
        checked = true;
        // Escape pressed in the find field closes the window, which ends PreviewReport.
        QTest::keyClick(field, Qt::Key_Escape);
    });
    PreviewReport(nullptr, m_report, QStringLiteral("lrfs/zestawienie.lrf"), QStringLiteral("x"));
    EXPECT_TRUE(checked);
}

TEST_F(ReportActionsTest, PreviewOfAMissingTemplateIsAnErrorNamingIt)
{
    // Without the template, the preview must fail before any window is shown; if a window were
    // shown, this test would hang.
    QFile::remove(path(QStringLiteral("lrfs/zestawienie.lrf")));
    try {
        PreviewReport(nullptr, m_report, QStringLiteral("lrfs/zestawienie.lrf"), QStringLiteral("x"));
        FAIL() << "no error";
    } catch (const AppError& e) {
        // The message names the template by its full path inside the app folder.
        EXPECT_TRUE(e.message().contains(path(QStringLiteral("lrfs/zestawienie.lrf"))));
    }
}

} // namespace

/*
 * Drives the real desktop message box and save dialog through DesktopPrompts. Each test starts a 5
 * ms QTimer and then makes the blocking call. The timer callback runs inside the dialog's own
 * event loop and waits until the modal widget is visible. It then stops itself, inspects the
 * widget and ends it by a click, a key, close() or reject(). The timer has to be started before
 * the call, because the call returns only once the dialog has ended.
 */
#include "common/Prompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLocale>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Asks the real question box and lets `answer` end it once it is shown.
Prompts::Answer askDesktop(const std::function<void(QMessageBox*)>& answer)
{
    DesktopPrompts prompts;
    // The timer polls rather than firing once, because the box may not be shown yet at the first
    // timeout; each tick looks at the active modal widget again.
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            box && box->isVisible()) {
            // Stopped before answering, so the callback acts on exactly one box per call.
            timer.stop();
            answer(box);
        }
    });
    timer.start();
    // question() blocks until the box ends; the timer keeps ticking inside the box's event loop,
    // which is how `answer` gets to run.
    return prompts.question(nullptr, QStringLiteral("Tarnivo"), QStringLiteral("Czy?"),
                            Prompts::Icon::Information);
}

// Matches a button by its shown text and returns null when no button carries that text.
QAbstractButton* buttonTitled(QMessageBox* box, const QString& text)
{
    for (QAbstractButton* button : box->buttons())
        if (button->text() == text)
            return button;
    return nullptr;
}

} // namespace

TEST(DesktopPromptsTest, EscAndCloseAreNeitherYesNorNo)
{
    // The button titled Tak gives Yes and the one titled Nie gives No.
    EXPECT_EQ(askDesktop([](QMessageBox* box) { buttonTitled(box, QStringLiteral("Tak"))->click(); }),
              Prompts::Answer::Yes);
    EXPECT_EQ(askDesktop([](QMessageBox* box) { buttonTitled(box, QStringLiteral("Nie"))->click(); }),
              Prompts::Answer::No);
    EXPECT_EQ(askDesktop([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }),
              Prompts::Answer::Dismissed);
    // Both Escape and close() must give Dismissed, which is distinct from No.
    EXPECT_EQ(askDesktop([](QMessageBox* box) { box->close(); }), Prompts::Answer::Dismissed);
    // Only two buttons are offered.
    askDesktop([](QMessageBox* box) {
        int visible = 0;
        for (QAbstractButton* button : box->buttons())
            visible += button->isVisible() ? 1 : 0;
        EXPECT_EQ(visible, 2);
        box->close();
    });
}

// Qt's own file dialog writes its dates in the system's locale, English on a machine left so; the
// program's dialogs write them the Polish way, starting where the caller points with its name set.
TEST(DesktopPromptsTest, FileDialogShowsPolishDatesAndStartsAtTheGivenFile)
{
    // Kept so that the Polish default set next can be put back once saveFileName has returned.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("Faktura.pdf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    QString date, shownFolder;
    QStringList selected;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // The file list is found by its object name. Until that view exists and lists the file,
        // `found` stays empty and the tick returns to try again.
        auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        const QModelIndexList found =
            list ? list->model()->match(list->model()->index(0, 0, list->rootIndex()), Qt::DisplayRole,
                                        QStringLiteral("Faktura.pdf"))
                 : QModelIndexList{};
        if (found.isEmpty())
            return; // the folder is still being read
        timer.stop();
        // Column 3 of the file's row is read as its date; the pattern below expects day.month.year
        // with dots and a 24-hour time.
        date = found.first().siblingAtColumn(3).data().toString();
        shownFolder = dialog->directory().absolutePath();
        selected = dialog->selectedFiles();
        // Rejecting makes saveFileName return an empty string, which the EXPECT_EQ around the call
        // checks.
        dialog->reject();
    });
    timer.start();
    DesktopPrompts prompts;
    EXPECT_EQ(prompts.saveFileName(nullptr, QStringLiteral("Zapisz"), file.fileName(),
                                   QStringLiteral("PDF (*.pdf)"), false),
              QString());
    QLocale::setDefault(before);

    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\d{2}\\.\\d{2}\\.\\d{4} \\d{2}:\\d{2}$")).match(date).hasMatch())
        << date.toStdString();
    // The dialog must open in the file's folder with that same file already selected.
    EXPECT_EQ(shownFolder, QDir(folder.path()).absolutePath());
    EXPECT_EQ(selected, QStringList{file.fileName()});
}

#include "common/Command.h"
#include "common/CopyProgressWindow.h"
#include "store/AppError.h"
#include "support/AppFolderFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QTimer>

namespace {

class CopyFileWithProgressTest : public AppFolderFixture
{
protected:
    QByteArray writeSource(const QString& name, int size)
    {
        QByteArray bytes(size, Qt::Uninitialized);
        QRandomGenerator random(size);
        for (char& b : bytes)
            b = char(random.bounded(256));
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return bytes;
    }

    static QByteArray readAll(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(CopyFileWithProgressTest, CopiesByteForByteAndShowsProgress)
{
    CopyProgressWindow window; // the one start-up makes
    ASSERT_EQ(&CopyProgressWindow::shared(), &window);

    struct Case
    {
        int size;
        int barMaximum;
    };
    // Empty, under one thousand bytes (a bar maximum of 0), an odd tail after whole blocks.
    for (const Case& c : {Case{0, 0}, Case{999, 0}, Case{256 * 40 + 17, 10}}) {
        SCOPED_TRACE(c.size);
        const QString source = path(QStringLiteral("źródło.pdf"));
        const QString target = path(QStringLiteral("dokumenty/KOPIA ŻÓŁTA.pdf"));
        const QByteArray bytes = writeSource(QStringLiteral("źródło.pdf"), c.size);
        QDir().mkpath(path(QStringLiteral("dokumenty")));
        QFile::remove(target);
        // A longer target is replaced, not overwritten in part.
        if (c.size == 999) {
            QFile old(target);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write(QByteArray(5000, 'x'));
        }

        CopyFileWithProgress(source, target);

        EXPECT_EQ(readAll(target), bytes);
        EXPECT_TRUE(window.isVisible()); // the caller closes it
        EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_FALSE(window.isModal());
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Kopiowanie pliku"));
        EXPECT_EQ(window.label()->text(), QStringLiteral("Plik ") + source);
        EXPECT_EQ(window.progressBar()->maximum(), c.barMaximum);
        EXPECT_EQ(window.progressBar()->value(), c.barMaximum);
        window.close();
    }
}

TEST_F(CopyFileWithProgressTest, FailuresAreReportedAndCloseTheWindow)
{
    CopyProgressWindow window;
    const QByteArray bytes = writeSource(QStringLiteral("zdjęcie.jpg"), 3000);

    struct Case
    {
        const char* what;
        QString source;
        QString target;
    };
    const QList<Case> cases = {
        {"missing source", path(QStringLiteral("brak.pdf")), path(QStringLiteral("kopia.pdf"))},
        {"target folder missing", path(QStringLiteral("zdjęcie.jpg")),
         path(QStringLiteral("brak/kopia.jpg"))},
        // Opening the target for writing would have emptied the source.
        {"onto itself", path(QStringLiteral("zdjęcie.jpg")), path(QStringLiteral("./zdjęcie.jpg"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(CopyFileWithProgress(c.source, c.target), AppError);
        EXPECT_FALSE(window.isVisible());
    }
    EXPECT_EQ(readAll(path(QStringLiteral("zdjęcie.jpg"))), bytes);
}

TEST_F(CopyFileWithProgressTest, WindowIsDrawnWhileCopying)
{
    CopyProgressWindow window;
    writeSource(QStringLiteral("duży.bin"), 200 * 1000);
    // Timers are not user input: they run in the copy's event passes, and see it half done.
    int seenValue = -1;
    bool seenVisible = false;
    QTimer::singleShot(0, &window, [&] {
        seenValue = window.progressBar()->value();
        seenVisible = window.isVisible();
    });
    CopyFileWithProgress(path(QStringLiteral("duży.bin")), path(QStringLiteral("kopia.bin")));
    EXPECT_TRUE(seenVisible);
    EXPECT_GE(seenValue, 0);
    EXPECT_LT(seenValue, 200);
    EXPECT_EQ(window.progressBar()->value(), 200);
}

// A queued click or a screen reader's press that comes in one of the copy's event passes starts
// no command: the copy holds the gate while the windows draw.
TEST_F(CopyFileWithProgressTest, NoCommandStartsWhileTheCopyLetsTheWindowsDraw)
{
    CopyProgressWindow window;
    writeSource(QStringLiteral("duży.bin"), 20 * 1000);
    QWidget owner;
    bool ran = false;
    QAction* command = Command::make(&owner, {"probeAction", QStringLiteral("Próba")}, [&] { ran = true; });
    int requests = 0;
    // Asked again at every progress step, so each event pass of the copy gets a request.
    QObject::connect(window.progressBar(), &QProgressBar::valueChanged, &owner, [&] {
        QMetaObject::invokeMethod(
            &owner,
            [&] {
                ++requests;
                command->trigger();
            },
            Qt::QueuedConnection);
    });
    CopyFileWithProgress(path(QStringLiteral("duży.bin")), path(QStringLiteral("kopia.bin")));
    EXPECT_GT(requests, 0);
    EXPECT_FALSE(ran);

    command->trigger(); // the copy is over: the command runs again
    EXPECT_TRUE(ran);
}

} // namespace

// A box that asks or tells something while the copy progress is shown ("Plik o podanej nazwie
// już istnieje" during "Dodaj folder") stands above that stay-on-top window, so its buttons can
// be clicked: both kinds of box, through the desktop's own prompts.
TEST_F(CopyFileWithProgressTest, ABoxShownDuringACopyStandsAboveTheProgressWindow)
{
    CopyProgressWindow progress;
    QWidget owner;
    owner.show();
    DesktopPrompts desktop;
    for (const bool question : {false, true}) {
        SCOPED_TRACE(question ? "question" : "message");
        for (const bool copying : {false, true}) {
            progress.setVisible(copying);
            bool onTop = !copying;
            QTimer::singleShot(0, [&] {
                QWidget* box = QApplication::activeModalWidget();
                ASSERT_NE(box, nullptr);
                onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
                box->close();
            });
            const QString text = QStringLiteral("Plik o podanej nazwie już istnieje");
            if (question)
                desktop.question(&owner, QStringLiteral("Tarnivo"), text, Prompts::Icon::Warning);
            else
                desktop.message(&owner, QStringLiteral("Tarnivo"), text, Prompts::Icon::Information);
            EXPECT_EQ(onTop, copying);
        }
    }
}

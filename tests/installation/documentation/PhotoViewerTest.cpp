#include "installation/documentation/PhotoViewer.h"

#include "common/CommandGate.h"

#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

// A reader that holds one path until released: a camera photo taking its time.
class HeldReader
{
public:
    explicit HeldReader(QString heldPath) : m_heldPath(std::move(heldPath)) {}
    ~HeldReader() { release(); }

    PhotoViewer::PictureReader reader()
    {
        return [this](const QString& path) {
            if (path == m_heldPath) {
                for (int i = 0; i < 1000 && !m_released; ++i) // at most 10 s, so a fault cannot hang the test
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            m_readOnGuiThread =
                m_readOnGuiThread || QThread::currentThread() == QCoreApplication::instance()->thread();
            QImage image = ReadWholePicture(path);
            return image;
        };
    }
    void release() { m_released = true; }
    bool readOnGuiThread() const { return m_readOnGuiThread; }

private:
    QString m_heldPath;
    std::atomic<bool> m_released{false};
    std::atomic<bool> m_readOnGuiThread{false};
};

class PhotoViewerTest : public ::testing::Test
{
protected:
    QString makePhoto(const QString& name, QSize size, QColor colour)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        // Detail that a wrong row or column would show.
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, x % size.height(), qRgb(x * 7 % 256, 200, 30));
        const QString file = dir.filePath(name);
        EXPECT_TRUE(image.save(file, "PNG"));
        return file;
    }

    // The shown picture as the screen gets it.
    QImage shown() const
    {
        QImage out(viewer.shownSize(), QImage::Format_RGB32);
        out.fill(Qt::black);
        QPainter painter(&out);
        viewer.paintShown(painter, out.rect());
        return out;
    }

    QTemporaryDir dir;
    PhotoViewer viewer;
};

} // namespace

// A read that ends while a command waits (a copy, a mail send) is shown once the wait is over:
// its outcome is neither refused like a command nor lost.
TEST_F(PhotoViewerTest, APhotoReadThatEndsDuringAWaitIsShownAfterIt)
{
    QSignalSpy loaded(&viewer, &PhotoViewer::loaded);
    {
        const CommandGate::Wait wait;
        viewer.load(makePhoto(QStringLiteral("zdjęcie.png"), {64, 48}, Qt::darkCyan));
        QThreadPool::globalInstance()->waitForDone();
        QTest::qWait(50); // the wait's event passes, where the end of the read comes in
        EXPECT_TRUE(loaded.isEmpty());
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !loaded.isEmpty(); }));
    EXPECT_TRUE(loaded.first().first().toBool());
    EXPECT_FALSE(viewer.isLoading());
    EXPECT_TRUE(viewer.hasPicture());
}

// The photo is read on a worker while the GUI thread goes on (a timer fires, the viewer shows
// the busy pointer and the picture it had); once read, it shows the pixels of the file.
TEST_F(PhotoViewerTest, APhotoReadAwayFromTheGuiThreadShowsTheSamePixels)
{
    const QString photo = makePhoto(QStringLiteral("zdjęcie.png"), {64, 48}, Qt::darkCyan);
    HeldReader held(photo);
    viewer.setPictureReader(held.reader());
    QSignalSpy loaded(&viewer, &PhotoViewer::loaded);

    viewer.load(photo);
    bool timerFired = false;
    QTimer::singleShot(20, [&] { timerFired = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return timerFired; }));
    EXPECT_TRUE(viewer.isLoading());
    EXPECT_FALSE(viewer.hasPicture());
    EXPECT_EQ(viewer.viewport()->cursor().shape(), Qt::BusyCursor);

    held.release();
    (void)QTest::qWaitFor([&] { return loaded.size() == 1; });
    ASSERT_EQ(loaded.size(), 1);
    EXPECT_TRUE(loaded.first().first().toBool());
    EXPECT_FALSE(held.readOnGuiThread());
    EXPECT_FALSE(viewer.isLoading());
    EXPECT_NE(viewer.viewport()->cursor().shape(), Qt::BusyCursor);
    ASSERT_TRUE(viewer.hasPicture());
    EXPECT_EQ(shown(), QImage(photo).convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(viewer.picture()->size(), QSize(64, 48));

    // A file that is no picture: the outcome says so and the picture stays.
    const QString broken = dir.filePath(QStringLiteral("zepsute.jpg"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("to nie jest zdjęcie");
    file.close();
    viewer.load(broken);
    (void)QTest::qWaitFor([&] { return loaded.size() == 2; });
    ASSERT_EQ(loaded.size(), 2);
    EXPECT_FALSE(loaded.last().first().toBool());
    EXPECT_EQ(shown(), QImage(photo).convertToFormat(QImage::Format_RGB32));
}

// A photo picked while another is still being read wins, whichever ends first; so does clearing
// the viewer: a read it dropped shows nothing when it ends.
TEST_F(PhotoViewerTest, APhotoPickedWhileAnotherIsReadWins)
{
    const QString first = makePhoto(QStringLiteral("pierwsze.png"), {30, 20}, Qt::red);
    const QString second = makePhoto(QStringLiteral("drugie.png"), {40, 10}, Qt::blue);
    for (const bool clearInstead : {false, true}) {
        SCOPED_TRACE(clearInstead ? "cleared" : "second photo");
        viewer.releaseOriginal();
        HeldReader held(first);
        viewer.setPictureReader(held.reader());
        QSignalSpy loaded(&viewer, &PhotoViewer::loaded);

        viewer.load(first);
        if (clearInstead)
            viewer.clear();
        else
            viewer.load(second);
        if (!clearInstead) {
            (void)QTest::qWaitFor([&] { return loaded.size() == 1; });
            ASSERT_EQ(loaded.size(), 1);
            EXPECT_EQ(shown(), QImage(second).convertToFormat(QImage::Format_RGB32));
        }
        EXPECT_FALSE(viewer.isLoading());
        held.release();
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents(); // the dropped result arrives
        EXPECT_EQ(loaded.size(), clearInstead ? 0 : 1);
        EXPECT_EQ(viewer.shownSize(), clearInstead ? QSize() : QSize(40, 10));
    }
}

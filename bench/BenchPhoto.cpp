// Showing a 24-megapixel camera photo in the documentation viewer (how long the GUI thread is held,
// and how long until the photo is painted) and one zoom step, each with the part a window shows
// painted, beside the floor (decoding the file alone) and a plain peer
// (scaling the whole photo for each zoom step, as a viewer that keeps a scaled copy does).

#include "BenchSupport.h"
#include "installation/documentation/PhotoViewer.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRandomGenerator>

namespace Bench {

namespace {

// A 6000 x 4000 JPEG with enough detail to weigh about what a camera's does.
QString cameraPhoto()
{
    const QString file = scratch() + QStringLiteral("/zdjęcie.jpg");
    if (QFileInfo::exists(file))
        return file;
    QImage image(6000, 4000, QImage::Format_RGB32);
    QRandomGenerator random(24);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] = qRgb((x / 7 + y / 5) & 0xff, 100 + random.bounded(40), (x * y / 97) & 0xff);
    }
    image.save(file, "JPG", 92);
    return file;
}

// What a 1366 x 768 window shows of the picture.
void paintVisiblePart(const PhotoViewer& viewer)
{
    static QImage screen(1100, 600, QImage::Format_RGB32);
    QPainter painter(&screen);
    painter.setClipRect(screen.rect());
    viewer.paintShown(painter, QRect(QPoint(0, 0), viewer.shownSize()));
}

} // namespace

void photoViewer()
{
    const QString photo = cameraPhoto();
    heading(QStringLiteral("photo viewer: 6000 x 4000 JPEG of %1 MB")
                .arg(QFileInfo(photo).size() / 1e6, 0, 'f', 1));
    std::vector<double> blocked, show, decode, zoom, rescale;
    PhotoViewer viewer;
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer timer;
        timer.start();
        QImageReader reader(photo);
        QImageReader::setAllocationLimit(1024);
        const QImage plain = reader.read();
        decode.push_back(msSince(timer));

        // The GUI thread is free again as soon as the read has started; the photo is on the
        // screen once the worker has read it and the window has painted it.
        QEventLoop untilLoaded;
        QObject::connect(&viewer, &PhotoViewer::loaded, &untilLoaded, &QEventLoop::quit);
        timer.start();
        viewer.load(photo);
        blocked.push_back(msSince(timer));
        untilLoaded.exec();
        paintVisiblePart(viewer);
        show.push_back(msSince(timer));

        for (int step = 0; step < 4; ++step) {
            const long double k = step % 2 ? 0.9L : 1.1L;
            timer.start();
            viewer.zoomStep(k);
            paintVisiblePart(viewer);
            zoom.push_back(msSince(timer));
        }
        timer.start();
        const QImage scaled =
            plain.scaled(plain.size() * 1.1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        rescale.push_back(msSince(timer));
    }
    line(QStringLiteral("showing the photo: GUI thread held"), median(blocked),
         QStringLiteral("decode alone"), median(decode));
    line(QStringLiteral("showing the photo: read + first paint"), median(show),
         QStringLiteral("decode alone"), median(decode));
    line(QStringLiteral("one zoom step with its repaint"), median(zoom),
         QStringLiteral("whole-photo rescale"), median(rescale));
}

} // namespace Bench

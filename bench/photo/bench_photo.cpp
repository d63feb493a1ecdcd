// Showing a 24-megapixel camera photo in the documentation viewer and one zoom step, each with
// the part of the picture a window shows painted, as a person sees it.
#include "installation/documentation/PhotoViewer.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QApplication& application()
{
    static int argc = 1;
    static char name[] = "tarnivo_photo_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// A 6000 x 4000 JPEG with enough detail to weigh what a camera's does (about 10 MB).
const QString& cameraPhoto()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        QImage image(6000, 4000, QImage::Format_RGB32);
        QRandomGenerator random(24);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = qRgb((x / 7 + y / 5) & 0xff, 100 + random.bounded(40), (x * y / 97) & 0xff);
        }
        const QString file = dir.filePath(QStringLiteral("zdjęcie.jpg"));
        image.save(file, "JPG", 92);
        return file;
    }();
    return path;
}

// What a 1366 x 768 window shows of the picture.
void paintVisiblePart(const PhotoViewer& viewer)
{
    static QImage screen(1100, 600, QImage::Format_RGB32);
    QPainter painter(&screen);
    painter.setClipRect(screen.rect());
    viewer.paintShown(painter, QRect(QPoint(0, 0), viewer.shownSize()));
}

void BM_ShowCameraPhoto(benchmark::State& state)
{
    application();
    PhotoViewer viewer;
    for (auto _ : state) {
        if (!viewer.load(cameraPhoto()))
            state.SkipWithError("photo not read");
        paintVisiblePart(viewer);
    }
    state.counters["MB"] = double(QFileInfo(cameraPhoto()).size()) / 1e6;
}
BENCHMARK(BM_ShowCameraPhoto)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ZoomStep(benchmark::State& state)
{
    application();
    PhotoViewer viewer;
    viewer.load(cameraPhoto());
    bool in = true;
    for (auto _ : state) {
        viewer.zoomStep(in ? 1.1L : 0.9L);
        in = !in;
        paintVisiblePart(viewer);
    }
}
BENCHMARK(BM_ZoomStep)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();

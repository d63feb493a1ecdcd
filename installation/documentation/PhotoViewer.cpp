#include "installation/documentation/PhotoViewer.h"

#include "common/CommandGate.h"
#include "common/ErrorBox.h"

#include <QCursor>
#include <QImageReader>
#include <QMouseEvent>
#include <QMutex>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// The widget inside the scroll area: as large as the shown picture, painting the part exposed.
class PictureWidget : public QWidget
{
public:
    PictureWidget(PhotoViewer* viewer, QWidget* parent) : QWidget(parent), m_viewer(viewer)
    {
        setObjectName(QStringLiteral("picture"));
        setAccessibleName(QStringLiteral("Zdjęcie"));
        setAttribute(Qt::WA_OpaquePaintEvent, false);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (!m_viewer->hasPicture())
            return;
        QPainter painter(this);
        painter.setClipRect(event->rect());
        m_viewer->paintShown(painter, QRect(QPoint(0, 0), m_viewer->shownSize()));
    }

private:
    PhotoViewer* m_viewer;
};

} // namespace

QImage ReadWholePicture(const QString& path)
{
    // The allocation limit is one for the whole program: readers on two threads (a photo still
    // being read when the next is asked for) must not set and restore it across each other.
    static QMutex limitInUse;
    const QMutexLocker lock(&limitInUse);
    QImageReader reader(path);
    const QSize size = reader.size();
    const int oldLimit = QImageReader::allocationLimit();
    if (size.isValid()) {
        // The default limit refuses large camera photos; this reader may take what the picture
        // needs, up to a size no camera reaches. A damaged header that claims more is refused
        // before anything is allocated, instead of decoding gigabytes of nothing.
        const qint64 megabytes = qint64(size.width()) * size.height() * 4 / (1024 * 1024) + 1;
        if (megabytes > largestPictureMegabytes)
            return {};
        if (oldLimit > 0 && megabytes > oldLimit)
            QImageReader::setAllocationLimit(int(megabytes));
    }
    QImage image = reader.read();
    QImageReader::setAllocationLimit(oldLimit);
    return image;
}

PhotoViewer::PhotoViewer(QWidget* parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("photoViewer"));
    setAccessibleName(QStringLiteral("Podgląd zdjęcia"));
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWidgetResizable(false);
    m_picture = new PictureWidget(this, this);
    m_picture->resize(0, 0);
    setWidget(m_picture);
    m_picture->installEventFilter(this);
    viewport()->installEventFilter(this);
}

void PhotoViewer::load(const QString& path)
{
    dropPendingLoad();
    auto* watcher = new QFutureWatcher<QImage>(this);
    m_pending = watcher;
    const auto finish = [this, watcher] {
        watcher->deleteLater();
        if (watcher != m_pending)
            return; // a later request or clear() has taken its place
        m_pending = nullptr;
        viewport()->unsetCursor();
        QImage image = watcher->result();
        const bool ok = !image.isNull();
        if (ok)
            showOriginal(std::move(image));
        Q_EMIT loaded(ok);
    };
    // A read that ends while a command waits is shown once the wait is over, not dropped.
    // result() hands on what the reader threw.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, finish] {
        CommandGate::whenOpen(this, [this, finish] { ErrorBox::guarded(this, finish); });
    });
    viewport()->setCursor(Qt::BusyCursor);
    const PictureReader reader = m_reader ? m_reader : PictureReader(ReadWholePicture);
    watcher->setFuture(QtConcurrent::run([reader, path] {
        QImage image = reader(path);
        // Converted here too: for a camera photo that is a large part of the work.
        if (!image.isNull() && image.format() != QImage::Format_RGB32 &&
            image.format() != QImage::Format_ARGB32_Premultiplied)
            image = image.convertToFormat(QImage::Format_RGB32);
        return image;
    }));
}

void PhotoViewer::dropPendingLoad()
{
    if (!m_pending)
        return;
    // The worker cannot be stopped in the middle of a picture; its result is thrown away.
    m_pending = nullptr;
    viewport()->unsetCursor();
}

void PhotoViewer::showOriginal(QImage image)
{
    m_original = std::move(image);
    m_zoom.reset();
    m_shown = true;
    updatePictureSize();
}

void PhotoViewer::clear()
{
    dropPendingLoad();
    m_shown = false;
    updatePictureSize();
}

void PhotoViewer::releaseOriginal()
{
    clear();
    m_original = QImage();
}

bool PhotoViewer::zoomStep(long double k)
{
    if (m_original.isNull() || !m_zoom.step(k, m_original.size()))
        return false;
    updatePictureSize();
    return true;
}

QSize PhotoViewer::shownSize() const
{
    return m_shown ? m_zoom.shownSize(m_original.size()) : QSize();
}

void PhotoViewer::paintShown(QPainter& painter, const QRect& target) const
{
    if (!m_shown || m_original.isNull() || target.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSize shown = shownSize();
    if (m_zoom.isOriginal() || shown.width() < 2 || shown.height() < 2) {
        painter.drawImage(QRectF(target), m_original, QRectF(m_original.rect()));
    } else {
        // A scaled picture leaves its first row and column blank and stretches the photo over
        // the rest; mapped onto the target at its own scale.
        painter.fillRect(target, Qt::white);
        const qreal sx = qreal(target.width()) / shown.width();
        const qreal sy = qreal(target.height()) / shown.height();
        const QRectF inner(target.x() + sx, target.y() + sy, (shown.width() - 1) * sx,
                           (shown.height() - 1) * sy);
        painter.drawImage(inner, m_original, QRectF(m_original.rect()));
    }
    painter.restore();
}

void PhotoViewer::updatePictureSize()
{
    const QSize size = shownSize();
    m_picture->resize(size.isValid() ? size : QSize(0, 0));
    m_picture->update();
}

bool PhotoViewer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        Q_EMIT doubleClicked();
        return true;
    }
    if (watched != m_picture)
        return QScrollArea::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_dragOrigin = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        break;
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!(mouse->buttons() & Qt::LeftButton) || m_dragOrigin.x() < 0)
            break;
        m_picture->setCursor(Qt::SizeAllCursor);
        const QPoint position = mouse->globalPosition().toPoint();
        // The picture follows the pointer; the scroll bars keep within their ranges.
        verticalScrollBar()->setValue(verticalScrollBar()->value() + m_dragOrigin.y() - position.y());
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + m_dragOrigin.x() - position.x());
        m_dragOrigin = position;
        break;
    }
    case QEvent::MouseButtonRelease:
        m_dragOrigin = QPoint(-1, -1);
        m_picture->unsetCursor();
        break;
    default:
        break;
    }
    return QScrollArea::eventFilter(watched, event);
}

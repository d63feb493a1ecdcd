#pragma once

#include "installation/documentation/rules/PhotoZoom.h"

#include <QFutureWatcher>
#include <QImage>
#include <QPoint>
#include <QScrollArea>
#include <functional>

class QPainter;

// The viewer of the documentation window: the shown picture inside a scroll area, dragged with
// the left mouse button, double-click for the full view.
//
// The photo is kept once, unscaled (the original). The shown picture is the original at a zoom
// factor (PhotoZoom): at 1 the photo itself, otherwise a picture of the scaled size whose first
// row and column stay blank and whose rest is the photo stretched into it. It is painted from the
// original for the part on screen only, so a zoom step on a camera photo costs no full rescale.
class PhotoViewer : public QScrollArea
{
    Q_OBJECT
public:
    explicit PhotoViewer(QWidget* parent = nullptr);

    // Starts reading the photo away from the GUI thread and returns at once; meanwhile the viewer
    // shows the busy pointer and keeps what it showed. `loaded` tells the outcome: on failure
    // (missing, unreadable, not a picture) what was shown and the zoom stay as they were. Only
    // the latest request counts: a photo asked for later, or clear(), drops an earlier one still
    // being read. Pictures over Qt's default size limit are read.
    void load(const QString& path);
    bool isLoading() const { return m_pending != nullptr; }
    void clear(); // nothing shown, no photo being read; the original is kept
    void releaseOriginal();
    bool hasPicture() const { return m_shown; }

    // What reads a photo file (on a worker thread); ReadWholePicture unless a test slows it down.
    using PictureReader = std::function<QImage(const QString& path)>;
    void setPictureReader(PictureReader reader) { m_reader = std::move(reader); }

    const PhotoZoom& zoom() const { return m_zoom; }
    // One zoom step; false when the step would take the picture below 1 pixel or past the
    // largest size (nothing changes then).
    bool zoomStep(long double k);

    QSize originalSize() const { return m_original.size(); }
    QSize shownSize() const; // empty when nothing is shown
    // Paints the shown picture stretched into `target` (printing and the screen).
    void paintShown(QPainter& painter, const QRect& target) const;

    QWidget* picture() const { return m_picture; }

signals:
    void doubleClicked(); // on the picture or the area around it
    void loaded(bool ok); // the latest load has ended

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updatePictureSize();
    void dropPendingLoad();
    void showOriginal(QImage image);

    QWidget* m_picture = nullptr;
    QImage m_original;
    PhotoZoom m_zoom;
    bool m_shown = false;
    QPoint m_dragOrigin{-1, -1};
    PictureReader m_reader;
    QFutureWatcher<QImage>* m_pending = nullptr; // the load whose result will be shown
};

// The most memory a picture may take once read: 1 GiB, 268 megapixels, beyond every camera.
inline constexpr qint64 largestPictureMegabytes = 1024;

// Reads a picture file whole, also when it is larger than Qt's default allocation limit
// (camera photos of 50 megapixels and more). A null image when it cannot be read or when its
// header claims more than largestPictureMegabytes.
QImage ReadWholePicture(const QString& path);

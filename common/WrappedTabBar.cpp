#include "common/WrappedTabBar.h"

#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QWheelEvent>

namespace {
constexpr int textFlags = Qt::AlignCenter | Qt::TextWordWrap;
constexpr int horizontalPadding = 10;
constexpr int verticalPadding = 4;
} // namespace

WrappedTabBar::WrappedTabBar(int maxTextWidth, QWidget* parent)
    : QTabBar(parent), m_maxTextWidth(maxTextWidth)
{
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideNone);
    setExpanding(false);
}

QRect WrappedTabBar::textRect(int index) const
{
    return fontMetrics().boundingRect(QRect(0, 0, m_maxTextWidth, 10000), textFlags, tabText(index));
}

QSize WrappedTabBar::tabSizeHint(int index) const
{
    // Every tab is as high as the tallest caption, so the row stays even.
    int lines = 1;
    for (int i = 0; i < count(); ++i)
        lines = qMax(lines, textRect(i).height() / qMax(1, fontMetrics().lineSpacing()));
    const int height = lines * fontMetrics().lineSpacing() + 2 * verticalPadding;
    return {textRect(index).width() + 2 * horizontalPadding, height};
}

void WrappedTabBar::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    auto paintTab = [&](int i) {
        QStyleOptionTab option;
        initStyleOption(&option, i);
        const QString text = option.text;
        option.text.clear();
        painter.drawControl(QStyle::CE_TabBarTabShape, option);
        painter.setPen(option.palette.color(isTabEnabled(i) ? QPalette::Active : QPalette::Disabled,
                                            QPalette::WindowText));
        painter.drawText(
            option.rect.adjusted(horizontalPadding / 2, verticalPadding / 2, -horizontalPadding / 2, 0),
            textFlags, text);
    };
    // The current tab is drawn last: its shape overlaps its neighbours.
    for (int i = 0; i < count(); ++i)
        if (i != currentIndex() && isTabVisible(i))
            paintTab(i);
    if (currentIndex() >= 0)
        paintTab(currentIndex());
}

int WrappedTabBar::reachableTab(int step, bool wrap) const
{
    const int n = count();
    for (int i = 1; i < n; ++i) {
        int index = currentIndex() + i * step;
        if (wrap)
            index = (index % n + n) % n;
        else if (index < 0 || index >= n)
            break;
        if (isTabVisible(index) && isTabEnabled(index))
            return index;
    }
    return -1;
}

void WrappedTabBar::keyPressEvent(QKeyEvent* event)
{
    // Qt's own arrow keys step onto hidden tabs too.
    if (event->key() != Qt::Key_Left && event->key() != Qt::Key_Right) {
        QTabBar::keyPressEvent(event);
        return;
    }
    const bool forward = (event->key() == Qt::Key_Right) != isRightToLeft();
    const int index = reachableTab(forward ? 1 : -1, false);
    if (index >= 0)
        setCurrentIndex(index);
    event->accept();
}

void WrappedTabBar::wheelEvent(QWheelEvent* event)
{
    // Qt's own wheel steps onto hidden tabs too. A notched wheel steps to the next reachable tab;
    // a touchpad's pixel scrolling would only scroll the bar, which shows every tab whole.
    event->accept();
    const bool pixels =
        event->device() && event->device()->capabilities().testFlag(QInputDevice::Capability::PixelScroll);
    if (pixels || !style()->styleHint(QStyle::SH_TabBar_AllowWheelScrolling, nullptr, this))
        return;
    const QPoint angle = event->angleDelta();
    const int delta = qAbs(angle.y()) > qAbs(angle.x()) ? angle.y() : angle.x();
    if (delta == 0)
        return;
    const int index = reachableTab(delta > 0 ? -1 : 1, false);
    if (index >= 0)
        setCurrentIndex(index);
}

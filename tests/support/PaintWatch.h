#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>
#include <functional>

// Calls `onPaint` each time `widget` gets a paint event, until destroyed: shows that a window
// is drawn while the program waits for something.
class PaintWatch : public QObject
{
public:
    PaintWatch(QWidget* widget, std::function<void()> onPaint) : m_onPaint(std::move(onPaint))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            m_onPaint();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onPaint;
};

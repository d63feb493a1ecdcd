#include "common/BusyInputBlock.h"

#include <QApplication>
#include <QEvent>

BusyInputBlock::BusyInputBlock()
{
    QApplication::setOverrideCursor(Qt::BusyCursor);
    qApp->installEventFilter(this);
    m_active = true;
}

BusyInputBlock::~BusyInputBlock()
{
    release();
}

void BusyInputBlock::release()
{
    if (!m_active)
        return;
    m_active = false;
    qApp->removeEventFilter(this);
    QApplication::restoreOverrideCursor();
}

bool BusyInputBlock::eventFilter(QObject* watched, QEvent* event)
{
    if (event->isInputEvent())
        return true;
    switch (event->type()) {
    // A key that matches a shortcut reaches its action as an event of its own, not as a key.
    case QEvent::Shortcut:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    case QEvent::Close:
        // The program's own closes go through; the user's wait for the end of the command.
        if (event->spontaneous()) {
            event->ignore();
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

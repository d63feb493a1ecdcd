#pragma once

#include "store/DbfTable.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>

// Runs `act` as soon as `dialog` is shown modally (that is, from inside the exec() that a
// window's command starts), then closes the dialog with Cancel if `act` left it open. Several
// may be queued for a command that shows dialogs one after another. Gives up after 5 s.
inline void whenShown(QDialog* dialog, std::function<void()> act)
{
    auto* timer = new QTimer;
    auto* clock = new QElapsedTimer;
    clock->start();
    QPointer<QDialog> target(dialog);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, target, act] {
        const bool shown = target && target->isVisible();
        if (!shown && target && clock->elapsed() < 5000)
            return;
        timer->stop();
        timer->deleteLater();
        delete clock;
        if (!shown)
            return;
        act();
        if (target && target->isVisible())
            target->reject();
    });
    timer->start(0);
}

// Types text as a person would, Polish letters included (QTest::keyClicks takes ASCII only).
inline void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The visible rows of a table file, read afresh: one column's values in order.
inline QStringList columnValues(const QString& folder, const QString& file, const QString& column)
{
    DbfTable t;
    t.open(folder, file);
    QStringList values;
    if (t.isEmpty())
        return values;
    for (t.first(); !t.eof(); t.next())
        values << t.text(column);
    return values;
}

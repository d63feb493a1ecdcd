#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

// Types text as a person does, one key at a time; QTest::keyClicks cannot type letters outside
// Latin-1 such as "ż" or "ł".
inline void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

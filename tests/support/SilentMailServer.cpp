/*
 * Fake mail server for tests: it accepts the first connection and never replies. While that
 * connection is held, it runs the test's action, counts clicks that reach buttons pressed through
 * accessibility, and records windows shown or hidden through an application-wide event filter.
 * expectNothingStartedDuringTheWait clears the held state, removes the filter and checks these
 * tallies, so it belongs after the send returns.
 */
#include "support/SilentMailServer.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

QString windowName(const QWidget* window)
{
    // Windows are told apart by class name plus object name, so two unnamed windows of one class
    // give equal entries.
    return QString::fromLatin1(window->metaObject()->className()) + QLatin1Char(' ') + window->objectName();
}

} // namespace

SilentMailServer::SilentMailServer()
{
    EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* peer = m_server.nextPendingConnection()) {
            m_peers.emplace_back(peer);
            // Only the first peer starts the watch; later peers are still kept so the final check
            // sees them as a second exchange.
            if (m_peers.size() > 1)
                continue;
            // Clicks and window events count only while m_held is true; the peer's disconnect or
            // the final check ends it.
            m_held = true;
            connect(peer, &QTcpSocket::disconnected, this, [this] { m_held = false; });
            qApp->installEventFilter(this);
            // Run from the send's own wait, once the connection is the client's too.
            QTimer::singleShot(20, this, [this] {
                // Set even without an action, so the check can tell that the send really waited.
                m_acted = true;
                if (m_act)
                    m_act();
            });
        }
    });
}

SilentMailServer::~SilentMailServer()
{
    // Also removes the filter when a test ends without reaching the final check.
    qApp->removeEventFilter(this);
}

MailTransport SilentMailServer::transport()
{
    MailTransport t;
    // Long enough for a press to come through (an accessibility press clicks 100 ms later).
    t.timeoutMs = 1500;
    return t;
}

void SilentMailServer::pressKeys(QWidget* window, const QList<QKeySequence>& keys)
{
    // A shortcut works in the active window only.
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window)) << window->metaObject()->className();
    // Key events go to the focus widget, or to the window itself when nothing has focus.
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    for (const QKeySequence& sequence : keys)
        QTest::keySequence(target, sequence);
}

void SilentMailServer::accessiblePress(QAbstractButton* button)
{
    ASSERT_NE(button, nullptr);
    // A disabled button takes no press at all: it would prove nothing.
    EXPECT_TRUE(button->isEnabled()) << button->text().toStdString();
    // Each press adds one here, and its single-shot connection adds at most one below, so the two
    // counts match only if every click came while held.
    ++m_presses;
    connect(
        button, &QAbstractButton::clicked, this,
        [this] {
            if (m_held)
                ++m_pressesDuringWait;
        },
        Qt::SingleShotConnection);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(accessible, nullptr);
    ASSERT_NE(accessible->actionInterface(), nullptr);
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

QAbstractButton* SilentMailServer::toolButtonOf(QWidget* window, QAction* action)
{
    for (QToolBar* bar : window->findChildren<QToolBar*>())
        if (auto* button = qobject_cast<QAbstractButton*>(bar->widgetForAction(action)))
            return button;
    return nullptr;
}

void SilentMailServer::expectNothingStartedDuringTheWait()
{
    // The send is over: the client's closing may not have reached this end yet.
    m_held = false;
    qApp->removeEventFilter(this);
    EXPECT_TRUE(m_acted) << "the send never waited for the server";
    EXPECT_EQ(m_peers.size(), 1u) << "a second exchange began during the wait";
    EXPECT_EQ(m_pressesDuringWait, m_presses) << "a press did not reach its button during the wait";
    EXPECT_TRUE(m_windowsHidden.isEmpty())
        << "gone during the wait: " << m_windowsHidden.join(", ").toStdString();
    EXPECT_TRUE(m_windowsShown.isEmpty())
        << "opened during the wait: " << m_windowsShown.join(", ").toStdString();
}

bool SilentMailServer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide && m_held) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // A window shown and then hidden in the wait, such as one this filter closes, is not
        // reported as gone.
        if (widget && widget->isWindow() && !m_windowsShown.contains(windowName(widget)))
            m_windowsHidden << windowName(widget);
    }
    if (event->type() == QEvent::Show && m_held) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->isWindow()) {
            m_windowsShown << windowName(widget);
            // A window opened in the wait takes no input: closed here, or it would hold the test.
            QTimer::singleShot(0, widget, [widget] {
                if (auto* dialog = qobject_cast<QDialog*>(widget))
                    dialog->reject();
                else
                    widget->close();
            });
        }
    }
    // The base filter does not stop events, so every watched event still reaches its target.
    return QObject::eventFilter(watched, event);
}

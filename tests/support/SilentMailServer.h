#pragma once

#include "common/mail/DocumentMail.h"

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <memory>
#include <vector>

class QAbstractButton;
class QAction;
class QWidget;

// A mail server that takes the connection and never answers, for what may happen while a send
// waits for it. Once the first connection is in, the test's `duringWait` runs inside the send's
// wait: it presses shortcuts and makes accessibility presses there. Every window shown in the
// meantime is recorded and closed again, so a command that opened one cannot hold the test.
class SilentMailServer : public QObject
{
public:
    SilentMailServer();
    ~SilentMailServer() override;

    quint16 port() const { return m_server.serverPort(); }
    // The connection's settings for the window under test: the server is given up on soon.
    static MailTransport transport();

    void duringWait(std::function<void()> act) { m_act = std::move(act); }

    // Inside `duringWait`: `keys` typed on `window`'s focus widget (the window itself if none) as
    // the keyboard types them, so a key bound to a command reaches its action as a shortcut.
    static void pressKeys(QWidget* window, const QList<QKeySequence>& keys);
    // Inside `duringWait`: what a screen reader's "press" does to `button`; counted when the
    // button's click comes while the server still holds the connection.
    void accessiblePress(QAbstractButton* button);

    // The tool-bar button of `action` in `window`.
    static QAbstractButton* toolButtonOf(QWidget* window, QAction* action);

    // After the send: the connection was held, the presses reached their buttons during the
    // wait, and none of them opened or closed a window or began a second exchange. Ends the watch.
    void expectNothingStartedDuringTheWait();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTcpServer m_server;
    std::vector<std::unique_ptr<QTcpSocket>> m_peers;
    std::function<void()> m_act;
    bool m_held = false;
    bool m_acted = false;
    int m_presses = 0;
    int m_pressesDuringWait = 0;
    QStringList m_windowsShown;
    QStringList m_windowsHidden;
};

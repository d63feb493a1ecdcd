/*
 * Builds the borderless send-status panel and lets a sender drive it: setStatus rewrites the one
 * label, setCloseEnabled gates the close button, and showNow brings the window up and runs short
 * event loops until it is exposed. The caller's send then blocks the event loop with its status
 * already on screen.
 */
#include "commerce/SendStatusWindow.h"

#include "common/CommandGate.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

SendStatusWindow::SendStatusWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("sendStatusWindow"));
    setWindowTitle(QStringLiteral("Status wysyłania"));
    setModal(false);
    setFixedSize(503, 100);

    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    auto* layout = new QVBoxLayout(panel);
    m_label = new QLabel(QStringLiteral("Status wysyłania:"), panel);
    m_label->setObjectName(QStringLiteral("statusLabel"));
    m_label->setAlignment(Qt::AlignCenter);
    m_closeButton = new QPushButton(QStringLiteral("Zamknij"), panel);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setDefault(true);
    layout->addWidget(m_label, 1);
    layout->addWidget(m_closeButton, 0, Qt::AlignCenter);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panel);
    // Closing only hides the dialog, so the object, its label and its button stay for the next
    // status the sender sets.
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::hide);
}

void SendStatusWindow::setStatus(const QString& status)
{
    m_label->setText(QStringLiteral("Status wysyłania: ") + status);
}

void SendStatusWindow::showNow()
{
    show();
    raise();
    // A new window is drawn only once the window system has put it on the screen.
    const QDeadlineTimer deadline(500);
    // Waits in 10 ms slices for at most 500 ms. A window with no native handle ends the loop at
    // once, and after the deadline the code goes on whether or not the window shows.
    while (windowHandle() && !windowHandle()->isExposed() && !deadline.hasExpired()) {
        // The command that shows this window goes on after it: no other may start meanwhile.
        const CommandGate::Wait gate;
        QEventLoop wait;
        QTimer::singleShot(10, &wait, &QEventLoop::quit);
        // User input is held back during the wait, so no click or key reaches any window while the
        // command is still under way.
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // Paints at once, so the label is drawn before control goes back to the caller.
    repaint();
}

void SendStatusWindow::setCloseEnabled(bool enabled)
{
    m_closeButton->setEnabled(enabled);
}

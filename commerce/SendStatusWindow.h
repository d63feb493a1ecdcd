#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The invoice send-status window: borderless, on top, not modal. The sender shows it with
// "Zamknij" disabled, sets the status as the send goes on and enables "Zamknij" at the end; the
// window stays until the user closes it.
class SendStatusWindow : public QDialog
{
    Q_OBJECT
public:
    explicit SendStatusWindow(QWidget* parent = nullptr);

    // Shows "Status wysyłania: " + status at once.
    void setStatus(const QString& status);
    // Shows the window on top and waits (briefly) until it is drawn on the screen, so a slow
    // exchange that follows has its status in sight from the start.
    void showNow();
    void setCloseEnabled(bool enabled);

    QLabel* statusLabel() const { return m_label; }
    QPushButton* closeButton() const { return m_closeButton; }

private:
    QLabel* m_label = nullptr;
    QPushButton* m_closeButton = nullptr;
};

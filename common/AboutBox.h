#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// "O programie": a frameless box with the program's picture, "Wersja 2.1.0",
// "Wersja 64 bit, dla Linux", a link to the program's web page (opened through
// Prompts::openUrl; underlined while the mouse is over it) and "Zamknij" (default).
// Needs nothing else; show it with exec().
class AboutBox : public QDialog
{
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);

    static QString webAddress();

    QLabel* versionLabel() const { return m_versionLabel; }
    QLabel* linkLabel() const { return m_linkLabel; }
    QPushButton* closeButton() const { return m_closeButton; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setLinkUnderlined(bool on);

    QLabel* m_versionLabel = nullptr;
    QLabel* m_linkLabel = nullptr;
    QPushButton* m_closeButton = nullptr;
};

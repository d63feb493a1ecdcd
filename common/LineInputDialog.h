#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// A modal dialog with one labelled input, "OK" (default, enabled only while the input is not
// empty) and "Anuluj"; the input takes the focus with its text selected whole when shown, so the
// first key typed replaces the caller's text. The name and quantity dialogs are
// made of it. Caption and text stay from one showing to the next.
class LineInputDialog : public QDialog
{
    Q_OBJECT
public:
    QString text() const;
    void setText(const QString& text);

    QLineEdit* input() const { return m_input; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

protected:
    LineInputDialog(const QString& caption, const QString& label, QWidget* parent);
    void showEvent(QShowEvent* event) override;
    // The OK rule: the base asks for a text that is not empty.
    virtual bool inputAcceptable() const;
    void reevaluateOk();

private:
    class OkRule* m_okRule = nullptr;
    QLineEdit* m_input = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};

#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// The multi-line memo dialog: a text of at most 500 characters above "&OK" (default) and
// "&Anuluj". The caller sets the caption and the text, shows it with exec() and, on Accepted,
// reads text(). Caption and text stay as the last caller set them.
class MemoDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int maxLength = 500;

    explicit MemoDialog(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);

    QPlainTextEdit* memo() const { return m_memo; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

private:
    void limitLength();

    QPlainTextEdit* m_memo = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};

#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// The multi-line memo dialog: a text above "&OK" (default) and "&Anuluj". The caller sets the
// caption and the text, shows it with exec() and, on Accepted, reads text(). Each caller sets the
// text together with its limit, so no limit carries over from the one before; what the user types
// or pastes stops at that limit, the text set by the program is shown as it is.
class MemoDialog : public QDialog
{
    Q_OBJECT
public:
    // A mail's text takes this many characters.
    static constexpr int maxLength = 500;

    explicit MemoDialog(QWidget* parent = nullptr);

    QString text() const;
    // A mail's text: at most maxLength characters.
    void setText(const QString& text);
    // A text kept in a character column: at most `bytes` in UTF-8, as the column stores it.
    void setColumnText(const QString& text, int bytes);

    QPlainTextEdit* memo() const { return m_memo; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

private:
    enum class Measure
    {
        Characters,
        Utf8Bytes
    };
    void setLimitedText(const QString& text, Measure measure, int limit);
    void keepWithinLimit();
    int sizeOf(const QString& text) const;

    QPlainTextEdit* m_memo = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    Measure m_measure = Measure::Characters;
    int m_limit = maxLength;
    QString m_lastText;
};

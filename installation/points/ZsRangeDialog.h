#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// The range of the random Zs of the shock-protection dialog ("Ustaw zakres Zs L-N [Ω]"): two
// inputs, "Początek" and "Koniec", 0,65 and 0,92 at start. The range is what the inputs hold when
// it is used; it stays for the run however the dialog was closed, and is never stored.
class ZsRangeDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ZsRangeDialog(QWidget* parent = nullptr);

    QLineEdit* startInput() const { return m_start; }
    QLineEdit* endInput() const { return m_end; }
    QPushButton* okButton() const { return m_ok; }

private:
    QLineEdit* m_start = nullptr;
    QLineEdit* m_end = nullptr;
    QPushButton* m_ok = nullptr;
};

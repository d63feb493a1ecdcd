#pragma once

#include "common/LineInputDialog.h"

// The quantity dialog (default caption "Podaj ilość"): a right-aligned field that lets only
// digits and the comma in (typed or pasted), "OK" (default, enabled only while the field is not
// empty) and "Anuluj". The text is not checked further: the caller converts it (ParseMoney) and
// reports a text that is no number.
//
// Usage (caption and text stay from the last showing unless set):
//     quantityDialog->setWindowTitle("Podaj ilość");
//     quantityDialog->setText("0");
//     if (quantityDialog->exec() == QDialog::Accepted)
//         quantity = quantityDialog->text();
//
// A caller that stores the text as typed (document lines) asks for a number instead: "OK" is
// then enabled only while the field holds one, so "," or "1,2,3" cannot be confirmed:
//     if (quantityDialog->askNumber(QString(), &quantity)) ...
class QuantityDialog : public LineInputDialog
{
    Q_OBJECT
public:
    explicit QuantityDialog(QWidget* parent = nullptr);

    QLineEdit* quantityField() const { return input(); }

    // Sets the text, shows the dialog with the number rule and returns true on OK with the
    // text in `quantity`. The rule ends with the showing; other callers keep the plain one.
    bool askNumber(const QString& preset, QString* quantity);
    bool numberRequired() const { return m_numberRequired; }

protected:
    bool inputAcceptable() const override;

private:
    bool m_numberRequired = false;
};

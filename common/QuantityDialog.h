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
class QuantityDialog : public LineInputDialog
{
    Q_OBJECT
public:
    explicit QuantityDialog(QWidget* parent = nullptr);

    QLineEdit* quantityField() const { return input(); }
};

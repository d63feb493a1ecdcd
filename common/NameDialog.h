#pragma once

#include "common/LineInputDialog.h"

// The one-line name dialog (default caption "Nowa robota"): the label "Nazwa", a field whose
// typed or pasted letters become capitals, "OK" (default, enabled only while the field is not
// empty) and "Anuluj".
//
// Usage (the dialog keeps its caption and text between showings; set what you need):
//     nameDialog->setWindowTitle("Nowa robota");
//     nameDialog->setText({});
//     if (nameDialog->exec() == QDialog::Accepted)
//         name = nameDialog->text();
class NameDialog : public LineInputDialog
{
    Q_OBJECT
public:
    explicit NameDialog(QWidget* parent = nullptr);

    QLineEdit* nameField() const { return input(); }
};

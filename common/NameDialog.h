#pragma once

#include "common/LineInputDialog.h"
#include "store/FieldDef.h"

// The one-line name dialog (default caption "Nowa robota"): the label "Nazwa", a field whose
// typed or pasted letters become capitals, "OK" (default, enabled only while the field is not
// empty) and "Anuluj".
//
// Usage (the dialog keeps its caption and text between showings; ask() sets them):
//     if (nameDialog->ask("Nowa robota", {}, TableLayouts::jobs(), JobColumn::Name))
//         name = nameDialog->text();
class NameDialog : public LineInputDialog
{
    Q_OBJECT
public:
    explicit NameDialog(QWidget* parent = nullptr);

    QLineEdit* nameField() const { return input(); }

    // Shows the dialog with `caption` and `text`, the field taking no more than `column` of
    // `layout` holds; true on "OK" (the name is then text()).
    bool ask(const QString& caption, const QString& text, const FieldList& layout, const QString& column);
};

/*
 * Sets up the name field, then in ask() applies caption, column width limit and text before
 * running the dialog modally.
 */
#include "common/NameDialog.h"

#include "common/InputRules.h"

#include <QLineEdit>

NameDialog::NameDialog(QWidget* parent)
    : LineInputDialog(QStringLiteral("Nowa robota"), QStringLiteral("Nazwa"), parent)
{
    nameField()->setObjectName(QStringLiteral("nameField"));
    nameField()->setMinimumWidth(360);
    InputRules::capitals(nameField());
}

bool NameDialog::ask(const QString& caption, const QString& text, const FieldList& layout,
                     const QString& column)
{
    setWindowTitle(caption);
    InputRules::fitColumn(nameField(), layout, column);
    setText(text);
    // Only Accepted counts; Esc's rejection or any other result gives false.
    return exec() == QDialog::Accepted;
}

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

#include "common/QuantityDialog.h"

#include "common/InputRules.h"

#include <QLineEdit>

QuantityDialog::QuantityDialog(QWidget* parent)
    : LineInputDialog(QStringLiteral("Podaj ilość"), QStringLiteral("Ilość"), parent)
{
    quantityField()->setObjectName(QStringLiteral("quantityField"));
    quantityField()->setAlignment(Qt::AlignRight);
    InputRules::DecimalKeyFilter(quantityField());
}

/*
 * Sets up a right-aligned quantity field that takes decimal keys, and adds a number rule: while
 * m_numberRequired is set, inputAcceptable() also needs TryParseMoney to accept the text.
 */
#include "common/QuantityDialog.h"

#include "common/InputRules.h"
#include "common/rules/Money.h"

#include <QLineEdit>

QuantityDialog::QuantityDialog(QWidget* parent)
    : LineInputDialog(QStringLiteral("Podaj ilość"), QStringLiteral("Ilość"), parent)
{
    quantityField()->setObjectName(QStringLiteral("quantityField"));
    quantityField()->setAlignment(Qt::AlignRight);
    InputRules::DecimalKeyFilter(quantityField());
}

bool QuantityDialog::askNumber(const QString& preset, QString* quantity)
{
    m_numberRequired = true;
    setText(preset);
    // Re-checked after both the flag and the text change, so OK is right before the dialog shows.
    reevaluateOk();
    const bool accepted = exec() == QDialog::Accepted;
    // Cleared after the showing, then re-checked, so a later plain exec() uses only the base rule.
    m_numberRequired = false;
    reevaluateOk();
    if (accepted && quantity)
        *quantity = text();
    return accepted;
}

bool QuantityDialog::inputAcceptable() const
{
    if (!LineInputDialog::inputAcceptable())
        return false;
    // Only the parse's success matters; the value is discarded.
    FixedMoney ignored;
    return !m_numberRequired || TryParseMoney(text(), &ignored);
}

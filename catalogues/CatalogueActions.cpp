#include "catalogues/CatalogueActions.h"

#include "common/InputRules.h"
#include "common/Prompts.h"
#include "common/rules/EditedRecord.h"
#include "common/rules/Money.h"
#include "store/DbfTable.h"

#include <QLineEdit>

namespace CatalogueActions {

void askAndDelete(QWidget* parent, DbfTable& table, const QString& name)
{
    // The row asked about, wherever another program moved it while the question was up.
    EditedRecord asked(table);
    if (Prompts::ask(parent, QStringLiteral("Czy chcesz usunąć ") + name + QStringLiteral(" z bazy danych?")))
        asked.remove();
}

bool pricesAreAmounts(QWidget* dialog, std::initializer_list<QLineEdit*> prices)
{
    for (QLineEdit* price : prices) {
        FixedMoney amount;
        if (!price->text().isEmpty() && !TryParseMoney(price->text(), &amount)) {
            Prompts::warn(dialog, InputRules::amountFormatMessage);
            price->setFocus();
            return false;
        }
    }
    // Enter confirms without leaving the input: the amounts are written as leaving them writes
    // them, with the same change reactions (a gross price worked out again).
    for (QLineEdit* price : prices)
        if (!price->text().isEmpty())
            InputRules::setTextIfDifferent(price, RoundAmountText(price->text()));
    return true;
}

bool vatRateIsUsable(QWidget* dialog, QLineEdit* rate)
{
    if (VatRateInRange(rate->text()))
        return true;
    Prompts::warn(dialog, QStringLiteral("Stawka VAT musi być ") + vatRateRangeText + QLatin1Char('.'));
    rate->selectAll();
    rate->setFocus();
    return false;
}

} // namespace CatalogueActions

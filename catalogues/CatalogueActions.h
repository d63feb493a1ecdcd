#pragma once

#include <QString>
#include <functional>
#include <initializer_list>

class DbfTable;
class QLineEdit;
class QWidget;

// Small pieces the catalogue windows share.
namespace CatalogueActions {

// "Czy chcesz usunąć <name> z bazy danych?" and, on Yes, marks the current row deleted.
void askAndDelete(QWidget* parent, DbfTable& table, const QString& name);

// Whether every price input holds an amount, checked when a dialog is confirmed: Enter presses
// "OK" without leaving the input, so its own format check has not run. Otherwise shows
// "Nieprawidłowy format wpisanej kwoty.", puts the focus on the first bad input and returns
// false. An empty input passes: it comes only from a stored row and goes back as it came.
// Otherwise each amount is rewritten as leaving its input rewrites it ("350" -> "350,00").
bool pricesAreAmounts(QWidget* dialog, std::initializer_list<QLineEdit*> prices);

// Whether the VAT rate input holds a rate a document can carry (0 to 99), checked when a dialog
// is confirmed; otherwise says so, puts the focus on the rate and returns false.
bool vatRateIsUsable(QWidget* dialog, QLineEdit* rate);

} // namespace CatalogueActions

#pragma once

#include <QString>

// Stock arithmetic of the warehouse and the material editor on the `_ilosc` texts. Exact in
// decimal (booking 0,2 into 0,1 gives 0,3) and written in the general decimal form.
namespace StockBooking {

// stock + quantity. Throws AppError when either text is no number.
QString bookIn(const QString& stock, const QString& quantity);

// stock − quantity ("0" when they are equal). A quantity larger than the stock is refused:
// AppError with "Nie możesz usunąć więcej niż <stock>. Usuwana ilość jest większa od stanu
// magazynowego." Throws AppError too when either text is no number.
QString bookOut(const QString& stock, const QString& quantity);

// Whether the stock text is a number equal to zero (a text that is no number is not zero).
bool isZero(const QString& stock);

} // namespace StockBooking

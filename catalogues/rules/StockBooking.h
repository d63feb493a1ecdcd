#pragma once

#include <QString>

// Stock arithmetic on the `_ilosc` texts, the one used by the warehouse, the material editor and
// the job workspace's booking. Exact in
// decimal (booking 0,2 into 0,1 gives 0,3) and written in the general decimal form.
namespace StockBooking {

// stock + quantity. Throws AppError when either text is no number.
QString bookIn(const QString& stock, const QString& quantity);

// stock − quantity ("0" when they are equal). A quantity larger than the stock is refused:
// AppError with "Nie możesz usunąć więcej niż <stock>. Usuwana ilość jest większa od stanu
// magazynowego." Throws AppError too when either text is no number.
QString bookOut(const QString& stock, const QString& quantity);

// Whether `quantity` is more than `stock`, compared exactly. Throws AppError when either text is
// no number.
bool exceeds(const QString& quantity, const QString& stock);

// Whether the stock text is a number equal to zero (a text that is no number is not zero).
bool isZero(const QString& stock);

} // namespace StockBooking

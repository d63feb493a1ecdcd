#pragma once

#include <QString>
#include <QStringList>

class DbfTable;

// Booking the delivered lines of an order into the warehouse stock. A line's `_klucz` is looked
// up among all the warehouse's rows (a search left on in the warehouse window is a view and hides
// nothing from booking); the line's `_ilosc` is added exactly to the material's `_ilosc` and the
// line is removed from the order. A line whose material is not in the warehouse (removed from it)
// stays in the order, and the caller tells the user so. The warehouse's search and current row
// are as before afterwards, but for the material booked last, which is the current row when the
// search shows it.
namespace OrderDelivery {

// What a whole-order booking did: how many lines went in and the names of those that stayed.
struct Result
{
    int booked = 0;
    QStringList notInWarehouse;

    // "Dodano do magazynu pozycji: 2.", with the lines that stayed and why.
    QString report() const;
};

// Books the current line of `lines`. True when it was booked; false when its material is not
// in the warehouse (notInWarehouseMessage says so). A quantity or stock that is no number throws
// AppError with nothing changed. The line leaves the order wherever another program moved it
// meanwhile; one that cannot be told from another any more stays, and its AppError says it went in.
bool bookCurrentLine(DbfTable& lines, DbfTable& warehouse);
QString notInWarehouseMessage(const QString& lineName);

// Books every line once, from the first to the last, as the file holds them when it starts. Every line's
// quantity and every affected stock is checked first: when one is no number, AppError names that line and no
// stock and no line changes. A write that fails on the way stops the booking; its AppError says which lines
// went into the stock and which did not.
Result bookAllLines(DbfTable& lines, DbfTable& warehouse);

} // namespace OrderDelivery

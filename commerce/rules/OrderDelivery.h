#pragma once

class DbfTable;

// Booking the delivered lines of an order into the warehouse stock. A line's `_klucz` is looked
// up in the warehouse table as that table stands (its search filter applies: a material the
// warehouse window's search hides is not found); the line's `_ilosc` is added exactly to the
// material's `_ilosc` and the line is removed from the order. A line whose material is not found
// stays in the order, and nothing is said about it.
namespace OrderDelivery {

// Books the current line of `lines`. True when it was booked; false when its material is not
// found. A quantity or stock that is no number throws AppError with nothing changed.
bool bookCurrentLine(DbfTable& lines, DbfTable& warehouse);

// Books every line once, from the first to the last. Every line's quantity and every affected
// stock is checked first: when one is no number, AppError names that line and no stock and no
// line changes. Returns how many lines were booked; the material of the last booked line is
// the warehouse's current row afterwards.
int bookAllLines(DbfTable& lines, DbfTable& warehouse);

} // namespace OrderDelivery

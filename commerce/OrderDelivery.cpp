/*
 * Books delivered order lines into warehouse stock. Each line's key finds its warehouse row, its
 * quantity is added to that row's stock through StockBooking::bookIn, and the booked line is
 * removed from the lines table. bookCurrentLine books the current line alone. bookAllLines first
 * works out every new stock value in memory, so a quantity that is no number throws before any row
 * is written; it then writes each touched warehouse row once and removes the booked lines. A line
 * whose key has no warehouse row is left where it is.
 */
#include "commerce/OrderDelivery.h"

#include "catalogues/StockBooking.h"
#include "store/AppError.h"
#include "store/DbfTable.h"

#include <QHash>
#include <QList>

namespace OrderDelivery {

namespace {

// Both tables share these column names: a line and its warehouse row are matched on _klucz, and
// _ilosc is the ordered quantity in one and the stock in the other.
const QString keyColumn = QStringLiteral("_klucz");
const QString quantityColumn = QStringLiteral("_ilosc");

// The stock after adding `quantity`, with the line named in the message of a text that is no number.
QString stockAfter(const QString& stock, const QString& quantity, const QString& lineName)
{
    // The AppError from bookIn is thrown again with the line's name in front, so the user knows
    // which line failed.
    try {
        return StockBooking::bookIn(stock, quantity);
    } catch (const AppError& error) {
        throw AppError(QStringLiteral("Pozycja ") + lineName + QStringLiteral(": ") + error.message() +
                       QStringLiteral(" Nic nie zostało dodane do magazynu."));
    }
}

} // namespace

bool bookCurrentLine(DbfTable& lines, DbfTable& warehouse)
{
    if (lines.currentRecord() < 0)
        return false;
    // The line's position is kept so that the remove below acts on this same line once the
    // warehouse row is written.
    const DbfTable::Bookmark line = lines.currentRecord();
    // With no warehouse row for the key nothing is written, the line stays and false is returned.
    if (!warehouse.locate(keyColumn, lines.text(keyColumn)))
        return false;
    const QString stock = stockAfter(warehouse.text(quantityColumn), lines.text(quantityColumn),
                                     lines.text(QStringLiteral("_naz_tow")));
    // The stock is written before the line goes; if stockAfter throws, neither the stock nor the
    // line changes.
    warehouse.writeRow(DbfTable::RowChange::Edit, [&] { warehouse.setText(quantityColumn, stock); });
    lines.gotoBookmark(line);
    lines.remove();
    return true;
}

int bookAllLines(DbfTable& lines, DbfTable& warehouse)
{
    // The field indexes are looked up once, for the textAt reads in the loop.
    const int key = lines.fieldIndex(keyColumn);
    const int quantity = lines.fieldIndex(quantityColumn);
    const int name = lines.fieldIndex(QStringLiteral("_naz_tow"));
    // The warehouse's current row is kept so that a failed calculation leaves the warehouse cursor
    // where it was.
    const DbfTable::Bookmark warehouseRow = warehouse.currentRecord();

    // First every line is worked out, so that a bad quantity changes nothing at all.
    QHash<DbfTable::Bookmark, QString> newStock;
    QList<DbfTable::Bookmark> materialsInOrder;
    QList<DbfTable::Bookmark> bookedLines;
    DbfTable::Bookmark lastMaterial = -1;
    try {
        for (DbfTable::Bookmark line : lines.visibleRecords()) {
            if (!warehouse.locate(keyColumn, lines.textAt(line, key)))
                continue;
            const DbfTable::Bookmark material = warehouse.currentRecord();
            // Two lines with the same material add up in memory: stock 5 with lines of 2 and 3
            // gives 7, then 10, and one write of 10.
            const QString stock =
                newStock.contains(material) ? newStock.value(material) : warehouse.text(quantityColumn);
            newStock.insert(material,
                            stockAfter(stock, lines.textAt(line, quantity), lines.textAt(line, name)));
            // Each material is listed once, in the order first met, so each warehouse row is
            // written exactly once.
            if (!materialsInOrder.contains(material))
                materialsInOrder.append(material);
            bookedLines.append(line);
            lastMaterial = material;
        }
    } catch (const AppError&) {
        if (warehouseRow >= 0)
            warehouse.gotoBookmark(warehouseRow);
        throw;
    }

    for (DbfTable::Bookmark material : materialsInOrder) {
        warehouse.gotoBookmark(material);
        warehouse.writeRow(DbfTable::RowChange::Edit,
                           [&] { warehouse.setText(quantityColumn, newStock.value(material)); });
    }
    // Afterwards the warehouse rests on the last material booked.
    if (lastMaterial >= 0)
        warehouse.gotoBookmark(lastMaterial);
    for (DbfTable::Bookmark line : bookedLines) {
        lines.gotoBookmark(line);
        // A line is removed only if the move really reached its bookmark.
        if (lines.currentRecord() == line)
            lines.remove();
    }
    return int(bookedLines.size());
}

} // namespace OrderDelivery

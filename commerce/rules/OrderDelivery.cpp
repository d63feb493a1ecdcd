#include "commerce/rules/OrderDelivery.h"

#include "catalogues/rules/StockBooking.h"
#include "store/AppError.h"
#include "store/DbfTable.h"
#include "store/DocumentLineLayouts.h"
#include "store/TableLayouts.h"

#include <QHash>
#include <QList>

namespace OrderDelivery {

namespace {

// The stock after adding `quantity`, with the line named in the message of a text that is no number.
QString stockAfter(const QString& stock, const QString& quantity, const QString& lineName)
{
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
    const DbfTable::Bookmark line = lines.currentRecord();
    if (!warehouse.locate(MaterialColumn::Key, lines.text(OrderLineColumn::Key)))
        return false;
    const QString stock =
        stockAfter(warehouse.text(MaterialColumn::Quantity), lines.text(OrderLineColumn::Quantity),
                   lines.text(OrderLineColumn::Name));
    warehouse.writeRow(DbfTable::RowChange::Edit,
                       [&] { warehouse.setText(MaterialColumn::Quantity, stock); });
    lines.gotoBookmark(line);
    lines.remove();
    return true;
}

int bookAllLines(DbfTable& lines, DbfTable& warehouse)
{
    const int key = lines.fieldIndex(OrderLineColumn::Key);
    const int quantity = lines.fieldIndex(OrderLineColumn::Quantity);
    const int name = lines.fieldIndex(OrderLineColumn::Name);
    const DbfTable::Bookmark warehouseRow = warehouse.currentRecord();

    // First every line is worked out, so that a bad quantity changes nothing at all.
    QHash<DbfTable::Bookmark, QString> newStock;
    QList<DbfTable::Bookmark> materialsInOrder;
    QList<DbfTable::Bookmark> bookedLines;
    DbfTable::Bookmark lastMaterial = -1;
    try {
        for (DbfTable::Bookmark line : lines.visibleRecords()) {
            if (!warehouse.locate(MaterialColumn::Key, lines.textAt(line, key)))
                continue;
            const DbfTable::Bookmark material = warehouse.currentRecord();
            const QString stock = newStock.contains(material) ? newStock.value(material)
                                                              : warehouse.text(MaterialColumn::Quantity);
            newStock.insert(material,
                            stockAfter(stock, lines.textAt(line, quantity), lines.textAt(line, name)));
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
                           [&] { warehouse.setText(MaterialColumn::Quantity, newStock.value(material)); });
    }
    if (lastMaterial >= 0)
        warehouse.gotoBookmark(lastMaterial);
    for (DbfTable::Bookmark line : bookedLines) {
        lines.gotoBookmark(line);
        if (lines.currentRecord() == line)
            lines.remove();
    }
    return int(bookedLines.size());
}

} // namespace OrderDelivery

#include "commerce/rules/OrderDelivery.h"

#include "catalogues/rules/StockBooking.h"
#include "common/rules/WholeTable.h"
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
    WholeTable whole(warehouse);
    if (!warehouse.locate(MaterialColumn::Key, lines.text(OrderLineColumn::Key)))
        return false;
    const QString stock =
        stockAfter(warehouse.text(MaterialColumn::Quantity), lines.text(OrderLineColumn::Quantity),
                   lines.text(OrderLineColumn::Name));
    warehouse.writeRow(DbfTable::RowChange::Edit,
                       [&] { warehouse.setText(MaterialColumn::Quantity, stock); });
    whole.returnTo(warehouse.currentRecord());
    lines.gotoBookmark(line);
    lines.remove();
    return true;
}

QString notInWarehouseMessage(const QString& lineName)
{
    return QStringLiteral("Nie dodano do magazynu ") + lineName +
           QStringLiteral(": tego materiału nie ma w magazynie (został z niego usunięty). "
                          "Pozycja zostaje w zamówieniu.");
}

QString Result::report() const
{
    QString text =
        QStringLiteral("Dodano do magazynu pozycji: ") + QString::number(booked) + QLatin1Char('.');
    if (!notInWarehouse.isEmpty())
        text += QStringLiteral("\nW zamówieniu zostały pozycje, których materiału nie ma w magazynie (został "
                               "z niego usunięty):\n") +
                notInWarehouse.join(QLatin1Char('\n'));
    return text;
}

Result bookAllLines(DbfTable& lines, DbfTable& warehouse)
{
    // The lines as the file holds them now, not as they were shown: another program may have
    // changed a quantity or removed a line since (the table reports it).
    lines.reloadIfChanged();
    const int key = lines.fieldIndex(OrderLineColumn::Key);
    const int quantity = lines.fieldIndex(OrderLineColumn::Quantity);
    const int name = lines.fieldIndex(OrderLineColumn::Name);
    WholeTable whole(warehouse);
    Result result;

    // First every line is worked out, so that a bad quantity changes nothing at all.
    QHash<DbfTable::Bookmark, QString> newStock;
    QList<DbfTable::Bookmark> materialsInOrder;
    QList<DbfTable::Bookmark> bookedLines;
    DbfTable::Bookmark lastMaterial = -1;
    for (DbfTable::Bookmark line : lines.visibleRecords()) {
        if (!warehouse.locate(MaterialColumn::Key, lines.textAt(line, key))) {
            result.notInWarehouse.append(lines.textAt(line, name));
            continue;
        }
        const DbfTable::Bookmark material = warehouse.currentRecord();
        const QString stock =
            newStock.contains(material) ? newStock.value(material) : warehouse.text(MaterialColumn::Quantity);
        newStock.insert(material, stockAfter(stock, lines.textAt(line, quantity), lines.textAt(line, name)));
        if (!materialsInOrder.contains(material))
            materialsInOrder.append(material);
        bookedLines.append(line);
        lastMaterial = material;
    }

    for (DbfTable::Bookmark material : materialsInOrder) {
        warehouse.gotoBookmark(material);
        warehouse.writeRow(DbfTable::RowChange::Edit,
                           [&] { warehouse.setText(MaterialColumn::Quantity, newStock.value(material)); });
    }
    whole.returnTo(lastMaterial);
    for (DbfTable::Bookmark line : bookedLines) {
        lines.gotoBookmark(line);
        if (lines.currentRecord() == line)
            lines.remove();
    }
    result.booked = int(bookedLines.size());
    return result;
}

} // namespace OrderDelivery

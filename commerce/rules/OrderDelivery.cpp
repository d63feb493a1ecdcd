#include "commerce/rules/OrderDelivery.h"

#include "catalogues/rules/StockBooking.h"
#include "common/rules/WholeTable.h"
#include "store/AppError.h"
#include "store/DbfTable.h"
#include "store/DocumentLineLayouts.h"
#include "store/RowIdentity.h"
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

// Takes a booked line out of the order wherever it stands now: another program may have packed or
// sorted the lines meanwhile, putting another line at its record number (an order's lines have no
// key of their own, so the line is known by its bytes). A line removed meanwhile needs no removal;
// one that cannot be told from another any more throws AppError and stays.
void removeBooked(DbfTable& lines, const RowIdentity& line)
{
    const RowIdentity::Place place = line.find(lines);
    if (place.outcome == RowIdentity::Outcome::NotUnique)
        throw AppError(RowIdentity::notUniqueMessage(lines));
    if (place.outcome != RowIdentity::Outcome::Found)
        return;
    lines.gotoBookmark(place.record);
    if (lines.currentRecord() == place.record)
        lines.remove();
}

QString bookedNotRemovedText(const QString& names)
{
    return QStringLiteral("Dodano do magazynu, ale nie usunięto z zamówienia (nie dodawaj ich ponownie): ") +
           names + QLatin1Char('.');
}

} // namespace

bool bookCurrentLine(DbfTable& lines, DbfTable& warehouse)
{
    if (lines.currentRecord() < 0)
        return false;
    const RowIdentity line(lines, lines.currentRecord());
    const QString name = lines.text(OrderLineColumn::Name);
    WholeTable whole(warehouse);
    if (!warehouse.locate(MaterialColumn::Key, lines.text(OrderLineColumn::Key)))
        return false;
    const QString stock =
        stockAfter(warehouse.text(MaterialColumn::Quantity), lines.text(OrderLineColumn::Quantity),
                   lines.text(OrderLineColumn::Name));
    warehouse.writeRow(DbfTable::RowChange::Edit,
                       [&] { warehouse.setText(MaterialColumn::Quantity, stock); });
    whole.returnTo(warehouse.currentRecord());
    try {
        removeBooked(lines, line);
    } catch (const AppError& error) {
        throw AppError(bookedNotRemovedText(name) + QLatin1Char('\n') + error.message());
    }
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
    // The lines and the stock as the files hold them now, not as they were shown: another program
    // may have changed a quantity or removed a line since. The report says what was booked from
    // them, so the reading is not reported on top of it.
    lines.reloadQuietlyIfChanged();
    warehouse.reloadQuietlyIfChanged();
    const int keyField = lines.fieldIndex(OrderLineColumn::Key);
    const int quantityField = lines.fieldIndex(OrderLineColumn::Quantity);
    const int nameField = lines.fieldIndex(OrderLineColumn::Name);
    WholeTable whole(warehouse);
    Result result;

    // First every line is worked out, so that a bad quantity changes nothing at all.
    struct Line
    {
        RowIdentity row;
        QString quantity;
        QString name;
    };
    QHash<DbfTable::Bookmark, QString> newStock;
    QStringList materialsInOrder;        // by key
    QHash<QString, QList<Line>> linesOf; // by key
    DbfTable::Bookmark lastMaterial = -1;
    for (DbfTable::Bookmark record : lines.visibleRecords()) {
        const Line line{RowIdentity(lines, record), lines.textAt(record, quantityField),
                        lines.textAt(record, nameField)};
        const QString key = lines.textAt(record, keyField);
        if (!warehouse.locate(MaterialColumn::Key, key)) {
            result.notInWarehouse.append(line.name);
            continue;
        }
        const DbfTable::Bookmark material = warehouse.currentRecord();
        const QString stock =
            newStock.contains(material) ? newStock.value(material) : warehouse.text(MaterialColumn::Quantity);
        newStock.insert(material, stockAfter(stock, line.quantity, line.name));
        if (!materialsInOrder.contains(key))
            materialsInOrder.append(key);
        linesOf[key].append(line);
        lastMaterial = material;
    }

    // Each material's stock, then its lines out of the order. The stock is the row's as the file
    // holds it then: another program may book onto it meanwhile. A write that fails stops the
    // booking, and the message says which lines went in and which did not, so that repeating the
    // command books none twice.
    const auto namesOf = [](const QList<Line>& some) {
        QStringList names;
        for (const Line& line : some)
            names.append(line.name);
        return names.join(QStringLiteral(", "));
    };
    const auto linesFrom = [&](qsizetype first) {
        QList<Line> rest;
        for (qsizetype at = first; at < materialsInOrder.size(); ++at)
            rest += linesOf.value(materialsInOrder.at(at));
        return rest;
    };
    const QString notBooked = QStringLiteral("\nNie dodano do magazynu (zostają w zamówieniu): ");
    for (qsizetype at = 0; at < materialsInOrder.size(); ++at) {
        const QList<Line> booked = linesOf.value(materialsInOrder.at(at));
        try {
            warehouse.reloadQuietlyIfChanged();
            if (!warehouse.locate(MaterialColumn::Key, materialsInOrder.at(at))) {
                for (const Line& line : booked)
                    result.notInWarehouse.append(line.name);
                continue;
            }
            QString stock = warehouse.text(MaterialColumn::Quantity);
            for (const Line& line : booked)
                stock = stockAfter(stock, line.quantity, line.name);
            warehouse.writeRow(DbfTable::RowChange::Edit,
                               [&] { warehouse.setText(MaterialColumn::Quantity, stock); });
        } catch (const AppError& error) {
            throw AppError(result.report() + notBooked + namesOf(linesFrom(at)) + QLatin1Char('.') +
                           QLatin1Char('\n') + error.message());
        }
        whole.returnTo(warehouse.currentRecord());
        for (qsizetype done = 0; done < booked.size(); ++done) {
            try {
                removeBooked(lines, booked.at(done).row);
            } catch (const AppError& error) {
                result.booked += int(done);
                QString text =
                    result.report() + QLatin1Char('\n') + bookedNotRemovedText(namesOf(booked.mid(done)));
                if (at + 1 < materialsInOrder.size())
                    text += notBooked + namesOf(linesFrom(at + 1)) + QLatin1Char('.');
                throw AppError(text + QLatin1Char('\n') + error.message());
            }
        }
        result.booked += int(booked.size());
    }
    whole.returnTo(lastMaterial);
    return result;
}

} // namespace OrderDelivery

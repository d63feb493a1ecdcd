/*
 * Works out a protocol sheet's row buttons from the table cursor, builds the question asked before
 * the current row is deleted, and moves a row by swapping its column texts with a neighbour's.
 * MoveSheetRow depends on the order of cursor steps. It reads the current row, steps to the
 * neighbour and reads it, steps back and writes the neighbour's texts, then steps forward again
 * and writes the moved texts. The cursor therefore ends on the row that now holds the moved entry.
 */
#include "installation/protocols/rules/SheetRows.h"

#include "store/DbfTable.h"
#include "store/ProtocolLayouts.h"

SheetButtonStates UpdateSheetButtons(bool bof, bool eof)
{
    SheetButtonStates states;
    // Both flags together mean the table has no rows. For example, bof=true and eof=false enables
    // remove, edit and moveDown but not moveUp.
    const bool empty = bof && eof;
    states.remove = states.edit = states.moveUp = states.moveDown = !empty;
    if (bof)
        states.moveUp = false;
    if (eof)
        states.moveDown = false;
    return states;
}

SheetButtonStates UpdateSheetButtons(const DbfTable& table)
{
    return UpdateSheetButtons(table.bof(), table.eof());
}

QString SheetDeleteQuestion(SheetKind kind, const DbfTable& table)
{
    switch (kind) {
    case SheetKind::PvInverters:
        return QStringLiteral("Czy chcesz usunąć inwerter ") + table.text(PointColumn::Maker) +
               QLatin1Char(' ') + table.text(PointColumn::Model) + QStringLiteral(" z listy protokołu?");
    case SheetKind::DcFireSwitch:
        return QStringLiteral("Czy chcesz usunąć sprawdzany wyłącznik ") + table.text(PointColumn::Point) +
               QStringLiteral(" z listy?");
    default:
        return QStringLiteral("Czy chcesz usunąć badany punkt ") + table.text(PointColumn::Point) +
               QStringLiteral(" z protokołu?");
    }
}

namespace {

QStringList rowValues(const DbfTable& table)
{
    QStringList values;
    // Reads the texts of every field by index, in field order, so writeValues can put them back by
    // the same indices.
    for (int i = 0; i < table.fieldCount(); ++i)
        values << table.text(i);
    return values;
}

void writeValues(DbfTable& table, const QStringList& values)
{
    table.writeRow(DbfTable::RowChange::Edit, [&] {
        for (int i = 0; i < values.size(); ++i)
            table.setText(i, values.at(i));
    });
}

} // namespace

bool MoveSheetRow(DbfTable& table, MoveDirection direction)
{
    const bool up = direction == MoveDirection::Up;
    const QStringList moved = rowValues(table);
    if (up)
        table.prior();
    else
        table.next();
    // A step past either end sets that flag. Returning here writes nothing, so neither row
    // changes.
    if (up ? table.bof() : table.eof())
        return false;
    const QStringList neighbour = rowValues(table);
    // Back onto the moved entry's row, which takes the neighbour's values first.
    if (up)
        table.next();
    else
        table.prior();
    // The moved entry's old row is posted first with the neighbour's texts. The next step lands
    // back on the neighbour's row, which then takes the moved entry's texts.
    writeValues(table, neighbour);
    if (up)
        table.prior();
    else
        table.next();
    writeValues(table, moved);
    return true;
}

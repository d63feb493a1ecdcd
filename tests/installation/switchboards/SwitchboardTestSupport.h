#pragma once

#include "store/DbfTable.h"
#include "store/SwitchboardLayouts.h"

#include <QStringList>

// Description lines written straight into a switchboard's table, and read back.
struct TestLine
{
    QString marking, circuit, description, parameters, type, count;
};

inline void appendLine(DbfTable& table, const TestLine& line)
{
    table.writeRow(DbfTable::RowChange::Append, [&] {
        table.setText(QStringLiteral("_ozn"), line.marking);
        table.setText(QStringLiteral("_nr_obwodu"), line.circuit);
        table.setText(QStringLiteral("_opis"), line.description);
        table.setText(QStringLiteral("_parametry"), line.parameters);
        table.setText(QStringLiteral("_type"), line.type);
        table.setText(QStringLiteral("_ilosc_pol"), line.count);
    });
}

// One column of the visible rows in order; the cursor and its flags are not touched.
inline QStringList columnOf(DbfTable& table, const QString& column)
{
    QStringList values;
    if (!table.isOpen() || table.isEmpty())
        return values;
    for (const DbfTable::Bookmark record : table.visibleRecords())
        values.append(table.textAt(record, table.fieldIndex(column)));
    return values;
}

// The six values of every row, "ozn|nr|opis|par|typ|ilość".
inline QStringList rowsOf(DbfTable& table)
{
    QStringList rows;
    if (!table.isOpen() || table.isEmpty())
        return rows;
    for (const DbfTable::Bookmark record : table.visibleRecords()) {
        QStringList values;
        for (int i = 0; i < table.fieldCount(); ++i)
            values.append(table.textAt(record, i));
        rows.append(values.join(QLatin1Char('|')));
    }
    return rows;
}

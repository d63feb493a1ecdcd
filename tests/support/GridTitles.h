#pragma once

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QStringList>
#include <QTableView>
#include <string>

// The column titles of `grid` that their columns are too narrow to show whole, joined by " | "
// (empty when every title shows whole).
inline std::string cutColumnTitles(const QTableView* grid)
{
    QStringList cut;
    for (int i = 0; i < grid->model()->columnCount(); ++i)
        if (grid->columnWidth(i) < grid->horizontalHeader()->sectionSizeHint(i))
            cut << grid->model()->headerData(i, Qt::Horizontal).toString();
    return cut.join(QStringLiteral(" | ")).toStdString();
}

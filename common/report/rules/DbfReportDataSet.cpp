#include "common/report/rules/DbfReportDataSet.h"

#include "store/AppError.h"
#include "store/DbfTable.h"

void DbfReportDataSet::prepare()
{
    // A file that another program removed, replaced or cut holds no rows to print: the printout
    // ends with what the file is, never a document with an empty table.
    if (m_table.isOpen() && !m_table.isReadable())
        throw AppError(m_table.changedByOtherProgramReport());
    m_records = m_table.visibleRecords();
    m_fieldIndexes.clear();
}

int DbfReportDataSet::fieldIndex(const QString& column) const
{
    // Every cell of every row asks by name: the table's case-insensitive lookup runs once a name.
    auto found = m_fieldIndexes.constFind(column);
    if (found == m_fieldIndexes.constEnd())
        found = m_fieldIndexes.insert(column, m_table.fieldIndex(column));
    return *found;
}

bool DbfReportDataSet::hasColumn(const QString& column) const
{
    return fieldIndex(column) >= 0;
}

QString DbfReportDataSet::value(int row, const QString& column) const
{
    const int field = fieldIndex(column);
    if (field < 0 || row < 0 || row >= m_records.size())
        return {};
    return m_table.textAt(m_records[row], field);
}

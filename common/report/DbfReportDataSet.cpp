/*
 * Serves a DbfTable's rows to reports: prepare() snapshots the visible records that value()
 * indexes, and value() gives empty text for unknown fields or rows.
 */
#include "common/report/DbfReportDataSet.h"

#include "store/DbfTable.h"

void DbfReportDataSet::prepare()
{
    m_records = m_table.visibleRecords();
}

bool DbfReportDataSet::hasColumn(const QString& column) const
{
    return m_table.hasField(column);
}

QString DbfReportDataSet::value(int row, const QString& column) const
{
    const int field = m_table.fieldIndex(column);
    if (field < 0 || row < 0 || row >= m_records.size())
        return {};
    return m_table.textAt(m_records[row], field);
}

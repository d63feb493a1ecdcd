#pragma once

#include "common/report/rules/ReportDataSet.h"

#include <QHash>
#include <QList>

class DbfTable;

// A dBase table as a report data set: the rows its window shows (not deleted, passing the
// active search filter), in physical order, taken when the report is prepared. Column names
// compare as the table compares them. The table must stay open while the report is prepared; a
// table whose file cannot be read (DbfTable::isReadable) refuses to be prepared, with its message.
class DbfReportDataSet : public ReportDataSet
{
public:
    explicit DbfReportDataSet(const DbfTable& table) : m_table(table) {}

    void prepare() override;
    int rowCount() const override { return int(m_records.size()); }
    bool hasColumn(const QString& column) const override;
    QString value(int row, const QString& column) const override;

private:
    int fieldIndex(const QString& column) const;

    const DbfTable& m_table;
    QList<int> m_records;
    mutable QHash<QString, int> m_fieldIndexes; // by the names the template asks for
};

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The rows a data band of a report template runs over, found by the band's data-set name.
// Rows come in the order the owning window shows them; columns are looked up by name.
class ReportDataSet
{
public:
    virtual ~ReportDataSet() = default;

    // Called once when a report is prepared, before the rows are read, so a set over a live
    // table can take the rows as the window shows them at that moment.
    virtual void prepare() {}
    virtual int rowCount() const = 0;
    virtual bool hasColumn(const QString& column) const = 0;
    virtual QString value(int row, const QString& column) const = 0;
};

// Rows held in memory (lists made by the program itself, tests).
class MemoryReportDataSet : public ReportDataSet
{
public:
    explicit MemoryReportDataSet(QStringList columns) : m_columns(std::move(columns)) {}

    void addRow(const QStringList& values) { m_rows.append(values); }

    int rowCount() const override { return int(m_rows.size()); }
    bool hasColumn(const QString& column) const override { return m_columns.contains(column); }
    QString value(int row, const QString& column) const override
    {
        const qsizetype index = m_columns.indexOf(column);
        if (row < 0 || row >= m_rows.size() || index < 0 || index >= m_rows[row].size())
            return {};
        return m_rows[row][index];
    }

private:
    QStringList m_columns;
    QList<QStringList> m_rows;
};

#include "store/RowIdentity.h"

#include "store/AppError.h"

#include <QDir>

namespace {

constexpr char kDeletedFlag = '*';

// Where a column's bytes lie in a record: after the deletion flag, the columns in order.
bool columnSpan(const DbfTable& table, const QString& column, int* offset, int* width)
{
    const int index = table.fieldIndex(column);
    if (index < 0)
        return false;
    int at = 1;
    for (int i = 0; i < index; ++i)
        at += table.fields().at(i).width;
    *offset = at;
    *width = table.fields().at(index).width;
    return true;
}

QByteArray columnBytes(const DbfTable& table, const QByteArray& record, const QString& column)
{
    int offset = 0;
    int width = 0;
    if (!columnSpan(table, column, &offset, &width) || offset + width > record.size())
        return {};
    return record.mid(offset, width);
}

} // namespace

RowIdentity::RowIdentity(const DbfTable& table, DbfTable::Bookmark record, const QStringList& keyColumns)
    : m_record(record)
{
    const QByteArray bytes = table.recordBytes(record);
    QList<QByteArray> values;
    bool blank = true;
    for (const QString& column : keyColumns) {
        const QByteArray value = columnBytes(table, bytes, column);
        if (!value.trimmed().isEmpty())
            blank = false;
        values.append(value);
    }
    // A blank key (a row another program wrote without one) tells no row from another: the
    // whole record does.
    if (!keyColumns.isEmpty() && !blank) {
        m_keyColumns = keyColumns;
        m_keyValues = values;
    } else {
        m_whole = bytes.mid(1);
    }
}

bool RowIdentity::holds(const DbfTable& table, const QByteArray& record) const
{
    if (record.isEmpty() || record.at(0) == kDeletedFlag)
        return false;
    if (m_keyColumns.isEmpty())
        return !m_whole.isEmpty() && record.size() == m_whole.size() + 1 && record.mid(1) == m_whole;
    for (int i = 0; i < m_keyColumns.size(); ++i)
        if (columnBytes(table, record, m_keyColumns.at(i)) != m_keyValues.at(i))
            return false;
    return true;
}

RowIdentity::Place RowIdentity::find(DbfTable& table) const
{
    table.reloadQuietlyIfChanged();
    if (holds(table, table.recordBytes(m_record)))
        return {Outcome::Found, m_record};
    // Moved by a pack or a sort: the one row of the file that is it. A whole scan, but only
    // when the row is not where it stood.
    Place place;
    const int count = table.storedRecordCount();
    for (DbfTable::Bookmark record = 0; record < count; ++record) {
        if (record == m_record || !holds(table, table.recordBytes(record)))
            continue;
        if (place.outcome == Outcome::Found)
            return {Outcome::NotUnique, -1};
        place = {Outcome::Found, record};
    }
    return place;
}

DbfTable::Bookmark RowIdentity::require(DbfTable& table, const QString& goneMessage) const
{
    const Place place = find(table);
    switch (place.outcome) {
    case Outcome::Found:
        break;
    case Outcome::Gone:
        throw AppError(goneMessage);
    case Outcome::NotUnique:
        throw AppError(notUniqueMessage(table));
    }
    return place.record;
}

QString RowIdentity::notUniqueMessage(const DbfTable& table)
{
    return QStringLiteral("Inny program zapisał w pliku %1 kilka takich samych wpisów, więc nie wiadomo, "
                          "który z nich jest tym wpisem. Zmiany nie zostały zapisane.")
        .arg(QDir::toNativeSeparators(table.filePath()));
}

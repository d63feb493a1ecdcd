#include "store/RowIdentity.h"

#include "store/AppError.h"

#include <QDir>

namespace {

constexpr char kDeletedFlag = '*';

// Where a column's bytes lie in a record: after the deletion flag, the columns in order. A column
// the table does not have spans nothing.
RowIdentity::Span spanOf(const DbfTable& table, const QString& column)
{
    const int index = table.fieldIndex(column);
    if (index < 0)
        return {};
    int at = 1;
    for (int i = 0; i < index; ++i)
        at += table.fields().at(i).width;
    return {at, table.fields().at(index).width};
}

QByteArray bytesIn(const QByteArray& record, const RowIdentity::Span& span)
{
    if (span.width <= 0 || span.offset + span.width > record.size())
        return {};
    return record.mid(span.offset, span.width);
}

} // namespace

RowIdentity::RowIdentity(const DbfTable& table, DbfTable::Bookmark record, const QStringList& keyColumns)
    : m_record(record)
{
    const QByteArray bytes = table.recordBytes(record);
    m_whole = bytes.mid(1);
    QList<QByteArray> values;
    bool blank = true;
    for (const QString& column : keyColumns) {
        const QByteArray value = bytesIn(bytes, spanOf(table, column));
        if (!value.trimmed().isEmpty())
            blank = false;
        values.append(value);
    }
    // A blank key (a row another program wrote without one) tells no row from another: the
    // whole record does.
    if (!keyColumns.isEmpty() && !blank) {
        m_keyColumns = keyColumns;
        m_keyValues = values;
    }
}

bool RowIdentity::holds(const QList<Span>& keySpans, const QByteArray& record) const
{
    if (record.isEmpty() || record.at(0) == kDeletedFlag)
        return false;
    if (m_keyColumns.isEmpty())
        return !m_whole.isEmpty() && record.size() == m_whole.size() + 1 && record.mid(1) == m_whole;
    for (int i = 0; i < m_keyColumns.size(); ++i)
        if (bytesIn(record, keySpans.at(i)) != m_keyValues.at(i))
            return false;
    return true;
}

RowIdentity::Place RowIdentity::findByBytes(const DbfTable& table) const
{
    if (holds({}, table.recordBytes(m_record)))
        return {Outcome::Found, m_record};
    // Moved by a pack or a sort: the one row of the file that is it. A whole scan, but only
    // when the row is not where it stood.
    Place place;
    const int count = table.storedRecordCount();
    for (DbfTable::Bookmark record = 0; record < count; ++record) {
        if (record == m_record || !holds({}, table.recordBytes(record)))
            continue;
        if (place.outcome == Outcome::Found)
            return {Outcome::NotUnique, -1};
        place = {Outcome::Found, record};
    }
    return place;
}

RowIdentity::Place RowIdentity::find(DbfTable& table) const
{
    table.reloadQuietlyIfChanged();
    if (!byKey())
        return findByBytes(table);
    // The key columns' places in the layout the file has now, worked out once for the whole search.
    QList<Span> keySpans;
    for (const QString& column : m_keyColumns)
        keySpans.append(spanOf(table, column));
    // One search of the whole file: the row at the old place may be another row given the same
    // key, and only the last row tells whether the key is unique.
    int holders = 0;
    int remembered = 0;
    Place byKey;
    Place byColumns;
    const int count = table.storedRecordCount();
    for (DbfTable::Bookmark record = 0; record < count; ++record) {
        const QByteArray bytes = table.recordBytes(record);
        if (!holds(keySpans, bytes))
            continue;
        ++holders;
        byKey = {Outcome::Found, record};
        // Its other columns as remembered: the key columns are equal already.
        if (QByteArrayView(bytes).sliced(1) == m_whole) {
            ++remembered;
            byColumns = {Outcome::Found, record};
        }
    }
    if (holders <= 1)
        return byKey;
    return remembered == 1 ? byColumns : Place{Outcome::NotUnique, -1};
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

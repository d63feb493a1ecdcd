#include "common/rules/EditedRecord.h"

#include "store/AppError.h"

EditedRecord::EditedRecord(DbfTable& table)
    : m_table(table), m_record(table.currentRecord()), m_started(table.recordBytes(m_record))
{
    if (m_record < 0)
        throw AppError(QStringLiteral("Brak zaznaczonego wpisu."));
}

void EditedRecord::restore()
{
    // The file as it is now, without a report: the edit goes on with the row as the file holds it
    // (or is refused with its own message), so nothing asks the user to repeat it.
    m_table.reloadQuietlyIfChanged();
    if (m_table.currentRecord() != m_record)
        m_table.gotoBookmark(m_record);
    if (m_table.currentRecord() != m_record && m_table.isFiltered()) {
        m_table.setFiltered(false);
        m_table.gotoBookmark(m_record);
    }
    if (m_table.currentRecord() != m_record)
        throw AppError(QStringLiteral("Edytowany wpis został w międzyczasie usunięty. Zmiany nie zostały "
                                      "zapisane."));
}

void EditedRecord::requireUnchanged()
{
    m_table.requireRecordInFile(m_record, m_started);
}

bool EditedRecord::returnToUnchangedRow()
{
    // First the check: it reads the file again without a report, so the jump finds nothing new
    // to report. A jump first would report another row's change as if the edit had to be repeated.
    requireUnchanged();
    if (m_table.currentRecord() != m_record)
        m_table.gotoBookmark(m_record);
    return m_table.currentRecord() == m_record;
}

void EditedRecord::write(const std::function<void()>& fill)
{
    restore();
    requireUnchanged();
    m_table.writeRow(DbfTable::RowChange::Edit, fill);
}

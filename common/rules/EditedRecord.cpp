#include "common/rules/EditedRecord.h"

#include "store/AppError.h"

namespace {

const QString rowDeletedText =
    QStringLiteral("Edytowany wpis został w międzyczasie usunięty. Zmiany nie zostały "
                   "zapisane.");
const QString rowToDeleteGoneText =
    QStringLiteral("Usuwany wpis został w międzyczasie usunięty lub zmieniony przez inny program. Nic nie "
                   "zostało usunięte.");

DbfTable::Bookmark currentRow(const DbfTable& table)
{
    const DbfTable::Bookmark record = table.currentRecord();
    if (record < 0)
        throw AppError(QStringLiteral("Brak zaznaczonego wpisu."));
    return record;
}

} // namespace

EditedRecord::EditedRecord(DbfTable& table, const QStringList& keyColumns)
    : m_table(table), m_record(currentRow(table)), m_identity(table, m_record, keyColumns),
      m_started(table.recordBytes(m_record))
{
    // A memo is part of the row: another program may rewrite it in its own blocks, leaving the
    // record's bytes as they were. One that cannot be read now is not held against the edit.
    const FieldList& fields = table.fields();
    for (int field = 0; field < fields.size(); ++field) {
        if (!fields.at(field).isMemo())
            continue;
        try {
            m_memos.append({field, table.blobAt(m_record, field)});
        } catch (const AppError&) {
        }
    }
}

void EditedRecord::locate(const QString& goneText)
{
    // The file as it is now, without a report: the edit goes on with the row as the file holds it
    // (or is refused with its own message), so nothing asks the user to repeat it.
    const RowIdentity::Place place = m_identity.find(m_table);
    if (place.outcome == RowIdentity::Outcome::NotUnique)
        throw AppError(RowIdentity::notUniqueMessage(m_table));
    if (place.outcome == RowIdentity::Outcome::Gone) {
        // A row known only by its bytes that another program changed where it stands: that is the
        // file's change to the row, reported as such.
        const QByteArray there = m_table.recordBytes(m_record);
        if (!m_identity.byKey() && !there.isEmpty() && there.at(0) != '*')
            m_table.requireRecordInFile(m_record, m_started);
        throw AppError(goneText);
    }
    m_record = place.record;
}

bool EditedRecord::moveToRow(bool pastFilter)
{
    if (m_table.currentRecord() != m_record)
        m_table.gotoBookmark(m_record);
    if (pastFilter && m_table.currentRecord() != m_record && m_table.isFiltered()) {
        m_table.setFiltered(false);
        m_table.gotoBookmark(m_record);
    }
    return m_table.currentRecord() == m_record;
}

void EditedRecord::restore()
{
    locate(rowDeletedText);
    if (!moveToRow(true))
        throw AppError(rowDeletedText);
}

void EditedRecord::requireSameBytesAndMemos()
{
    m_table.requireRecordInFile(m_record, m_started);
    // A memo read when the edit started that cannot be read now (its file removed or cut by another
    // program) refuses the edit with the read's own report, which names the memo file.
    for (const Memo& memo : m_memos)
        if (m_table.blobAt(m_record, memo.field) != memo.bytes)
            throw AppError(m_table.changedByOtherProgramReport());
}

void EditedRecord::requireUnchanged()
{
    // Checked before the cursor moves: a refused edit leaves the search as it was.
    locate(rowDeletedText);
    requireSameBytesAndMemos();
    if (!moveToRow(true))
        throw AppError(rowDeletedText);
}

bool EditedRecord::returnToUnchangedRow()
{
    // First the check: it reads the file again without a report, so the jump finds nothing new
    // to report. A jump first would report another row's change as if the edit had to be repeated.
    locate(rowDeletedText);
    requireSameBytesAndMemos();
    return moveToRow(false);
}

void EditedRecord::write(const std::function<void()>& fill)
{
    requireUnchanged();
    m_table.writeRow(DbfTable::RowChange::Edit, fill);
}

void EditedRecord::returnToRowToDelete()
{
    locate(rowToDeleteGoneText);
    if (!moveToRow(false))
        throw AppError(rowToDeleteGoneText);
}

void EditedRecord::remove()
{
    returnToRowToDelete();
    m_table.remove();
}

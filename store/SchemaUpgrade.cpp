#include "store/SchemaUpgrade.h"

#include "store/AppError.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QtEndian>

namespace {

std::function<void(const char*)> g_stepHook;

void stepDone(const char* step)
{
    if (g_stepHook)
        g_stepHook(step);
}

QString backupName(const QString& path)
{
    return path + QLatin1String(".old");
}

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

void copyRows(DbfTable& from, DbfTable& to, const FieldList& layout)
{
    from.first();
    while (!from.eof()) {
        to.append();
        for (const FieldDef& field : layout) {
            // Each column on its own: one that is missing or refused stays empty.
            try {
                const int source = from.fieldIndex(field.name);
                if (source < 0)
                    continue;
                if (field.isMemo())
                    to.setBlob(field.name, from.blob(from.fields().at(source).name));
                else
                    to.setText(field.name, from.text(source));
            } catch (const AppError&) {
            }
        }
        to.post();
        from.next();
    }
}

// A character column of the layout that the table holds narrower.
bool hasNarrowerColumn(const DbfTable& table, const FieldList& layout)
{
    for (const FieldDef& field : layout) {
        const int index = table.fieldIndex(field.name);
        if (index < 0 || field.kind != FieldDef::Kind::Text)
            continue;
        const FieldDef& stored = table.fields().at(index);
        if (stored.kind == FieldDef::Kind::Text && stored.width < field.width)
            return true;
    }
    return false;
}

// Renames done so far, undone in reverse order when a later step fails.
class RenameLog
{
public:
    bool rename(const QString& from, const QString& to, const char* step)
    {
        if (!QFile::rename(from, to))
            return false;
        m_done.append({from, to});
        stepDone(step);
        return true;
    }
    void undo()
    {
        while (!m_done.isEmpty()) {
            const auto step = m_done.takeLast();
            QFile::rename(step.second, step.first);
        }
    }

private:
    QList<QPair<QString, QString>> m_done;
};

void renameOrThrow(const QString& from, const QString& to)
{
    if (!QFile::rename(from, to))
        throw AppError(QStringLiteral("Nie można przywrócić pliku %1 po przerwanej przebudowie tabeli (%2).")
                           .arg(native(to), native(from)));
}

void removeOrThrow(const QString& path)
{
    if (QFile::exists(path) && !QFile::remove(path))
        throw AppError(
            QStringLiteral("Nie można usunąć pliku %1 po przerwanej przebudowie tabeli.").arg(native(path)));
}

// A table with no rows in its header: what start-up makes where a table is missing.
bool holdsNoRows(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(8);
    return head.size() == 8 && qFromLittleEndian<quint32>(head.constData() + 4) == 0;
}

} // namespace

void SetSchemaUpgradeStepHook(std::function<void(const char*)> hook)
{
    g_stepHook = std::move(hook);
}

void RecoverInterruptedSchemaUpgrade(const QString& folder, const QString& tableFileName,
                                     const QString& tempFileName)
{
    const QString table = QDir(folder).filePath(tableFileName);
    const QString memo = DbfTable::memoFileFor(table);
    const QString temp = QDir(folder).filePath(tempFileName);
    const QString tempMemo = DbfTable::memoFileFor(temp);
    const QString tableBackup = backupName(table);
    const QString memoBackup = backupName(memo);
    const auto exists = [](const QString& path) { return QFile::exists(path); };

    if (exists(tableBackup)) {
        if (exists(temp)) {
            // The rebuilt table never took the old one's name: the old one goes back. A table
            // there meanwhile can only be an empty one made at a start; one with rows is not ours
            // to replace.
            if (exists(table)) {
                if (!holdsNoRows(table))
                    return;
                removeOrThrow(table);
            }
            if (exists(memoBackup)) {
                removeOrThrow(memo);
                renameOrThrow(memoBackup, memo);
            }
            renameOrThrow(tableBackup, table);
            removeOrThrow(temp);
            removeOrThrow(tempMemo);
            return;
        }
        if (!exists(table))
            return; // neither the old table nor its copy: nothing to finish from
        // The rebuilt table is in place; its memo file may still wait under the temporary name.
        if (!exists(memo) && exists(tempMemo))
            renameOrThrow(tempMemo, memo);
        removeOrThrow(memoBackup);
        removeOrThrow(tableBackup);
        return;
    }
    // Only the memo file moved aside: the table itself is still the old one.
    if (exists(memoBackup) && !exists(memo) && exists(table))
        renameOrThrow(memoBackup, memo);
}

void SchemaUpgrade(DbfTable& table, int columnCount, const QString& tempFileName, const FieldList& layout)
{
    if (table.fieldCount() >= columnCount && !hasNarrowerColumn(table, layout))
        return;
    const QString folder = table.folder();
    const QString fileName = table.fileName();
    const QString tablePath = table.filePath();
    const QString tempPath = QDir(folder).filePath(tempFileName);
    const QString tableMemo = DbfTable::memoFileFor(tablePath);
    const QString tempMemo = DbfTable::memoFileFor(tempPath);
    const QString tableBackup = backupName(tablePath);
    const QString memoBackup = backupName(tableMemo);

    // Backups that start-up could not account for are kept for a person to look at.
    for (const QString& backup : {tableBackup, memoBackup})
        if (QFile::exists(backup))
            throw AppError(QStringLiteral("Nie można przebudować tabeli %1: plik %2 pozostał po poprzedniej "
                                          "przebudowie.")
                               .arg(native(tablePath), native(backup)));

    // Leftovers of a failed attempt are only replaced, never read.
    QFile::remove(tempMemo);
    DbfTable::create(folder, tempFileName, layout);
    stepDone("created");

    // Every stored row is carried over, whatever filter the caller had on.
    const bool wasFiltered = table.isFiltered();
    table.setFiltered(false);
    table.disableControls();
    {
        DbfTable temp;
        temp.open(folder, tempFileName);
        try {
            copyRows(table, temp, layout);
        } catch (...) {
            table.enableControls();
            throw;
        }
        temp.close();
    }
    table.close();
    table.enableControls();
    stepDone("copied");

    // The memo file moves aside before the table and the new table takes its name last, so the
    // files at every moment tell how far it got (see RecoverInterruptedSchemaUpgrade).
    RenameLog renames;
    bool ok = true;
    if (QFile::exists(tableMemo))
        ok = renames.rename(tableMemo, memoBackup, "memo moved aside");
    if (ok)
        ok = renames.rename(tablePath, tableBackup, "table moved aside");
    if (ok && QFile::exists(tempMemo))
        ok = renames.rename(tempMemo, tableMemo, "new memo in place");
    if (ok)
        ok = renames.rename(tempPath, tablePath, "new table in place");
    if (ok) {
        try {
            table.open(folder, fileName);
        } catch (const AppError&) {
            ok = false;
        }
    }
    if (!ok) {
        renames.undo();
        table.open(folder, fileName);
        table.setFiltered(wasFiltered);
        throw AppError(
            QStringLiteral("Nie można przebudować tabeli %1; pozostała bez zmian.").arg(native(tablePath)));
    }
    QFile::remove(memoBackup);
    stepDone("old memo removed");
    QFile::remove(tableBackup);
    table.setFiltered(wasFiltered);
}

#include "store/SchemaUpgrade.h"

#include "store/AppError.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>

namespace {

// A name beside `path` that no file has yet, for keeping the old file until the new one is in place.
QString freeBackupName(const QString& path)
{
    QString candidate = path + QLatin1String(".old");
    for (int n = 1; QFile::exists(candidate); ++n)
        candidate = path + QLatin1String(".old") + QString::number(n);
    return candidate;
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
    bool rename(const QString& from, const QString& to)
    {
        if (!QFile::rename(from, to))
            return false;
        m_done.append({from, to});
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

} // namespace

void SchemaUpgrade(DbfTable& table, int columnCount, const QString& tempFileName, const FieldList& layout)
{
    if (table.fieldCount() >= columnCount && !hasNarrowerColumn(table, layout))
        return;
    const QString folder = table.folder();
    const QString fileName = table.fileName();
    const QString tablePath = table.filePath();
    const QString tempPath = QDir(folder).filePath(tempFileName);

    // Leftovers of a failed attempt are only replaced, never read.
    QFile::remove(DbfTable::memoFileFor(tempPath));
    DbfTable::create(folder, tempFileName, layout);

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

    // The old files are kept under backup names until the rebuilt table opens.
    const QString tableMemo = DbfTable::memoFileFor(tablePath);
    const QString tempMemo = DbfTable::memoFileFor(tempPath);
    const QString tableBackup = freeBackupName(tablePath);
    const QString memoBackup = freeBackupName(tableMemo);
    RenameLog renames;
    bool ok = renames.rename(tablePath, tableBackup);
    if (ok && QFile::exists(tableMemo))
        ok = renames.rename(tableMemo, memoBackup);
    if (ok)
        ok = renames.rename(tempPath, tablePath);
    if (ok && QFile::exists(tempMemo))
        ok = renames.rename(tempMemo, tableMemo);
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
        throw AppError(QStringLiteral("Nie można przebudować tabeli %1; pozostała bez zmian.")
                           .arg(QDir::toNativeSeparators(tablePath)));
    }
    QFile::remove(tableBackup);
    QFile::remove(memoBackup);
    table.setFiltered(wasFiltered);
}

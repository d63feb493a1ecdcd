/*
 * Sorts the lines of a switchboard's description list into four module lists by width: a line
 * counts when its type is exactly "Moduł" and its trimmed pole count is 1 to 4, and it goes to the
 * list of that width. A whole list is rebuilt by filling a new table beside it and renaming that
 * over the old file; single lines are appended instead. The free function swaps the current
 * description line's values with those of its neighbour.
 */
#include "installation/switchboards/rules/ModuleDescriptionLists.h"

#include "store/AppError.h"
#include "store/DbfTable.h"
#include "store/SwitchboardLayouts.h"
#include "store/SystemError.h"

#include <QFile>
#include <QStringList>
#include <cstdio>

namespace {

// Reads the current row field by field in the order of the module-description layout, the order in
// which writeLineValues writes them back.
QStringList lineValues(const DbfTable& table)
{
    QStringList values;
    for (const FieldDef& field : TableLayouts::moduleDescriptions())
        values.append(table.text(field.name));
    return values;
}

void writeLineValues(DbfTable& table, const QStringList& values)
{
    const FieldList fields = TableLayouts::moduleDescriptions();
    // values.value(i) yields an empty string where the list holds fewer values than the layout has
    // fields.
    for (qsizetype i = 0; i < fields.size(); ++i)
        table.setText(fields[i].name, values.value(i));
}

} // namespace

const QString ModuleDescriptionLists::moduleType = QStringLiteral("Moduł");

ModuleDescriptionLists::ModuleDescriptionLists(DbfTable& description, const std::array<DbfTable*, 4>& modules)
    : m_description(description), m_modules(modules)
{
}

// Example: ("Moduł", " 3 ") gives 3, while ("Moduł", "5"), ("Moduł", "x") or any other type give
// 0, meaning the line belongs to no module list.
int ModuleDescriptionLists::widthOf(const QString& type, const QString& count)
{
    if (type != moduleType)
        return 0;
    bool ok = false;
    const int width = count.trimmed().toInt(&ok);
    return ok && width >= 1 && width <= 4 ? width : 0;
}

int ModuleDescriptionLists::widthOfCurrent(const DbfTable& line)
{
    if (!line.isOpen() || line.isEmpty())
        return 0;
    return widthOf(line.text(ModuleColumn::Type), line.text(ModuleColumn::Poles));
}

void ModuleDescriptionLists::removeAll(DbfTable& list)
{
    rewrite(list, [](DbfTable&) {});
}

void ModuleDescriptionLists::rewrite(DbfTable& list, const std::function<void(DbfTable&)>& fill)
{
    const QString folder = list.folder();
    const QString file = list.fileName();
    // Beside the list, so that the rename stays on one file system and replaces it at once.
    const QString fresh = QStringLiteral("nowa_") + file;
    DbfTable::create(folder, fresh, list.fields());
    {
        DbfTable rows;
        rows.open(folder, fresh);
        fill(rows);
    }
    list.close();
    const QByteArray from = QFile::encodeName(folder + QLatin1Char('/') + fresh);
    const QByteArray to = QFile::encodeName(folder + QLatin1Char('/') + file);
    const bool renamed = std::rename(from.constData(), to.constData()) == 0;
    // The reason is taken straight after the rename, before the reopen and the file removal make
    // further system calls.
    const QString reason = renamed ? QString() : SystemError::lastReasonSuffix();
    // The list is reopened even when the rename failed, so the caller keeps an open list on the
    // old file while the AppError is thrown.
    list.open(folder, file);
    if (!renamed) {
        QFile::remove(QFile::decodeName(from));
        throw AppError(QStringLiteral("Nie można zapisać pliku %1/%2%3.").arg(folder, file, reason));
    }
}

void ModuleDescriptionLists::copyCurrentLine(const DbfTable& from, DbfTable& to)
{
    const QStringList values = lineValues(from);
    to.writeRow(DbfTable::RowChange::Append, [&] { writeLineValues(to, values); });
}

void ModuleDescriptionLists::copyAllOfWidth(int width, DbfTable& to)
{
    // The loop leaves the description cursor at eof.
    if (m_description.isEmpty())
        return;
    for (m_description.first(); !m_description.eof(); m_description.next())
        if (widthOfCurrent(m_description) == width)
            copyCurrentLine(m_description, to);
}

void ModuleDescriptionLists::split()
{
    for (int width = 1; width <= 4; ++width)
        refill(width);
}

void ModuleDescriptionLists::refill(int width)
{
    if (width < 1 || width > 4)
        return;
    m_description.first();
    rewrite(list(width), [&](DbfTable& rows) { copyAllOfWidth(width, rows); });
}

// Returns the width the line was copied to, or 0 when the current line is no module and nothing
// was copied.
int ModuleDescriptionLists::addCurrentLine()
{
    const int width = widthOfCurrent(m_description);
    if (width != 0)
        copyCurrentLine(m_description, list(width));
    return width;
}

bool MoveDescriptionLine(DbfTable& list, bool up)
{
    if (!list.isOpen() || list.isEmpty())
        return false;
    const DbfTable::Bookmark moved = list.bookmark();
    const QStringList movedValues = lineValues(list);
    if (up)
        list.prior();
    else
        list.next();
    const DbfTable::Bookmark neighbour = list.bookmark();
    // Nothing moves when the current row is the first (up) or the last (down): the cursor stays
    // put or runs past the end.
    if (neighbour == moved || (up ? list.bof() : list.eof()))
        return false;
    const QStringList neighbourValues = lineValues(list);
    // Each write goes to the row it was meant for, found by its record number.
    list.gotoBookmark(moved);
    list.writeRow(DbfTable::RowChange::Edit, [&] { writeLineValues(list, neighbourValues); });
    list.gotoBookmark(neighbour);
    // The cursor is left on the neighbour's row, which now holds the moved line, so it follows
    // that line.
    list.writeRow(DbfTable::RowChange::Edit, [&] { writeLineValues(list, movedValues); });
    return true;
}

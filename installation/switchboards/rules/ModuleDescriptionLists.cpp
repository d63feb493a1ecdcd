#include "installation/switchboards/rules/ModuleDescriptionLists.h"

#include "store/DbfTable.h"
#include "store/SwitchboardLayouts.h"

#include <QStringList>

namespace {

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
    for (qsizetype i = 0; i < fields.size(); ++i)
        table.setText(fields[i].name, values.value(i));
}

} // namespace

const QString ModuleDescriptionLists::moduleType = QStringLiteral("Moduł");

ModuleDescriptionLists::ModuleDescriptionLists(DbfTable& description, const std::array<DbfTable*, 4>& modules)
    : m_description(description), m_modules(modules)
{
}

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
    list.first();
    while (!list.isEmpty())
        list.remove();
}

void ModuleDescriptionLists::copyCurrentLine(const DbfTable& from, DbfTable& to)
{
    const QStringList values = lineValues(from);
    to.writeRow(DbfTable::RowChange::Append, [&] { writeLineValues(to, values); });
}

void ModuleDescriptionLists::copyAllOfWidth(int only)
{
    if (m_description.isEmpty())
        return;
    for (m_description.first(); !m_description.eof(); m_description.next()) {
        const int width = widthOfCurrent(m_description);
        if (width != 0 && (only == 0 || width == only))
            copyCurrentLine(m_description, list(width));
    }
}

void ModuleDescriptionLists::split()
{
    m_description.first();
    for (int width = 1; width <= 4; ++width)
        removeAll(list(width));
    copyAllOfWidth(0);
}

void ModuleDescriptionLists::refill(int width)
{
    if (width < 1 || width > 4)
        return;
    m_description.first();
    removeAll(list(width));
    copyAllOfWidth(width);
}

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
    if (neighbour == moved || (up ? list.bof() : list.eof()))
        return false;
    const QStringList neighbourValues = lineValues(list);
    // Each write goes to the row it was meant for, found by its record number.
    list.gotoBookmark(moved);
    list.writeRow(DbfTable::RowChange::Edit, [&] { writeLineValues(list, neighbourValues); });
    list.gotoBookmark(neighbour);
    list.writeRow(DbfTable::RowChange::Edit, [&] { writeLineValues(list, movedValues); });
    return true;
}

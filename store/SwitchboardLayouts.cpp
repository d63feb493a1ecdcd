/*
 * Builds the layout of the module description sheet (six character columns, each 100 wide) and
 * lists a switchboard's files: its numbered table, then the module list files for widths one to
 * four.
 */
#include "store/SwitchboardLayouts.h"

namespace TableLayouts {

FieldList moduleDescriptions()
{
    FieldList fields;
    for (QLatin1StringView name : {ModuleColumn::Mark, ModuleColumn::Circuit, ModuleColumn::Description,
                                   ModuleColumn::Parameters, ModuleColumn::Type, ModuleColumn::Poles})
        fields.append(FieldDef::text(name, 100));
    return fields;
}

QString moduleListFile(int width)
{
    // Width 3 gives "modul3x.dbf".
    return QStringLiteral("modul%1x.dbf").arg(width);
}

QStringList switchboardTableFiles(const QString& number)
{
    QStringList files{number + QStringLiteral(".dbf")};
    for (int width = 1; width <= 4; ++width)
        files.append(moduleListFile(width));
    return files;
}

} // namespace TableLayouts

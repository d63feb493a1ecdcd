#include "store/SwitchboardLayouts.h"

namespace TableLayouts {

FieldList moduleDescriptions()
{
    FieldList fields;
    for (const char* name : {"_ozn", "_nr_obwodu", "_opis", "_parametry", "_type", "_ilosc_pol"})
        fields.append(FieldDef::text(QString::fromLatin1(name), 100));
    return fields;
}

QString moduleListFile(int width)
{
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

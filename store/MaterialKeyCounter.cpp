#include "store/MaterialKeyCounter.h"

#include "store/AppDir.h"
#include "store/AppError.h"
#include "store/CounterRange.h"
#include "store/DbfTable.h"
#include "store/IniFile.h"
#include "store/TableLayouts.h"

#include <QSet>

namespace {
const QString section = QStringLiteral("MN");
const QString key = QStringLiteral("No");
} // namespace

QString MaterialKeyCounter::filePath()
{
    return AppDir::file(QStringLiteral("datafile/mn.ini"));
}

qint64 MaterialKeyCounter::last()
{
    try {
        IniFile ini;
        if (!ini.load(filePath()))
            return 0;
        const qint64 number = StoredCount(ini.readString(section, key), 0);
        return number > 0 ? number : 0;
    } catch (const AppError&) {
        return 0;
    }
}

qint64 MaterialKeyCounter::next(DbfTable& materials)
{
    // Deleted rows count too: a job row may still name a deleted material's key, and must never
    // meet a new material under it.
    QSet<QString> used;
    const int keyColumn = materials.fieldIndex(MaterialColumn::Key);
    if (keyColumn >= 0)
        for (DbfTable::Bookmark record = 0; record < materials.storedRecordCount(); ++record)
            used.insert(materials.textAt(record, keyColumn));

    qint64 number = last();
    do
        number = NextCounterNumber(number, filePath());
    while (used.contains(keyFor(number)));
    return number;
}

QString MaterialKeyCounter::keyFor(qint64 number)
{
    return QStringLiteral("MAG-") + QString::number(number) + QStringLiteral("-MAG");
}

void MaterialKeyCounter::store(qint64 number)
{
    // Keep whatever else the file holds.
    IniFile ini;
    try {
        ini.load(filePath());
    } catch (const AppError&) {
        ini = IniFile(); // an unreadable file counts as empty and is written anew
    }
    ini.writeString(section, key, QString::number(number));
    ini.saveAs(filePath());
}

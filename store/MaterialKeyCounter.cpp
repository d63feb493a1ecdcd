#include "store/MaterialKeyCounter.h"

#include "store/AppDir.h"
#include "store/AppError.h"
#include "store/IniFile.h"

namespace {
const QString section = QStringLiteral("MN");
const QString key = QStringLiteral("No");
} // namespace

QString MaterialKeyCounter::filePath()
{
    return AppDir::file(QStringLiteral("datafile/mn.ini"));
}

int MaterialKeyCounter::last()
{
    try {
        IniFile ini;
        if (!ini.load(filePath()))
            return 0;
        return ini.readInteger(section, key, 0);
    } catch (const AppError&) {
        return 0;
    }
}

QString MaterialKeyCounter::keyFor(int number)
{
    return QStringLiteral("MAG-") + QString::number(number) + QStringLiteral("-MAG");
}

void MaterialKeyCounter::store(int number)
{
    // Keep whatever else the file holds.
    IniFile ini;
    try {
        ini.load(filePath());
    } catch (const AppError&) {
        ini = IniFile(); // an unreadable file counts as empty and is written anew
    }
    ini.writeInteger(section, key, number);
    ini.saveAs(filePath());
}

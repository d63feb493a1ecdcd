// libFuzzer target for the dBase reader: the input is a .dbf and a .dbt, every row and column is read.
// Input layout: 2 bytes little-endian length of the .dbf part, the .dbf bytes, then the .dbt bytes.
#include "store/AppError.h"
#include "store/DbfTable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace {

void writeFile(const QString& path, const char* data, size_t size)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(data, qint64(size));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    if (size < 2)
        return 0;
    const size_t dbfSize = qMin<size_t>(size - 2, size_t(data[0]) | (size_t(data[1]) << 8));
    const char* bytes = reinterpret_cast<const char*>(data) + 2;
    writeFile(dir.filePath(QStringLiteral("f.dbf")), bytes, dbfSize);
    writeFile(dir.filePath(QStringLiteral("f.dbt")), bytes + dbfSize, size - 2 - dbfSize);

    DbfTable table;
    try {
        table.open(dir.path(), QStringLiteral("f.dbf"));
    } catch (const AppError&) {
        return 0;
    }
    for (table.first(); !table.eof(); table.next()) {
        for (int i = 0; i < table.fieldCount(); ++i) {
            const QString name = table.fields().at(i).name;
            try {
                table.text(i);
                table.logical(name);
                table.integer(name);
                table.blob(name);
            } catch (const AppError&) {
            }
        }
    }
    for (int i = 0; i < table.fieldCount(); ++i) {
        try {
            table.locate(table.fields().at(i).name, QStringLiteral("x"));
        } catch (const AppError&) {
        }
    }
    return 0;
}

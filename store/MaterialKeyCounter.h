#pragma once

#include <QString>
#include <QtGlobal>

class DbfTable;

// The number of the last material key issued, kept in datafile/mn.ini ([MN] No=n, 64 bits). A
// missing or unreadable file or key counts as 0; the file is made by the first write. The counter
// only grows, so a deleted material's key is not reused; and the next number skips every key any
// record of the table carries, deleted ones included, so a lost or older counter never hands out
// a key that a material has or had.
//
// Usage (read when the new material is confirmed, written before its row is posted: a row
// whose number failed to be stored would hand its key to the next material too, while a
// stored number whose row failed is merely skipped):
//     const qint64 number = MaterialKeyCounter::next(materials);
//     MaterialKeyCounter::store(number);
//     table.setText(MaterialColumn::Key, MaterialKeyCounter::keyFor(number)); ... table.post();
class MaterialKeyCounter
{
public:
    static QString filePath(); // AppDir + "datafile/mn.ini"

    static qint64 last(); // No, 0 when missing or unreadable
    // The number after last() whose key no record of `materials` carries, whatever its filter
    // or deletion mark; the cursor stays where it is. Throws AppError when the counter has no
    // number left.
    static qint64 next(DbfTable& materials);
    static QString keyFor(qint64 number); // "MAG-" + number + "-MAG"

    static void store(qint64 number); // throws AppError when the file cannot be written
};

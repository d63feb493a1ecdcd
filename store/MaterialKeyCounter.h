#pragma once

#include <QString>

// The number of the last material key issued, kept in datafile/mn.ini ([MN] No=n). A missing
// or unreadable file or key counts as 0; the file is made by the first write. The counter only
// grows: keys are never compared with the table, so a deleted material's key is not reused.
//
// Usage (read when the new material is confirmed, written before its row is posted: a row
// whose number failed to be stored would hand its key to the next material too, while a
// stored number whose row failed is merely skipped):
//     const int number = MaterialKeyCounter::next();
//     MaterialKeyCounter::store(number);
//     table.setText("_klucz", MaterialKeyCounter::keyFor(number)); ... table.post();
class MaterialKeyCounter
{
public:
    static QString filePath(); // AppDir + "datafile/mn.ini"

    static int last(); // No, 0 when missing or unreadable
    static int next() { return last() + 1; }
    static QString keyFor(int number); // "MAG-" + number + "-MAG"

    static void store(int number); // throws AppError when the file cannot be written
};

#include "support/RowMoves.h"

#include "support/OtherProgram.h"

namespace RowMoves {

const QList<Case>& cases()
{
    static const QList<Case> list{
        {"a row before it deleted and the file packed", true,
         [](const Row& r) {
             OtherProgram::deleteRow(r.file, r.column, r.before);
             OtherProgram::pack(r.file);
         }},
        {"the row swapped with the next", true,
         [](const Row& r) { OtherProgram::swapRows(r.file, r.column, r.value, r.next); }},
        {"its key changed", false,
         [](const Row& r) { OtherProgram::setText(r.file, r.column, r.value, r.keyColumn, "ZMIENIONY 99"); }},
        {"the row deleted", false, [](const Row& r) { OtherProgram::deleteRow(r.file, r.column, r.value); }},
        {"the row deleted and the file packed", false,
         [](const Row& r) {
             OtherProgram::deleteRow(r.file, r.column, r.value);
             OtherProgram::pack(r.file);
         }},
    };
    return list;
}

} // namespace RowMoves

/*
 * Copies a switchboard's description list into the insulation sheet. It checks that the list is
 * open and not empty, then walks it from the first line to eof and appends one sheet row per line,
 * holding that line's description. The optional counter goes up only after a row is written, so
 * after a thrown write it holds the rows already appended.
 */
#include "installation/points/rules/CircuitImport.h"

#include "store/DbfTable.h"
#include "store/ProtocolLayouts.h"
#include "store/SwitchboardLayouts.h"

const QString noSwitchboardOpenText = QStringLiteral(
    "Rozdzielnica elektryczna nie została otwarta. Jeżeli rozdzielnica już istnieje to ją otwórz. Tablica "
    "nie "
    "może być pusta, musi być w niej przynajmniej jeden opis. Jeżeli nie ma żadnej rozdzielnicy to:\n\n"
    "1: Utwórz rozdzielnicę\n2: Dodaj przynajmniej jeden opis modułu");
const QString switchboardEmptyText = QStringLiteral("Rozdzielnica jest pusta");

CircuitImportResult ImportSwitchboardCircuits(DbfTable* description, DbfTable& insulationSheet, int* imported)
{
    // Zeroed before any early return, so the caller also reads 0 for NoSwitchboard and Empty.
    if (imported)
        *imported = 0;
    if (!description || !description->isOpen())
        return CircuitImportResult::NoSwitchboard;
    // Moving to the first line comes before isEmpty and the loop, so the walk starts at the top
    // wherever the list was left.
    description->first();
    if (description->isEmpty())
        return CircuitImportResult::Empty;
    for (; !description->eof(); description->next()) {
        const QString name = description->text(ModuleColumn::Description);
        insulationSheet.writeRow(DbfTable::RowChange::Append,
                                 [&] { insulationSheet.setText(PointColumn::Point, name); });
        if (imported)
            ++*imported;
    }
    return CircuitImportResult::Imported;
}

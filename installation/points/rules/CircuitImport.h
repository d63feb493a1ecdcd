#pragma once

#include <QString>

class DbfTable;

// "Importuj" of the insulation sheet: every line of a switchboard's description list becomes an
// insulation point named by the line's description (`_opis` -> `_point`), appended after the
// sheet's rows in list order; the measurements stay empty until the point is edited.

// Said when the switchboards window closes with no switchboard open.
extern const QString noSwitchboardOpenText;
// Said when the open switchboard has no description line.
extern const QString switchboardEmptyText;

enum class CircuitImportResult
{
    Imported,
    NoSwitchboard, // no description list open (null or closed)
    Empty          // the list has no line; nothing appended
};

// Appends the points and posts each. `description` is the open switchboard's description list
// or null; it ends on its last line. An error while writing the sheet is thrown (AppError); the
// points appended before it stay.
CircuitImportResult ImportSwitchboardCircuits(DbfTable* description, DbfTable& insulationSheet,
                                              int* imported = nullptr);

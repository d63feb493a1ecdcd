#pragma once

#include "installation/protocols/rules/ProtocolRecord.h"

class DbfTable;

// The row operations every protocol sheet offers, on the sheet's open table.

// Which of a sheet's buttons may be used, from the table cursor's begin and end flags:
// an empty table (both flags) disables all four; the begin flag disables the move up and the end
// flag the move down. "Dodaj nowy" and "Importuj" are never disabled.
struct SheetButtonStates
{
    bool remove = false;
    bool edit = false;
    bool moveUp = false;
    bool moveDown = false;
    bool operator==(const SheetButtonStates&) const = default;
};
SheetButtonStates UpdateSheetButtons(bool bof, bool eof);
SheetButtonStates UpdateSheetButtons(const DbfTable& table);

// The question asked before the current row is deleted, with the row's key texts as they stand.
QString SheetDeleteQuestion(SheetKind kind, const DbfTable& table);

enum class MoveDirection
{
    Up,
    Down
};
// Exchanges the values of every column of the current row with its neighbour in `direction`,
// each row posted on its own (the moved entry's old row first), and leaves the cursor on the
// row that now holds the moved entry. With no neighbour (the step fails and sets its flag)
// nothing is written; returns whether rows were exchanged.
bool MoveSheetRow(DbfTable& table, MoveDirection direction);

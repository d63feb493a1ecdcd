#pragma once

#include "installation/protocols/rules/ProtocolRecord.h"
#include "store/DbfTable.h"

class QWidget;

// The sheet a point dialog works on: which editor, which kind of sheet, its open table and the
// editor window (the parent of the dialog).
struct SheetContext
{
    ProtocolKind protocol = ProtocolKind::House;
    SheetKind kind = SheetKind::Insulation;
    DbfTable* table = nullptr;
    QWidget* window = nullptr;
};

// What a protocol sheet asks of the point dialogs: one object serves every sheet of both
// editors and tells the sheets apart by the context. The sheet list runs each call inside the
// error box and applies its button rule afterwards.
class SheetPointEditor
{
public:
    virtual ~SheetPointEditor() = default;
    // "Dodaj nowy": the sheet's dialog; on its OK a row is appended at the end of the table and
    // posted.
    virtual void addPoint(const SheetContext& sheet) = 0;
    // "Edycja" and a double-click on a row: `record` is the physical number of the current row
    // when the command started; on the dialog's OK that row is rewritten in place and posted.
    virtual void editPoint(const SheetContext& sheet, DbfTable::Bookmark record) = 0;
    // "Importuj" (the house insulation sheet only): circuit names from a switchboard.
    virtual void importCircuits(const SheetContext& sheet) { (void)sheet; }
};

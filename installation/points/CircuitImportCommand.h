#pragma once

#include "installation/protocols/SheetPointEditor.h"

class DbfTable;
class QWidget;
class SwitchboardsWindow;

// "Importuj" of the house protocol's insulation sheet: shows the switchboards window as it was
// left; on its "OK" appends a point per description line of the switchboard open there. Tells
// "no switchboard open" and "empty switchboard" in their own words and any other failure (a
// sheet that cannot be written) by its real error; points appended before a failure stay.
void ImportCircuitsFromSwitchboard(QWidget* parent, SwitchboardsWindow* switchboards,
                                   DbfTable* insulationSheet);

// The protocol sheets' point editor with the circuit import added: "Importuj" of the house
// insulation sheet runs the import above, every other call goes to the point dialogs' editor.
//
//     circuitImport = std::make_unique<SwitchboardCircuitImport>(switchboards);
//     circuitImport->setPointEditor(pointDialogs);          // the dialogs, when there are some
//     houseProtocolEditor->setPointEditor(circuitImport.get());
class SwitchboardCircuitImport : public SheetPointEditor
{
public:
    explicit SwitchboardCircuitImport(SwitchboardsWindow* switchboards) : m_switchboards(switchboards) {}

    void setPointEditor(SheetPointEditor* editor) { m_points = editor; }

    void addPoint(const SheetContext& sheet) override;
    void editPoint(const SheetContext& sheet, DbfTable::Bookmark record) override;
    void importCircuits(const SheetContext& sheet) override;

private:
    SwitchboardsWindow* m_switchboards = nullptr;
    SheetPointEditor* m_points = nullptr;
};

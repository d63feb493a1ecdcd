#include "installation/points/CircuitImportCommand.h"

#include "common/ErrorBox.h"
#include "common/Prompts.h"
#include "installation/points/rules/CircuitImport.h"
#include "installation/switchboards/SwitchboardsWindow.h"

void ImportCircuitsFromSwitchboard(QWidget* parent, SwitchboardsWindow* switchboards,
                                   DbfTable* insulationSheet)
{
    if (!switchboards || switchboards->exec() != QDialog::Accepted)
        return;
    ErrorBox::guarded(parent, [&] {
        DbfTable* description = switchboards->openDescriptionList();
        if (!description) {
            Prompts::info(parent, noSwitchboardOpenText);
            return;
        }
        if (!insulationSheet || !insulationSheet->isOpen())
            throw AppError(QStringLiteral("Arkusz pomiarów rezystancji izolacji nie jest otwarty."));
        switch (ImportSwitchboardCircuits(description, *insulationSheet)) {
        case CircuitImportResult::NoSwitchboard:
            Prompts::info(parent, noSwitchboardOpenText);
            break;
        case CircuitImportResult::Empty:
            Prompts::info(parent, switchboardEmptyText);
            break;
        case CircuitImportResult::Imported:
            break;
        }
    });
}

void SwitchboardCircuitImport::addPoint(const SheetContext& sheet)
{
    if (m_points)
        m_points->addPoint(sheet);
}

void SwitchboardCircuitImport::editPoint(const SheetContext& sheet, DbfTable::Bookmark record)
{
    if (m_points)
        m_points->editPoint(sheet, record);
}

void SwitchboardCircuitImport::importCircuits(const SheetContext& sheet)
{
    if (sheet.protocol == ProtocolKind::House && sheet.kind == SheetKind::Insulation)
        ImportCircuitsFromSwitchboard(sheet.window, m_switchboards, sheet.table);
    else if (m_points)
        m_points->importCircuits(sheet);
}

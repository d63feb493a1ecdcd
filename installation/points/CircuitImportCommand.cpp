/*
 * Runs the switchboard circuit import for the house insulation sheet and sends every other
 * point-editor call to an optional inner editor; calls are dropped when no inner editor is set.
 */
#include "installation/points/CircuitImportCommand.h"

#include "common/ErrorBox.h"
#include "common/Prompts.h"
#include "installation/points/rules/CircuitImport.h"
#include "installation/switchboards/SwitchboardsWindow.h"

void ImportCircuitsFromSwitchboard(QWidget* parent, SwitchboardsWindow* switchboards,
                                   DbfTable* insulationSheet)
{
    // With no switchboards window, or when the dialog is not accepted, nothing is imported and
    // nothing is shown.
    if (!switchboards || switchboards->exec() != QDialog::Accepted)
        return;
    // Errors thrown inside reach ErrorBox::guarded; points the import appended before an error
    // stay in the sheet.
    ErrorBox::guarded(parent, [&] {
        DbfTable* description = switchboards->openDescriptionList();
        if (!description) {
            Prompts::info(parent, noSwitchboardOpenText);
            return;
        }
        // This check comes after the switchboard check, so with no switchboard open the user is
        // told that, even when the sheet is closed too.
        if (!insulationSheet || !insulationSheet->isOpen())
            throw AppError(QStringLiteral("Arkusz pomiarów rezystancji izolacji nie jest otwarty."));
        // The lines as the file holds them now: a list that cannot be read (not an empty one, nor
        // the whole rows of a cut one) imports nothing and says why.
        description->reloadIfChanged();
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
    // Only the house protocol's insulation sheet takes the switchboard path; every other sheet
    // goes to the inner editor.
    if (sheet.protocol == ProtocolKind::House && sheet.kind == SheetKind::Insulation)
        ImportCircuitsFromSwitchboard(sheet.window, m_switchboards, sheet.table);
    else if (m_points)
        m_points->importCircuits(sheet);
}

#include "installation/points/CircuitImportCommand.h"

#include "common/ErrorBox.h"
#include "common/Prompts.h"
#include "installation/SwitchboardsWindow.h"
#include "installation/points/CircuitImport.h"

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

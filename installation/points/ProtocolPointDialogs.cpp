/*
 * Routes the add and edit commands of a protocol sheet to the one point dialog that serves that
 * sheet kind, and picks the window caption for it. dialogFor() maps the sheet kind onto the dialog
 * pointers handed in at construction, and captions() builds the add and edit titles from the
 * editor (house or PV) and the sheet. The dialogs themselves read and write the table; this class
 * only chooses a dialog and passes the sheet on.
 */
#include "installation/points/ProtocolPointDialogs.h"

#include "installation/points/DcFireSwitchDialog.h"
#include "installation/points/DcInsulationPointDialog.h"
#include "installation/points/EarthingPointDialog.h"
#include "installation/points/InsulationPointDialog.h"
#include "installation/points/PvInverterDialog.h"
#include "installation/points/RcdPointDialog.h"
#include "installation/points/ShockProtectionPointDialog.h"

namespace {

// The house editor names its four tests in brackets; the PV editor names the sheet and adds
// "[Edycja]".
ProtocolPointDialogs::Captions houseCaptions(const QString& test)
{
    // For "Badanie rezystancji uziemienia" this gives "Nowy punkt [Badanie rezystancji
    // uziemienia]" and "Edycja punktu [Badanie rezystancji uziemienia]".
    return {QStringLiteral("Nowy punkt [%1]").arg(test), QStringLiteral("Edycja punktu [%1]").arg(test)};
}

ProtocolPointDialogs::Captions pvCaptions(const QString& sheet)
{
    // The add caption is the bare sheet name; "Wyłącznik P.Poż. DC" is edited under "Wyłącznik
    // P.Poż. DC [Edycja]".
    return {sheet, sheet + QStringLiteral(" [Edycja]")};
}

} // namespace

ProtocolPointDialogs::Captions ProtocolPointDialogs::captions(ProtocolKind protocol, SheetKind kind)
{
    const bool house = protocol == ProtocolKind::House;
    switch (kind) {
    case SheetKind::Insulation:
        return house ? houseCaptions(QStringLiteral("Badanie rezystancji obwodów"))
                     : pvCaptions(QStringLiteral("Badanie rezystancji izolacji obwodów AC"));
    case SheetKind::ShockProtection:
        return house ? houseCaptions(QStringLiteral("Badanie skuteczności przeciwporażeniowej"))
                     : pvCaptions(QStringLiteral("Badanie skuteczności przeciwporażeniowej"));
    case SheetKind::RcdTest:
        return house ? houseCaptions(QStringLiteral("Badanie działania wyłączników różnicowoprądowych"))
                     : pvCaptions(QStringLiteral("Badanie działania wyłączników różnicowoprądowych"));
    case SheetKind::Earthing:
        return house ? houseCaptions(QStringLiteral("Badanie rezystancji uziemienia"))
                     : pvCaptions(QStringLiteral("Badanie rezystancji uziemienia"));
    // The inverter list and the DC insulation sheet have one fixed pair of captions, whichever
    // editor asks.
    case SheetKind::PvInverters:
        return {QStringLiteral("Nowy inwerter fotowoltaiczny"),
                QStringLiteral("Edycja inwertera fotowoltaicznego")};
    case SheetKind::DcInsulation:
        return {QStringLiteral("Badanie rezystancji izolacji obwodów DC"),
                QStringLiteral("Badanie rezystancji obwodów DC [Edycja]")};
    case SheetKind::DcFireSwitch:
        return pvCaptions(QStringLiteral("Wyłącznik P.Poż. DC"));
    }
    // Reached only for a value outside the enumeration: both captions are empty.
    return {};
}

PointDialog* ProtocolPointDialogs::dialogFor(SheetKind kind) const
{
    switch (kind) {
    case SheetKind::Insulation:
        return m_dialogs.insulation;
    case SheetKind::ShockProtection:
        return m_dialogs.shockProtection;
    case SheetKind::RcdTest:
        return m_dialogs.rcdTest;
    case SheetKind::Earthing:
        return m_dialogs.earthing;
    case SheetKind::PvInverters:
        return m_dialogs.pvInverter;
    case SheetKind::DcInsulation:
        return m_dialogs.dcInsulation;
    case SheetKind::DcFireSwitch:
        return m_dialogs.dcFireSwitch;
    }
    // Also reached only for a value outside the enumeration; a kind whose dialog was never
    // supplied yields nullptr too, since every pointer of Dialogs starts null.
    return nullptr;
}

void ProtocolPointDialogs::addPoint(const SheetContext& sheet)
{
    PointDialog* dialog = dialogFor(sheet.kind);
    // Without a dialog or a table the command does nothing; whether a row was written is not
    // passed on.
    if (dialog && sheet.table)
        dialog->addPoint(*sheet.table, captions(sheet.protocol, sheet.kind).add);
}

void ProtocolPointDialogs::editPoint(const SheetContext& sheet, DbfTable::Bookmark record)
{
    PointDialog* dialog = dialogFor(sheet.kind);
    // The bookmark is handed on as the row the dialog loads and then rewrites.
    if (dialog && sheet.table)
        dialog->editPoint(*sheet.table, captions(sheet.protocol, sheet.kind).edit, record);
}

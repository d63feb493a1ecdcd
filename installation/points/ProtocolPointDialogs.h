#pragma once

#include "installation/protocols/SheetPointEditor.h"

class DcFireSwitchDialog;
class DcInsulationPointDialog;
class EarthingPointDialog;
class InsulationPointDialog;
class PointDialog;
class PvInverterDialog;
class RcdPointDialog;
class ShockProtectionPointDialog;

// "Dodaj nowy", "Edycja" and the double-click of every sheet of both protocol editors: the
// sheet's point dialog with the caption of its editor and sheet.
class ProtocolPointDialogs : public SheetPointEditor
{
public:
    struct Dialogs
    {
        InsulationPointDialog* insulation = nullptr;
        ShockProtectionPointDialog* shockProtection = nullptr;
        RcdPointDialog* rcdTest = nullptr;
        EarthingPointDialog* earthing = nullptr;
        PvInverterDialog* pvInverter = nullptr;
        DcInsulationPointDialog* dcInsulation = nullptr;
        DcFireSwitchDialog* dcFireSwitch = nullptr;
    };

    explicit ProtocolPointDialogs(const Dialogs& dialogs) : m_dialogs(dialogs) {}

    void addPoint(const SheetContext& sheet) override;
    void editPoint(const SheetContext& sheet, DbfTable::Bookmark record) override;

    struct Captions
    {
        QString add;
        QString edit;
    };
    // The dialog captions of a sheet of an editor.
    static Captions captions(ProtocolKind protocol, SheetKind kind);

private:
    PointDialog* dialogFor(SheetKind kind) const;

    Dialogs m_dialogs;
};

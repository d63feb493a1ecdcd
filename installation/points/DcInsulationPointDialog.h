#pragma once

#include "installation/points/PointDialog.h"

class InsulationDefaults;

// A DC circuit's insulation test of a PV protocol (rio_pv_dc.dbf): PLUS - PE, MINUS - PE, Ra,
// Uiso and the verdict. Its group "Wartości domyślne" fills a measurement input that the user
// enters while "Automatycznie wstaw wartość domyślną" is ticked.
class DcInsulationPointDialog : public PointDialog
{
    Q_OBJECT
public:
    explicit DcInsulationPointDialog(QWidget* parent = nullptr);

    InsulationDefaults* defaults() const { return m_defaults; }

private:
    InsulationDefaults* m_defaults = nullptr;
};

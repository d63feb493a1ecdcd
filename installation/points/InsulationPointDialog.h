#pragma once

#include "installation/points/PointDialog.h"

class InsulationDefaults;

// The insulation-resistance point of a house sheet (rio.dbf) and of the PV AC sheet
// (rio_pv_ac.dbf): the resistance between each pair of conductors, Ra, Uiso and the verdict.
// Below a line, default values: while "Automatycznie wstaw wartość domyślną" is ticked,
// entering a resistance, Ra or Uiso input puts the default into it.
class InsulationPointDialog : public PointDialog
{
    Q_OBJECT
public:
    explicit InsulationPointDialog(QWidget* parent = nullptr);

    InsulationDefaults* defaults() const { return m_defaults; }

private:
    InsulationDefaults* m_defaults = nullptr;
};

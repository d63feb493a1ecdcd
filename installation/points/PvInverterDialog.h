#pragma once

#include "installation/points/PointDialog.h"

// An inverter of a PV protocol's list (inw_pv.dbf): producer, model, rated power, AC voltage,
// number of MPPT inputs and the verdict, written exactly as the dialog shows them.
class PvInverterDialog : public PointDialog
{
    Q_OBJECT
public:
    explicit PvInverterDialog(QWidget* parent = nullptr);
};

#pragma once

#include "installation/points/PointDialog.h"

// The RCD test point of a house sheet (dwr.dbf) and of the PV AC sheet (dwr_pv_ac.dbf): the
// device, its type, IΔn, the tripping current and times, Ud, Rs, the test button's result and the
// verdict. Nothing is computed; the six measured inputs take digits only.
class RcdPointDialog : public PointDialog
{
    Q_OBJECT
public:
    explicit RcdPointDialog(QWidget* parent = nullptr);
};

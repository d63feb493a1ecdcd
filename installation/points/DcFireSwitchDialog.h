#pragma once

#include "installation/points/PointDialog.h"

// A fire-protection switch of the DC side of a PV protocol (ppoz_pv_dc.dbf): its name, whether
// it disconnected the DC circuit and the verdict ("Sprawny", "Nie sprawny"), chosen apart.
class DcFireSwitchDialog : public PointDialog
{
    Q_OBJECT
public:
    explicit DcFireSwitchDialog(QWidget* parent = nullptr);
};

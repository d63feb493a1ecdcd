#pragma once

#include "installation/points/PointDialog.h"

class CorrectionFactorHelp;
class QToolButton;

// The earthing point of a house sheet (ru.dbf) and of the PV AC sheet (ru_pv_ac.dbf): Rs, the
// correction factor kg, Rs' = Rs × kg (worked out whenever the user enters its input), Ra, the
// continuity and the verdict. Nothing is compared with Ra: the verdict is the user's. The "?"
// button shows the table of correction factors.
class EarthingPointDialog : public PointDialog
{
    Q_OBJECT
public:
    explicit EarthingPointDialog(CorrectionFactorHelp& help, QWidget* parent = nullptr);

    QToolButton* helpButton() const { return m_helpButton; }

private:
    void computeRealEarthResistance();

    QToolButton* m_helpButton = nullptr;
    CorrectionFactorHelp& m_help;
};

#pragma once

#include "installation/PointDialog.h"

// The insulation-resistance point of a house sheet (rio.dbf) and of the PV AC sheet
// (rio_pv_ac.dbf): the resistance between each pair of conductors, Ra, Uiso and the verdict.
// Below a line, default values: while "Automatycznie wstaw wartość domyślną" is ticked,
// entering a resistance, Ra or Uiso input puts the default into it. The defaults stay as the
// user leaves them for the rest of the run and are never stored.
class InsulationPointDialog : public PointDialog
{
    Q_OBJECT
public:
    explicit InsulationPointDialog(QWidget* parent = nullptr);

    QComboBox* verdictInput() const { return m_verdict; }
    QCheckBox* autoDefaultsBox() const { return m_autoDefaults; }
    QLineEdit* defaultResistanceInput() const { return m_defaultResistance; }
    QComboBox* defaultRaInput() const { return m_defaultRa; }
    QComboBox* defaultUisoInput() const { return m_defaultUiso; }

private:
    QList<QPair<QString, QLineEdit*>> m_inputs;
    QComboBox* m_verdict = nullptr;
    QCheckBox* m_autoDefaults = nullptr;
    QLineEdit* m_defaultResistance = nullptr;
    QComboBox* m_defaultRa = nullptr;
    QComboBox* m_defaultUiso = nullptr;
};

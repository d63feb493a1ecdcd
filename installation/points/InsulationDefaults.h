#pragma once

#include "store/FieldDef.h"

#include <QGroupBox>

class QCheckBox;
class QComboBox;
class QLineEdit;

// The default values of an insulation test, offered by the AC and DC insulation dialogs: the
// box "Automatycznie wstaw wartość domyślną", the resistance between conductors (">100"), Ra
// ("0,5" or "1,0", or typed) and Uiso ("250", "500", "1000", or typed). They hold what the user
// last left in them for the whole run and are never stored.
class InsulationDefaults : public QGroupBox
{
    Q_OBJECT
public:
    InsulationDefaults(const QString& title, const QString& initialUiso, QWidget* parent);

    QCheckBox* autoFillBox() const { return m_autoFill; }
    QLineEdit* resistanceInput() const { return m_resistance; }
    QComboBox* raInput() const { return m_ra; }
    QComboBox* uisoInput() const { return m_uiso; }
    // The box and the three values, in the order they stand.
    QList<QWidget*> inputs() const;

    // The defaults are copied into the point's inputs: each takes no more than the column it fills.
    void fitColumns(const FieldList& sheet, const QString& resistanceColumn);

    QString resistance() const;
    QString ra() const;
    QString uiso() const;

private:
    QCheckBox* m_autoFill = nullptr;
    QLineEdit* m_resistance = nullptr;
    QComboBox* m_ra = nullptr;
    QComboBox* m_uiso = nullptr;
};

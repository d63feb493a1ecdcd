#pragma once

#include "installation/points/PointDialog.h"

#include <QRandomGenerator>

class QToolButton;
class ZsRangeDialog;

// The shock-protection point (automatic disconnection) of a house sheet (sp.dbf) and of the PV
// AC sheet (sp_pv_ac.dbf). Picking the breaker's type and rated current sets Ia = k × In; Za is
// worked out from Ia whenever type and rated current are chosen; entering Zs with "Losowo" ticked
// draws a value from the range of the ZsRangeDialog (new points only); Zs above Za is warned
// about, never refused. The verdict is the user's ("Poztytwna" is the stored word).
class ShockProtectionPointDialog : public PointDialog
{
    Q_OBJECT
public:
    explicit ShockProtectionPointDialog(ZsRangeDialog& rangeDialog, QWidget* parent = nullptr);

    QLineEdit* pointInput() const { return m_point; }
    QComboBox* breakerInput() const { return m_breaker; }
    QComboBox* typeInput() const { return m_type; }
    QComboBox* ratedCurrentInput() const { return m_ratedCurrent; }
    QLineEdit* tripCurrentInput() const { return m_tripCurrent; }
    QLineEdit* zsInput() const { return m_zs; }
    QLineEdit* zaInput() const { return m_za; }
    QCheckBox* randomBox() const { return m_random; }
    QComboBox* verdictInput() const { return m_verdict; }
    QToolButton* lastPointButton() const { return m_lastPointButton; }
    QToolButton* rangeButton() const { return m_rangeButton; }

    // For tests that want repeatable draws.
    void seedRandom(quint32 seed) { m_generator.seed(seed); }

    inline static const QStringList verdicts{QStringLiteral("Poztytwna"), QStringLiteral("Negatywna")};

    void accept() override;

protected:
    void prepareNew() override;
    void prepareEdit(const DbfTable& sheet) override;
    void updateOkButton() override;

private:
    void typePicked(int index);
    void ratedCurrentPicked(int index);
    void afterBreakerPick();
    void fillRandomZs();
    void warnWhenZsAboveZa();
    void tripCurrentChanged();

    QLineEdit* m_point = nullptr;
    QComboBox* m_breaker = nullptr;
    QComboBox* m_type = nullptr;
    QComboBox* m_ratedCurrent = nullptr;
    QLineEdit* m_tripCurrent = nullptr;
    QLineEdit* m_zs = nullptr;
    QLineEdit* m_za = nullptr;
    QCheckBox* m_random = nullptr;
    QComboBox* m_verdict = nullptr;
    QToolButton* m_lastPointButton = nullptr;
    QToolButton* m_rangeButton = nullptr;
    ZsRangeDialog& m_rangeDialog;
    QRandomGenerator m_generator{QRandomGenerator::securelySeeded()};

    int m_tripFactor = 0;    // k of the breaker type; 0 until a type is known
    int m_ratedCurrentA = 0; // In in amperes; 0 until one is known
    bool m_editingPoint = false;
    QString m_lastPointName;
};

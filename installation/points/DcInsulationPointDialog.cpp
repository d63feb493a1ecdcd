/*
 * Builds the DC insulation dialog on PointDialog, with an InsulationDefaults group below the
 * inputs. Every input is bound and counted for OK. Pressing Enter in a measurement input copies
 * the group's current default into it while the group's box is ticked. The default is read at that
 * moment, so a change the user makes in the group applies from the next Enter. Tab runs through
 * the bound inputs, then the group's box and values, then OK and Anuluj.
 */
#include "installation/points/DcInsulationPointDialog.h"

#include "installation/points/InsulationDefaults.h"
#include "store/ProtocolLayouts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

DcInsulationPointDialog::DcInsulationPointDialog(QWidget* parent)
    : PointDialog(QStringLiteral("Badanie rezystancji izolacji obwodów DC"),
                  TableLayouts::dcInsulationPoints(), parent)
{
    setObjectName(QStringLiteral("dcInsulationPointDialog"));
    const QString megaohms = QStringLiteral("[MΩ]");

    // Uiso's default starts at "1000" here, while InsulationPointDialog starts it at "500".
    m_defaults = new InsulationDefaults(QStringLiteral("Wartości domyślne"), QStringLiteral("1000"), this);
    // The default resistance is fitted to the PLUS - PE column, since it fills both PLUS - PE and
    // MINUS - PE. Ra and Uiso are fitted to their own columns.
    m_defaults->fitColumns(TableLayouts::dcInsulationPoints(), PointColumn::PlusPe);
    QCheckBox* autoFill = m_defaults->autoFillBox();

    auto* point = PointInputs::line(this, QStringLiteral("circuitInput"));
    point->setMinimumWidth(260);
    auto* plus = PointInputs::line(this, QStringLiteral("plusPeInput"), true);
    auto* minus = PointInputs::line(this, QStringLiteral("minusPeInput"), true);
    auto* ra = PointInputs::line(this, QStringLiteral("raInput"), true);
    auto* uiso = PointInputs::line(this, QStringLiteral("uisoInput"), true);
    auto* verdict = PointInputs::pickList(this, QStringLiteral("verdictInput"), PointInputs::verdicts);
    placeInput(0, 0, QStringLiteral("Badany obwód"), point);
    placeInput(1, 0, QStringLiteral("PLUS - PE"), plus, megaohms);
    placeInput(1, 1, QStringLiteral("MINUS - PE"), minus, megaohms);
    placeInput(2, 0, QStringLiteral("Ra"), ra, megaohms);
    placeInput(2, 1, QStringLiteral("Uiso"), uiso, QStringLiteral("[V]"));
    placeInput(3, 0, QStringLiteral("Ocena"), verdict);

    bindCounted(PointColumn::Point, point);
    bindCounted(PointColumn::PlusPe, plus);
    bindCounted(PointColumn::MinusPe, minus);
    bindCounted(PointColumn::InsulationRa, ra);
    bindCounted(PointColumn::TestVoltage, uiso);
    bindCounted(PointColumn::Verdict, verdict);
    // PLUS - PE and MINUS - PE take the same default resistance.
    fillOnEnter(plus, autoFill, [this] { return m_defaults->resistance(); });
    fillOnEnter(minus, autoFill, [this] { return m_defaults->resistance(); });
    fillOnEnter(ra, autoFill, [this] { return m_defaults->ra(); });
    fillOnEnter(uiso, autoFill, [this] { return m_defaults->uiso(); });

    // Passing false means no separator line is added above the group, which carries its own title.
    lowerArea(false)->addWidget(m_defaults);
    tabThroughBoundInputs(m_defaults->inputs());
}

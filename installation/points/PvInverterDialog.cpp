/*
 * Builds the inverter dialog: six inputs stacked one per grid row, each bound to its column of the
 * inverter sheet and counted for the OK rule, so OK is enabled as soon as any one of them holds
 * text.
 */
#include "installation/points/PvInverterDialog.h"

#include "store/ProtocolLayouts.h"

#include <QComboBox>
#include <QLineEdit>

PvInverterDialog::PvInverterDialog(QWidget* parent)
    : PointDialog(QStringLiteral("Inwerter fotowoltaiczny"), TableLayouts::pvInverters(), parent)
{
    setObjectName(QStringLiteral("pvInverterDialog"));

    auto* producer = PointInputs::line(this, QStringLiteral("producerInput"));
    producer->setMinimumWidth(260);
    auto* model = PointInputs::line(this, QStringLiteral("modelInput"));
    auto* power = PointInputs::line(this, QStringLiteral("powerInput"));
    auto* voltage =
        PointInputs::pickList(this, QStringLiteral("voltageInput"), PointInputs::inverterVoltages);
    QStringList inputCounts;
    // The MPPT input count is picked from "1" to "8"; the picked text is what the sheet stores.
    for (int n = 1; n <= 8; ++n)
        inputCounts << QString::number(n);
    auto* inputs = PointInputs::pickList(this, QStringLiteral("mpptInputsInput"), inputCounts);
    auto* verdict = PointInputs::pickList(this, QStringLiteral("verdictInput"), PointInputs::verdicts);

    placeInput(0, 0, QStringLiteral("Producent inwertera"), producer);
    placeInput(1, 0, QStringLiteral("Model/Typ"), model);
    placeInput(2, 0, QStringLiteral("Moc znamionowa"), power, QStringLiteral("kW"));
    placeInput(3, 0, QStringLiteral("Napięcie AC"), voltage, QStringLiteral("V"));
    placeInput(4, 0, QStringLiteral("Ilość wejść MPPT"), inputs);
    placeInput(5, 0, QStringLiteral("Ocena"), verdict);

    bindCounted(PointColumn::Maker, producer);
    bindCounted(PointColumn::Model, model);
    bindCounted(PointColumn::Power, power);
    bindCounted(PointColumn::InverterVoltage, voltage);
    bindCounted(PointColumn::Inputs, inputs);
    bindCounted(PointColumn::Verdict, verdict);
    // Tab order follows the bind order above, which is also the order of the rows from top to
    // bottom, then OK and Anuluj.
    tabThroughBoundInputs();
}

/*
 * Builds the grid column lists for every protocol sheet kind, each column keyed by a PointColumn
 * field name. Three local helpers shape the columns: a plain text column is just a braced field
 * and title, measured() makes a right-aligned digit column five characters wide, and picked()
 * attaches a fixed list of words. verdict() is a picked column on the verdict field whose list
 * defaults to the general verdicts. Each public function returns its columns in grid order, with
 * the point, circuit or maker column first.
 */
#include "installation/protocols/SheetColumns.h"

#include "installation/points/PointDialog.h"
#include "installation/points/ShockProtectionPointDialog.h"
#include "installation/points/rules/ShockProtectionRules.h"
#include "store/ProtocolLayouts.h"

namespace {

using Column = TableModel::Column;
// Shared by measured columns and by the picked lists that hold numbers (rated currents, inverter
// voltages), so numbers line up on the right whether they are typed or picked.
constexpr Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;

// A measured value: a few digits ("0,52", ">100", "1000") under a title that may stand on two lines.
Column measured(const QString& field, const QString& title)
{
    Column column{field, title, right};
    column.holds = Column::Holds::Digits;
    // Five characters cover the longest samples above: "0,52" and ">100" take four, leaving one
    // spare.
    column.characters = 5;
    return column;
}

// A word picked from a fixed list.
Column picked(const QString& field, const QString& title, const QStringList& items,
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    // Words are left-aligned unless the caller passes another alignment, as the numeric lists do
    // with `right`.
    Column column{field, title, alignment};
    column.items = items;
    return column;
}

// Sheets with their own verdict words pass another list, either instead of the general one or
// placed in front of it.
Column verdict(const QStringList& items = PointInputs::verdicts)
{
    return picked(PointColumn::Verdict, QStringLiteral("Ocena"), items);
}

} // namespace

// Gives 14 columns: the first column titled by the caller, ten conductor pairs, Ra, the test
// voltage and the verdict.
QList<TableModel::Column> InsulationColumns(const QString& firstTitle)
{
    QList<Column> columns = {{PointColumn::Point, firstTitle}};
    // Three phase-to-phase, three phase-to-neutral, three phase-to-PE and N-PE. Each title gets
    // its unit, e.g. "L1-PE" becomes "L1-PE [MΩ]". The unit is a QStringLiteral because Ω is not
    // Latin-1, while the ASCII pair names can go through fromLatin1.
    for (const auto& [column, name] :
         {std::pair{PointColumn::L1L2, "L1-L2"}, std::pair{PointColumn::L2L3, "L2-L3"},
          std::pair{PointColumn::L1L3, "L1-L3"}, std::pair{PointColumn::L1N, "L1-N"},
          std::pair{PointColumn::L2N, "L2-N"}, std::pair{PointColumn::L3N, "L3-N"},
          std::pair{PointColumn::L1PE, "L1-PE"}, std::pair{PointColumn::L2PE, "L2-PE"},
          std::pair{PointColumn::L3PE, "L3-PE"}, std::pair{PointColumn::NPE, "N-PE"}})
        columns.append(measured(column, QString::fromLatin1(name) + QStringLiteral(" [MΩ]")));
    // Ra and the test voltage come after all ten pairs and before the verdict.
    columns.append(measured(PointColumn::InsulationRa, QStringLiteral("Ra [MΩ]")));
    columns.append(measured(PointColumn::TestVoltage, QStringLiteral("Uiso [V]")));
    columns.append(verdict());
    return columns;
}

// The breaker type and rated current are picked from ShockProtectionRules lists; the rated current
// is right-aligned as a number. The verdict list puts the shock dialog's own words first, followed
// by the general ones.
QList<TableModel::Column> ShockProtectionColumns()
{
    return {{PointColumn::Point, QStringLiteral("Badany punkt")},
            {PointColumn::Breaker, QStringLiteral("Wyłącznik")},
            picked(PointColumn::Type, QStringLiteral("Typ"), ShockProtectionRules::breakerTypes),
            picked(PointColumn::In, QStringLiteral("In [A]"), ShockProtectionRules::ratedCurrents, right),
            measured(PointColumn::Ia, QStringLiteral("Ia [A]")),
            measured(PointColumn::Zs, QStringLiteral("Zs L-N [Ω]")),
            measured(PointColumn::Za, QStringLiteral("Za [Ω]")),
            verdict(ShockProtectionPointDialog::verdicts + PointInputs::verdicts)};
}

// Here the same PointColumn::In field is a typed value in mA, whereas on the shock protection
// sheet it is picked and in A. The column kind depends on the sheet, not on the field.
QList<TableModel::Column> RcdTestColumns()
{
    return {{PointColumn::Point, QStringLiteral("Nazwa obwodu")},
            {PointColumn::Rcd, QStringLiteral("RCD")},
            picked(PointColumn::Type, QStringLiteral("Typ"), PointInputs::rcdTypes),
            measured(PointColumn::In, QStringLiteral("IΔn [mA]")),
            measured(PointColumn::Ia, QStringLiteral("Ia [mA]")),
            measured(PointColumn::Ta, QStringLiteral("Ta [ms]")),
            measured(PointColumn::Trcd, QStringLiteral("Trcd [ms]")),
            measured(PointColumn::Ud, QStringLiteral("Ud [V]")),
            measured(PointColumn::Rs, QStringLiteral("Rs [Ω]")),
            picked(PointColumn::Check, QStringLiteral("Kontrola testu"), PointInputs::rcdChecks),
            verdict()};
}

// Rs, kg, Rs` and Ra are typed values. Only continuity is picked, from
// PointInputs::continuityAnswers.
QList<TableModel::Column> EarthingColumns()
{
    return {{PointColumn::Point, QStringLiteral("Badany punkt")},
            measured(PointColumn::Rs, QStringLiteral("Rs [Ω]")),
            measured(PointColumn::Kg, QStringLiteral("kg")),
            measured(PointColumn::RsP, QStringLiteral("Rs` [Ω]")),
            measured(PointColumn::Ra, QStringLiteral("Ra [Ω]")),
            picked(PointColumn::Continuity, QStringLiteral("Ciągłość"), PointInputs::continuityAnswers),
            verdict()};
}

// No point column: the grid starts with maker and model as plain text. The AC voltage is picked
// but right-aligned like a number.
QList<TableModel::Column> PvInverterColumns()
{
    return {{PointColumn::Maker, QStringLiteral("Producent inwertera")},
            {PointColumn::Model, QStringLiteral("Model/Typ")},
            measured(PointColumn::Power, QStringLiteral("Moc znamionowa (kW)")),
            picked(PointColumn::InverterVoltage, QStringLiteral("Napięcie AC"), PointInputs::inverterVoltages,
                   right),
            measured(PointColumn::Inputs, QStringLiteral("Ilość wejść obwodów DC")),
            verdict()};
}

// The two DC conductors are each measured against PE, followed by Ra and the test voltage, as on
// the AC insulation sheet.
QList<TableModel::Column> DcInsulationColumns()
{
    return {{PointColumn::Point, QStringLiteral("Badany obwód")},
            measured(PointColumn::PlusPe, QStringLiteral("PLUS - PE [MΩ]")),
            measured(PointColumn::MinusPe, QStringLiteral("MINUS - PE [MΩ]")),
            measured(PointColumn::InsulationRa, QStringLiteral("Ra [MΩ]")),
            measured(PointColumn::TestVoltage, QStringLiteral("Uiso [V]")),
            verdict()};
}

// Only three columns. Both the disconnection answer and the verdict are picked, the verdict from
// the fire-switch list rather than the general one.
QList<TableModel::Column> DcFireSwitchColumns()
{
    return {{PointColumn::Point, QStringLiteral("Badany wyłącznik")},
            picked(PointColumn::Correct, QStringLiteral("Poprawność rozłączenia obwodu DC"),
                   PointInputs::disconnections),
            verdict(PointInputs::fireSwitchVerdicts)};
}

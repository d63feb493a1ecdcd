#include "installation/protocols/SheetColumns.h"

#include "store/ProtocolLayouts.h"

namespace {

using Column = TableModel::Column;
constexpr Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;

} // namespace

QList<TableModel::Column> InsulationColumns(const QString& firstTitle)
{
    QList<Column> columns = {{PointColumn::Point, firstTitle}};
    for (const auto& [column, name] :
         {std::pair{PointColumn::L1L2, "L1-L2"}, std::pair{PointColumn::L2L3, "L2-L3"},
          std::pair{PointColumn::L1L3, "L1-L3"}, std::pair{PointColumn::L1N, "L1-N"},
          std::pair{PointColumn::L2N, "L2-N"}, std::pair{PointColumn::L3N, "L3-N"},
          std::pair{PointColumn::L1PE, "L1-PE"}, std::pair{PointColumn::L2PE, "L2-PE"},
          std::pair{PointColumn::L3PE, "L3-PE"}, std::pair{PointColumn::NPE, "N-PE"}})
        columns.append({column, QString::fromLatin1(name) + QStringLiteral(" [MΩ]"), right});
    columns.append({PointColumn::InsulationRa, QStringLiteral("Ra [MΩ]"), right});
    columns.append({PointColumn::TestVoltage, QStringLiteral("Uiso [V]"), right});
    columns.append({PointColumn::Verdict, QStringLiteral("Ocena")});
    return columns;
}

QList<TableModel::Column> ShockProtectionColumns()
{
    return {{PointColumn::Point, QStringLiteral("Badany punkt")},
            {PointColumn::Breaker, QStringLiteral("Wyłącznik")},
            {PointColumn::Type, QStringLiteral("Typ")},
            {PointColumn::In, QStringLiteral("In [A]"), right},
            {PointColumn::Ia, QStringLiteral("Ia [A]"), right},
            {PointColumn::Zs, QStringLiteral("Zs L-N [Ω]"), right},
            {PointColumn::Za, QStringLiteral("Za [Ω]"), right},
            {PointColumn::Verdict, QStringLiteral("Ocena")}};
}

QList<TableModel::Column> RcdTestColumns()
{
    return {{PointColumn::Point, QStringLiteral("Nazwa obwodu")},
            {PointColumn::Rcd, QStringLiteral("RCD")},
            {PointColumn::Type, QStringLiteral("Typ")},
            {PointColumn::In, QStringLiteral("IΔn [mA]"), right},
            {PointColumn::Ia, QStringLiteral("Ia [mA]"), right},
            {PointColumn::Ta, QStringLiteral("Ta [ms]"), right},
            {PointColumn::Trcd, QStringLiteral("Trcd [ms]"), right},
            {PointColumn::Ud, QStringLiteral("Ud [V]"), right},
            {PointColumn::Rs, QStringLiteral("Rs [Ω]"), right},
            {PointColumn::Check, QStringLiteral("Kontrola testu")},
            {PointColumn::Verdict, QStringLiteral("Ocena")}};
}

QList<TableModel::Column> EarthingColumns()
{
    return {{PointColumn::Point, QStringLiteral("Badany punkt")},
            {PointColumn::Rs, QStringLiteral("Rs [Ω]"), right},
            {PointColumn::Kg, QStringLiteral("kg"), right},
            {PointColumn::RsP, QStringLiteral("Rs` [Ω]"), right},
            {PointColumn::Ra, QStringLiteral("Ra [Ω]"), right},
            {PointColumn::Continuity, QStringLiteral("Ciągłość")},
            {PointColumn::Verdict, QStringLiteral("Ocena")}};
}

QList<TableModel::Column> PvInverterColumns()
{
    return {{PointColumn::Maker, QStringLiteral("Producent inwertera")},
            {PointColumn::Model, QStringLiteral("Model/Typ")},
            {PointColumn::Power, QStringLiteral("Moc znamionowa (kW)"), right},
            {PointColumn::InverterVoltage, QStringLiteral("Napięcie AC"), right},
            {PointColumn::Inputs, QStringLiteral("Ilość wejść obwodów DC"), right},
            {PointColumn::Verdict, QStringLiteral("Ocena")}};
}

QList<TableModel::Column> DcInsulationColumns()
{
    return {{PointColumn::Point, QStringLiteral("Badany obwód")},
            {PointColumn::PlusPe, QStringLiteral("PLUS - PE [MΩ]"), right},
            {PointColumn::MinusPe, QStringLiteral("MINUS - PE [MΩ]"), right},
            {PointColumn::InsulationRa, QStringLiteral("Ra [MΩ]"), right},
            {PointColumn::TestVoltage, QStringLiteral("Uiso [V]"), right},
            {PointColumn::Verdict, QStringLiteral("Ocena")}};
}

QList<TableModel::Column> DcFireSwitchColumns()
{
    return {{PointColumn::Point, QStringLiteral("Badany wyłącznik")},
            {PointColumn::Correct, QStringLiteral("Poprawność rozłączenia obwodu DC")},
            {PointColumn::Verdict, QStringLiteral("Ocena")}};
}

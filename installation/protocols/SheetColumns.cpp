#include "installation/protocols/SheetColumns.h"

namespace {

using Column = TableModel::Column;
constexpr Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;

} // namespace

QList<TableModel::Column> InsulationColumns(const QString& firstTitle)
{
    QList<Column> columns = {{QStringLiteral("_point"), firstTitle}};
    for (const char* pair :
         {"L1-L2", "L2-L3", "L1-L3", "L1-N", "L2-N", "L3-N", "L1-PE", "L2-PE", "L3-PE", "N-PE"}) {
        const QString name = QString::fromLatin1(pair);
        columns.append({QLatin1Char('_') + QString(name).remove(QLatin1Char('-')),
                        name + QStringLiteral(" [MΩ]"), right});
    }
    columns.append({QStringLiteral("_ra"), QStringLiteral("Ra [MΩ]"), right});
    columns.append({QStringLiteral("_uiso"), QStringLiteral("Uiso [V]"), right});
    columns.append({QStringLiteral("_ocena"), QStringLiteral("Ocena")});
    return columns;
}

QList<TableModel::Column> ShockProtectionColumns()
{
    return {{QStringLiteral("_point"), QStringLiteral("Badany punkt")},
            {QStringLiteral("_wyl"), QStringLiteral("Wyłącznik")},
            {QStringLiteral("_typ"), QStringLiteral("Typ")},
            {QStringLiteral("_In"), QStringLiteral("In [A]"), right},
            {QStringLiteral("_Ia"), QStringLiteral("Ia [A]"), right},
            {QStringLiteral("_Zs"), QStringLiteral("Zs L-N [Ω]"), right},
            {QStringLiteral("_Za"), QStringLiteral("Za [Ω]"), right},
            {QStringLiteral("_ocena"), QStringLiteral("Ocena")}};
}

QList<TableModel::Column> RcdTestColumns()
{
    return {{QStringLiteral("_point"), QStringLiteral("Nazwa obwodu")},
            {QStringLiteral("_rcd"), QStringLiteral("RCD")},
            {QStringLiteral("_typ"), QStringLiteral("Typ")},
            {QStringLiteral("_In"), QStringLiteral("IΔn [mA]"), right},
            {QStringLiteral("_Ia"), QStringLiteral("Ia [mA]"), right},
            {QStringLiteral("_Ta"), QStringLiteral("Ta [ms]"), right},
            {QStringLiteral("_Trcd"), QStringLiteral("Trcd [ms]"), right},
            {QStringLiteral("_Ud"), QStringLiteral("Ud [V]"), right},
            {QStringLiteral("_Rs"), QStringLiteral("Rs [Ω]"), right},
            {QStringLiteral("_kontrola"), QStringLiteral("Kontrola testu")},
            {QStringLiteral("_ocena"), QStringLiteral("Ocena")}};
}

QList<TableModel::Column> EarthingColumns()
{
    return {{QStringLiteral("_point"), QStringLiteral("Badany punkt")},
            {QStringLiteral("_Rs"), QStringLiteral("Rs [Ω]"), right},
            {QStringLiteral("_Kg"), QStringLiteral("kg"), right},
            {QStringLiteral("_RsP"), QStringLiteral("Rs` [Ω]"), right},
            {QStringLiteral("_Ra"), QStringLiteral("Ra [Ω]"), right},
            {QStringLiteral("_cont"), QStringLiteral("Ciągłość")},
            {QStringLiteral("_ocena"), QStringLiteral("Ocena")}};
}

QList<TableModel::Column> PvInverterColumns()
{
    return {{QStringLiteral("_producent"), QStringLiteral("Producent inwertera")},
            {QStringLiteral("_model"), QStringLiteral("Model/Typ")},
            {QStringLiteral("_moc"), QStringLiteral("Moc znamionowa (kW)"), right},
            {QStringLiteral("_napiecie"), QStringLiteral("Napięcie AC"), right},
            {QStringLiteral("_wejscia"), QStringLiteral("Ilość wejść obwodów DC"), right},
            {QStringLiteral("_ocena"), QStringLiteral("Ocena")}};
}

QList<TableModel::Column> DcInsulationColumns()
{
    return {{QStringLiteral("_point"), QStringLiteral("Badany obwód")},
            {QStringLiteral("_PLUS_PE"), QStringLiteral("PLUS - PE [MΩ]"), right},
            {QStringLiteral("_MINUS_PE"), QStringLiteral("MINUS - PE [MΩ]"), right},
            {QStringLiteral("_ra"), QStringLiteral("Ra [MΩ]"), right},
            {QStringLiteral("_uiso"), QStringLiteral("Uiso [V]"), right},
            {QStringLiteral("_ocena"), QStringLiteral("Ocena")}};
}

QList<TableModel::Column> DcFireSwitchColumns()
{
    return {{QStringLiteral("_point"), QStringLiteral("Badany wyłącznik")},
            {QStringLiteral("_correct"), QStringLiteral("Poprawność rozłączenia obwodu DC")},
            {QStringLiteral("_ocena"), QStringLiteral("Ocena")}};
}

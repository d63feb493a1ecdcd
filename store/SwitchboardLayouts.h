#pragma once

#include "store/FieldDef.h"

#include <QString>
#include <QStringList>

// The tables of one switchboard, in its folder tablice/<number>/: the description list
// <number>.dbf and the four module lists modul1x.dbf .. modul4x.dbf, all of one layout.
// Column names, one home per table: every window, printout and mail spells a column through these.
// tablice/<number>/<number>.dbf and modul1x.dbf .. modul4x.dbf
namespace ModuleColumn {
inline constexpr QLatin1StringView Mark{"_ozn"};
inline constexpr QLatin1StringView Circuit{"_nr_obwodu"};
inline constexpr QLatin1StringView Description{"_opis"};
inline constexpr QLatin1StringView Parameters{"_parametry"};
inline constexpr QLatin1StringView Type{"_type"};
inline constexpr QLatin1StringView Poles{"_ilosc_pol"};
} // namespace ModuleColumn

namespace TableLayouts {

// _ozn, _nr_obwodu, _opis, _parametry, _type, _ilosc_pol: six text columns of width 100.
FieldList moduleDescriptions();

// "modul1x.dbf" .. "modul4x.dbf" for widths 1 .. 4.
QString moduleListFile(int width);

// The five table files of switchboard `number`, the description list first.
QStringList switchboardTableFiles(const QString& number);

} // namespace TableLayouts

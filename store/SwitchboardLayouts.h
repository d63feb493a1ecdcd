#pragma once

#include "store/FieldDef.h"

#include <QString>
#include <QStringList>

// The tables of one switchboard, in its folder tablice/<number>/: the description list
// <number>.dbf and the four module lists modul1x.dbf .. modul4x.dbf, all of one layout.
namespace TableLayouts {

// _ozn, _nr_obwodu, _opis, _parametry, _type, _ilosc_pol: six text columns of width 100.
FieldList moduleDescriptions();

// "modul1x.dbf" .. "modul4x.dbf" for widths 1 .. 4.
QString moduleListFile(int width);

// The five table files of switchboard `number`, the description list first.
QStringList switchboardTableFiles(const QString& number);

} // namespace TableLayouts

#pragma once

#include "store/FieldDef.h"

// The line tables of the numbered documents, one table per document inside its folder
// (zamówienia/Z7-2025/Z7-2025.dbf). Character columns only, no memo file.
namespace TableLayouts {

FieldList orderLines();        // zamówienia/<number>/<number>.dbf
FieldList quoteRequestLines(); // wyceny/<number>/<number>.dbf
FieldList offerLines();        // oferty/<number>/<number>.dbf

} // namespace TableLayouts

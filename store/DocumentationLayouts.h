#pragma once

#include "store/FieldDef.h"

#include <QString>

// Column names, one home per table: every window, printout and mail spells a column through these.
// dokumentacja/<number>/<number>.dbf
namespace DocumentationPhotoColumn {
inline constexpr QLatin1StringView Number{"_numer"};
inline constexpr QLatin1StringView Photo{"_doc_name"};
} // namespace DocumentationPhotoColumn

namespace TableLayouts {

// dokumentacja/<number>/<number>.dbf: the photos of one documentation entry (no memo file).
FieldList documentationPhotos();

} // namespace TableLayouts

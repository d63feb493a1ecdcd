#pragma once

#include "store/FieldDef.h"

namespace TableLayouts {

// dokumentacja/<number>/<number>.dbf: the photos of one documentation entry (no memo file).
FieldList documentationPhotos();

} // namespace TableLayouts

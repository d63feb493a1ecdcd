/*
 * Builds the photo table's layout: two 100-byte character columns, number then photo.
 */
#include "store/DocumentationLayouts.h"

namespace TableLayouts {

FieldList documentationPhotos()
{
    return {FieldDef::text(DocumentationPhotoColumn::Number, 100),
            FieldDef::text(DocumentationPhotoColumn::Photo, 100)};
}

} // namespace TableLayouts

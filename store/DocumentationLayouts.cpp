#include "store/DocumentationLayouts.h"

namespace TableLayouts {

FieldList documentationPhotos()
{
    return {FieldDef::text(QStringLiteral("_numer"), 100), FieldDef::text(QStringLiteral("_doc_name"), 100)};
}

} // namespace TableLayouts

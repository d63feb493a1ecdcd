/*
 * Builds column definitions with the record width each kind takes, maps kinds to dBase type
 * letters and finds a layout's character column by name.
 */
#include "store/FieldDef.h"

#include <stdexcept>

// Widths over 255 are cut to 255, e.g. 300 becomes 255.
FieldDef FieldDef::text(const QString& name, int width) { return {name, Kind::Text, width > 255 ? 255 : width}; }
FieldDef FieldDef::logical(const QString& name) { return {name, Kind::Logical, 1}; }
FieldDef FieldDef::integer(const QString& name, int width) { return {name, Kind::Integer, width}; }
FieldDef FieldDef::memo(const QString& name) { return {name, Kind::Memo, 10}; }
FieldDef FieldDef::blob(const QString& name) { return {name, Kind::Blob, 10}; }

char FieldDef::typeChar() const
{
    switch (kind) {
    case Kind::Text:
        return 'C';
    case Kind::Logical:
        return 'L';
    case Kind::Integer:
        return 'N';
    case Kind::Memo:
    case Kind::Blob:
        return 'M';
    }
    // Reached only for a Kind value outside its enumerators.
    return 'C';
}

const FieldDef& textColumn(const FieldList& layout, const QString& column)
{
    for (const FieldDef& field : layout) {
        // A column of that name but of another kind is passed over and the search goes on.
        if (field.name.compare(column, Qt::CaseInsensitive) == 0 && field.kind == FieldDef::Kind::Text)
            return field;
    }
    throw std::logic_error("no character column " + column.toStdString());
}

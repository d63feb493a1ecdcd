#include "store/FieldDef.h"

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
    return 'C';
}

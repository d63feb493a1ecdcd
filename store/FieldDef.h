#pragma once

#include <QList>
#include <QString>

// One column of a dBase IV table. Memo and blob columns are both stored as type M (a block
// pointer into the .dbt); the kind only says how the program means to use the bytes.
struct FieldDef
{
    enum class Kind { Text, Logical, Integer, Memo, Blob };

    QString name;
    Kind kind = Kind::Text;
    int width = 0; // bytes in the record: C 1..255, L 1, N as given, M 10

    static FieldDef text(const QString& name, int width);
    static FieldDef logical(const QString& name);
    static FieldDef integer(const QString& name, int width = 9);
    static FieldDef memo(const QString& name);
    static FieldDef blob(const QString& name);

    char typeChar() const; // 'C', 'L', 'N' or 'M'
    bool isMemo() const { return kind == Kind::Memo || kind == Kind::Blob; }
    bool operator==(const FieldDef&) const = default;
};

using FieldList = QList<FieldDef>;

// The character column `column` of `layout` (names compare case-insensitively); a layout without
// it is a programming error (std::logic_error).
const FieldDef& textColumn(const FieldList& layout, const QString& column);

inline bool hasMemoColumn(const FieldList& fields)
{
    for (const FieldDef& f : fields)
        if (f.isMemo())
            return true;
    return false;
}

#pragma once

#include "store/TableLayouts.h"

#include <QString>
#include <functional>

class DbfTable;

// The business's qualification documents (permissions, certificates): each is a PDF copied into
// dokumenty/ under the name the user gave, with one row in dokumenty/dokumenty.dbf. The row is
// only ever written once its file is in place, so a row never names a file that is not there
// because of an action of ours. The current document is the table's current row.
class StoredDocuments
{
public:
    using CopyFile = std::function<void(const QString& source, const QString& target)>;

    static constexpr QLatin1StringView nameColumn = DocumentColumn::Name;
    static constexpr QLatin1StringView pathColumn = DocumentColumn::Path;
    static inline const QString nameExistsText = QStringLiteral("Plik o podanej nazwie już istnieje");

    explicit StoredDocuments(DbfTable& table);

    // The document's file relative to AppDir: "dokumenty/" + name + ".pdf".
    static QString pathFor(const QString& name);

    // Throws AppError with the text to show when `name` cannot be a document's name: it would
    // leave the folder or hold control characters, it would not fit the table, or a file of
    // that name is there already (also a deleted document's, whose file stays).
    void checkNewName(const QString& name) const;

    // Copies `source` in as document `name` with `copy`, then appends its row. A failed copy
    // leaves neither file nor row.
    void add(const QString& source, const QString& name, const CopyFile& copy);
    // Renames the current document's file, then its row.
    void renameCurrent(const QString& newName);
    // Deletes the current row; the file stays in dokumenty/.
    void removeCurrent();

    bool isEmpty() const;
    QString currentName() const;
    QString currentFilePath() const; // AppDir + the row's _path

private:
    // Appends a row or edits the current one for `name` and posts it. When that fails the row
    // is dropped and `undoFile` takes the file change back, so file and row still agree.
    enum Row
    {
        NewRow,
        CurrentRow
    };
    void postRow(Row row, const QString& name, const std::function<void()>& undoFile);

    DbfTable& m_table;
};

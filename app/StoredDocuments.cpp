#include "app/StoredDocuments.h"

#include "common/rules/DocumentFileName.h"
#include "store/AppDir.h"
#include "store/AppError.h"
#include "store/DbfTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

int columnWidth(const DbfTable& table, const QString& column)
{
    const int index = table.fieldIndex(column);
    return index < 0 ? 0 : table.fields().at(index).width;
}

} // namespace

StoredDocuments::StoredDocuments(DbfTable& table) : m_table(table) {}

QString StoredDocuments::pathFor(const QString& name)
{
    return QStringLiteral("dokumenty/") + name + QStringLiteral(".pdf");
}

void StoredDocuments::checkNewName(const QString& name) const
{
    // The name becomes a file name in dokumenty/: it must not reach another folder.
    DocumentFileName::check(name);
    // The table would cut a longer text, and the row would no longer name its file.
    if (name.toUtf8().size() > columnWidth(m_table, nameColumn) ||
        pathFor(name).toUtf8().size() > columnWidth(m_table, pathColumn))
        throw AppError(QStringLiteral("Nazwa dokumentu jest za długa."));
    if (QFileInfo::exists(AppDir::file(pathFor(name))))
        throw AppError(nameExistsText);
}

void StoredDocuments::add(const QString& source, const QString& name, const CopyFile& copy)
{
    checkNewName(name);
    const QString path = pathFor(name);
    const QString target = AppDir::file(path);
    QDir().mkpath(QFileInfo(target).absolutePath());
    try {
        copy(source, target);
    } catch (...) {
        QFile::remove(target); // it did not exist before: whatever is there is our partial copy
        throw;
    }
    postRow(NewRow, name, [&] { QFile::remove(target); });
}

void StoredDocuments::renameCurrent(const QString& newName)
{
    if (m_table.isEmpty())
        return;
    checkNewName(newName);
    const QString oldPath = m_table.text(pathColumn);
    const QString newPath = pathFor(newName);
    // Only a document's file moves: a row naming a folder must not carry that folder off.
    if (!QFileInfo(AppDir::file(oldPath)).isFile() ||
        !QFile::rename(AppDir::file(oldPath), AppDir::file(newPath)))
        throw AppError(QStringLiteral("Nie można zmienić nazwy pliku %1.")
                           .arg(QDir::toNativeSeparators(AppDir::file(oldPath))));
    postRow(CurrentRow, newName, [&] { QFile::rename(AppDir::file(newPath), AppDir::file(oldPath)); });
}

void StoredDocuments::postRow(Row row, const QString& name, const std::function<void()>& undoFile)
{
    try {
        m_table.writeRow(row == NewRow ? DbfTable::RowChange::Append : DbfTable::RowChange::Edit, [&] {
            m_table.setText(nameColumn, name);
            m_table.setText(pathColumn, pathFor(name));
        });
    } catch (...) {
        undoFile();
        throw;
    }
}

void StoredDocuments::removeCurrent()
{
    if (!m_table.isEmpty())
        m_table.remove();
}

bool StoredDocuments::isEmpty() const
{
    return m_table.isEmpty();
}

QString StoredDocuments::currentName() const
{
    return m_table.isEmpty() ? QString() : m_table.text(nameColumn);
}

QString StoredDocuments::currentFilePath() const
{
    return m_table.isEmpty() ? QString() : AppDir::file(m_table.text(pathColumn));
}

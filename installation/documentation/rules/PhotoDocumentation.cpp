/*
 * Keeps the photo register, each entry's photo table and the photo files on disk in step.
 * createEntry makes a numbered folder with its table, writes the register row and leaves that
 * entry open, while openCurrentEntry reopens the table of the register's current row after
 * checking its number and files. While an entry is open, m_openNumber names its folder, so
 * photoPath and every photo method depend on an entry being open. Each photo change touches the
 * file first and the row second, and undoes the file step when the row write throws.
 */
#include "installation/documentation/rules/PhotoDocumentation.h"

#include "common/documents/rules/YearlyDocumentCounter.h"
#include "common/rules/DocumentFileName.h"
#include "store/AppDir.h"
#include "store/AppError.h"
#include "store/DbfTable.h"
#include "store/DocumentationLayouts.h"
#include "store/TableLayouts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString photoExtension = QStringLiteral(".jpg");

QString missingEntryText(const QString& path)
{
    return QStringLiteral("Nie można otworzyć dokumentacji: brak ") + QDir::toNativeSeparators(path) +
           QStringLiteral(".");
}

} // namespace

PhotoDocumentation::PhotoDocumentation(DbfTable& entries, DbfTable& photos)
    : m_entries(entries), m_photos(photos)
{
}

QString PhotoDocumentation::createEntry(const QString& investor, const QString& job)
{
    NewDocumentFolder made(DocumentSeries::photoDocumentation());
    const QString number = made.number().text;
    const QString tableName = number + QStringLiteral(".dbf");
    made.addFile(made.file(tableName));
    // The table first: a register row is written only for an entry that has its table.
    DbfTable::create(made.folder(), tableName, TableLayouts::documentationPhotos());
    // Closing here also clears m_openNumber, so if the row write below throws, no entry is left
    // open and no stale number remains.
    closeEntry();
    m_entries.writeRow(DbfTable::RowChange::Append, [&] {
        m_entries.setText(DocumentationColumn::Number, number);
        m_entries.setText(DocumentationColumn::Investor, investor);
        m_entries.setText(DocumentationColumn::Job, job);
    });
    // The bookmark of the new row: the cleanup removes a row only if this same row is still
    // current and the bookmark is not negative, so it never deletes another entry.
    const DbfTable::Bookmark row = m_entries.currentRecord();
    try {
        m_photos.open(made.folder(), tableName);
        made.commit();
    } catch (...) {
        m_photos.close();
        try {
            if (m_entries.currentRecord() == row && row >= 0)
                m_entries.remove();
        } catch (const AppError&) {
            made.keep(); // the row stays: so do its folder and its number
        }
        throw;
    }
    // Set only once the table is open and the folder committed; photoPath builds every photo path
    // from this number.
    m_openNumber = number;
    return number;
}

void PhotoDocumentation::openCurrentEntry()
{
    if (m_entries.isEmpty())
        return;
    const QString number = m_entries.text(DocumentationColumn::Number);
    // The number comes from the register file and becomes a folder name, so it is checked before
    // it is joined into any path.
    if (!IsPlainDocumentName(number))
        throw AppError(QStringLiteral("Nieprawidłowy numer dokumentacji: \"") + number +
                       QStringLiteral("\"."));
    const QString folder = entryFolderOf(number);
    const QString table = folder + QLatin1Char('/') + number + QStringLiteral(".dbf");
    // The previous entry is closed before the existence checks, so a refused entry leaves no entry
    // open at all.
    closeEntry();
    if (!QFileInfo(folder).isDir())
        throw AppError(missingEntryText(folder));
    if (!QFileInfo::exists(table))
        throw AppError(missingEntryText(table));
    m_photos.open(folder, number + QStringLiteral(".dbf"));
    m_openNumber = number;
}

// Runs the same checks as openCurrentEntry, but returns false where that method would throw and
// closes nothing.
bool PhotoDocumentation::canOpenCurrentEntry() const
{
    if (m_entries.isEmpty())
        return false;
    const QString number = m_entries.text(DocumentationColumn::Number);
    if (!IsPlainDocumentName(number))
        return false;
    const QString folder = entryFolderOf(number);
    return QFileInfo(folder).isDir() &&
           QFileInfo::exists(folder + QLatin1Char('/') + number + QStringLiteral(".dbf"));
}

void PhotoDocumentation::closeEntry()
{
    if (m_photos.isOpen())
        m_photos.close();
    m_openNumber.clear();
}

bool PhotoDocumentation::isEntryOpen() const
{
    return m_photos.isOpen();
}

bool PhotoDocumentation::deleteCurrentEntry()
{
    // Three cases: with an entry open, the row is deleted; with none open and the current row's
    // folder or table missing, it is deleted; with none open but the entry openable, nothing
    // happens and false is returned.
    if (m_entries.isEmpty() || (!isEntryOpen() && canOpenCurrentEntry()))
        return false;
    closeEntry();
    m_entries.remove();
    return true;
}

QString PhotoDocumentation::photoName(const QString& typed)
{
    DocumentFileName::check(typed);
    const QString name = DocumentFileName::cutToBytes(typed, nameWidth);
    DocumentFileName::check(name); // a cut can leave "." or nothing
    return name;
}

QString PhotoDocumentation::entryFolderOf(const QString& number)
{
    return DocumentSeries::photoDocumentation().folderPath() + QLatin1Char('/') + number;
}

QString PhotoDocumentation::entryFolder() const
{
    return entryFolderOf(m_openNumber);
}

QString PhotoDocumentation::photoPath(const QString& name) const
{
    return entryFolder() + QLatin1Char('/') + name + photoExtension;
}

// Writes the open number and the stored name into a new row; on any failure it removes the file
// just copied and rethrows, so no file is left without its row.
void PhotoDocumentation::appendPhotoRow(const QString& name, const QString& copiedFile)
{
    try {
        m_photos.writeRow(DbfTable::RowChange::Append, [&] {
            m_photos.setText(DocumentationPhotoColumn::Number, m_openNumber);
            m_photos.setText(DocumentationPhotoColumn::Photo, name);
        });
    } catch (...) {
        QFile::remove(copiedFile); // the row is not there: neither is its photo
        throw;
    }
}

void PhotoDocumentation::addPhoto(const QString& source, const QString& typedName, const CopyFile& copy)
{
    // With no entry open there is no folder to copy into, so it returns without copying or
    // throwing.
    if (!isEntryOpen())
        return;
    const QString name = photoName(typedName);
    const QString target = photoPath(name);
    // The check comes before the copy because the cleanup below removes the target: this is only
    // right for a file that did not exist before the copy.
    if (QFileInfo::exists(target))
        throw AppError(nameTakenText);
    try {
        copy(source, target);
    } catch (...) {
        QFile::remove(target); // it did not exist before: whatever is there is our partial copy
        throw;
    }
    appendPhotoRow(name, target);
}

QStringList PhotoDocumentation::folderPhotos(const QString& folder)
{
    QDir dir(folder);
    // QDir matches case-insensitively unless told otherwise; "*.jpg" means lower-case only.
    return dir.entryList({QStringLiteral("*.jpg")}, QDir::Files | QDir::Hidden | QDir::CaseSensitive,
                         QDir::NoSort);
}

// For "site.a.jpg" the stored name is "site.a". A failed QFile copy removes whatever reached the
// target and throws with the source path.
void PhotoDocumentation::addFolderPhoto(const QString& folder, const QString& fileName)
{
    if (!isEntryOpen())
        return;
    // Every listed file ends in ".jpg": its name is what comes before that.
    const QString name = photoName(fileName.left(fileName.lastIndexOf(QLatin1Char('.'))));
    const QString target = photoPath(name);
    if (QFileInfo::exists(target))
        throw AppError(nameTakenText);
    const QString source = folder + QLatin1Char('/') + fileName;
    QFile file(source);
    if (!file.copy(target)) {
        QFile::remove(target);
        throw AppError(QStringLiteral("Nie można skopiować pliku ") + QDir::toNativeSeparators(source) +
                       QStringLiteral("."));
    }
    appendPhotoRow(name, target);
}

void PhotoDocumentation::renameCurrentPhoto(const QString& typedName)
{
    if (!hasPhotos())
        return;
    const QString name = photoName(typedName);
    const QString oldPath = currentPhotoPath();
    const QString newPath = photoPath(name);
    // Renaming a photo to its own name finds its own file here, so that too is refused as taken.
    if (QFileInfo::exists(newPath))
        throw AppError(nameTakenText);
    if (!QFile::rename(oldPath, newPath))
        throw AppError(QStringLiteral("Nie można zmienić nazwy pliku ") + QDir::toNativeSeparators(oldPath) +
                       QStringLiteral("."));
    try {
        m_photos.writeRow(DbfTable::RowChange::Edit,
                          [&] { m_photos.setText(DocumentationPhotoColumn::Photo, name); });
    } catch (...) {
        QFile::rename(newPath, oldPath);
        throw;
    }
}

// Only the row is marked deleted: the file stays, so a later add under that name meets the
// taken-name check.
void PhotoDocumentation::deleteCurrentPhoto()
{
    if (hasPhotos())
        m_photos.remove();
}

QString PhotoDocumentation::currentPhotoName() const
{
    return hasPhotos() ? m_photos.text(DocumentationPhotoColumn::Photo) : QString();
}

QString PhotoDocumentation::currentPhotoPath() const
{
    if (!hasPhotos())
        return {};
    // The name is read back from the photo table, which other software may have written: it
    // must still name a file inside the entry's folder before it is shown or renamed.
    const QString name = currentPhotoName();
    if (!name.isEmpty())
        DocumentFileName::check(name);
    return photoPath(name);
}

// Every current-photo method guards on this, so with the table closed or empty they return empty
// or do nothing.
bool PhotoDocumentation::hasPhotos() const
{
    return m_photos.isOpen() && !m_photos.isEmpty();
}

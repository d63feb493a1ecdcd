#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class DbfTable;

// The photo documentation of jobs, without a window: the register dokumentacja/dokumentacja.dbf
// (one row per entry: number, investor, job), each entry's numbered folder with its photo table
// <number>.dbf and the photo files <name>.jpg beside it.
//
// Files and rows always agree because of an action of ours: a photo is copied first and its row
// written after; a rename renames the file first and the row after; a failure takes the first
// step back. Names typed by the user become file names, so they are checked and cut to the
// column's width before the path is built.
class PhotoDocumentation
{
public:
    using CopyFile = std::function<void(const QString& source, const QString& target)>;

    static inline const QString nameTakenText = QStringLiteral("Plik o podanej nazwie już istnieje");
    static constexpr int nameWidth = 100;

    // `entries` is the register (open); `photos` is the open entry's photo table (closed while
    // no entry is open).
    PhotoDocumentation(DbfTable& entries, DbfTable& photos);

    // A new entry for a job: the next "DE" number, its folder, the register row (which becomes
    // the current row), the empty photo table, the counter; the new entry is left open.
    // A standing folder of that number is refused with a message naming it; a failure half-way
    // takes back the folder and table it made.
    QString createEntry(const QString& investor, const QString& job);

    // Opens the register's current entry. A number that is no plain folder name, or a missing
    // folder or table, is refused with a message (nothing is created).
    void openCurrentEntry();
    void closeEntry();
    bool isEntryOpen() const;
    // Whether the current register row's entry can be opened at all: its number a plain folder
    // name, its folder and table on disk.
    bool canOpenCurrentEntry() const;
    // Marks the current register row deleted while its entry is open, or when that entry can
    // never be opened (then the row is all there is to delete); folder and photos stay on disk.
    // Returns whether a row was deleted.
    bool deleteCurrentEntry();

    // The photo name as it will be stored: checked (no "/", control characters, "." or "..") and
    // cut to the column's width at a whole character. Throws AppError with the text to show.
    static QString photoName(const QString& typed);
    // AppDir/dokumentacja/<number>/<name>.jpg of the open entry.
    QString photoPath(const QString& name) const;

    // One photo: refuses a taken name (nameTakenText), copies `source` with `copy`, then appends
    // the row. A failed copy removes the partial file; a failed row removes the copy.
    void addPhoto(const QString& source, const QString& typedName, const CopyFile& copy);

    // The files of `folder` matching "*.jpg" (letter case significant), in listing order.
    static QStringList folderPhotos(const QString& folder);
    // One file of a folder import: copied in one piece, then its row (name = file name without
    // its last extension). Throws AppError (nameTakenText for a taken name).
    void addFolderPhoto(const QString& folder, const QString& fileName);

    // Renames the current photo's file, then its row; the old name stays on any failure.
    void renameCurrentPhoto(const QString& typedName);
    // Marks the current photo row deleted; its file stays in the folder (so its name stays taken).
    void deleteCurrentPhoto();

    QString currentPhotoName() const;
    QString currentPhotoPath() const;
    bool hasPhotos() const;

private:
    static QString entryFolderOf(const QString& number); // AppDir/dokumentacja/<number>
    QString entryFolder() const;                         // ... of the open entry
    void appendPhotoRow(const QString& name, const QString& copiedFile);

    DbfTable& m_entries;
    DbfTable& m_photos;
    QString m_openNumber;
};

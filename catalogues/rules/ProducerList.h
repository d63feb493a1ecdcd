#pragma once

#include <QString>
#include <QStringList>

// The producers offered by the material editor, kept in datafile/producent.txt (UTF-8, one
// name a line, in list order). Each change is written back at once, the whole list.
class ProducerList
{
public:
    static QString filePath(); // AppDir + "datafile/producent.txt"

    // Reads the file when it exists; a missing file gives an empty list.
    void load();
    const QStringList& items() const { return m_items; }

    // Adds a non-empty name not yet in the list at the end and writes the file; false (and
    // nothing written) when the name is empty or already listed. Throws AppError on a failed write.
    bool add(const QString& name);
    // Removes a listed name and writes the file; false when it is not listed.
    bool remove(const QString& name);

private:
    void save() const;

    QStringList m_items;
};

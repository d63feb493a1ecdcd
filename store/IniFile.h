#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A key=value ini file in [sections]. Sections and keys keep their file order; names compare
// case-insensitively; values are raw UTF-8 text, written without quoting or escaping, so files
// written by other ini software read the same. (QSettings quotes values and re-sorts keys.)
// Of a key given twice in a section the first counts, as for the system's own ini reader; a
// section given twice reads as one. Lines that are not read (comments, lines before the first
// section, repeated keys, other text) are written back as they were.
class IniFile
{
public:
    IniFile() = default;
    explicit IniFile(const QString& path); // loads when the file exists

    bool load(const QString& path); // false when the file does not exist
    void save() const;              // throws AppError when it cannot be written
    void saveAs(const QString& path);
    const QString& path() const { return m_path; }

    QString readString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    int readInteger(const QString& section, const QString& key, int defaultValue = 0) const;
    bool readBool(const QString& section, const QString& key, bool defaultValue = false) const;
    bool hasKey(const QString& section, const QString& key) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value); // "1" / "0"

    QStringList sections() const;
    QStringList keys(const QString& section) const;

    // The temporary file a save writes before it takes the file's place.
    static QString temporaryFileFor(const QString& path);
    // Removes what interrupted saves left in `folder` (their temporary files). A kill between
    // writing one and its rename would otherwise keep an old copy of the data, a scrambled mail
    // password too, until the file's next save.
    static void removeInterruptedSaves(const QString& folder);

private:
    struct Entry
    {
        QString key; // empty for a line kept as it was
        QString value;
        QString line;
    };
    struct Section
    {
        QString name;
        QStringList linesAbove; // comments written above its name
        QList<Entry> entries;
    };
    Entry* findEntry(Section& section, const QString& key);
    static const Entry* findEntry(const Section& section, const QString& key);
    Section* findSection(const QString& name);
    const Section* findSection(const QString& name) const;

    QString m_path;
    QStringList m_leadingLines; // before the first section
    QList<Section> m_sections;
};

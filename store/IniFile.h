#pragma once

#include <QList>
#include <QPair>
#include <QString>

// A key=value ini file in [sections]. Sections and keys keep their file order; names compare
// case-insensitively; values are raw UTF-8 text, written without quoting or escaping, so files
// written by other ini software read the same. (QSettings quotes values and re-sorts keys.)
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

private:
    struct Section
    {
        QString name;
        QList<QPair<QString, QString>> entries;
    };
    Section* findSection(const QString& name);
    const Section* findSection(const QString& name) const;

    QString m_path;
    QList<Section> m_sections;
};

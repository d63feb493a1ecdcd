/*
 * Reads and writes ini files while keeping their comments, blank lines and unparsed lines in
 * place. load() splits the text into leading lines and sections whose entries are either key/value
 * pairs or raw lines kept verbatim, and the read and write methods work on that picture with
 * case-insensitive names. save() writes it back with CRLF line ends through replaceFile(), which
 * puts a fully written and synced temporary file in the target's place. Sections and keys keep
 * their file order; a new key goes to the end of its section, a new section to the end of the
 * file.
 */
#include "store/IniFile.h"

#include "store/AppError.h"
#include "store/SystemError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <filesystem>
#include <system_error>
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

[[noreturn]] void throwSaveFailed(const QString& path, int errorNumber)
{
    throw AppError(SystemError::cannotSaveMessage(path, errorNumber));
}

// Writes `content` to `path` whole or not at all: into a temporary file beside it, which then
// takes the file's place. The temporary file has one fixed name, so one that an interrupted
// save left behind is removed by the next save instead of staying forever.
void replaceFile(const QString& path, const QByteArray& content)
{
    // A link is followed: the file it points at is replaced, the link stays.
    const QFileInfo info(path);
    // A link whose target cannot be resolved gives an empty canonical path, so then the path
    // itself is replaced, link included.
    const QString target =
        info.isSymLink() && !info.canonicalFilePath().isEmpty() ? info.canonicalFilePath() : path;
    const QString temp = IniFile::temporaryFileFor(target);
    // Clears a temporary file an interrupted save left; without this the NewOnly open below would
    // fail on it.
    QFile::remove(temp);

    const QFileInfo existing(target);
    // A new file gets read-write for the owner and read-only for group and others; an existing one
    // keeps its permissions.
    const QFile::Permissions permissions =
        existing.exists() ? existing.permissions()
                          : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    QFile file(temp);
    // errno is reset here and read before close() so that the number reported is the one of the
    // failing open, write, flush or fsync.
    errno = 0;
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::NewOnly, permissions) &&
              file.write(content) == content.size() && file.flush();
#ifdef Q_OS_UNIX
    ok = ok && ::fsync(file.handle()) == 0;
#endif
    int errorNumber = errno;
    file.close();
    std::error_code renameError;
    if (ok) {
        // The rename replaces the target in one step, so a reader sees either the old content or
        // the whole new one.
        std::filesystem::rename(QFileInfo(temp).filesystemFilePath(), QFileInfo(target).filesystemFilePath(),
                                renameError);
        ok = !renameError;
        errorNumber = renameError.value();
    }
    if (!ok) {
        // The error names the path the caller gave, not the link's target.
        QFile::remove(temp);
        throwSaveFailed(path, errorNumber);
    }
#ifdef Q_OS_UNIX
    // The new name reaches the disk too, before anything that relies on it is made (a document
    // counter before the folder of the number it reserves).
    const int folder = ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened is skipped: the file is already in place and only the
    // durability of its new name is left.
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
#endif
}

bool isCommentOrBlank(const QString& line)
{
    const QString text = line.trimmed();
    return text.isEmpty() || text.startsWith(QLatin1Char(';')) || text.startsWith(QLatin1Char('#'));
}

} // namespace

QString IniFile::temporaryFileFor(const QString& path)
{
    // One fixed name per file, e.g. settings.ini gives settings.ini.tmp, which
    // removeInterruptedSaves() matches with *.ini.tmp.
    return path + QLatin1String(".tmp");
}

void IniFile::removeInterruptedSaves(const QString& folder)
{
    const QDir dir(folder);
    // QDir::Hidden lets the pattern match the temporary files of hidden ini files too.
    for (const QString& name :
         dir.entryList({temporaryFileFor(QStringLiteral("*.ini"))}, QDir::Files | QDir::Hidden))
        QFile::remove(dir.filePath(name));
}

IniFile::IniFile(const QString& path)
{
    load(path);
}

bool IniFile::load(const QString& path)
{
    // The path is kept even when the file cannot be opened, so a save after a failed load creates
    // it; the previous content is dropped either way.
    m_path = path;
    m_leadingLines.clear();
    m_sections.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray content = file.readAll();
    if (content.startsWith("\xEF\xBB\xBF"))
        content.remove(0, 3);
    // Without this chop, split would give a trailing empty line: "a\nb\n" gives "a" and "b"; empty
    // content gives no lines at all.
    if (content.endsWith('\n'))
        content.chop(1);
    Section* section = nullptr;
    // Lines that are not pairs stay where they were: before the first section in the leading
    // lines, after it as keyless entries of the current section.
    const auto keep = [&](const QString& rawLine) {
        if (section)
            section->entries.append(Entry{{}, {}, rawLine});
        else
            m_leadingLines.append(rawLine);
    };
    // Save ends every section with one blank line of its own.
    const auto dropTrailingBlankLines = [&] {
        while (section && !section->entries.isEmpty() && section->entries.last().key.isEmpty() &&
               section->entries.last().line.trimmed().isEmpty())
            section->entries.removeLast();
    };
    const QList<QByteArray> lines = content.isEmpty() ? QList<QByteArray>() : content.split('\n');
    for (QByteArray rawBytes : lines) {
        if (rawBytes.endsWith('\r'))
            rawBytes.chop(1);
        const QString rawLine = QString::fromUtf8(rawBytes);
        const QString line = rawLine.trimmed();
        if (isCommentOrBlank(line)) {
            keep(rawLine);
            continue;
        }
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // The comments right above a section's name stay above it.
            QStringList above;
            // Comments and blanks at the end of the previous section move above this header; the
            // leading blanks among them are then dropped, being the blank line save() puts after
            // each section, so repeated loads and saves leave the file unchanged.
            while (section && !section->entries.isEmpty() && section->entries.last().key.isEmpty() &&
                   isCommentOrBlank(section->entries.last().line))
                above.prepend(section->entries.takeLast().line);
            while (!above.isEmpty() && above.first().trimmed().isEmpty())
                above.removeFirst();
            const QString name = line.mid(1, line.size() - 2).trimmed();
            section = findSection(name);
            if (!section) {
                m_sections.append(Section{name, above, {}});
                section = &m_sections.last();
            } else {
                for (const QString& kept : std::as_const(above))
                    keep(kept);
            }
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        const QString key = line.left(equals).trimmed();
        // Kept as a raw line: no '=' or nothing before it, a pair before any section, or a key
        // already in this section, so the first of duplicate keys is the one read and written.
        if (equals <= 0 || key.isEmpty() || !section || findEntry(*section, key)) {
            keep(rawLine);
            continue;
        }
        // Blanks around the value are not part of it, as for the system's own ini reader.
        section->entries.append(Entry{key, line.mid(equals + 1).trimmed(), {}});
    }
    // Only the last section still holds trailing blanks here; the others lost them when the next
    // header moved them above itself.
    dropTrailingBlankLines();
    return true;
}

void IniFile::save() const
{
    QByteArray content;
    for (const QString& line : m_leadingLines)
        content += line.toUtf8() + "\r\n";
    for (const Section& section : m_sections) {
        for (const QString& line : section.linesAbove)
            content += line.toUtf8() + "\r\n";
        content += '[' + section.name.toUtf8() + "]\r\n";
        for (const Entry& entry : section.entries)
            content += (entry.key.isEmpty() ? entry.line : entry.key + '=' + entry.value).toUtf8() + "\r\n";
        content += "\r\n";
    }
    replaceFile(m_path, content);
}

void IniFile::saveAs(const QString& path)
{
    m_path = path;
    save();
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    if (const Section* found = findSection(section))
        if (const Entry* entry = findEntry(*found, key))
            return entry->value;
    return defaultValue;
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const
{
    bool ok = false;
    // A missing key reads as empty text, which fails toInt and gives the default; so does text
    // such as "12a".
    const int value = readString(section, key).trimmed().toInt(&ok);
    return ok ? value : defaultValue;
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const
{
    const QString value = readString(section, key).trimmed();
    // Any other value, e.g. "yes", gives the default.
    if (value == QLatin1String("1") || value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (value == QLatin1String("0") || value.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return defaultValue;
}

bool IniFile::hasKey(const QString& section, const QString& key) const
{
    const Section* found = findSection(section);
    return found && findEntry(*found, key);
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    Section* found = findSection(section);
    if (!found) {
        m_sections.append(Section{section, {}, {}});
        found = &m_sections.last();
    }
    // An updated key keeps the spelling it had in the file; only a new key, appended after the
    // section's last line (comments included), takes the caller's spelling.
    if (Entry* entry = findEntry(*found, key))
        entry->value = value;
    else
        found->entries.append(Entry{key, value, {}});
}

void IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (const Section& section : m_sections)
        names.append(section.name);
    return names;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList names;
    if (const Section* found = findSection(section))
        for (const Entry& entry : found->entries)
            if (!entry.key.isEmpty())
                names.append(entry.key);
    return names;
}

IniFile::Section* IniFile::findSection(const QString& name)
{
    for (Section& section : m_sections)
        if (section.name.compare(name, Qt::CaseInsensitive) == 0)
            return &section;
    return nullptr;
}

const IniFile::Section* IniFile::findSection(const QString& name) const
{
    for (const Section& section : m_sections)
        if (section.name.compare(name, Qt::CaseInsensitive) == 0)
            return &section;
    return nullptr;
}

IniFile::Entry* IniFile::findEntry(Section& section, const QString& key)
{
    return const_cast<Entry*>(findEntry(std::as_const(section), key));
}

const IniFile::Entry* IniFile::findEntry(const Section& section, const QString& key)
{
    // Keyless entries are comments and raw lines, so they never match a key.
    for (const Entry& entry : section.entries)
        if (!entry.key.isEmpty() && entry.key.compare(key, Qt::CaseInsensitive) == 0)
            return &entry;
    return nullptr;
}

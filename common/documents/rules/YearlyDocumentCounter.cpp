#include "common/documents/rules/YearlyDocumentCounter.h"

#include "store/AppDir.h"
#include "store/AppError.h"
#include "store/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

const DocumentSeries& DocumentSeries::orders()
{
    static const DocumentSeries s{QStringLiteral("zamówienia"), QStringLiteral("zamówienia/zn.ini"),
                                  QStringLiteral("ZN"), QStringLiteral("Z")};
    return s;
}
const DocumentSeries& DocumentSeries::quoteRequests()
{
    static const DocumentSeries s{QStringLiteral("wyceny"), QStringLiteral("wyceny/wn.ini"),
                                  QStringLiteral("WN"), QStringLiteral("W")};
    return s;
}
const DocumentSeries& DocumentSeries::offers()
{
    static const DocumentSeries s{QStringLiteral("oferty"), QStringLiteral("oferty/on.ini"),
                                  QStringLiteral("ON"), QStringLiteral("O")};
    return s;
}
const DocumentSeries& DocumentSeries::houseProtocols()
{
    static const DocumentSeries s{QStringLiteral("protokoły"), QStringLiteral("protokoły/pn.ini"),
                                  QStringLiteral("PN"), QString()};
    return s;
}
const DocumentSeries& DocumentSeries::pvProtocols()
{
    static const DocumentSeries s{QStringLiteral("protokoły_pv"), QStringLiteral("protokoły_pv/pn.ini"),
                                  QStringLiteral("PN"), QString()};
    return s;
}
const DocumentSeries& DocumentSeries::switchboards()
{
    static const DocumentSeries s{QStringLiteral("tablice"), QStringLiteral("tablice/tn.ini"),
                                  QStringLiteral("TN"), QStringLiteral("TE")};
    return s;
}
const DocumentSeries& DocumentSeries::photoDocumentation()
{
    static const DocumentSeries s{QStringLiteral("dokumentacja"), QStringLiteral("dokumentacja/dn.ini"),
                                  QStringLiteral("DN"), QStringLiteral("DE")};
    return s;
}

QString DocumentSeries::folderPath() const
{
    return AppDir::file(folder);
}

namespace {

// A whole number as the counter file holds it; anything else reads as the default.
qint64 readWhole(const IniFile& ini, const DocumentSeries& series, const QString& key, qint64 defaultValue)
{
    bool ok = false;
    const qint64 value = ini.readString(series.section, key).trimmed().toLongLong(&ok);
    return ok ? value : defaultValue;
}

} // namespace

DocumentNumber NextDocumentNumber(const DocumentSeries& series, const QDate& today)
{
    const int year = today.year();
    qint64 last = 0;
    qint64 lastYear = year;
    try {
        IniFile ini;
        if (ini.load(AppDir::file(series.counterFile))) {
            last = readWhole(ini, series, QStringLiteral("No"), 0);
            lastYear = readWhole(ini, series, QStringLiteral("NoY"), year);
        }
    } catch (const AppError&) {
        // An unreadable counter reads as the defaults; the folder test keeps numbers unique.
    }
    if (lastYear < year || last < 0)
        last = 0;
    DocumentNumber number;
    number.count = last + 1;
    number.year = year;
    number.text = series.prefix + QString::number(number.count) + QLatin1Char('-') + QString::number(year);
    return number;
}

QString CreateDocumentFolder(const DocumentSeries& series, const QString& number)
{
    const QString seriesFolder = series.folderPath();
    if (!QFileInfo(seriesFolder).isDir() || !IsPlainDocumentName(number))
        return {};
    const QString folder = seriesFolder + QLatin1Char('/') + number;
    if (QFileInfo::exists(folder))
        return {};
    if (!QDir().mkdir(folder))
        throw AppError(QStringLiteral("Nie można utworzyć katalogu ") + folder);
    return folder;
}

void CommitDocumentNumber(const DocumentSeries& series, const DocumentNumber& number)
{
    IniFile ini;
    const QString path = AppDir::file(series.counterFile);
    try {
        ini.load(path);
    } catch (const AppError&) {
        ini = IniFile(); // a damaged counter is written anew
    }
    ini.writeString(series.section, QStringLiteral("No"), QString::number(number.count));
    ini.writeString(series.section, QStringLiteral("NoY"), QString::number(number.year));
    ini.saveAs(path);
}

QString DocumentFolderTakenMessage(const QString& folderPath)
{
    return QStringLiteral("Katalog ") + folderPath +
           QStringLiteral(" prawdopodobnie już istnieje i nie możesz dodać nowej pozycji");
}

bool IsPlainDocumentName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

NewDocumentFolder::NewDocumentFolder(const DocumentSeries& series, const QDate& today)
    : m_series(series), m_number(NextDocumentNumber(series, today))
{
    const QString seriesFolder = series.folderPath();
    if (!QFileInfo(seriesFolder).isDir())
        throw AppError(QStringLiteral("Brak katalogu ") + seriesFolder);
    m_folder = CreateDocumentFolder(series, m_number.text);
    if (m_folder.isEmpty())
        throw AppError(DocumentFolderTakenMessage(seriesFolder + QLatin1Char('/') + m_number.text));
}

NewDocumentFolder::~NewDocumentFolder()
{
    if (!m_done)
        RemoveDocumentFolder(m_folder, m_files);
}

void NewDocumentFolder::addFile(const QString& path)
{
    m_files.append(path);
}

void NewDocumentFolder::commit()
{
    CommitDocumentNumber(m_series, m_number);
    m_done = true;
}

void NewDocumentFolder::keep()
{
    m_done = true;
}

void NewDocumentFolder::abandon()
{
    if (!m_done)
        RemoveDocumentFolder(m_folder, m_files);
    m_done = true;
}

bool RemoveDocumentFolder(const QString& folder, const QStringList& files)
{
    for (const QString& file : files) {
        if (QFileInfo::exists(file))
            QFile::remove(file);
    }
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return true;
    return QDir().rmdir(folder); // only an empty folder goes
}

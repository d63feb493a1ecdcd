/*
 * Issues yearly numbered documents for several series, each with a counter ini file and a folder
 * that holds one folder per document. NextDocumentNumber reads the last count and its year, and
 * starts again from zero in a new year. It takes the next count from NextCounterNumber, capped at
 * the highest count whose text fits numberBytes. NewDocumentFolder runs the whole sequence: it
 * refuses a folder that is already there, commits the number to the counter, then makes the
 * folder. Unless keep or commit is called, its destructor removes the listed files and the folder,
 * and takes the number back. A step hook, if one is set, is called after each step.
 */
#include "common/documents/rules/YearlyDocumentCounter.h"

#include "store/AppDir.h"
#include "store/AppError.h"
#include "store/CounterRange.h"
#include "store/DocumentLineLayouts.h"
#include "store/DocumentationLayouts.h"
#include "store/IniFile.h"
#include "store/TableLayouts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <initializer_list>

namespace {

// The longest name a folder may have on the disks the program runs from.
constexpr int folderNameBytes = 255;

// The bytes a number may take: the narrowest of the columns that store it and a folder name.
int narrowestNumberBytes(std::initializer_list<std::pair<FieldList, QLatin1StringView>> columns)
{
    // The number also names a folder, so the folder-name limit is the starting point; each listed
    // column can only narrow it.
    int bytes = folderNameBytes;
    for (const auto& [layout, column] : columns)
        bytes = std::min(bytes, textColumn(layout, column).width);
    return bytes;
}

} // namespace

const DocumentSeries& DocumentSeries::orders()
{
    // Built once, on the first call, and shared by every later caller.
    static const DocumentSeries s{
        QStringLiteral("zamówienia"), QStringLiteral("zamówienia/zn.ini"), QStringLiteral("ZN"),
        QStringLiteral("Z"),
        narrowestNumberBytes({{TableLayouts::orders(), OrderColumn::Number},
                              {TableLayouts::orderLines(), OrderLineColumn::Number}})};
    return s;
}
const DocumentSeries& DocumentSeries::quoteRequests()
{
    static const DocumentSeries s{
        QStringLiteral("wyceny"), QStringLiteral("wyceny/wn.ini"), QStringLiteral("WN"), QStringLiteral("W"),
        narrowestNumberBytes({{TableLayouts::quoteRequests(), QuoteRequestColumn::Number},
                              {TableLayouts::quoteRequestLines(), QuoteRequestLineColumn::Number}})};
    return s;
}
const DocumentSeries& DocumentSeries::offers()
{
    static const DocumentSeries s{
        QStringLiteral("oferty"), QStringLiteral("oferty/on.ini"), QStringLiteral("ON"), QStringLiteral("O"),
        narrowestNumberBytes({{TableLayouts::offers(), OfferColumn::Number},
                              {TableLayouts::offerLines(), OfferLineColumn::Number}})};
    return s;
}
const DocumentSeries& DocumentSeries::houseProtocols()
{
    static const DocumentSeries s{
        QStringLiteral("protokoły"), QStringLiteral("protokoły/pn.ini"), QStringLiteral("PN"), QString(),
        narrowestNumberBytes({{TableLayouts::houseProtocols(), ProtocolColumn::Number}})};
    return s;
}
const DocumentSeries& DocumentSeries::pvProtocols()
{
    static const DocumentSeries s{
        QStringLiteral("protokoły_pv"), QStringLiteral("protokoły_pv/pn.ini"), QStringLiteral("PN"),
        QString(), narrowestNumberBytes({{TableLayouts::pvProtocols(), ProtocolColumn::Number}})};
    return s;
}
const DocumentSeries& DocumentSeries::switchboards()
{
    static const DocumentSeries s{
        QStringLiteral("tablice"), QStringLiteral("tablice/tn.ini"), QStringLiteral("TN"),
        QStringLiteral("TE"),
        narrowestNumberBytes({{TableLayouts::switchboards(), SwitchboardColumn::Number}})};
    return s;
}
const DocumentSeries& DocumentSeries::photoDocumentation()
{
    static const DocumentSeries s{
        QStringLiteral("dokumentacja"), QStringLiteral("dokumentacja/dn.ini"), QStringLiteral("DN"),
        QStringLiteral("DE"),
        narrowestNumberBytes({{TableLayouts::documentation(), DocumentationColumn::Number},
                              {TableLayouts::documentationPhotos(), DocumentationPhotoColumn::Number}})};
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
    return StoredCount(ini.readString(series.section, key), defaultValue);
}

QString documentNumberText(const DocumentSeries& series, qint64 count, int year)
{
    // Example: prefix "ZN", count 7 and year Y give "ZN7-Y".
    return series.prefix + QString::number(count) + QLatin1Char('-') + QString::number(year);
}

} // namespace

DocumentNumber NextDocumentNumber(const DocumentSeries& series, const QDate& today)
{
    const int year = today.year();
    // These defaults stand when the counter file does not load, so a missing file starts from 0 in
    // the current year.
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
    // Example: No=57 with NoY a year earlier gives last 0, so the new year is counted again from
    // the start. A NoY later than today's year keeps the count.
    if (lastYear < year || last < 0)
        last = 0;
    DocumentNumber number;
    // The ceiling is computed from the same text builder that makes the final number, so the cap
    // and the issued text agree on width.
    const qint64 highest = LastCountThatFits(
        [&](qint64 count) { return documentNumberText(series, count, year); }, series.numberBytes);
    number.count = NextCounterNumber(last, AppDir::file(series.counterFile), highest);
    number.year = year;
    number.text = documentNumberText(series, number.count, year);
    return number;
}

QString CreateDocumentFolder(const DocumentSeries& series, const QString& number)
{
    const QString seriesFolder = series.folderPath();
    // Every refusal here returns an empty string; only a failed mkdir throws.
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
        // A file that is absent still gets both keys written to it; a file that throws while
        // loading is replaced by an empty one.
        ini.load(path);
    } catch (const AppError&) {
        ini = IniFile(); // a damaged counter is written anew
    }
    // No and NoY are written together, so a later read pairs the count with its own year.
    ini.writeString(series.section, QStringLiteral("No"), QString::number(number.count));
    ini.writeString(series.section, QStringLiteral("NoY"), QString::number(number.year));
    ini.saveAs(path);
}

QString DocumentFolderTakenMessage(const QString& folderPath)
{
    return QStringLiteral("Katalog ") + folderPath +
           QStringLiteral(
               " prawdopodobnie już istnieje i nie możesz dodać nowej pozycji.\nPrzenieś katalog ") +
           QFileInfo(folderPath).fileName() +
           QStringLiteral(" w inne miejsce lub usuń go, a numeracja będzie kontynuowana.");
}

bool IsPlainDocumentName(const QString& name)
{
    // Keeps the number a single entry directly inside the series folder.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

namespace {

NewDocumentFolder::StepHook& stepHook()
{
    // One hook is shared by every NewDocumentFolder; by default it is empty, and stepDone then
    // does nothing.
    static NewDocumentFolder::StepHook hook;
    return hook;
}

void stepDone(NewDocumentFolder::Step step)
{
    if (stepHook())
        stepHook()(step);
}

} // namespace

void NewDocumentFolder::setStepHook(StepHook hook)
{
    stepHook() = std::move(hook);
}

NewDocumentFolder::NewDocumentFolder(const DocumentSeries& series, const QDate& today)
    : m_series(series), m_number(NextDocumentNumber(series, today))
{
    const QString seriesFolder = series.folderPath();
    if (!QFileInfo(seriesFolder).isDir())
        throw AppError(QStringLiteral("Brak katalogu ") + seriesFolder);
    const QString folder = seriesFolder + QLatin1Char('/') + m_number.text;
    // A folder of the next number that the user made is refused before anything is written.
    if (QFileInfo::exists(folder) || QFileInfo(folder).isSymLink())
        throw AppError(DocumentFolderTakenMessage(folder));

    // The number is reserved on disk before its folder is made: a kill from here on leaves at
    // most a skipped number, never a counter that points at a folder standing in its way.
    CommitDocumentNumber(series, m_number);
    stepDone(Step::NumberReserved);
    try {
        // A failed mkdir throws; the number is released first and the exception is passed on.
        m_folder = CreateDocumentFolder(series, m_number.text);
    } catch (...) {
        takeBackNumber();
        throw;
    }
    if (m_folder.isEmpty()) { // made by someone else since the test above
        takeBackNumber();
        throw AppError(DocumentFolderTakenMessage(folder));
    }
    stepDone(Step::FolderMade);
}

NewDocumentFolder::~NewDocumentFolder()
{
    // After keep or commit, abandon returns at once and leaves the folder, the files and the
    // number in place.
    abandon();
}

void NewDocumentFolder::addFile(const QString& path)
{
    stepDone(Step::FileListed);
    m_files.append(path);
}

void NewDocumentFolder::commit()
{
    keep();
}

void NewDocumentFolder::keep()
{
    m_done = true;
    stepDone(Step::Kept);
}

void NewDocumentFolder::abandon()
{
    if (m_done)
        return;
    m_done = true;
    // The number is given back only when the folder is really gone; a folder still standing keeps
    // the counter past its name.
    if (RemoveDocumentFolder(m_folder, m_files) && !QFileInfo::exists(m_folder))
        takeBackNumber();
}

void NewDocumentFolder::takeBackNumber()
{
    // Only while the counter still holds this command's number: a later number reserved
    // meanwhile (another copy of the program) must never be issued twice.
    try {
        IniFile ini;
        const QString path = AppDir::file(m_series.counterFile);
        // A failed load, a missing key (read as -1), or a count or year other than this command's
        // own leaves the counter untouched.
        if (!ini.load(path) || readWhole(ini, m_series, QStringLiteral("No"), -1) != m_number.count ||
            readWhole(ini, m_series, QStringLiteral("NoY"), -1) != m_number.year)
            return;
        // Only No steps back, for example 8 to 7; NoY already holds this year.
        ini.writeString(m_series.section, QStringLiteral("No"), QString::number(m_number.count - 1));
        ini.save();
    } catch (const AppError&) {
        // The number stays skipped: a gap, never a blocked series.
    }
}

bool RemoveDocumentFolder(const QString& folder, const QStringList& files)
{
    // Files go first, ignoring failures, so that the folder can be empty for rmdir.
    for (const QString& file : files) {
        if (QFileInfo::exists(file))
            QFile::remove(file);
    }
    // No folder at all counts as removed.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return true;
    return QDir().rmdir(folder); // only an empty folder goes
}

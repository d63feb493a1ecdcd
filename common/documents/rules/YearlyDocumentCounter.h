#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

// The yearly numbering of a document series and the numbered folder of each document.
//
// Every command that makes a numbered document (an order, a quote request, an offer, a protocol,
// a switchboard list, a documentation entry) runs the same steps, through NewDocumentFolder below:
//     NextDocumentNumber   -> the count and its text (Z7-2025), nothing written
//     CommitDocumentNumber -> No and NoY written to disk: the number is reserved
//     CreateDocumentFolder -> the document's folder, made only when no folder of that number stands
// The number is reserved before anything is made for it, so a kill at any step leaves at most a
// skipped number and an orphan folder, never a counter pointing at a folder that stands.

// The fixed parameters of one series: folder inside AppDir, counter file (relative to AppDir),
// its ini section, the prefix of its numbers and the bytes a number may take (the narrowest
// column that stores it, and a folder name).
struct DocumentSeries
{
    QString folder;
    QString counterFile;
    QString section;
    QString prefix;
    int numberBytes = 0;

    static const DocumentSeries& orders();             // zamówienia, ZN, "Z"
    static const DocumentSeries& quoteRequests();      // wyceny, WN, "W"
    static const DocumentSeries& offers();             // oferty, ON, "O"
    static const DocumentSeries& houseProtocols();     // protokoły, PN, no prefix
    static const DocumentSeries& pvProtocols();        // protokoły_pv, PN, no prefix
    static const DocumentSeries& switchboards();       // tablice, TN, "TE"
    static const DocumentSeries& photoDocumentation(); // dokumentacja, DN, "DE"

    QString folderPath() const; // AppDir + folder, no trailing slash
};

struct DocumentNumber
{
    qint64 count = 0;
    int year = 0; // the year written into the number (and into NoY on commit)
    QString text; // prefix + count + "-" + year
};

// Reads the counter file: No (default 0) and NoY (default this year); a NoY before this year
// restarts at 1. Writes nothing. The range ends at the last count whose number fits the series'
// numberBytes; past it the counter's end is refused (AppError).
DocumentNumber NextDocumentNumber(const DocumentSeries& series, const QDate& today = QDate::currentDate());

// Makes AppDir/<series folder>/<number> and returns its path; returns an empty text and makes
// nothing when the series folder is missing or the numbered folder already stands. A folder that
// cannot be made throws AppError.
QString CreateDocumentFolder(const DocumentSeries& series, const QString& number);

// No := the number's count, NoY := the number's year (a number drawn on 31 December and
// confirmed in January keeps the year it was made with).
void CommitDocumentNumber(const DocumentSeries& series, const DocumentNumber& number);

// The message of a series whose next number's folder already stands, with what the user can do.
QString DocumentFolderTakenMessage(const QString& folderPath);

// True for one plain folder or file name: not empty, no "/" "\\" or NUL, not "." or "..".
// Numbers read back from a register pass through this before they become a path.
bool IsPlainDocumentName(const QString& name);

// The first steps of a "new" command, with the clean-up of a command that fails half-way.
//
//     NewDocumentFolder made(DocumentSeries::orders());   // number reserved, folder made; throws
//                                                         // AppError when the folder stands or
//                                                         // the counter or folder cannot be written
//     made.addFile(made.folder() + "/" + number + ".dbf"); // every file the command creates
//     ... create the tables, append the register row ...
//     made.commit();                                     // nothing removed
//
// Destroyed without commit() or keep(), it removes the files it was told of and then the folder
// (never recursively: a folder holding anything else stays). When nothing of the document stays
// and the counter still holds its number, the number is given back for the next command.
class NewDocumentFolder
{
public:
    // The points between the steps of a "new" command. A hook set by the tests is told of each,
    // so that they can see what a kill at that point leaves on disk.
    enum class Step
    {
        NumberReserved,
        FolderMade,
        FileListed, // told just before a file is made
        Kept,
    };
    using StepHook = std::function<void(Step)>;
    static void setStepHook(StepHook hook);

    explicit NewDocumentFolder(const DocumentSeries& series, const QDate& today = QDate::currentDate());
    ~NewDocumentFolder();
    NewDocumentFolder(const NewDocumentFolder&) = delete;
    NewDocumentFolder& operator=(const NewDocumentFolder&) = delete;

    const DocumentNumber& number() const { return m_number; }
    const QString& folder() const { return m_folder; } // no trailing slash
    QString file(const QString& name) const { return m_folder + QLatin1Char('/') + name; }

    void addFile(const QString& path);
    void commit();  // the document is whole: everything is kept
    void keep();    // the folder and the number are kept, whatever becomes of the document
    void abandon(); // removes what was made now, and gives the number back when nothing stays

private:
    void takeBackNumber();

    const DocumentSeries& m_series;
    DocumentNumber m_number;
    QString m_folder;
    QStringList m_files;
    bool m_done = false;
};

// Removes the given files and then the folder if it is empty. Returns false when something stays.
bool RemoveDocumentFolder(const QString& folder, const QStringList& files);

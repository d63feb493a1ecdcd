#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The yearly numbering of a document series and the numbered folder of each document.
//
// Every command that makes a numbered document (an order, a quote request, an offer, a protocol,
// a switchboard list, a documentation entry) runs the same three steps:
//     NextDocumentNumber  -> the count and its text (Z7-2025), nothing written
//     CreateDocumentFolder -> the document's folder, made only when no folder of that number stands
//     CommitDocumentNumber -> No and NoY written back, as the command's last step
// NewDocumentFolder below runs the first two and takes back what the command made when it fails.

// The fixed parameters of one series: folder inside AppDir, counter file (relative to AppDir),
// its ini section and the prefix of its numbers.
struct DocumentSeries
{
    QString folder;
    QString counterFile;
    QString section;
    QString prefix;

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
// restarts at 1. Writes nothing.
DocumentNumber NextDocumentNumber(const DocumentSeries& series, const QDate& today = QDate::currentDate());

// Makes AppDir/<series folder>/<number> and returns its path; returns an empty text and makes
// nothing when the series folder is missing or the numbered folder already stands. A folder that
// cannot be made throws AppError.
QString CreateDocumentFolder(const DocumentSeries& series, const QString& number);

// No := the number's count, NoY := the number's year (a number drawn on 31 December and
// confirmed in January keeps the year it was made with).
void CommitDocumentNumber(const DocumentSeries& series, const DocumentNumber& number);

// The message of a series whose next number's folder already stands.
QString DocumentFolderTakenMessage(const QString& folderPath);

// True for one plain folder or file name: not empty, no "/" "\\" or NUL, not "." or "..".
// Numbers read back from a register pass through this before they become a path.
bool IsPlainDocumentName(const QString& name);

// The first two steps of a "new" command, with the clean-up of a command that fails half-way.
//
//     NewDocumentFolder made(DocumentSeries::orders());   // throws AppError with a message when
//                                                         // the folder stands or cannot be made
//     made.addFile(made.folder() + "/" + number + ".dbf"); // every file the command creates
//     ... append the register row, create the tables ...
//     made.commit();                                     // counter written, nothing removed
//
// Destroyed without commit() or keep(), it removes the files it was told of and then the folder
// (never recursively: a folder holding anything else stays).
class NewDocumentFolder
{
public:
    explicit NewDocumentFolder(const DocumentSeries& series, const QDate& today = QDate::currentDate());
    ~NewDocumentFolder();
    NewDocumentFolder(const NewDocumentFolder&) = delete;
    NewDocumentFolder& operator=(const NewDocumentFolder&) = delete;

    const DocumentNumber& number() const { return m_number; }
    const QString& folder() const { return m_folder; } // no trailing slash
    QString file(const QString& name) const { return m_folder + QLatin1Char('/') + name; }

    void addFile(const QString& path);
    void commit();  // CommitDocumentNumber, then the folder is kept
    void keep();    // the folder is kept, the counter left alone (protocols commit on their editor's OK)
    void abandon(); // removes what was made now

private:
    const DocumentSeries& m_series;
    DocumentNumber m_number;
    QString m_folder;
    QStringList m_files;
    bool m_done = false;
};

// Removes the given files and then the folder if it is empty. Returns false when something stays.
bool RemoveDocumentFolder(const QString& folder, const QStringList& files);

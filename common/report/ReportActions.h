#pragma once

// The printout operations every printing window uses. A window keeps one Report (and, when
// it writes PDF files, one PdfSaveDialog) as members and sets them up once:
//
//     m_report.setDataSet(QStringLiteral("jobMaterials"), m_jobTable); // rows as the grid shows them
//     m_report.setVariables([this](const QString& name) {
//         if (name == QLatin1String("dla"))
//             return jobDisplayName();
//         return QString(); // names the window does not know print empty
//     });
//     m_report.setObjectHook([](ReportObject& object) { InsertCompanyLogo(object, {"Picture1"}); });
//
// and runs the operations inside ErrorBox::guarded (they throw AppError):
//
//     PreviewReport(this, m_report, QStringLiteral("lrfs/zestawienie.lrf"), jobDisplayName());
//     ExportReportPdf(this, m_report, m_pdfDialog, QStringLiteral("lrfs/zestawienie.lrf"));
//     WriteReportPdf(m_report, QStringLiteral("lrfs/fakturaorg.lrf"), QStringLiteral("faktura.pdf"));
//     PreviewReport(this, m_report, QStringLiteral("lrfs/protokół.lrf"), title,
//                   [&](Report& report) { if (!earthing) report.emptyPage(4); });
//
// Data sets of the shipped templates: "jobMaterials" (lrfs/zestawienie.lrf, the job's table),
// "materials" (lrfs/magazyn.lrf, the warehouse table). Template paths are relative to AppDir.

#include "common/report/Report.h"

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// Run after the template is loaded and before the report is prepared (e.g. to empty pages).
using ReportSetup = std::function<void(Report& report)>;

// The save dialog of a window's PDF files: the single filter "PDF|*.pdf"; it offers the last
// chosen name again. With a default suffix, a name typed without one gets it (as Qt's dialog
// does); without, the name is used exactly as typed.
class PdfSaveDialog
{
public:
    void setDefaultSuffix(const QString& suffix) { m_defaultSuffix = suffix; }
    void setFileName(const QString& fileName) { m_fileName = fileName; }
    const QString& fileName() const { return m_fileName; }
    // Shows the dialog; the chosen name, or an empty text when it was cancelled.
    QString choose(QWidget* parent);

private:
    QString m_fileName;
    QString m_defaultSuffix;
};

// Loads the template anew, sets the title, prepares the pages and shows the modal preview.
void PreviewReport(QWidget* parent, Report& report, const QString& templatePath, const QString& title,
                   const ReportSetup& setup = {});

// Asks for the file, asks once before replacing an existing one, writes the PDF with the title
// "Tworzenie dokumentu" and tells "Plik PDF został utworzony". Cancelled or declined: nothing.
void ExportReportPdf(QWidget* parent, Report& report, PdfSaveDialog& dialog, const QString& templatePath,
                     const ReportSetup& setup = {});

// Writes the PDF to a fixed file (relative paths are in AppDir) with no question and no
// message, replacing a file of that name.
void WriteReportPdf(Report& report, const QString& templatePath, const QString& filePath,
                    const ReportSetup& setup = {});

// The company logo: when AppDir + "logo.jpg" exists and the object is one of pictureNames
// (exact names), the file is read anew into the object's picture.
void InsertCompanyLogo(ReportObject& object, const QStringList& pictureNames);

#pragma once

#include "common/report/Report.h"
#include "installation/protocols/rules/ProtocolRecord.h"

#include <QString>
#include <optional>

class ProtocolEditor;
class QWidget;

// The printout of a house protocol (lrfs/protokół.lrf) or a PV protocol (lrfs/protokół_pv.lrf):
// a title page from the header, then one template page per sheet, in the kind's sheet order
// (pages 1 to 4, or 1 to 7). The template is read anew for every print and the pages of the
// sheets that are not ticked are emptied, so they print no sheet at all.
//
//     ProtocolPrintout printout(ProtocolKind::House);
//     printout.setSheetTables(editor->sheetTables());
//     printout.preview(editor, editor->header(), editor->numberLabel()->text());
class ProtocolPrintout
{
public:
    explicit ProtocolPrintout(ProtocolKind kind);

    static QString templatePath(ProtocolKind kind);
    static QString title(ProtocolKind kind);
    // The data-set name a template's data band uses for the sheet at `index` of the kind's order.
    static QString dataSetName(ProtocolKind kind, int sheetIndex);
    // A template variable by its exact name; none for names the printout does not answer (and for
    // a ticked PV inspection item without a result), which print empty.
    static std::optional<QString> variable(ProtocolKind kind, const ProtocolHeader& header,
                                           const QString& numberCaption, const QString& name);

    // The editor's open sheet tables in the kind's sheet order; they must stay open while printing.
    // Each print reads them anew where another program changed them.
    void setSheetTables(const QList<DbfTable*>& tables);

    // Shows the preview (print from there). Throws AppError (template missing or damaged, a page
    // to empty that the template lacks, an unreadable logo).
    void preview(QWidget* parent, const ProtocolHeader& header, const QString& numberCaption);
    // The same report written to a PDF file, without questions.
    void writePdf(const ProtocolHeader& header, const QString& numberCaption, const QString& path);

    // "Drukuj" of an editor: its current state, printed and previewed in the error box's guard.
    static void attach(ProtocolEditor* editor);

private:
    void prepareFor(const ProtocolHeader& header, const QString& numberCaption);
    void emptyUntickedPages(Report& report) const;

    ProtocolKind m_kind;
    QList<DbfTable*> m_sheetTables;
    Report m_report;
    ProtocolHeader m_header;
    QString m_numberCaption;
};

/*
 * Fills a report template with a protocol's header and sheet data, then shows it as a preview or
 * writes it to a PDF. The constructor gives the report a variable callback that answers each
 * template variable through variable(). That callback reads the header and number caption stored
 * by the last prepareFor, so prepareFor has to run before each render; preview and writePdf both
 * call it first. setSheetTables binds each open sheet table to the data-set name its template band
 * expects. The callback handed to PreviewReport or WriteReportPdf runs emptyUntickedPages, which
 * blanks the page of every sheet the header does not tick.
 */
#include "installation/protocols/ProtocolPrintout.h"

#include "common/ErrorBox.h"
#include "common/report/ReportActions.h"
#include "installation/protocols/ProtocolEditor.h"

#include <QLabel>
#include <memory>

namespace {

const QString houseTemplate = QStringLiteral("lrfs/protokół.lrf");
const QString pvTemplate = QStringLiteral("lrfs/protokół_pv.lrf");

// The header variables, the same for both printouts.
const std::pair<const char*, HeaderText> headerVariables[] = {
    {"NAZWA_FIRMY", HeaderText::CompanyName},
    {"ADRES", HeaderText::Address},
    {"KOD", HeaderText::Postcode},
    {"POCZTA", HeaderText::PostTown},
    {"NIP", HeaderText::Nip},
    {"MIEJSCOWOSC", HeaderText::Place},
    {"DATA", HeaderText::Date},
    {"DATA_BADAN", HeaderText::TestDate},
    {"MIEJSCE_BADAN", HeaderText::TestPlace},
    {"PRZYCZYNA_POMIAROW", HeaderText::Reason},
    {"WLASCICIELE", HeaderText::Owners},
    {"OBJEKT", HeaderText::Object},
    {"POGODA", HeaderText::Weather},
    {"PRZYRZADY", HeaderText::Instruments},
    {"UKLAD_SIECI", HeaderText::NetworkSystem},
    {"NAPIECIE", HeaderText::NominalVoltage},
    {"FREQ", HeaderText::Frequency},
    {"NAP_DOP", HeaderText::AllowedVoltage},
    {"TIME_OFF", HeaderText::DisconnectTime},
};

// The "made / not made" variables: the sheet's index in the kind's sheet order.
const std::pair<const char*, int> houseTests[] = {
    {"CHECK_RIO", 0},
    {"CHECK_SP", 1},
    {"CHECK_DWR", 2},
    {"CHECK_RU", 3},
};
// The inverter list (sheet 0) has no variable.
const std::pair<const char*, int> pvMeasurements[] = {
    {"CHECK_RIO_DC", 1}, {"CHECK_PPOZ_DC", 2}, {"CHECK_RIO_AC", 3},
    {"CHECK_SP_AC", 4},  {"CHECK_DWR_AC", 5},  {"CHECK_RU", 6},
};
// The inspection items' variables, in the order of header.inspections and header.results; item i
// answers from index i of both arrays.
const char* const pvInspections[inspectionCount] = {
    "CHECK_CONNECT_DC",   "CHECK_OGR_PRZRP_DC", "CHECK_CONNECT_AC",
    "CHECK_OGR_PRZRP_AC", "CHECK_OZN_DC_AC",    "CHECK_CONNECT_GROUND",
};

// Prints TAK when the header ticks the sheet at this index in the kind's order, and NIE otherwise.
QString yesNo(const ProtocolHeader& header, int sheet)
{
    return header.sheets.value(sheet) ? QStringLiteral("TAK") : QStringLiteral("NIE");
}

// The names of the tests made, one a line, for the house protocol's scope of measurements.
QString madeTests(const ProtocolHeader& header)
{
    QStringList names;
    // Captions come from the house record's sheet order, so this only fits house protocols, which
    // is the only kind variable() calls it for; for example, sheets 0 and 2 ticked give two lines,
    // the first and third captions.
    const QList<ProtocolSheet>& sheets = ProtocolRecord::house().sheets();
    for (int i = 0; i < sheets.size(); ++i)
        if (header.sheets.value(i))
            names << sheets.at(i).caption;
    // No trailing newline; with nothing ticked the result is an empty string.
    return names.join(QLatin1Char('\n'));
}

} // namespace

ProtocolPrintout::ProtocolPrintout(ProtocolKind kind) : m_kind(kind)
{
    // The lambda reads the members at render time, not at construction, so it sees what prepareFor
    // stored; value_or turns an unanswered name into an empty string.
    m_report.setVariables([this](const QString& name) {
        return variable(m_kind, m_header, m_numberCaption, name).value_or(QString());
    });
    m_report.setObjectHook(
        [](ReportObject& object) { InsertCompanyLogo(object, {QStringLiteral("Picture1")}); });
}

QString ProtocolPrintout::templatePath(ProtocolKind kind)
{
    return kind == ProtocolKind::House ? houseTemplate : pvTemplate;
}

QString ProtocolPrintout::title(ProtocolKind kind)
{
    return kind == ProtocolKind::House
               ? QStringLiteral("Protokół z przeprowadzonych pomiarów elektrycznych")
               : QStringLiteral("Protokół z przeprowadzonych pomiarów ochronnych instalacji fotowoltaicznej");
}

QString ProtocolPrintout::dataSetName(ProtocolKind kind, int sheetIndex)
{
    // House: rio, sp, dwr, ru are frDBDataSet2 to 5. PV: the inverter list is frDBDataSet7, the
    // six measurement sheets frDBDataSet1 to 6.
    if (kind == ProtocolKind::House)
        return QStringLiteral("frDBDataSet%1").arg(sheetIndex + 2);
    // For example, PV sheet 0 gives frDBDataSet7 and PV sheet 4 gives frDBDataSet4, while house
    // sheet 3 gives frDBDataSet5.
    return QStringLiteral("frDBDataSet%1").arg(sheetIndex == 0 ? 7 : sheetIndex);
}

// Header variables are tried first, then NUMER and OPIS, then the kind's own names; a house
// protocol returns before the PV names, so PV variables never answer for it.
std::optional<QString> ProtocolPrintout::variable(ProtocolKind kind, const ProtocolHeader& header,
                                                  const QString& numberCaption, const QString& name)
{
    for (const auto& [variable, text] : headerVariables)
        if (name == QLatin1String(variable))
            return header.text(text);
    if (name == QLatin1String("NUMER"))
        return numberCaption;
    if (name == QLatin1String("OPIS"))
        return header.verdict;
    if (kind == ProtocolKind::House) {
        for (const auto& [variable, sheet] : houseTests)
            if (name == QLatin1String(variable))
                return yesNo(header, sheet);
        if (name == QLatin1String("ZAKRES_POMIAROW"))
            return madeTests(header);
        return std::nullopt;
    }
    for (const auto& [variable, sheet] : pvMeasurements)
        if (name == QLatin1String(variable))
            return yesNo(header, sheet);
    for (int item = 0; item < inspectionCount; ++item) {
        if (name != QLatin1String(pvInspections[item]))
            continue;
        // An unticked item prints NIE DOTYCZY whatever result it still holds.
        if (!header.inspections[size_t(item)])
            return QStringLiteral("NIE DOTYCZY");
        // The result is the editor's combo index: 0 is Pozytywny, 1 is Negatywny, and -1 (nothing
        // chosen) falls to the default.
        switch (header.results[size_t(item)]) {
        case 0:
            return QStringLiteral("TAK - Wynik: Pozytywny");
        case 1:
            return QStringLiteral("TAK - Wynik: Negatywny");
        default:
            return std::nullopt; // ticked, no result chosen: prints empty
        }
    }
    return std::nullopt;
}

void ProtocolPrintout::setSheetTables(const QList<DbfTable*>& tables)
{
    // Kept so prepareFor can reload them before each print; null entries are kept in the list but
    // get no data set.
    m_sheetTables = tables;
    for (qsizetype i = 0; i < tables.size(); ++i)
        if (tables[i])
            m_report.setDataSet(dataSetName(m_kind, int(i)), *tables[i]);
}

void ProtocolPrintout::prepareFor(const ProtocolHeader& header, const QString& numberCaption)
{
    // Copied into members because the variable callback and emptyUntickedPages read them later,
    // during the render.
    m_header = header;
    m_numberCaption = numberCaption;
    // The sheets' points as the files hold them now: another program may have changed them since
    // they were shown.
    for (DbfTable* table : std::as_const(m_sheetTables))
        if (table)
            table->reloadIfChanged();
}

void ProtocolPrintout::emptyUntickedPages(Report& report) const
{
    // Page 0 is the title page; sheet i is page i + 1.
    const int sheets = int(ProtocolRecord::of(m_kind).sheets().size());
    // For example, a house protocol with sheet 2 unticked has page 3 emptied; the title page is
    // never touched.
    for (int i = 0; i < sheets; ++i)
        if (!m_header.sheets.value(i))
            report.emptyPage(i + 1);
}

void ProtocolPrintout::preview(QWidget* parent, const ProtocolHeader& header, const QString& numberCaption)
{
    prepareFor(header, numberCaption);
    PreviewReport(parent, m_report, templatePath(m_kind), title(m_kind),
                  [this](Report& report) { emptyUntickedPages(report); });
}

void ProtocolPrintout::writePdf(const ProtocolHeader& header, const QString& numberCaption,
                                const QString& path)
{
    prepareFor(header, numberCaption);
    WriteReportPdf(m_report, templatePath(m_kind), path,
                   [this](Report& report) { emptyUntickedPages(report); });
}

void ProtocolPrintout::attach(ProtocolEditor* editor)
{
    // The shared pointer is captured by the handler, so the printout lives as long as the editor
    // keeps that handler; the kind is fixed from the editor's record at attach time.
    auto printout = std::make_shared<ProtocolPrintout>(editor->record().kind());
    editor->setPrintHandler([editor, printout] {
        ErrorBox::guarded(editor, [&] {
            // Rebound on every press, so the data sets follow whatever sheetTables() returns at
            // that moment.
            printout->setSheetTables(editor->sheetTables());
            printout->preview(editor, editor->header(), editor->numberLabel()->text());
        });
    });
}

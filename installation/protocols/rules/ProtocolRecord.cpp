/*
 * Describes the two protocol kinds as data: the register file, the seed text file, the nineteen
 * header columns, the verdict column, the sheets with their tables and tick columns, and the files
 * to delete. house() and pv() each build their record once, on first call, in a function-local
 * static. read() and write() map a register row to a ProtocolHeader and back through the same
 * header column list and sheet order, so positions in texts and sheets follow those lists.
 * defaults(), createSheetTables() and removeProtocolFiles() give a new protocol its header, make
 * its sheet tables and delete its folder.
 */
#include "installation/protocols/rules/ProtocolRecord.h"

#include "common/documents/rules/YearlyDocumentCounter.h"
#include "store/AppDir.h"
#include "store/AppError.h"
#include "store/ProtocolLayouts.h"
#include "store/TableLayouts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// The order is that of the inspection items 0..5 and of the inspections and results arrays in
// ProtocolHeader.
const std::array<PvInspectionColumns, inspectionCount> pvInspectionColumns = {{
    {ProtocolColumn::CheckDcConnections, ProtocolColumn::ResultDcConnections},
    {ProtocolColumn::CheckDcArresters, ProtocolColumn::ResultDcArresters},
    {ProtocolColumn::CheckAcConnections, ProtocolColumn::ResultAcConnections},
    {ProtocolColumn::CheckAcArresters, ProtocolColumn::ResultAcArresters},
    {ProtocolColumn::CheckMarking, ProtocolColumn::ResultMarking},
    {ProtocolColumn::CheckBonding, ProtocolColumn::ResultBonding},
}};

// Maps each kind to its table layout. The empty list after the switch is reached only by a value
// outside the enum.
FieldList SheetLayout(SheetKind kind)
{
    switch (kind) {
    case SheetKind::Insulation:
        return TableLayouts::insulationPoints();
    case SheetKind::ShockProtection:
        return TableLayouts::shockProtectionPoints();
    case SheetKind::RcdTest:
        return TableLayouts::rcdTestPoints();
    case SheetKind::Earthing:
        return TableLayouts::earthingPoints();
    case SheetKind::PvInverters:
        return TableLayouts::pvInverters();
    case SheetKind::DcInsulation:
        return TableLayouts::dcInsulationPoints();
    case SheetKind::DcFireSwitch:
        return TableLayouts::dcFireSwitchChecks();
    }
    return {};
}

namespace {

// Shared captions: house uses all four, while PV uses the last three and gives its AC insulation
// sheet its own caption.
const QString insulationCaption = QStringLiteral("Badanie rezystancji izolacji obwodów");
const QString shockCaption = QStringLiteral("Badanie skuteczności przeciwporażeniowej");
const QString rcdCaption = QStringLiteral("Badanie działania wyłączników różnicowoprądowych");
const QString earthingCaption = QStringLiteral("Badanie rezystancji uziemienia");

// Nineteen columns in HeaderText order, alike for both kinds except the object column. read() and
// write() index them by position 0..18.
QStringList headerColumnsWith(QLatin1StringView objectColumn)
{
    return {ProtocolColumn::Company,       ProtocolColumn::Address,   ProtocolColumn::PostCode,
            ProtocolColumn::PostOffice,    ProtocolColumn::Nip,       ProtocolColumn::IssuePlace,
            ProtocolColumn::Date,          ProtocolColumn::TestDate,  ProtocolColumn::Site,
            ProtocolColumn::Reason,        ProtocolColumn::Name,      objectColumn,
            ProtocolColumn::Weather,       ProtocolColumn::Meter,     ProtocolColumn::NetworkSystem,
            ProtocolColumn::Voltage,       ProtocolColumn::Frequency, ProtocolColumn::TouchVoltage,
            ProtocolColumn::DisconnectTime};
}

} // namespace

const ProtocolRecord& ProtocolRecord::house()
{
    // A function-local static is initialised once, even under concurrent first calls, and lives
    // until the program ends.
    static const ProtocolRecord record = [] {
        ProtocolRecord r;
        r.m_kind = ProtocolKind::House;
        r.m_registerFile = QStringLiteral("protokoły.dbf");
        r.m_seedFile = QStringLiteral("opis.txt");
        r.m_headerColumns = headerColumnsWith(ProtocolColumn::HouseObject);
        r.m_verdictColumn = ProtocolColumn::HouseVerdict;
        // This order is the order of the tabs and of the ticks in ProtocolHeader::sheets: four for
        // the house kind.
        r.m_sheets = {
            {SheetKind::Insulation, QStringLiteral("rio.dbf"), insulationCaption,
             ProtocolColumn::HasInsulation},
            {SheetKind::ShockProtection, QStringLiteral("sp.dbf"), shockCaption,
             ProtocolColumn::HasShockProtection},
            {SheetKind::RcdTest, QStringLiteral("dwr.dbf"), rcdCaption, ProtocolColumn::HasRcdTests},
            {SheetKind::Earthing, QStringLiteral("ru.dbf"), earthingCaption, ProtocolColumn::HasEarthing}};
        // no.dbf is never made but has always been removed with the protocol.
        r.m_removedFiles = {QStringLiteral("rio.dbf"), QStringLiteral("sp.dbf"), QStringLiteral("dwr.dbf"),
                            QStringLiteral("no.dbf"), QStringLiteral("ru.dbf")};
        return r;
    }();
    return record;
}

const ProtocolRecord& ProtocolRecord::pv()
{
    static const ProtocolRecord record = [] {
        ProtocolRecord r;
        r.m_kind = ProtocolKind::Pv;
        r.m_registerFile = QStringLiteral("protokoły_pv.dbf");
        r.m_seedFile = QStringLiteral("opis_pv.txt");
        r.m_headerColumns = headerColumnsWith(ProtocolColumn::PvObject);
        r.m_verdictColumn = ProtocolColumn::PvVerdict;
        // Seven sheets: the inverter list first, then the two DC sheets, then the four AC ones.
        // Only the inverter sheet has a tick caption different from its tab caption.
        r.m_sheets = {
            {SheetKind::PvInverters, QStringLiteral("inw_pv.dbf"), QStringLiteral("Lista inwerterów PV"),
             ProtocolColumn::HasInverters, QStringLiteral("Lista inwerterów fotowoltaicznych")},
            {SheetKind::DcInsulation, QStringLiteral("rio_pv_dc.dbf"),
             QStringLiteral("Badanie rezystancji izolacji obwodów DC"), ProtocolColumn::HasDcInsulation},
            {SheetKind::DcFireSwitch, QStringLiteral("ppoz_pv_dc.dbf"),
             QStringLiteral("Badanie wyłącznika P.Poż. DC"), ProtocolColumn::HasDcFireSwitch},
            {SheetKind::Insulation, QStringLiteral("rio_pv_ac.dbf"),
             QStringLiteral("Badanie rezystancji izolacji obwodów AC"), ProtocolColumn::HasAcInsulation},
            {SheetKind::ShockProtection, QStringLiteral("sp_pv_ac.dbf"), shockCaption,
             ProtocolColumn::HasAcShockProtection},
            {SheetKind::RcdTest, QStringLiteral("dwr_pv_ac.dbf"), rcdCaption, ProtocolColumn::HasAcRcdTests},
            {SheetKind::Earthing, QStringLiteral("ru_pv_ac.dbf"), earthingCaption,
             ProtocolColumn::HasAcEarthing}};
        // The PV deletion list is derived from the sheets, so it names exactly the seven tables
        // and nothing more.
        for (const ProtocolSheet& sheet : r.m_sheets)
            r.m_removedFiles << sheet.fileName;
        return r;
    }();
    return record;
}

const DocumentSeries& ProtocolRecord::series() const
{
    return m_kind == ProtocolKind::House ? DocumentSeries::houseProtocols() : DocumentSeries::pvProtocols();
}

QString ProtocolRecord::registerFolder() const
{
    return series().folderPath();
}

// A linear search returning the first match; each kind appears at most once in each sheet list.
int ProtocolRecord::sheetIndex(SheetKind kind) const
{
    for (int i = 0; i < m_sheets.size(); ++i)
        if (m_sheets.at(i).kind == kind)
            return i;
    return -1;
}

bool ProtocolRecord::isUsableNumber(const QString& number)
{
    return IsPlainDocumentName(number);
}

QString ProtocolRecord::protocolFolder(const QString& number) const
{
    // The number is checked before any path is built, so a rejected number never reaches file
    // deletion.
    if (!isUsableNumber(number))
        throw AppError(QStringLiteral("Numer protokołu „%1” nie jest poprawną nazwą katalogu.").arg(number));
    return registerFolder() + QLatin1Char('/') + number;
}

ProtocolHeader ProtocolRecord::defaults() const
{
    ProtocolHeader header;
    // One false tick per sheet: four for the house kind, seven for PV.
    header.sheets = QList<bool>(m_sheets.size(), false);
    header.text(HeaderText::NetworkSystem) = QStringLiteral("TNC-S");
    header.text(HeaderText::NominalVoltage) = QStringLiteral("3x230/400");
    header.text(HeaderText::Frequency) = QStringLiteral("50");
    header.text(HeaderText::AllowedVoltage) = QStringLiteral("25");
    // The defaults are texts as the editor shows them, with a decimal comma, as in "0,2".
    header.text(HeaderText::DisconnectTime) = QStringLiteral("0,2");

    const QString seedPath = AppDir::file(m_seedFile);
    QFile seed(seedPath);
    // A missing or unreadable seed file throws, and no header is returned.
    if (!seed.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Nie można odczytać pliku ") + seedPath);
    header.verdict = QString::fromUtf8(seed.readAll());
    // The memo takes the file's lines; a final line break does not make an extra empty line.
    header.verdict.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (header.verdict.endsWith(QLatin1Char('\n')))
        header.verdict.chop(1);
    return header;
}

ProtocolHeader ProtocolRecord::read(const DbfTable& row) const
{
    ProtocolHeader header;
    // Text i comes from header column i, which is why headerColumnsWith keeps HeaderText order.
    for (int i = 0; i < headerTextCount; ++i)
        header.texts[size_t(i)] = row.text(m_headerColumns.at(i));
    for (const ProtocolSheet& sheet : m_sheets)
        header.sheets << row.logical(sheet.tickColumn);
    // House rows skip this block, so their inspections stay false and their results -1.
    if (m_kind == ProtocolKind::Pv) {
        for (int i = 0; i < inspectionCount; ++i) {
            const auto& columns = pvInspectionColumns[size_t(i)];
            header.inspections[size_t(i)] = row.logical(columns.tick);
            // A stored 1 stays 1 ("Negatywny"), while a stored 7 or -5 reads as -1.
            const qint64 result = row.integer(columns.result);
            // A result box has two items; anything else stored there shows as no choice.
            header.results[size_t(i)] = result >= -1 && result <= 1 ? int(result) : -1;
        }
    }
    // The verdict is decoded from UTF-8, matching the toUtf8() in write().
    header.verdict = QString::fromUtf8(row.blob(m_verdictColumn));
    return header;
}

void ProtocolRecord::write(const ProtocolHeader& header, DbfTable& row) const
{
    for (int i = 0; i < headerTextCount; ++i)
        row.setText(m_headerColumns.at(i), header.texts[size_t(i)]);
    // QList::value gives false for a missing index, so a header with too few ticks writes false
    // for the rest.
    for (int i = 0; i < m_sheets.size(); ++i)
        row.setLogical(m_sheets.at(i).tickColumn, header.sheets.value(i));
    // House rows never touch the PV inspection columns.
    if (m_kind == ProtocolKind::Pv) {
        for (int i = 0; i < inspectionCount; ++i) {
            const auto& columns = pvInspectionColumns[size_t(i)];
            row.setLogical(columns.tick, header.inspections[size_t(i)]);
            // Results are written as they are, including -1 for no choice.
            row.setInteger(columns.result, header.results[size_t(i)]);
        }
    }
    row.setBlob(m_verdictColumn, header.verdict.toUtf8());
}

void ProtocolRecord::createSheetTables(const QString& folder, NewDocumentFolder& made) const
{
    for (const ProtocolSheet& sheet : m_sheets) {
        made.addFile(folder + QLatin1Char('/') + sheet.fileName);
        DbfTable::create(folder, sheet.fileName, sheet.layout());
    }
}

void ProtocolRecord::removeProtocolFiles(const QString& folder) const
{
    QStringList files;
    for (const QString& name : m_removedFiles)
        files << folder + QLatin1Char('/') + name;
    // When the folder is gone, the listed files are still handed to RemoveDocumentFolder with no
    // folder to remove, and then the error is thrown.
    if (!QFileInfo(folder).isDir()) {
        RemoveDocumentFolder(QString(), files);
        throw AppError(QStringLiteral("Nie można usunąć katalogu ") + folder +
                       QStringLiteral(": katalog nie istnieje."));
    }
    // A false result is reported as the folder holding other files, and the folder stays.
    if (!RemoveDocumentFolder(folder, files))
        throw AppError(QStringLiteral("Nie można usunąć katalogu ") + folder +
                       QStringLiteral(": katalog zawiera inne pliki."));
}

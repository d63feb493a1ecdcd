#pragma once

#include "store/DbfTable.h"
#include "store/FieldDef.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

struct DocumentSeries;
class NewDocumentFolder;

// The two kinds of measurement protocol: a house electrical installation and a photovoltaic one.
enum class ProtocolKind
{
    House,
    Pv
};

// The kinds of sheet (one table of measured points, inverters or checked switches).
enum class SheetKind
{
    Insulation,      // rio.dbf, rio_pv_ac.dbf
    ShockProtection, // sp.dbf, sp_pv_ac.dbf
    RcdTest,         // dwr.dbf, dwr_pv_ac.dbf
    Earthing,        // ru.dbf, ru_pv_ac.dbf
    PvInverters,     // inw_pv.dbf
    DcInsulation,    // rio_pv_dc.dbf
    DcFireSwitch     // ppoz_pv_dc.dbf
};

FieldList SheetLayout(SheetKind kind);

// One sheet of a protocol: its table file, the caption of its tab (and of its tick box, unless
// that one has its own), and the register column that stores the tick.
struct ProtocolSheet
{
    SheetKind kind;
    QString fileName;
    QString caption;
    QString tickColumn;
    QString ownTickCaption = {};
    FieldList layout() const { return SheetLayout(kind); }
    QString tickCaption() const { return ownTickCaption.isEmpty() ? caption : ownTickCaption; }
};

// The texts of a protocol header, the same nineteen for both kinds, in column order.
enum class HeaderText
{
    CompanyName,
    Address,
    Postcode,
    PostTown,
    Nip,
    Place,
    Date,
    TestDate,
    TestPlace,
    Reason,
    Owners,
    Object,
    Weather,
    Instruments,
    NetworkSystem,
    NominalVoltage,
    Frequency,
    AllowedVoltage,
    DisconnectTime
};
inline constexpr int headerTextCount = 19;
inline constexpr int inspectionCount = 6; // PV visual-inspection items

// The register row of one protocol as its editor shows it.
struct ProtocolHeader
{
    std::array<QString, headerTextCount> texts;
    QList<bool> sheets; // tick of each sheet, in the kind's sheet order
    // PV only: the inspection items and their results (-1 none, 0 "Pozytywny", 1 "Negatywny").
    std::array<bool, inspectionCount> inspections{};
    std::array<int, inspectionCount> results{-1, -1, -1, -1, -1, -1};
    QString verdict;

    QString& text(HeaderText t) { return texts[size_t(t)]; }
    const QString& text(HeaderText t) const { return texts[size_t(t)]; }
    bool operator==(const ProtocolHeader&) const = default;
};

// The record and files of one protocol kind: the register row, the numbered folder with its
// sheet tables, the counter and the seed text of the verdict. Two instances, house() and pv().
class ProtocolRecord
{
public:
    static const ProtocolRecord& house();
    static const ProtocolRecord& pv();
    static const ProtocolRecord& of(ProtocolKind kind)
    {
        return kind == ProtocolKind::House ? house() : pv();
    }

    ProtocolKind kind() const { return m_kind; }
    const DocumentSeries& series() const;
    QString registerFolder() const; // AppDir + series folder, no trailing slash
    const QString& registerFile() const { return m_registerFile; }
    const QList<ProtocolSheet>& sheets() const { return m_sheets; }
    int sheetIndex(SheetKind kind) const; // -1 when the kind has no such sheet
    const QStringList& headerColumns() const { return m_headerColumns; }

    // The folder of the protocol numbered `number`. The number read back from the register
    // drives file deletion, so only one plain folder name is accepted; otherwise AppError.
    QString protocolFolder(const QString& number) const;
    static bool isUsableNumber(const QString& number);

    // A new protocol: empty texts, the network defaults, nothing ticked, no results and the seed
    // text as verdict. Throws AppError when the seed text cannot be read.
    ProtocolHeader defaults() const;
    // The current row of the register (results outside -1..1 read as -1).
    ProtocolHeader read(const DbfTable& row) const;
    // Writes the header into the register row being edited or appended (texts are cut to their
    // columns by the table, at a whole character). `_numer` is not touched.
    void write(const ProtocolHeader& header, DbfTable& row) const;

    // Makes every sheet table in `folder`, each file listed with `made` before it is made so a
    // failure takes back what was made.
    void createSheetTables(const QString& folder, NewDocumentFolder& made) const;
    // Deletes the sheet files (house: no.dbf too), missing ones skipped, then removes the folder
    // if it is empty. Never recursive: a folder holding anything else stays and AppError says so.
    void removeProtocolFiles(const QString& folder) const;
    const QStringList& removedFiles() const { return m_removedFiles; }

private:
    ProtocolRecord() = default;

    ProtocolKind m_kind = ProtocolKind::House;
    QString m_registerFile;
    QString m_seedFile;
    QStringList m_headerColumns;
    QString m_verdictColumn;
    QList<ProtocolSheet> m_sheets;
    QStringList m_removedFiles;
};

// The six PV inspection items' register columns: the tick and its result.
struct PvInspectionColumns
{
    QLatin1StringView tick;
    QLatin1StringView result;
};
extern const std::array<PvInspectionColumns, inspectionCount> pvInspectionColumns;

#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QString>
#include <memory>

// A report template as read from an .lrf file (the format is described in lrfs/README.md).
// Lengths are millimetres. A template is read fresh for every use and may then be changed
// (pages emptied) without touching the file.

// Text with [name] fields, split once when the template is read.
class FieldText
{
public:
    FieldText() = default;
    FieldText(const QString& source, bool rich);

    bool isRich() const { return m_rich; }
    bool isEmpty() const { return m_parts.isEmpty(); }
    // Fills the fields with lookup(name); values are escaped when the text is rich.
    template <typename Lookup> QString expand(const Lookup& lookup) const
    {
        QString out;
        for (const Part& part : m_parts)
            out += part.isField ? escaped(lookup(part.text)) : part.text;
        return out;
    }

private:
    struct Part
    {
        bool isField = false;
        QString text;
    };
    QString escaped(const QString& value) const;

    QList<Part> m_parts;
    bool m_rich = false;
};

// A width: millimetres, a percentage of the space it stands in, or a share of what is left.
struct ReportWidth
{
    enum class Unit
    {
        Millimetres,
        Percent,
        Rest
    };
    Unit unit = Unit::Rest;
    double value = 1;
};

// Looks of a text box; unset values come from the enclosing element.
struct ReportTextStyle
{
    double fontSize = 0; // points; 0 = inherited
    int bold = -1;       // -1 inherited, 0 no, 1 yes
    int italic = -1;
    Qt::Alignment align = {};
};

struct ReportItem;

struct ReportCell
{
    ReportWidth width;
    QList<ReportItem> items;
    double frame = 0; // border width in mm; 0 = none
    double padding = 0;
    QColor fill;
};

struct ReportItem
{
    enum class Kind
    {
        Text,
        Picture,
        Line,
        Space,
        Row
    };
    Kind kind = Kind::Text;
    // Text
    FieldText text;
    ReportTextStyle style;
    double frame = 0;
    double padding = 0;
    QColor fill;
    // Picture
    QString name;
    double width = 0;
    double height = 0;
    // Line: thickness; Space: height
    double thickness = 0.3;
    // Row
    QList<ReportCell> cells;
};

struct ReportColumn
{
    ReportWidth width;
    Qt::Alignment align = Qt::AlignLeft;
    QString title; // "|" breaks the heading into lines
    FieldText value;
};

struct ReportBand
{
    enum class Kind
    {
        PageHeader,
        PageFooter,
        ReportTitle,
        Data,
        ReportSummary
    };
    Kind kind = Kind::ReportTitle;
    QList<ReportItem> items; // every kind but Data
    // Data
    QString dataSet;
    QList<ReportColumn> columns;
    bool grid = true;
    bool repeatHeader = true;
    double fontSize = 0;
    QColor headerFill;
    int across = 1;       // records side by side in one table row (label sheets)
    double rowHeight = 0; // least height of a table row, mm
    QList<ReportItem> footer;
};

struct ReportPage
{
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{15, 12, 15, 12};
    QList<ReportBand> bands; // in document order
    bool emptied = false;
};

class ReportTemplate
{
public:
    // Reads an .lrf file; a missing, unreadable or malformed file throws AppError naming it.
    static ReportTemplate load(const QString& path);
    static ReportTemplate parse(const QByteArray& xml, const QString& pathForMessages);

    const QString& path() const { return m_path; }
    const QFont& baseFont() const { return m_font; }
    const QList<ReportPage>& pages() const { return m_pages; }
    int pageCount() const { return int(m_pages.size()); }
    // Removes every object of a page (counted from 0); the page then prints nothing.
    void emptyPage(int index);

private:
    QString m_path;
    QFont m_font;
    QList<ReportPage> m_pages;
};

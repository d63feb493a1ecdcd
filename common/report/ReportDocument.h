#pragma once

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <memory>

class QPagedPaintDevice;
class QPainter;
class ReportText;

// A prepared report: its pages broken and ready to be painted on any device, any number of
// times (preview, printer, PDF). Coordinates are layout units of 1/720 inch, so text is
// measured at a resolution finer than any printer's and looks the same everywhere.
//
// The content of a page may be laid out only when it is asked for (painted, searched): the
// report engine then gives a Source, and the document keeps the last few pages laid out, so
// its memory is bounded by a few pages whatever the number of rows.
class ReportDocument
{
public:
    static constexpr double unitsPerInch = 720.0;
    static constexpr double unitsPerMm = unitsPerInch / 25.4;

    struct Match
    {
        int page = -1;
        QRectF rect; // page units
    };

    struct PlacedText
    {
        QRectF rect;
        std::shared_ptr<const ReportText> text;
    };
    struct PlacedBox
    {
        QRectF rect;
        QColor fill;       // invalid = none
        double border = 0; // units; 0 = none
    };
    struct PlacedPicture
    {
        QRectF rect;
        QImage image;
    };
    struct PlacedLine
    {
        QLineF line;
        double width = 0;
    };
    // Objects laid out relative to a common origin: a page, or a band before it is placed.
    struct Block
    {
        double height = 0;
        QList<PlacedBox> boxes;
        QList<PlacedText> texts;
        QList<PlacedPicture> pictures;
        QList<PlacedLine> lines;
        void append(const Block& other, QPointF offset);
    };
    struct Page
    {
        QPageLayout::Orientation orientation = QPageLayout::Portrait;
        QSizeF size; // units
        Block content;
    };

    // Lays out the content of a page on demand (the engine's page breaks are already fixed).
    class Source
    {
    public:
        virtual ~Source() = default;
        virtual Block content(int index) const = 0;
    };

    int pageCount() const { return int(m_pages.size()); }
    // The page with its content laid out (now, unless it was one of the last few asked for).
    Page page(int index) const;
    QSizeF pageSize(int index) const { return m_pages[index].size; }
    QPageLayout pageLayout(int index) const;
    QString title() const { return m_title; }

    // Paints a page with the painter's 1 unit = 1 layout unit.
    void paintPage(QPainter& painter, int index) const;
    // Paints pages from..to (0-based, inclusive; -1 = the last) on a printer or PDF writer, one
    // sheet each, scaled to the device's page. Throws AppError when painting cannot start.
    void print(QPagedPaintDevice& device, int from = 0, int to = -1) const;

    QString pageText(int index) const;
    // Every occurrence of text (letter case ignored), in page and reading order.
    QList<Match> find(const QString& text) const;

    // Building (the report engine): pages with their content, or pages whose content the
    // source lays out when asked.
    void setTitle(const QString& title) { m_title = title; }
    void addPage(Page page) { m_pages.append(std::move(page)); }
    void setSource(std::shared_ptr<const Source> source);

private:
    std::shared_ptr<const Block> content(int index) const;

    QString m_title;
    QList<Page> m_pages;
    std::shared_ptr<const Source> m_source;
    mutable QList<std::pair<int, std::shared_ptr<const Block>>> m_recent; // newest first
};

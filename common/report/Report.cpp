/*
 * Turns a loaded report template, its data sets and variables into a paged ReportDocument.
 * Report::prepare() copies these inputs into a shared LayoutInputs. A Paginator then walks each
 * template page that is not emptied. It lays out titles, summaries and table headers once and only
 * measures data rows, recording per sheet a PagePlan of where each piece goes. It then hands the
 * document a LaidOutOnDemand source, which lays out a sheet's data rows and its page header and
 * footer, with real page numbers, when that sheet is asked for.
 */
#include "common/report/Report.h"

#include "common/report/ReportText.h"
#include "common/report/rules/DbfReportDataSet.h"
#include "store/AppError.h"

#include <QPageSize>

namespace {

using Block = ReportDocument::Block;
// Layout units per millimetre; every template size given in millimetres is multiplied by it below.
constexpr double mm = ReportDocument::unitsPerMm;
// Cell padding of data tables.
constexpr double cellPadX = 1.0 * mm;
constexpr double cellPadY = 0.7 * mm;
constexpr double gridLine = 0.2 * mm;
// Space between the page header or footer and the flowing content.
constexpr double bandGap = 2.0 * mm;

// When the alignment carries no horizontal flag (only vertical ones), the fallback is returned, so
// callers always get a horizontal alignment.
Qt::Alignment horizontal(Qt::Alignment align, Qt::Alignment fallback = Qt::AlignLeft)
{
    const Qt::Alignment h = align & Qt::AlignHorizontal_Mask;
    return h ? h : fallback;
}

// Millimetre and percent widths are fixed first; Rest widths then split what remains in proportion
// to their values. Example with total 1000: a 40% column takes 400, and Rest 1 and Rest 3 split
// 600 into 150 and 450. When fixed widths exceed total, they are all scaled to fill it exactly and
// Rest columns get 0; e.g. fixed 1250 against 1000 scales each by 0.8.
QList<double> resolveWidths(const QList<ReportWidth>& widths, double total)
{
    QList<double> out(widths.size(), 0.0);
    double fixed = 0;
    double shares = 0;
    for (qsizetype i = 0; i < widths.size(); ++i) {
        switch (widths[i].unit) {
        case ReportWidth::Unit::Millimetres:
            out[i] = widths[i].value * mm;
            fixed += out[i];
            break;
        case ReportWidth::Unit::Percent:
            out[i] = widths[i].value * total / 100.0;
            fixed += out[i];
            break;
        case ReportWidth::Unit::Rest:
            shares += widths[i].value;
            break;
        }
    }
    // Clamped so an overflowing fixed sum never gives Rest columns a negative width.
    const double rest = qMax(0.0, total - fixed);
    const double shrink = fixed > total && fixed > 0 ? total / fixed : 1.0;
    for (qsizetype i = 0; i < widths.size(); ++i) {
        // The shares > 0 test keeps Rest columns whose values sum to zero from dividing by zero.
        if (widths[i].unit == ReportWidth::Unit::Rest)
            out[i] = shares > 0 ? rest * widths[i].value / shares : 0;
        else
            out[i] *= shrink;
    }
    return out;
}

// What laying out reads: a copy of the template (the report may load another while the
// document lives), the variables, the object hook and the data sets.
struct LayoutInputs
{
    ReportTemplate tmpl;
    Report::Variables variables;
    Report::ObjectHook hook;
    // Keyed by the name a data band refers to; a missing or null entry makes pagination throw.
    QHash<QString, std::shared_ptr<ReportDataSet>> dataSets;
};

// A data band as its rows are laid out.
struct RowBand
{
    const ReportBand* band = nullptr;
    std::shared_ptr<ReportDataSet> data;
    // Widths, rich flags and aligns hold the band's columns repeated `across` times, so entry i
    // belongs to column i modulo the column count, of record i divided by it within a group.
    QList<double> widths;
    QList<bool> rich;
    QList<Qt::Alignment> aligns;
    QFont font;
    std::shared_ptr<const ReportText::Measure> measure; // of the font
    int across = 1;       // records side by side in one table row (label sheets)
    double minHeight = 0; // least height of a table row
    // Table rows needed: records divided by across, rounded up; e.g. 7 records at across 3 give 3
    // rows, the last holding one record.
    int groups() const { return data ? (data->rowCount() + across - 1) / across : 0; }
};

// One piece of a page at its place: a block laid out once (titles, headings), or a data row
// laid out when the page is.
struct Piece
{
    std::shared_ptr<const Block> block; // null for a data row
    // Index into the Paginator's RowBand list, with `row` the group within it; both stay -1 for a
    // ready block.
    int band = -1;
    int row = -1;
    // Top-left of the piece in page units, margins included.
    QPointF at;
};

// What one output sheet holds, kept so its content can be rebuilt when the sheet is drawn.
struct PagePlan
{
    int origin = 0; // the template page it was laid out from
    QList<Piece> pieces;
};

// The laying out of objects, shared by page breaking and the pages' content.
class Layout
{
public:
    // The inputs are shared, so the Paginator's Layout and the copy given to LaidOutOnDemand read
    // the same template copy and data sets.
    explicit Layout(std::shared_ptr<const LayoutInputs> inputs) : m_in(std::move(inputs)) {}

    const ReportTemplate& tmpl() const { return m_in->tmpl; }
    const LayoutInputs& inputs() const { return *m_in; }

    QString variable(const QString& name) const
    {
        // Without a variable handler every name expands to empty text.
        return m_in->variables ? m_in->variables(name) : QString();
    }

    // Starts from the template's base font; a band size overrides it and the style's size
    // overrides both. A negative bold or italic keeps the base setting, 1 sets it and any other
    // value clears it.
    QFont font(const ReportTextStyle& style, double bandSize) const
    {
        QFont f = tmpl().baseFont();
        if (bandSize > 0)
            f.setPointSizeF(bandSize);
        if (style.fontSize > 0)
            f.setPointSizeF(style.fontSize);
        if (style.bold >= 0)
            f.setBold(style.bold == 1);
        if (style.italic >= 0)
            f.setItalic(style.italic == 1);
        return f;
    }

    // A text item with its content already expanded.
    Block layText(const ReportItem& item, const QString& content, double width, double bandSize) const
    {
        Block block;
        // Padding is in millimetres and insets all sides: the text wraps at width minus twice the
        // padding (at least 1 unit), e.g. 2 mm padding wraps at width minus 4 mm, and the block is
        // the text height plus both paddings.
        const double pad = item.padding * mm;
        auto text = std::make_shared<ReportText>(content, item.text.isRich(), font(item.style, bandSize),
                                                 horizontal(item.style.align), qMax(1.0, width - 2 * pad));
        block.height = text->height() + 2 * pad;
        // A box is added only when there is a fill or a frame; the frame thickness converts from
        // millimetres.
        if (item.fill.isValid() || item.frame > 0)
            block.boxes.append({QRectF(0, 0, width, block.height), item.fill, item.frame * mm});
        block.texts.append({QRectF(pad, pad, width - 2 * pad, text->height()), text});
        return block;
    }

    // Stacks items top to bottom at full width, a running y giving each its offset; `lookup`
    // resolves variable names as texts expand. Rows recurse into their cells with the same lookup.
    template <typename Lookup>
    Block layItems(const QList<ReportItem>& items, double width, double bandSize, const Lookup& lookup) const
    {
        Block block;
        double y = 0;
        for (const ReportItem& item : items) {
            switch (item.kind) {
            case ReportItem::Kind::Text: {
                const Block text = layText(item, item.text.expand(lookup), width, bandSize);
                block.append(text, QPointF(0, y));
                y += text.height;
                break;
            }
            // The hook supplies the image by the item's name. The image is scaled into width by
            // height keeping its aspect ratio and placed left, right or centred within the full
            // width.
            case ReportItem::Kind::Picture: {
                const double w = qMin(item.width * mm, width);
                const double h = item.height * mm;
                ReportObject object{item.name, {}};
                if (m_in->hook)
                    m_in->hook(object);
                if (!object.picture.isNull()) {
                    const QSizeF size =
                        QSizeF(object.picture.size()).scaled(QSizeF(w, h), Qt::KeepAspectRatio);
                    const Qt::Alignment align = horizontal(item.style.align);
                    double x = 0;
                    if (align & Qt::AlignRight)
                        x = width - size.width();
                    else if (align & Qt::AlignHCenter)
                        x = (width - size.width()) / 2;
                    block.pictures.append({QRectF(QPointF(x, y), size), object.picture});
                }
                // The whole slot height is used even when nothing or a smaller image is drawn, so
                // later items keep their place.
                y += h;
                break;
            }
            case ReportItem::Kind::Line: {
                const double t = item.thickness * mm;
                // A line takes its thickness plus 0.5 mm above and below, the stroke centred
                // within its thickness.
                y += 0.5 * mm;
                block.lines.append({QLineF(0, y + t / 2, width, y + t / 2), t});
                y += t + 0.5 * mm;
                break;
            }
            case ReportItem::Kind::Space:
                y += item.height * mm;
                break;
            // Cell widths resolve against the available width; each cell's content is laid out
            // inside its padding, and the row takes the tallest cell plus its padding, so every
            // cell box shares one height.
            case ReportItem::Kind::Row: {
                QList<ReportWidth> specs;
                for (const ReportCell& cell : item.cells)
                    specs.append(cell.width);
                const QList<double> widths = resolveWidths(specs, width);
                QList<Block> cells;
                double rowHeight = 0;
                for (qsizetype i = 0; i < item.cells.size(); ++i) {
                    const double pad = item.cells[i].padding * mm;
                    cells.append(
                        layItems(item.cells[i].items, qMax(1.0, widths[i] - 2 * pad), bandSize, lookup));
                    rowHeight = qMax(rowHeight, cells.last().height + 2 * pad);
                }
                double x = 0;
                for (qsizetype i = 0; i < item.cells.size(); ++i) {
                    const ReportCell& cell = item.cells[i];
                    if (cell.fill.isValid() || cell.frame > 0)
                        block.boxes.append({QRectF(x, y, widths[i], rowHeight), cell.fill, cell.frame * mm});
                    // Content is offset by the cell's padding on both axes, while the box spans
                    // the whole cell.
                    block.append(cells[i], QPointF(x + cell.padding * mm, y + cell.padding * mm));
                    x += widths[i];
                }
                y += rowHeight;
                break;
            }
            }
        }
        // Includes the space reserved by pictures, lines and spacers, not only drawn content.
        block.height = y;
        return block;
    }

    // One table row: a text per column, laid out side by side and centred vertically.
    Block layTableRow(const QList<double>& widths, const QList<QString>& texts, const QList<bool>& rich,
                      const QList<Qt::Alignment>& aligns, const QFont& font, bool grid, const QColor& fill,
                      double minHeight = 0) const
    {
        // Row height is the tallest wrapped cell text plus twice cellPadY, never below minHeight.
        // Each column gets a box when there is a grid or a fill, with a gridLine border only for a
        // grid. Texts are inset by cellPadX and centred: in a 40-unit row a 20-unit text starts at
        // 10.
        Block block;
        QList<std::shared_ptr<ReportText>> laid;
        double height = minHeight;
        for (qsizetype i = 0; i < widths.size(); ++i) {
            laid.append(std::make_shared<ReportText>(texts[i], rich[i], font, aligns[i],
                                                     qMax(1.0, widths[i] - 2 * cellPadX)));
            height = qMax(height, laid.last()->height() + 2 * cellPadY);
        }
        double x = 0;
        for (qsizetype i = 0; i < widths.size(); ++i) {
            if (grid || fill.isValid())
                block.boxes.append({QRectF(x, 0, widths[i], height), fill, grid ? gridLine : 0});
            const double th = laid[i]->height();
            block.texts.append(
                {QRectF(x + cellPadX, (height - th) / 2, widths[i] - 2 * cellPadX, th), laid[i]});
            x += widths[i];
        }
        block.height = height;
        return block;
    }

    // The texts of one table row: with across="n", the n records of group `row` side by side (the
    // last group of a label sheet may be short: its missing cells are not drawn).
    QList<QString> rowTexts(const RowBand& band, int row) const
    {
        // Only reached for pieces of bands whose data set was found non-null.
        const ReportDataSet& data = *band.data;
        QList<QString> texts;
        // Group `row` covers records from row times across up to the next group's start, clipped
        // at rowCount; e.g. across 3 with 7 records, row 2 holds record 6 alone and gives one set
        // of column texts.
        const int first = row * band.across;
        const int last = qMin(first + band.across, data.rowCount());
        for (int record = first; record < last; ++record) {
            // Names resolve in order: # gives the 1-based record number, then the data set's
            // columns, then the report variables.
            auto lookup = [&](const QString& name) {
                if (name == QLatin1String("#"))
                    return QString::number(record + 1);
                if (data.hasColumn(name))
                    return data.value(record, name);
                return variable(name);
            };
            for (const ReportColumn& column : band.band->columns)
                texts.append(column.value.expand(lookup));
        }
        return texts;
    }

    Block layRow(const RowBand& band, int row) const
    {
        const QList<QString> texts = rowTexts(band, row);
        const qsizetype cells = texts.size();
        // Only as many widths, rich flags and aligns as there are texts are taken, so a short last
        // label group fills its cells from the left.
        return layTableRow(band.widths.first(cells), texts, band.rich.first(cells), band.aligns.first(cells),
                           band.font, band.band->grid, {}, band.minHeight);
    }

    // The height layRow() gives the row, without keeping (mostly without making) its layouts.
    double rowHeight(const RowBand& band, int row) const
    {
        const QList<QString> texts = rowTexts(band, row);
        // Uses the same texts, wrap widths, padding and minimum as layTableRow but measures with
        // the band's shared Measure, so pagination can size each row without keeping ReportText
        // objects.
        double height = band.minHeight;
        for (qsizetype i = 0; i < texts.size(); ++i)
            height = qMax(height, band.measure->height(texts[i], band.rich[i], band.aligns[i],
                                                       qMax(1.0, band.widths[i] - 2 * cellPadX)) +
                                      2 * cellPadY);
        return height;
    }

    static QSizeF pageSizeMm(const ReportPage& page)
    {
        // Every template page is A4; only the orientation differs, landscape swapping width and
        // height.
        const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
        return page.orientation == QPageLayout::Landscape ? a4.transposed() : a4;
    }

    Block headerOrFooter(const ReportPage& page, ReportBand::Kind kind, int number, int total) const
    {
        // Bands of the given kind stack in template order across the width between margins; PAGE
        // and PAGES expand to the given number and total, other names to the variables, and band
        // size 0 leaves the base font.
        const double width = pageSizeMm(page).width() - page.margins.left() - page.margins.right();
        auto lookup = [&](const QString& name) {
            if (name == QLatin1String("PAGE"))
                return QString::number(number);
            if (name == QLatin1String("PAGES"))
                return QString::number(total);
            return variable(name);
        };
        Block all;
        for (const ReportBand& band : page.bands) {
            if (band.kind != kind)
                continue;
            const Block block = layItems(band.items, width * mm, 0, lookup);
            all.append(block, QPointF(0, all.height));
            all.height += block.height;
        }
        return all;
    }

private:
    std::shared_ptr<const LayoutInputs> m_in;
};

// The pages' content, laid out when a page is asked for.
class LaidOutOnDemand : public ReportDocument::Source
{
public:
    LaidOutOnDemand(Layout layout, QList<RowBand> bands, QList<PagePlan> plans)
        : m_layout(std::move(layout)), m_bands(std::move(bands)), m_plans(std::move(plans))
    {
    }

    Block content(int index) const override
    {
        // Stored blocks are placed as they are, data rows are laid out now from their band and
        // group. The header then goes at the top margin and the footer so that its bottom meets
        // the bottom margin.
        const PagePlan& plan = m_plans[index];
        Block content;
        for (const Piece& piece : plan.pieces) {
            if (piece.block)
                content.append(*piece.block, piece.at);
            else
                content.append(m_layout.layRow(m_bands[piece.band], piece.row), piece.at);
        }
        const ReportPage& page = m_layout.tmpl().pages()[plan.origin];
        const QSizeF size = Layout::pageSizeMm(page) * mm;
        const int number = index + 1;
        // The total counts the sheets of the whole document, across all template pages.
        const int total = int(m_plans.size());
        const Block header = m_layout.headerOrFooter(page, ReportBand::Kind::PageHeader, number, total);
        content.append(header, QPointF(page.margins.left() * mm, page.margins.top() * mm));
        const Block footer = m_layout.headerOrFooter(page, ReportBand::Kind::PageFooter, number, total);
        content.append(footer, QPointF(page.margins.left() * mm,
                                       size.height() - page.margins.bottom() * mm - footer.height));
        return content;
    }

private:
    Layout m_layout;
    QList<RowBand> m_bands;
    QList<PagePlan> m_plans;
};

// Breaks the template into pages: everything but the data rows is laid out once, the rows
// are only measured, and each page keeps where its pieces go.
class Paginator
{
public:
    Paginator(Layout layout, ReportDocument& document) : m_layout(std::move(layout)), m_document(document) {}

    void run()
    {
        const ReportTemplate& tmpl = m_layout.tmpl();
        // Emptied template pages produce no sheets; each other one starts at least one new sheet.
        for (int i = 0; i < tmpl.pageCount(); ++i)
            if (!tmpl.pages()[i].emptied)
                layPage(i);
        // The source receives copies of the bands and plans gathered here, together with the
        // shared layout.
        m_document.setSource(std::make_shared<LaidOutOnDemand>(m_layout, m_bands, m_plans));
    }

private:
    void layData(const ReportBand& band)
    {
        // A missing or null data set stops the whole report with an error naming the template and
        // the set.
        const auto found = m_layout.inputs().dataSets.constFind(band.dataSet);
        if (found == m_layout.inputs().dataSets.constEnd() || !*found)
            throw AppError(
                QStringLiteral("Szablon raportu „%1” potrzebuje zbioru danych „%2”, którego nie podano.")
                    .arg(m_layout.tmpl().path(), band.dataSet));
        RowBand rows;
        rows.band = &band;
        rows.data = *found;
        // Called before any row is counted or measured, so rowCount() and value() see the prepared
        // rows.
        rows.data->prepare();

        // With across="n" a table row holds n records side by side, the columns repeated: the
        // columns' widths are shared out over the whole group.
        rows.across = qMax(1, band.across);
        // In millimetres; 0 lets the texts alone decide the height.
        rows.minHeight = band.rowHeight * mm;
        QList<ReportWidth> specs;
        QList<QString> titles;
        bool hasTitles = false;
        for (int k = 0; k < rows.across; ++k) {
            for (const ReportColumn& column : band.columns) {
                specs.append(column.width);
                rows.aligns.append(column.align);
                rows.rich.append(column.value.isRich());
                // A '|' in a column title becomes a line break in the header cell.
                titles.append(QString(column.title).replace(QLatin1Char('|'), QLatin1Char('\n')));
                hasTitles = hasTitles || !column.title.isEmpty();
            }
        }
        // All across copies resolve against the full content width; e.g. with across 2 and two 25%
        // columns, each record spans half the width.
        rows.widths = resolveWidths(specs, m_width);
        rows.font = m_layout.font({}, band.fontSize);
        rows.measure = std::make_shared<const ReportText::Measure>(rows.font);
        QFont headerFont = rows.font;
        headerFont.setBold(true);

        auto header = std::make_shared<Block>();
        if (hasTitles) {
            *header = m_layout.layTableRow(rows.widths, titles, QList<bool>(titles.size(), false),
                                           QList<Qt::Alignment>(titles.size(), Qt::AlignHCenter), headerFont,
                                           band.grid, band.headerFill);
            // Without a grid a rule under the titles separates them from the rows, its thickness
            // added to the header's height.
            if (!band.grid) {
                header->lines.append({QLineF(0, header->height, m_width, header->height), gridLine});
                header->height += gridLine;
            }
        }
        // The band's position in m_bands, by which data-row pieces find it again when the sheet is
        // drawn.
        const int bandIndex = int(m_bands.size());
        m_bands.append(rows);

        // The footer (the table's totals) goes with the last row: when both do not fit, the last
        // row starts the next sheet, under its header, rather than leaving the footer alone there.
        std::shared_ptr<const Block> footer;
        if (!band.footer.isEmpty())
            footer =
                std::make_shared<Block>(m_layout.layItems(band.footer, m_width, band.fontSize, variables()));
        const double footerHeight = footer ? footer->height : 0;
        const int count = rows.groups();
        // Rows are only measured here. The first row must fit together with the header; a later
        // row that does not fit starts a new sheet, repeating the header if the band asks. The
        // last row's check adds the footer: with 30 units left, a 20-unit last row and a 15-unit
        // footer need 35, so the row moves on.
        for (int row = 0; row < count; ++row) {
            const double height = m_layout.rowHeight(rows, row);
            const double kept = row == count - 1 ? height + footerHeight : height;
            if (row == 0) {
                ensureRoom(header->height + kept);
                placeHere(header);
            } else if (!fits(kept)) {
                newPage();
                if (band.repeatHeader)
                    placeHere(header);
            }
            // A data-row piece: no block, just this band and group at the current position.
            m_plans.last().pieces.append({nullptr, bandIndex, row, QPointF(m_left, m_y)});
            m_y += height;
        }
        // With no rows the header alone is placed, through place() so it can still move to a new
        // sheet.
        if (count == 0)
            place(header);
        if (footer)
            place(footer);
    }

    // Lookup for blocks laid out during pagination: report variables only, no page numbers or
    // record names. It captures this, so it must not outlive the Paginator.
    std::function<QString(const QString&)> variables() const
    {
        return [this](const QString& n) { return m_layout.variable(n); };
    }

    void layPage(int index)
    {
        m_page = &m_layout.tmpl().pages()[index];
        m_pageIndex = index;
        const QSizeF size = Layout::pageSizeMm(*m_page) * mm;
        m_left = m_page->margins.left() * mm;
        m_width = size.width() - (m_page->margins.left() + m_page->margins.right()) * mm;
        // Header and footer are measured with wide page numbers; the real ones come with each page.
        const Block header = m_layout.headerOrFooter(*m_page, ReportBand::Kind::PageHeader, 9999, 9999);
        const Block footer = m_layout.headerOrFooter(*m_page, ReportBand::Kind::PageFooter, 9999, 9999);
        // Content runs from below the page header, plus bandGap when there is one, to above the
        // footer likewise; every fits() check is bounded by these.
        m_top = m_page->margins.top() * mm + (header.height > 0 ? header.height + bandGap : 0);
        m_limit =
            size.height() - m_page->margins.bottom() * mm - (footer.height > 0 ? footer.height + bandGap : 0);
        // Each template page begins on a fresh sheet, even when it holds only header and footer
        // bands.
        newPage();
        // Bands are handled in template order; header and footer bands are skipped here because
        // LaidOutOnDemand draws them on every sheet.
        for (const ReportBand& band : m_page->bands) {
            switch (band.kind) {
            case ReportBand::Kind::ReportTitle:
            case ReportBand::Kind::ReportSummary:
                placeFlowing(band.items);
                break;
            case ReportBand::Kind::Data:
                layData(band);
                break;
            case ReportBand::Kind::PageHeader:
            case ReportBand::Kind::PageFooter:
                break;
            }
        }
    }

    // A title or summary is kept whole on one sheet. One taller than a sheet flows over sheets item
    // by item, and a plain text line by line, rather than running past the page footer and off
    // the paper.
    void placeFlowing(const QList<ReportItem>& items)
    {
        const auto lookup = variables();
        QList<std::shared_ptr<const Block>> pieces;
        auto whole = std::make_shared<Block>();
        for (const ReportItem& item : items) {
            // Each item is laid out alone so it can be placed by itself when the whole does not
            // fit; the whole block is their stack.
            auto piece = std::make_shared<const Block>(m_layout.layItems({item}, m_width, 0, lookup));
            whole->append(*piece, QPointF(0, whole->height));
            whole->height += piece->height;
            pieces.append(piece);
        }
        // The whole is compared with a full sheet's room, not what is left, since place() moves it
        // to a new sheet when needed; the 0.01 absorbs rounding, as in fits().
        if (whole->height <= m_limit - m_top + 0.01) {
            place(whole);
            return;
        }
        for (qsizetype i = 0; i < items.size(); ++i) {
            const ReportItem& item = items[i];
            // Only a plain text without frame, fill or padding can be split; any other item is
            // placed whole, overflowing when taller than a sheet.
            if (item.kind == ReportItem::Kind::Text && !item.text.isRich() && item.frame <= 0 &&
                !item.fill.isValid() && item.padding <= 0)
                flowText(item, item.text.expand(lookup));
            else
                place(pieces[i]);
        }
    }

    // Places the lines of a plain text that fit on the sheet, and the rest on the next sheets.
    void flowText(const ReportItem& item, QString text)
    {
        // Each round lays out the remaining text. What fits is placed and the loop ends; otherwise
        // the characters that fit in the space left go here, and the rest continues on a new
        // sheet.
        for (;;) {
            auto block = std::make_shared<const Block>(m_layout.layText(item, text, m_width, 0));
            if (fits(block->height)) {
                placeHere(block);
                return;
            }
            const int cut = block->texts.first().text->fittingLength(m_limit - m_y);
            // The cut must place something now and leave something for later; a cut of 0 on a
            // partly filled sheet only moves on to a new sheet and retries.
            if (cut > 0 && cut < text.size()) {
                QString head = text.left(cut);
                if (head.endsWith(QLatin1Char('\n')))
                    head.chop(1); // the break between the sheets takes the line break's place
                placeHere(std::make_shared<const Block>(m_layout.layText(item, head, m_width, 0)));
                text = text.mid(cut);
            } else if (m_y <= m_top + 0.01) {
                placeHere(block); // not one line fits a whole sheet: printed as far as it goes
                return;
            }
            newPage();
        }
    }

    void newPage()
    {
        // A sheet in the current template page's orientation and A4 size; its plan starts empty
        // and y returns to the content top.
        ReportDocument::Page page;
        page.orientation = m_page->orientation;
        page.size = Layout::pageSizeMm(*m_page) * mm;
        m_document.addPage(std::move(page));
        m_plans.append(PagePlan{m_pageIndex, {}});
        m_y = m_top;
    }

    // The 0.01-unit tolerance keeps rounding from pushing a block that exactly fills the room onto
    // a new sheet.
    bool fits(double height) const { return m_y + height <= m_limit + 0.01; }
    // A block that does not fit goes to a new page, unless the page is still empty (a block
    // taller than a page is printed as far as it goes).
    void ensureRoom(double height)
    {
        if (!fits(height) && m_y > m_top + 0.01)
            newPage();
    }
    void place(const std::shared_ptr<const Block>& block)
    {
        ensureRoom(block->height);
        placeHere(block);
    }
    // Places at the current position without checking room; callers check first when needed.
    void placeHere(const std::shared_ptr<const Block>& block)
    {
        m_plans.last().pieces.append({block, -1, -1, QPointF(m_left, m_y)});
        m_y += block->height;
    }

    Layout m_layout;
    ReportDocument& m_document;
    QList<RowBand> m_bands;
    QList<PagePlan> m_plans;

    // The template page being paginated and its geometry in units: left margin, width between
    // margins, content top and bottom limit, and the next free y on the current sheet.
    const ReportPage* m_page = nullptr;
    int m_pageIndex = 0;
    double m_left = 0, m_width = 0, m_top = 0, m_limit = 0, m_y = 0;
};

} // namespace

void Report::loadTemplate(const QString& path)
{
    // Resetting first leaves no template held when load() throws, so hasTemplate() then reports
    // false.
    m_template.reset();
    m_template = ReportTemplate::load(path);
}

const ReportTemplate& Report::reportTemplate() const
{
    if (!m_template)
        throw AppError(QStringLiteral("Nie wczytano szablonu raportu."));
    return *m_template;
}

void Report::emptyPage(int index)
{
    if (!m_template)
        throw AppError(QStringLiteral("Nie wczytano szablonu raportu."));
    m_template->emptyPage(index);
}

void Report::setDataSet(const QString& name, std::shared_ptr<ReportDataSet> dataSet)
{
    m_dataSets.insert(name, std::move(dataSet));
}

void Report::setDataSet(const QString& name, const DbfTable& table)
{
    setDataSet(name, std::make_shared<DbfReportDataSet>(table));
}

ReportDocument Report::prepare() const
{
    ReportDocument document;
    document.setTitle(m_title);
    // Throws through reportTemplate() when no template is loaded; the data sets are shared with
    // the report rather than copied.
    auto inputs =
        std::make_shared<LayoutInputs>(LayoutInputs{reportTemplate(), m_variables, m_objectHook, m_dataSets});
    // Pagination adds the sheets and sets the on-demand source; errors from missing data sets or
    // the hook propagate to the caller.
    Paginator(Layout(std::move(inputs)), document).run();
    return document;
}

#include "common/report/Report.h"

#include "common/report/DbfReportDataSet.h"
#include "common/report/ReportText.h"
#include "store/AppError.h"

#include <QPageSize>

namespace {

using Block = ReportDocument::Block;
constexpr double mm = ReportDocument::unitsPerMm;
// Cell padding of data tables.
constexpr double cellPadX = 1.0 * mm;
constexpr double cellPadY = 0.7 * mm;
constexpr double gridLine = 0.2 * mm;
// Space between the page header or footer and the flowing content.
constexpr double bandGap = 2.0 * mm;

Qt::Alignment horizontal(Qt::Alignment align, Qt::Alignment fallback = Qt::AlignLeft)
{
    const Qt::Alignment h = align & Qt::AlignHorizontal_Mask;
    return h ? h : fallback;
}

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
    const double rest = qMax(0.0, total - fixed);
    const double shrink = fixed > total && fixed > 0 ? total / fixed : 1.0;
    for (qsizetype i = 0; i < widths.size(); ++i) {
        if (widths[i].unit == ReportWidth::Unit::Rest)
            out[i] = shares > 0 ? rest * widths[i].value / shares : 0;
        else
            out[i] *= shrink;
    }
    return out;
}

class Layouter
{
public:
    Layouter(const ReportTemplate& tmpl, const Report::Variables& variables, const Report::ObjectHook& hook,
             const QHash<QString, std::shared_ptr<ReportDataSet>>& dataSets, ReportDocument& document)
        : m_template(tmpl), m_variables(variables), m_hook(hook), m_dataSets(dataSets), m_document(document)
    {
    }

    void run()
    {
        for (int i = 0; i < m_template.pageCount(); ++i)
            if (!m_template.pages()[i].emptied)
                layPage(i);
        const int total = m_document.pageCount();
        for (int i = 0; i < total; ++i)
            addHeaderAndFooter(i, total);
    }

private:
    QString variable(const QString& name) const { return m_variables ? m_variables(name) : QString(); }

    QFont font(const ReportTextStyle& style, double bandSize) const
    {
        QFont f = m_template.baseFont();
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

    template <typename Lookup>
    Block layItems(const QList<ReportItem>& items, double width, double bandSize, const Lookup& lookup) const
    {
        Block block;
        double y = 0;
        for (const ReportItem& item : items) {
            switch (item.kind) {
            case ReportItem::Kind::Text: {
                const double pad = item.padding * mm;
                auto text = std::make_shared<ReportText>(
                    item.text.expand(lookup), item.text.isRich(), font(item.style, bandSize),
                    horizontal(item.style.align), qMax(1.0, width - 2 * pad));
                const double h = text->height() + 2 * pad;
                if (item.fill.isValid() || item.frame > 0)
                    block.boxes.append({QRectF(0, y, width, h), item.fill, item.frame * mm});
                block.texts.append({QRectF(pad, y + pad, width - 2 * pad, text->height()), text});
                y += h;
                break;
            }
            case ReportItem::Kind::Picture: {
                const double w = qMin(item.width * mm, width);
                const double h = item.height * mm;
                ReportObject object{item.name, {}};
                if (m_hook)
                    m_hook(object);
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
                y += h;
                break;
            }
            case ReportItem::Kind::Line: {
                const double t = item.thickness * mm;
                y += 0.5 * mm;
                block.lines.append({QLineF(0, y + t / 2, width, y + t / 2), t});
                y += t + 0.5 * mm;
                break;
            }
            case ReportItem::Kind::Space:
                y += item.height * mm;
                break;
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
                    block.append(cells[i], QPointF(x + cell.padding * mm, y + cell.padding * mm));
                    x += widths[i];
                }
                y += rowHeight;
                break;
            }
            }
        }
        block.height = y;
        return block;
    }

    // One table row: a text per column, laid out side by side and centred vertically.
    Block layTableRow(const QList<double>& widths, const QList<QString>& texts, const QList<bool>& rich,
                      const QList<Qt::Alignment>& aligns, const QFont& font, bool grid, const QColor& fill,
                      double minHeight = 0) const
    {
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

    void layData(const ReportBand& band)
    {
        const auto found = m_dataSets.constFind(band.dataSet);
        if (found == m_dataSets.constEnd() || !*found)
            throw AppError(
                QStringLiteral("Szablon raportu „%1” potrzebuje zbioru danych „%2”, którego nie podano.")
                    .arg(m_template.path(), band.dataSet));
        ReportDataSet& data = **found;
        data.prepare();

        // With across="n" a table row holds n records side by side, the columns repeated: the
        // columns' widths are shared out over the whole group.
        const int across = qMax(1, band.across);
        QList<ReportWidth> specs;
        QList<Qt::Alignment> aligns;
        QList<QString> titles;
        bool hasTitles = false;
        for (int k = 0; k < across; ++k) {
            for (const ReportColumn& column : band.columns) {
                specs.append(column.width);
                aligns.append(column.align);
                titles.append(QString(column.title).replace(QLatin1Char('|'), QLatin1Char('\n')));
                hasTitles = hasTitles || !column.title.isEmpty();
            }
        }
        const QList<double> widths = resolveWidths(specs, m_width);
        QFont rowFont = font({}, band.fontSize);
        QFont headerFont = rowFont;
        headerFont.setBold(true);

        Block header;
        if (hasTitles) {
            header = layTableRow(widths, titles, QList<bool>(titles.size(), false),
                                 QList<Qt::Alignment>(titles.size(), Qt::AlignHCenter), headerFont, band.grid,
                                 band.headerFill);
            if (!band.grid) {
                header.lines.append({QLineF(0, header.height, m_width, header.height), gridLine});
                header.height += gridLine;
            }
        }

        const int rows = data.rowCount();
        QList<bool> rich;
        for (int k = 0; k < across; ++k)
            for (const ReportColumn& column : band.columns)
                rich.append(column.value.isRich());
        const double minHeight = band.rowHeight * mm;
        for (int row = 0; row < rows; row += across) {
            QList<QString> texts;
            const int group = qMin(across, rows - row);
            for (int k = 0; k < group; ++k) {
                const int record = row + k;
                auto lookup = [&](const QString& name) {
                    if (name == QLatin1String("#"))
                        return QString::number(record + 1);
                    if (data.hasColumn(name))
                        return data.value(record, name);
                    return variable(name);
                };
                for (const ReportColumn& column : band.columns)
                    texts.append(column.value.expand(lookup));
            }
            // The last group of a label sheet may be short: its missing cells are not drawn.
            const qsizetype cells = texts.size();
            const Block block = layTableRow(widths.first(cells), texts, rich.first(cells),
                                            aligns.first(cells), rowFont, band.grid, {}, minHeight);
            if (row == 0) {
                ensureRoom(header.height + block.height);
                placeHere(header);
            } else if (!fits(block.height)) {
                newPage();
                if (band.repeatHeader)
                    placeHere(header);
            }
            placeHere(block);
        }
        if (rows == 0)
            place(header);
        if (!band.footer.isEmpty())
            place(layItems(band.footer, m_width, band.fontSize,
                           [this](const QString& n) { return variable(n); }));
    }

    void layPage(int index)
    {
        m_page = &m_template.pages()[index];
        m_pageIndex = index;
        const QSizeF size = pageSizeMm(*m_page) * mm;
        m_left = m_page->margins.left() * mm;
        m_width = size.width() - (m_page->margins.left() + m_page->margins.right()) * mm;
        // Header and footer are measured with wide page numbers; the real ones come at the end.
        const Block header = headerOrFooter(*m_page, ReportBand::Kind::PageHeader, 9999, 9999);
        const Block footer = headerOrFooter(*m_page, ReportBand::Kind::PageFooter, 9999, 9999);
        m_top = m_page->margins.top() * mm + (header.height > 0 ? header.height + bandGap : 0);
        m_limit =
            size.height() - m_page->margins.bottom() * mm - (footer.height > 0 ? footer.height + bandGap : 0);
        newPage();
        for (const ReportBand& band : m_page->bands) {
            switch (band.kind) {
            case ReportBand::Kind::ReportTitle:
            case ReportBand::Kind::ReportSummary:
                place(layItems(band.items, m_width, 0, [this](const QString& n) { return variable(n); }));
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

    static QSizeF pageSizeMm(const ReportPage& page)
    {
        const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
        return page.orientation == QPageLayout::Landscape ? a4.transposed() : a4;
    }

    Block headerOrFooter(const ReportPage& page, ReportBand::Kind kind, int number, int total) const
    {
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

    void addHeaderAndFooter(int physical, int total)
    {
        const ReportPage& page = m_template.pages()[m_origins[physical]];
        const QSizeF size = pageSizeMm(page) * mm;
        ReportDocument::Page& target = m_document.pageAt(physical);
        const Block header = headerOrFooter(page, ReportBand::Kind::PageHeader, physical + 1, total);
        target.content.append(header, QPointF(page.margins.left() * mm, page.margins.top() * mm));
        const Block footer = headerOrFooter(page, ReportBand::Kind::PageFooter, physical + 1, total);
        target.content.append(footer, QPointF(page.margins.left() * mm,
                                              size.height() - page.margins.bottom() * mm - footer.height));
    }

    void newPage()
    {
        ReportDocument::Page page;
        page.orientation = m_page->orientation;
        page.size = pageSizeMm(*m_page) * mm;
        m_document.addPage(std::move(page));
        m_origins.append(m_pageIndex);
        m_y = m_top;
    }

    bool fits(double height) const { return m_y + height <= m_limit + 0.01; }
    // A block that does not fit goes to a new page, unless the page is still empty (a block
    // taller than a page is printed as far as it goes).
    void ensureRoom(double height)
    {
        if (!fits(height) && m_y > m_top + 0.01)
            newPage();
    }
    void place(const Block& block)
    {
        ensureRoom(block.height);
        placeHere(block);
    }
    void placeHere(const Block& block)
    {
        m_document.lastPage().content.append(block, QPointF(m_left, m_y));
        m_y += block.height;
    }

    const ReportTemplate& m_template;
    const Report::Variables& m_variables;
    const Report::ObjectHook& m_hook;
    const QHash<QString, std::shared_ptr<ReportDataSet>>& m_dataSets;
    ReportDocument& m_document;

    const ReportPage* m_page = nullptr;
    int m_pageIndex = 0;
    QList<int> m_origins; // template page of each laid-out page
    double m_left = 0, m_width = 0, m_top = 0, m_limit = 0, m_y = 0;
};

} // namespace

void Report::loadTemplate(const QString& path)
{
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
    Layouter(reportTemplate(), m_variables, m_objectHook, m_dataSets, document).run();
    return document;
}

/*
 * Holds the prepared pages and paints, prints and searches them. Every read of a page's objects
 * goes through content(): without a Source it points into the content stored with the page, and
 * with a Source it asks the source to lay the page out and keeps the result in a newest-first list
 * of six blocks. paintPage draws one block in layout units, print scales each page onto a device
 * sheet, and pageText and find read the placed texts. Size and orientation always come from the
 * stored pages, so the engine adds a Page for every page even when a Source lays out the content.
 */
#include "common/report/ReportDocument.h"

#include "common/report/ReportText.h"
#include "store/AppError.h"

#include <QPagedPaintDevice>
#include <QPainter>

// Copies every object of other into this block, each moved by offset. The height is left
// unchanged, so the caller sets it.
void ReportDocument::Block::append(const Block& other, QPointF offset)
{
    for (const PlacedBox& box : other.boxes)
        boxes.append({box.rect.translated(offset), box.fill, box.border});
    for (const PlacedText& text : other.texts)
        texts.append({text.rect.translated(offset), text.text});
    for (const PlacedPicture& picture : other.pictures)
        pictures.append({picture.rect.translated(offset), picture.image});
    for (const PlacedLine& line : other.lines)
        lines.append({line.line.translated(offset), line.width});
}

void ReportDocument::setSource(std::shared_ptr<const Source> source)
{
    m_source = std::move(source);
    // Clearing the cache drops blocks laid out by the previous source, so content() never hands
    // out a page built by another source.
    m_recent.clear();
}

std::shared_ptr<const ReportDocument::Block> ReportDocument::content(int index) const
{
    // The aliasing shared_ptr has an empty owner. It owns nothing and points into m_pages, so it
    // stays valid only while the page list is not changed.
    if (!m_source)
        return std::shared_ptr<const Block>(std::shared_ptr<const Block>(), &m_pages[index].content);
    for (qsizetype i = 0; i < m_recent.size(); ++i) {
        // A hit moves to the front, so it is the last to be evicted. Example: the list holds pages
        // 3, 5, 7 (newest first); asking for 7 leaves 7, 3, 5.
        if (m_recent[i].first == index) {
            m_recent.move(i, 0);
            return m_recent.first().second;
        }
    }
    // A screenful of pages, and the one a printer is on.
    constexpr qsizetype kept = 6;
    // A miss lays the page out and puts it first. Past six entries the oldest is dropped, but a
    // caller still holding its shared_ptr keeps that block alive.
    auto laid = std::make_shared<const Block>(m_source->content(index));
    m_recent.prepend({index, laid});
    if (m_recent.size() > kept)
        m_recent.removeLast();
    return laid;
}

ReportDocument::Page ReportDocument::page(int index) const
{
    // Size and orientation are copied from the stored page. With a source, the stored content is
    // replaced by a copy of the laid-out block.
    Page page = m_pages[index];
    if (m_source)
        page.content = *content(index);
    return page;
}

QPageLayout ReportDocument::pageLayout(int index) const
{
    // Every page is A4 with zero margins; only the orientation differs from page to page.
    return QPageLayout(QPageSize(QPageSize::A4), m_pages[index].orientation, QMarginsF(0, 0, 0, 0));
}

void ReportDocument::paintPage(QPainter& painter, int index) const
{
    // Holding the shared_ptr keeps the block alive for the whole paint, even if another content()
    // call evicts it from the recent list.
    const std::shared_ptr<const Block> laid = this->content(index);
    const Block& content = *laid;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Fills first, so that text, pictures, lines and borders lie on top of them.
    for (const PlacedBox& box : content.boxes)
        if (box.fill.isValid())
            painter.fillRect(box.rect, box.fill);
    painter.setPen(Qt::black);
    for (const PlacedText& text : content.texts)
        text.text->draw(painter, text.rect.topLeft());
    for (const PlacedPicture& picture : content.pictures)
        painter.drawImage(picture.rect, picture.image);
    for (const PlacedLine& line : content.lines) {
        // FlatCap makes a line end exactly at its end points.
        painter.setPen(QPen(Qt::black, line.width, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(line.line);
    }
    painter.setBrush(Qt::NoBrush);
    // Borders are drawn last, over everything else. A border of zero or less means none.
    for (const PlacedBox& box : content.boxes) {
        if (box.border <= 0)
            continue;
        painter.setPen(QPen(Qt::black, box.border, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.drawRect(box.rect);
    }
    painter.restore();
}

void ReportDocument::print(QPagedPaintDevice& device, int from, int to) const
{
    // A negative or too large end is clamped to the last page, and a negative start to 0. Example:
    // with 5 pages, to = -1 gives 4. With no pages, the loop runs no times, but the painter still
    // begins and ends.
    if (to < 0 || to >= pageCount())
        to = pageCount() - 1;
    from = qMax(from, 0);
    if (from <= to)
        device.setPageLayout(pageLayout(from));
    QPainter painter;
    if (!painter.begin(&device))
        throw AppError(QStringLiteral("Nie można rozpocząć wydruku."));
    for (int i = from; i <= to; ++i) {
        if (i > from) {
            device.setPageLayout(pageLayout(i));
            device.newPage();
        }
        const QSizeF size = m_pages[i].size;
        // The smaller of the two ratios fits the whole page on the sheet and keeps its
        // proportions. Example: an A4 page is 210 / 25.4 × 720 ≈ 5953 units wide; on a sheet 4960
        // pixels wide that gives a scale of about 0.833.
        const double scale = qMin(device.width() / size.width(), device.height() / size.height());
        painter.save();
        painter.scale(scale, scale);
        paintPage(painter, i);
        painter.restore();
    }
    if (!painter.end())
        throw AppError(QStringLiteral("Nie można zakończyć wydruku."));
}

QString ReportDocument::pageText(int index) const
{
    QStringList parts;
    // The plain texts are joined in their placement order, one per line.
    for (const PlacedText& text : content(index)->texts)
        parts.append(text.text->plainText());
    return parts.join(QLatin1Char('\n'));
}

QList<ReportDocument::Match> ReportDocument::find(const QString& text) const
{
    QList<Match> matches;
    // An empty search text finds nothing.
    if (text.isEmpty())
        return matches;
    for (int page = 0; page < pageCount(); ++page) {
        // Each page is laid out in turn, so a search over a source-backed document lays out every
        // page, while the cache keeps only the last six.
        const std::shared_ptr<const Block> laid = content(page);
        for (const PlacedText& placed : laid->texts) {
            const QString& plain = placed.text->plainText();
            for (qsizetype at = plain.indexOf(text, 0, Qt::CaseInsensitive); at >= 0;
                 at = plain.indexOf(text, at + 1, Qt::CaseInsensitive)) {
                QRectF rect;
                // rangeRects gives rectangles in the text's own coordinates, one for each part of
                // the range. They are united into one rectangle and moved onto the page by the
                // text's top-left corner.
                for (const QRectF& part : placed.text->rangeRects(int(at), int(text.size())))
                    rect = rect.isNull() ? part : rect.united(part);
                matches.append({page, rect.translated(placed.rect.topLeft())});
            }
        }
    }
    return matches;
}

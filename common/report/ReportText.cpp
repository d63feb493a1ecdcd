#include "common/report/ReportText.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <array>

namespace {

// Rectangles of a range inside one QTextLayout holding `size` characters from `start` (a
// block's layout inside a QTextDocument does not hold its text itself).
void addRangeRects(const QTextLayout& layout, QPointF offset, int start, int size, int from, int length,
                   QList<QRectF>& out)
{
    const int begin = qMax(from - start, 0);
    const int end = qMin(from + length - start, size);
    if (begin >= end)
        return;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const int lineBegin = qMax(begin, line.textStart());
        const int lineEnd = qMin(end, line.textStart() + line.textLength());
        if (lineBegin >= lineEnd)
            continue;
        const double x1 = line.cursorToX(lineBegin);
        const double x2 = line.cursorToX(lineEnd);
        out.append(QRectF(offset.x() + qMin(x1, x2), offset.y() + line.y(), qAbs(x2 - x1), line.height()));
    }
}

} // namespace

ReportText::ReportText(const QString& text, bool rich, const QFont& font, Qt::Alignment align, double width)
{
    QTextOption option(align);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    if (rich) {
        m_document = std::make_unique<QTextDocument>();
        m_document->documentLayout()->setPaintDevice(layoutDevice());
        m_document->setDocumentMargin(0);
        m_document->setDefaultFont(font);
        m_document->setDefaultTextOption(option);
        m_document->setHtml(text);
        m_document->setTextWidth(width);
        m_height = m_document->size().height();
        m_plain = m_document->toPlainText();
        return;
    }
    m_plain = text;
    QString laid = text;
    laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
    m_layout = std::make_unique<QTextLayout>(laid, font, layoutDevice());
    m_layout->setTextOption(option);
    m_layout->setCacheEnabled(true);
    m_layout->beginLayout();
    double y = 0;
    for (QTextLine line = m_layout->createLine(); line.isValid(); line = m_layout->createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    m_layout->endLayout();
    m_height = y;
}

ReportText::~ReportText() = default;

void ReportText::draw(QPainter& painter, QPointF origin) const
{
    if (m_layout) {
        m_layout->draw(&painter, origin);
        return;
    }
    painter.save();
    painter.translate(origin);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, painter.pen().color());
    m_document->documentLayout()->draw(&painter, context);
    painter.restore();
}

QList<QRectF> ReportText::rangeRects(int from, int length) const
{
    QList<QRectF> rects;
    if (m_layout) {
        addRangeRects(*m_layout, QPointF(), 0, int(m_layout->text().size()), from, length, rects);
        return rects;
    }
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        if (!layout)
            continue;
        // Lines are placed relative to their layout, which sits inside the block's frames.
        addRangeRects(*layout, layout->position(), block.position(), block.length() - 1, from, length, rects);
    }
    return rects;
}

double ReportText::measureHeight(const QString& text, bool rich, const QFont& font, Qt::Alignment align,
                                 double width)
{
    // What one font's letters measure: the advance of each letter of Latin-1 and Latin
    // Extended-A the font has (-1 for the others), and the height of one line of them.
    struct FontFigures
    {
        std::array<float, 0x180> advance;
        double lineHeight = 0;
    };
    static QHash<QString, std::shared_ptr<const FontFigures>> known;
    const QString key = font.key();
    std::shared_ptr<const FontFigures> figures = known.value(key);
    if (!figures) {
        auto made = std::make_shared<FontFigures>();
        const QFontMetricsF metrics(font, layoutDevice());
        for (char32_t c = 0; c < made->advance.size(); ++c) {
            const bool printable = (c >= 0x20 && c < 0x7F) || c >= 0xA0;
            made->advance[c] =
                printable && metrics.inFontUcs4(c) ? float(metrics.horizontalAdvance(QChar(c))) : -1.0f;
        }
        made->lineHeight = ReportText(QStringLiteral("X"), false, font, Qt::AlignLeft, 1e6).height();
        known.insert(key, made);
        figures = made;
    }
    if (!rich && !text.isEmpty()) {
        // Kerning and shaping move letters by far less than the tenth of the width kept free.
        const double room = 0.9 * width;
        double advance = 0;
        bool oneLine = true;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            const float a = u < figures->advance.size() ? figures->advance[u] : -1.0f;
            advance += a;
            if (a < 0 || advance > room) {
                oneLine = false;
                break;
            }
        }
        if (oneLine)
            return figures->lineHeight;
    }
    return ReportText(text, rich, font, align, width).height();
}

QPaintDevice* ReportText::layoutDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        const int dotsPerMeter = qRound(720 / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

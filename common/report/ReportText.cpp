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

int ReportText::fittingLength(double height) const
{
    if (!m_layout)
        return m_height <= height ? int(m_plain.size()) : 0;
    int length = 0;
    for (int i = 0; i < m_layout->lineCount(); ++i) {
        const QTextLine line = m_layout->lineAt(i);
        if (line.y() + line.height() > height)
            break;
        length = line.textStart() + line.textLength();
    }
    return length;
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

// What one font's letters measure: the advance of each letter of Latin-1 and Latin Extended-A
// the font has (-1 for the others), and the height of one line of them.
struct ReportText::Measure::Figures
{
    std::array<float, 0x180> advance;
    double lineHeight = 0;
    // The ten digits have one advance, one (negative part of the) right bearing and no
    // kerning between them, and all break alike: a text of digits only is then laid out
    // exactly as the same number of zeros (row numbers, bar codes, counts).
    bool digitsAlike = false;
};

namespace {

bool digitsLayOutAlike(const QFontMetricsF& metrics, float advance)
{
    // A line breaks where the text passes the width plus any ink beyond the last advance.
    const qreal bearing = qMin(metrics.rightBearing(QLatin1Char('0')), qreal(0));
    for (char16_t a = u'0'; a <= u'9'; ++a) {
        if (metrics.horizontalAdvance(QChar(a)) != advance ||
            qMin(metrics.rightBearing(QChar(a)), qreal(0)) != bearing)
            return false;
        for (char16_t b = u'0'; b <= u'9'; ++b)
            if (metrics.horizontalAdvance(QString(QChar(a)) + QChar(b)) != 2 * qreal(advance))
                return false;
    }
    return true;
}

} // namespace

ReportText::Measure::Measure(const QFont& font) : m_font(font)
{
    static QHash<QString, std::shared_ptr<const Figures>> known;
    const QString key = font.key();
    m_figures = known.value(key);
    if (m_figures)
        return;
    auto made = std::make_shared<Figures>();
    const QFontMetricsF metrics(font, layoutDevice());
    for (char32_t c = 0; c < made->advance.size(); ++c) {
        const bool printable = (c >= 0x20 && c < 0x7F) || c >= 0xA0;
        made->advance[c] =
            printable && metrics.inFontUcs4(c) ? float(metrics.horizontalAdvance(QChar(c))) : -1.0f;
    }
    made->lineHeight = ReportText(QStringLiteral("X"), false, font, Qt::AlignLeft, 1e6).height();
    made->digitsAlike = made->advance[u'0'] > 0 && digitsLayOutAlike(metrics, made->advance[u'0']);
    known.insert(key, made);
    m_figures = made;
}

double ReportText::Measure::height(const QString& text, bool rich, Qt::Alignment align, double width) const
{
    if (rich || text.isEmpty())
        return ReportText(text, rich, m_font, align, width).height();
    // Kerning and shaping move letters by far less than the tenth of the width kept free.
    const double room = 0.9 * width;
    double advance = 0;
    bool oneLine = true;
    bool digits = m_figures->digitsAlike;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        digits = digits && u >= u'0' && u <= u'9';
        if (!oneLine)
            continue;
        const float a = u < m_figures->advance.size() ? m_figures->advance[u] : -1.0f;
        advance += a;
        oneLine = a >= 0 && advance <= room;
    }
    if (oneLine)
        return m_figures->lineHeight;
    if (!digits)
        return ReportText(text, rich, m_font, align, width).height();
    const std::pair<qsizetype, double> key{text.size(), width};
    auto found = m_digitHeights.constFind(key);
    if (found == m_digitHeights.constEnd())
        found = m_digitHeights.insert(
            key, ReportText(QString(text.size(), QLatin1Char('0')), false, m_font, align, width).height());
    return *found;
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

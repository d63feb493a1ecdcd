/*
 * Reads a report template from XML into a base font and a list of pages, each holding bands of
 * items. A Parser walks the file with QXmlStreamReader, recursing from report to pages, bands,
 * columns, rows, cells and items. Any bad element, number, width, alignment, colour or structure
 * throws AppError naming the path and the reader's line. FieldText splits a text into literal
 * parts and [name] field parts, and escapes values for rich text. emptyPage clears a page's bands
 * but keeps the page.
 */
#include "common/report/ReportTemplate.h"

#include "store/AppError.h"

#include <QFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cmath>

namespace {

bool isNameStart(QChar c)
{
    // A name starts with an ASCII letter, '_' or '#', and may go on with ASCII digits. So "[dla]"
    // is a field, while "[1x]" stays literal.
    return (c.isLetter() && c.unicode() < 128) || c == u'_' || c == u'#';
}
bool isNameChar(QChar c)
{
    return isNameStart(c) || (c.isDigit() && c.unicode() < 128);
}

class Parser
{
public:
    Parser(const QByteArray& xml, const QString& path) : m_xml(xml), m_path(path) {}

    void run(QFont& font, QList<ReportPage>& pages)
    {
        // The root element must be <report>. Anything else fails before a font is read.
        if (!m_xml.readNextStartElement() || m_xml.name() != u"report")
            fail(QStringLiteral("brak elementu <report>"));
        // Without attributes the font is DejaVu Sans at 9 points.
        font = QFont(attr(u"font", QStringLiteral("DejaVu Sans")));
        font.setPointSizeF(number(u"size", 9));
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"page")
                pages.append(page());
            else
                unexpected();
        }
        // readNextStartElement also stops on an error, so the error is checked only after the
        // loop.
        if (m_xml.hasError())
            fail(QStringLiteral("niepoprawny zapis XML"));
        if (pages.isEmpty())
            fail(QStringLiteral("szablon nie ma żadnej strony"));
    }

private:
    [[noreturn]] void fail(const QString& why)
    {
        // The line is wherever the reader stands when the failure is raised.
        throw AppError(QStringLiteral("Szablon raportu „%1” jest uszkodzony: %2 (wiersz %3).")
                           .arg(m_path, why)
                           .arg(m_xml.lineNumber()));
    }
    [[noreturn]] void unexpected()
    {
        fail(QStringLiteral("nieznany element <%1>").arg(m_xml.name().toString()));
    }

    QString attr(QStringView name, const QString& fallback = {}) const
    {
        const QXmlStreamAttributes attrs = m_xml.attributes();
        const QString key = name.toString();
        // An attribute that is present but empty returns an empty text, not the fallback.
        return attrs.hasAttribute(key) ? attrs.value(key).toString() : fallback;
    }

    // Empty or absent gives the fallback. An optional "mm" is dropped, and a negative,
    // non-numeric, infinite or NaN value fails. Example: "12.5mm" gives 12.5.
    double number(QStringView name, double fallback)
    {
        QString text = attr(name).trimmed();
        if (text.isEmpty())
            return fallback;
        if (text.endsWith(u"mm"))
            text.chop(2);
        bool ok = false;
        const double value = text.toDouble(&ok);
        // toDouble() takes "inf" and "nan", which no layout can place.
        if (!ok || value < 0 || !std::isfinite(value))
            fail(QStringLiteral("zła liczba w %1=\"%2\"").arg(name.toString(), attr(name)));
        return value;
    }

    int flag(QStringView name)
    {
        const QString text = attr(name).trimmed().toLower();
        if (text.isEmpty())
            return -1;
        // The result has three states: -1 when the attribute is absent, 1 for "1", "true" or
        // "yes", and 0 for any other text, such as "no".
        return text == u"1" || text == u"true" || text == u"yes" ? 1 : 0;
    }

    ReportWidth width(QStringView name)
    {
        QString text = attr(name).trimmed();
        ReportWidth w;
        // Empty or "*" keeps the defaults. "2*" sets the value 2 and leaves the unit at its
        // default, "30%" is a percentage, and "25" or "25mm" are millimetres.
        if (text.isEmpty() || text == u"*")
            return w;
        bool ok = false;
        if (text.endsWith(u'*')) {
            text.chop(1);
            w.value = text.toDouble(&ok);
        } else if (text.endsWith(u'%')) {
            text.chop(1);
            w.unit = ReportWidth::Unit::Percent;
            w.value = text.toDouble(&ok);
        } else {
            if (text.endsWith(u"mm"))
                text.chop(2);
            w.unit = ReportWidth::Unit::Millimetres;
            w.value = text.toDouble(&ok);
        }
        if (!ok || w.value < 0 || !std::isfinite(w.value))
            fail(QStringLiteral("zła szerokość \"%1\"").arg(attr(name)));
        return w;
    }

    Qt::Alignment alignment(Qt::Alignment fallback = {})
    {
        const QString text = attr(u"align").trimmed().toLower();
        if (text.isEmpty())
            return fallback;
        if (text == u"left")
            return Qt::AlignLeft;
        if (text == u"center")
            return Qt::AlignHCenter;
        if (text == u"right")
            return Qt::AlignRight;
        if (text == u"justify")
            return Qt::AlignJustify;
        // Any value other than the four names fails; an absent one gives the fallback.
        fail(QStringLiteral("złe wyrównanie \"%1\"").arg(text));
    }

    QColor color(QStringView name)
    {
        const QString text = attr(name).trimmed();
        if (text.isEmpty())
            return {};
        // QColor::fromString accepts colour names as well as "#" forms.
        const QColor c = QColor::fromString(text);
        if (!c.isValid())
            fail(QStringLiteral("zły kolor \"%1\"").arg(text));
        return c;
    }

    ReportPage page()
    {
        ReportPage p;
        // Only "landscape", in any letter case, changes the orientation; everything else stays
        // portrait.
        if (attr(u"orientation").trimmed().toLower() == u"landscape")
            p.orientation = QPageLayout::Landscape;
        const QString margins = attr(u"margins").simplified();
        if (!margins.isEmpty()) {
            // Takes one number for all four sides, or four in QMarginsF order: left, top, right,
            // bottom. Any other count fails.
            const QStringList parts = margins.split(u' ');
            QList<double> values;
            for (const QString& part : parts) {
                bool ok = false;
                values.append(part.toDouble(&ok));
                if (!ok || !std::isfinite(values.last()))
                    fail(QStringLiteral("złe marginesy \"%1\"").arg(margins));
            }
            if (values.size() == 1)
                p.margins = QMarginsF(values[0], values[0], values[0], values[0]);
            else if (values.size() == 4)
                p.margins = QMarginsF(values[0], values[1], values[2], values[3]);
            else
                fail(QStringLiteral("złe marginesy \"%1\"").arg(margins));
        }
        while (m_xml.readNextStartElement()) {
            ReportBand band;
            const QStringView name = m_xml.name();
            if (name == u"pageHeader")
                band.kind = ReportBand::Kind::PageHeader;
            else if (name == u"pageFooter")
                band.kind = ReportBand::Kind::PageFooter;
            else if (name == u"reportTitle")
                band.kind = ReportBand::Kind::ReportTitle;
            else if (name == u"reportSummary")
                band.kind = ReportBand::Kind::ReportSummary;
            else if (name == u"data") {
                // A <data> band is read by dataBand(), since its children are columns and a footer
                // rather than items.
                p.bands.append(dataBand());
                continue;
            } else
                unexpected();
            band.items = items();
            p.bands.append(band);
        }
        return p;
    }

    ReportBand dataBand()
    {
        ReportBand band;
        band.kind = ReportBand::Kind::Data;
        band.dataSet = attr(u"dataSet").trimmed();
        if (band.dataSet.isEmpty())
            fail(QStringLiteral("pasmo danych bez atrybutu dataSet"));
        // Because flag() returns -1 when the attribute is absent, grid and repeatHeader default to
        // on.
        band.grid = flag(u"grid") != 0;
        band.repeatHeader = flag(u"repeatHeader") != 0;
        band.fontSize = number(u"size", 0);
        band.headerFill = color(u"headerFill");
        const double across = number(u"across", 1);
        // across must be a whole number from 1 to 50, so "2.5" or "0" fails.
        if (across < 1 || across > 50 || across != std::floor(across))
            fail(QStringLiteral("zła liczba w across=\"%1\"").arg(attr(u"across")));
        band.across = int(across);
        band.rowHeight = number(u"rowHeight", 0);
        // rowHeight defaults to 0 and may not exceed 250.
        if (band.rowHeight > 250)
            fail(QStringLiteral("zła liczba w rowHeight=\"%1\"").arg(attr(u"rowHeight")));
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"column") {
                ReportColumn column;
                column.width = width(u"width");
                column.align = alignment(Qt::AlignLeft);
                column.title = attr(u"title");
                // content() reads up to the column's closing tag, so the loop goes on at the next
                // sibling.
                column.value = content();
                band.columns.append(column);
            } else if (m_xml.name() == u"footer") {
                band.footer = items();
            } else
                unexpected();
        }
        // A data band needs at least one column.
        if (band.columns.isEmpty())
            fail(QStringLiteral("pasmo danych „%1” nie ma kolumn").arg(band.dataSet));
        return band;
    }

    QList<ReportItem> items()
    {
        QList<ReportItem> list;
        // Reads items up to the end of the enclosing element. Rows recurse through their cells
        // back into this method.
        while (m_xml.readNextStartElement()) {
            ReportItem item;
            const QStringView name = m_xml.name();
            if (name == u"text") {
                item.kind = ReportItem::Kind::Text;
                boxAttributes(item.frame, item.padding, item.fill);
                item.style.fontSize = number(u"size", 0);
                item.style.bold = flag(u"bold");
                item.style.italic = flag(u"italic");
                item.style.align = alignment();
                item.text = content();
            } else if (name == u"picture") {
                item.kind = ReportItem::Kind::Picture;
                item.name = attr(u"name");
                item.width = number(u"width", 30);
                item.height = number(u"height", 20);
                item.style.align = alignment(Qt::AlignLeft);
                // Pictures, lines and spaces take only attributes, so skipCurrentElement moves
                // past their closing tag.
                m_xml.skipCurrentElement();
            } else if (name == u"line") {
                item.kind = ReportItem::Kind::Line;
                item.thickness = number(u"thickness", 0.3);
                m_xml.skipCurrentElement();
            } else if (name == u"space") {
                item.kind = ReportItem::Kind::Space;
                item.height = number(u"height", 3);
                m_xml.skipCurrentElement();
            } else if (name == u"row") {
                item.kind = ReportItem::Kind::Row;
                // A row may hold only <cell> elements, and each cell holds its own items.
                while (m_xml.readNextStartElement()) {
                    if (m_xml.name() != u"cell")
                        unexpected();
                    ReportCell cell;
                    cell.width = width(u"width");
                    boxAttributes(cell.frame, cell.padding, cell.fill);
                    cell.items = items();
                    item.cells.append(cell);
                }
            } else
                unexpected();
            list.append(item);
        }
        return list;
    }

    void boxAttributes(double& frame, double& padding, QColor& fill)
    {
        frame = number(u"frame", 0);
        // frame is read first because the default padding depends on it: 1 when framed, otherwise
        // 0.
        padding = number(u"padding", frame > 0 ? 1.0 : 0.0);
        fill = color(u"fill");
    }

    // The content of the current element: plain text, or its inner markup when it has
    // child elements (rich text for the text layout).
    FieldText content()
    {
        QString markup;
        QString plain;
        bool rich = false;
        // The writer rebuilds the inner markup while the plain characters are collected alongside
        // it.
        QXmlStreamWriter writer(&markup);
        int depth = 0;
        while (!m_xml.atEnd()) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::StartElement:
                rich = true;
                ++depth;
                // Any child element makes the content rich.
                writer.writeStartElement(m_xml.qualifiedName().toString());
                writer.writeAttributes(m_xml.attributes());
                break;
            case QXmlStreamReader::EndElement:
                // An end tag at depth 0 closes the element itself. Plain text is
                // whitespace-simplified, while rich markup keeps its spacing. Example: <text>a
                // <b>[x]</b></text> yields rich markup with the <b> element kept.
                if (depth == 0)
                    return rich ? FieldText(markup, true) : FieldText(plain.simplified(), false);
                --depth;
                writer.writeEndElement();
                break;
            case QXmlStreamReader::Characters:
                writer.writeCharacters(m_xml.text().toString());
                plain += m_xml.text();
                break;
            default:
                break;
            }
        }
        // Reaching the end of input before the closing tag means the XML is malformed.
        fail(QStringLiteral("niepoprawny zapis XML"));
    }

    QXmlStreamReader m_xml;
    QString m_path;
};

} // namespace

// Example: "Razem [[zł] [suma]" gives the literal "Razem [zł] " and the field "suma". "[[" becomes
// one bracket, and "]" on its own is not special.
FieldText::FieldText(const QString& source, bool rich) : m_rich(rich)
{
    QString literal;
    auto flush = [&] {
        if (!literal.isEmpty())
            m_parts.append({false, literal});
        literal.clear();
    };
    for (qsizetype i = 0; i < source.size(); ++i) {
        const QChar c = source[i];
        if (c != u'[') {
            literal += c;
            continue;
        }
        if (i + 1 < source.size() && source[i + 1] == u'[') { // "[[" is a bracket
            literal += c;
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        if (end < source.size() && isNameStart(source[end]))
            while (end < source.size() && isNameChar(source[end]))
                ++end;
        // At least one name character and a closing ']' are needed, so "[]" and "[ab" stay
        // literal.
        if (end > i + 1 && end < source.size() && source[end] == u']') {
            flush();
            m_parts.append({true, source.mid(i + 1, end - i - 1)});
            i = end;
        } else {
            literal += c;
        }
    }
    flush();
}

// Plain text is returned unchanged. Rich text is HTML-escaped and its line breaks become <br/>;
// "\r\n" is replaced before "\n" so it yields one break, not two.
QString FieldText::escaped(const QString& value) const
{
    if (!m_rich)
        return value;
    QString html = value.toHtmlEscaped();
    html.replace(QStringLiteral("\r\n"), QStringLiteral("<br/>"));
    html.replace(u'\n', QStringLiteral("<br/>"));
    return html;
}

ReportTemplate ReportTemplate::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Nie można otworzyć szablonu raportu „%1”.").arg(path));
    return parse(file.readAll(), path);
}

ReportTemplate ReportTemplate::parse(const QByteArray& xml, const QString& pathForMessages)
{
    ReportTemplate t;
    t.m_path = pathForMessages;
    // The parser throws on the first error, so a partly read template is never returned.
    Parser(xml, pathForMessages).run(t.m_font, t.m_pages);
    return t;
}

// The index is 0-based, and the error message shows it that way.
void ReportTemplate::emptyPage(int index)
{
    if (index < 0 || index >= m_pages.size())
        throw AppError(QStringLiteral("Szablon raportu „%1” nie ma strony %2.").arg(m_path).arg(index));
    m_pages[index].bands.clear();
    // The page itself stays in the list, so the pages after it keep their positions.
    m_pages[index].emptied = true;
}

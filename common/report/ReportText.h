#pragma once

#include <QFont>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <memory>

class QPaintDevice;
class QPainter;
class QTextDocument;
class QTextLayout;

// One laid-out text of a report: plain text through QTextLayout (the table cells, fast and
// small), rich text through QTextDocument. Measured on the report's layout device.
class ReportText
{
public:
    ReportText(const QString& text, bool rich, const QFont& font, Qt::Alignment align, double width);
    ~ReportText();

    double height() const { return m_height; }
    const QString& plainText() const { return m_plain; }
    void draw(QPainter& painter, QPointF origin) const;
    // A plain text's length whose lines are no taller than `height` together (0 when not even
    // the first line fits); a rich text is never split and gives its whole length or 0.
    int fittingLength(double height) const;
    // Rectangles covering characters from..from+length, relative to the text's origin.
    QList<QRectF> rangeRects(int from, int length) const;

    // The height a ReportText of these arguments has, for one font measured once (a table
    // band's cells). A plain text that surely fits on one line in the font's own letters is
    // measured from the font alone, without a layout.
    class Measure
    {
    public:
        explicit Measure(const QFont& font);
        double height(const QString& text, bool rich, Qt::Alignment align, double width) const;

    private:
        struct Figures;
        QFont m_font;
        std::shared_ptr<const Figures> m_figures;
        // Heights of texts of digits only, by length and width (see Figures::digitsAlike).
        mutable QHash<std::pair<qsizetype, double>, double> m_digitHeights;
    };

    // A device of 720 dots per inch on which report text is measured.
    static QPaintDevice* layoutDevice();

private:
    std::unique_ptr<QTextDocument> m_document;
    std::unique_ptr<QTextLayout> m_layout;
    QString m_plain;
    double m_height = 0;
};

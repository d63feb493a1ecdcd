/*
 * Checks that ReportText::Measure::height returns exactly the height that a ReportText built from
 * the same text, rich flag, font, alignment and width reports. Every font, width, plain text and
 * alignment is crossed, and a failure names the font key, width and text.
 */
#include "common/report/ReportText.h"

#include <QFont>
#include <gtest/gtest.h>

// Pages are broken by measured row heights and drawn from real layouts: the two must agree, or
// rows overlap or leave gaps. Widths are layout units (720 per inch); 170 is a 6 mm cell.
TEST(ReportTextMeasureTest, MeasuredHeightIsTheLaidOutHeight)
{
    const QStringList texts{
        QString(),
        QStringLiteral("7"),
        QStringLiteral("999"),
        QStringLiteral("1000"),
        QStringLiteral("50000"),
        QStringLiteral("5900000007919"),
        QStringLiteral("12345678901234567890123456789012345678901234567890"),
        QStringLiteral("1 000"),
        QStringLiteral("12,50"),
        QStringLiteral("AVAVAVAVAVAVAVAV"),
        QStringLiteral("Przewód YDY 3x2,5 żółty"),
        QStringLiteral("Puszka podtynkowa Ø60 głęboka z pokrywą i wkrętami do płyt gipsowo-kartonowych"),
        QStringLiteral("Linia 1\nLinia 2"),
        QStringLiteral("Złącze ⚡ 16 A"),
    };
    QFont plain(QStringLiteral("DejaVu Sans"));
    plain.setPointSizeF(7.5);
    QFont bold = plain;
    bold.setBold(true);
    QFont large(QStringLiteral("DejaVu Sans"));
    large.setPointSizeF(12);
    large.setItalic(true);
    for (const QFont& font : {plain, bold, large}) {
        const ReportText::Measure measure(font);
        // At 7.5 pt a digit is wider than 30 units, so even one character overflows the narrowest
        // width; the widest is far beyond any line here.
        for (const double width : {30.0, 170.0, 239.0, 680.0, 10000.0}) {
            for (const QString& text : texts) {
                for (const Qt::Alignment align : {Qt::AlignLeft, Qt::AlignRight}) {
                    EXPECT_DOUBLE_EQ(measure.height(text, false, align, width),
                                     ReportText(text, false, font, align, width).height())
                        << qPrintable(font.key()) << " width " << width << " '" << qPrintable(text) << "'";
                }
            }
            // Rich text is checked once per width, left-aligned only, with one bold run beside
            // plain digits.
            const QString rich = QStringLiteral("<b>12345</b> 678");
            EXPECT_DOUBLE_EQ(measure.height(rich, true, Qt::AlignLeft, width),
                             ReportText(rich, true, font, Qt::AlignLeft, width).height());
        }
    }
}

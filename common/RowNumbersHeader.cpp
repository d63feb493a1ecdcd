/*
 * Sizes a vertical header from the row count alone, as one header section whose text is a run of
 * nines with the count's digit count.
 */
#include "common/RowNumbersHeader.h"

#include <QAbstractItemModel>
#include <QStyleOptionHeader>
#include <algorithm>

RowNumbersHeader::RowNumbersHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {}

QSize RowNumbersHeader::sizeHint() const
{
    return {widthFor(model() ? model()->rowCount(rootIndex()) : 0), length()};
}

int RowNumbersHeader::widthFor(int rows) const
{
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.section = 0;
    // Measured as Qt measures a section: in the bold face of the header's font.
    QFont bold = font();
    bold.setBold(true);
    option.fontMetrics = QFontMetrics(bold);
    // For 1234 rows the text is "9999"; 0 rows are measured as "9" through max(rows, 1).
    option.text = QString(QString::number(std::max(rows, 1)).size(), QLatin1Char('9'));
    return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this).width();
}

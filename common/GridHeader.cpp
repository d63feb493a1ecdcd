/*
 * Measures and draws column titles, breaking a title onto two lines for the sections that
 * setTwoLineTitles marks. Two-line widths and heights are taken from the style with a bold font
 * and the broken text, and one-line ones from QHeaderView itself. A two-line section is painted
 * from a header style option built by hand. Every other section is left to QHeaderView.
 */
#include "common/GridHeader.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QPainter>
#include <QStyleOptionHeader>

namespace {

// `title` broken at the blank that leaves its longer line shortest, never leaving a lone sign
// ("VAT %"); unchanged without such a blank.
QString brokenInTwo(const QString& title, const QFontMetrics& metrics)
{
    QString best = title;
    int bestWidth = -1;
    for (qsizetype at = title.indexOf(QLatin1Char(' ')); at > 0;
         at = title.indexOf(QLatin1Char(' '), at + 1)) {
        // A blank with fewer than two characters on either side is skipped: in "VAT %" the only
        // blank leaves "%" alone, so the title comes back unchanged.
        if (at < 2 || title.size() - at - 1 < 2)
            continue;
        const int width =
            std::max(metrics.horizontalAdvance(title.left(at)), metrics.horizontalAdvance(title.mid(at + 1)));
        // The strict comparison keeps the earlier blank when two breaks give the same longer line.
        if (bestWidth < 0 || width < bestWidth) {
            bestWidth = width;
            best = title.left(at) + QLatin1Char('\n') + title.mid(at + 1);
        }
    }
    return best;
}

// Titles are measured in bold, as Qt measures them: a highlighted title is drawn bold.
QFont boldFont(const QFont& font)
{
    QFont bold = font;
    bold.setBold(true);
    return bold;
}

} // namespace

GridHeader::GridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

QString GridHeader::title(int section) const
{
    return model() ? model()->headerData(section, orientation(), Qt::DisplayRole).toString() : QString();
}

QSize GridHeader::titleSize(const QString& text) const
{
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.fontMetrics = QFontMetrics(boldFont(font()));
    option.text = text;
    return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
}

int GridHeader::titleWidth(int section, bool twoLines) const
{
    // QHeaderView's own measure, not the override below, so a section already set to two lines
    // still reports its one-line width.
    if (!twoLines)
        return QHeaderView::sectionSizeFromContents(section).width();
    return titleSize(brokenInTwo(title(section), QFontMetrics(boldFont(font())))).width();
}

void GridHeader::setTwoLineTitles(const QList<bool>& twoLines)
{
    // An unchanged list does nothing, so refitting with the same breaks causes no relayout.
    if (twoLines == m_twoLines)
        return;
    m_twoLines = twoLines;
    // Guarded because an empty header would give the range 0 to -1.
    if (count() > 0)
        headerDataChanged(orientation(), 0, count() - 1); // drops the cached height
    updateGeometry();
    // Lets the table view move its rows to the header's new height.
    emit geometriesChanged();
}

QSize GridHeader::sectionSizeFromContents(int section) const
{
    // hasTwoLines reads the list with value(), so a section past its end counts as one line.
    if (!hasTwoLines(section))
        return QHeaderView::sectionSizeFromContents(section);
    return titleSize(brokenInTwo(title(section), QFontMetrics(boldFont(font()))));
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int section) const
{
    if (!hasTwoLines(section) || !rect.isValid() || !model()) {
        QHeaderView::paintSection(painter, rect, section);
        return;
    }
    // As QHeaderView draws a section, with the title broken in two rather than cut short.
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = rect;
    option.section = section;
    if (window()->isActiveWindow())
        option.state |= QStyle::State_Active;
    if (highlightSections() && selectionModel() &&
        selectionModel()->columnIntersectsSelection(section, rootIndex()))
        option.state |= QStyle::State_On;
    const QVariant alignment = model()->headerData(section, orientation(), Qt::TextAlignmentRole);
    option.textAlignment = alignment.isValid() ? Qt::Alignment(alignment.toInt()) : defaultAlignment();
    option.text = brokenInTwo(title(section), QFontMetrics(boldFont(font())));
    const int visual = visualIndex(section);
    // Taken from the visual index, so a moved column is drawn as Beginning or End by where it
    // stands now.
    option.position = count() == 1            ? QStyleOptionHeader::OnlyOneSection
                      : visual == 0           ? QStyleOptionHeader::Beginning
                      : visual == count() - 1 ? QStyleOptionHeader::End
                                              : QStyleOptionHeader::Middle;
    option.selectedPosition = QStyleOptionHeader::NotAdjacent;
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
}

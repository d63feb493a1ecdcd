#pragma once

#include <QHeaderView>
#include <QList>

// The column titles above a grid. A title over short values (an amount, a measurement, a code)
// may stand on two lines rather than widen its column: GridColumns says which, and this header
// breaks such a title at the blank that leaves its longer line shortest and is two lines high.
// Other titles are drawn as Qt draws them. TableModel::attach() puts it on every grid.
class GridHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit GridHeader(QWidget* parent = nullptr);

    // The room a title needs on one line, and on two where it has a blank to break at.
    int titleWidth(int section, bool twoLines) const;
    void setTwoLineTitles(const QList<bool>& twoLines);
    bool hasTwoLines(int section) const { return m_twoLines.value(section); }

protected:
    QSize sectionSizeFromContents(int section) const override;
    void paintSection(QPainter* painter, const QRect& rect, int section) const override;

private:
    QString title(int section) const;
    QSize titleSize(const QString& text) const;

    QList<bool> m_twoLines;
};

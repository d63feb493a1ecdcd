#pragma once

#include <QHeaderView>

// The row numbers beside a grid. Qt's own header measures the numbers of up to two hundred rows
// every time a row comes or goes, so a grid's every step would cost more the longer its table is;
// this one is as wide as the widest number the row count can reach, worked out from the count alone.
// TableModel::attach() puts it on every grid.
class RowNumbersHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit RowNumbersHeader(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // The width the numbers of `rows` rows take.
    int widthFor(int rows) const;
};

#pragma once

#include <QObject>
#include <QPointer>

class QTableView;
class TableModel;

// The one rule every grid of the program sizes its columns by, applied again whenever the grid's
// rows or its width change:
// - every title shows whole;
// - a quantity or money column (right-aligned) is as wide as its widest value, never narrower
//   than an amount in the hundreds of thousands;
// - a text column is as wide as its longest value, up to a cap, so that one long address does
//   not push the figures out of sight;
// - room left over goes first to the text columns the cap cut, then to the text column whose
//   stored values run longest (the name, as a rule);
// - when the grid is too narrow, the text columns give back what they hold above their titles.
// TableModel::attach() installs it (a figure column is one the model aligns right); a column the
// user drags keeps its width until the grid's rows or width change again.
class GridColumns : public QObject
{
    Q_OBJECT
public:
    static void install(QTableView* grid, const TableModel* model);

    // Sizes the columns now.
    void fit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    GridColumns(QTableView* grid, const TableModel* model);
    int roomiestColumn() const;

    QTableView* m_grid;
    QPointer<const TableModel> m_model;
    bool m_fitting = false;
};

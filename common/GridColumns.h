#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QTableView;
class TableModel;

// The one rule every grid of the program sizes its columns by. A column's width comes from what
// is known without reading a row:
// - the width its window was drawn with (TableModel::Column::width), else what it holds: the
//   widest item of its fixed list, or its stored width (capped, so that one long text column
//   does not push the figures out of sight; or the characters it declares) in the digits,
//   capitals or average characters its values are made of;
// - a quantity or money column (TableModel::Column::amount, or right-aligned with nothing else
//   declared) is at least as wide as an amount in the hundreds of thousands;
// - never narrower than its title, which stands on two lines over values shorter than it.
// Room left over goes to the roomiest text column (the name or description). A grid too narrow
// for its columns scrolls sideways, except where the window lets the name give way: there the
// other text columns give back room first, down to their titles and a catalogue number's
// width, then the name down to a typical material name; only what still does not fit scrolls.
// Those columns are fitted to the grid with its scroll bar and the row numbers of a long table,
// so that rows coming in change only the roomiest column. In any other grid whose columns fit a
// short table, a long table's scroll bar and row numbers take their room from the roomiest column,
// down to what it keeps, then from the others, so that every column stays in view.
// Widths are set when the grid is shown, when its width changes and when its set of columns
// changes; never for rows, the cursor, a search or a change of data. A column the user resizes
// keeps that width for the rest of the run, and the others are fitted around it: none grows past
// its own measure, so the room a narrowed name leaves stays empty.
// TableModel::attach() installs it.
class GridColumns : public QObject
{
    Q_OBJECT
public:
    static void install(QTableView* grid, const TableModel* model);
    // For the grids of materials and document lines: the name has room for a typical material
    // name, and when the grid is too narrow the other columns give up room first, the name last.
    static void letNameGiveWay(QTableView* grid);
    // For grids that must not scroll sideways: the columns give up room, the roomiest last.
    static void letColumnsGiveWay(QTableView* grid);

    // Sizes the columns now.
    void fit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    GridColumns(QTableView* grid, const TableModel* model);
    QStringList shape() const;
    int leastRoom() const;
    int shortTableRoom() const;
    void onModelReset();
    void onSectionResized(int section, int newSize);

    QTableView* m_grid;
    QPointer<const TableModel> m_model;
    QStringList m_shape;              // what the widths were worked out from (see shape())
    QHash<QString, int> m_userWidths; // by field, the widths the user set
    int m_fittedWidth = -1;           // the grid width the columns were fitted to
    bool m_fitting = false;
    bool m_resetting = false;
    bool m_givesWay = false;
    bool m_nameFirst = false;
};

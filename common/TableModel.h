#pragma once

#include "store/DbfTable.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class QTableView;

// The one grid model of the program: shows the visible rows of a DbfTable (not deleted,
// accepted by its filter while that is on) in physical order, in the columns chosen by name.
// It follows the table's rowsChanged/currentRowChanged, and attach() keeps a grid's current
// row and the table cursor in step both ways, as a data-aware grid does.
//
// Usage:
//     auto* model = new TableModel(table, {{"_symbol", "Symbol"},
//                                          {"_ilosc", "Ilość", Qt::AlignRight | Qt::AlignVCenter}},
//                                  this);
//     model->attach(grid); // sets the model on the view and binds the current row
//
// While the table edits or inserts a row, the grid shows the edit buffer for that row (an
// inserted row appears as an extra last row until it is posted). Editable columns write into
// the table's edit buffer; the pending edit is posted when the grid moves to another row, as
// the table component of a data-aware grid does. Errors on that post go to the error box, and so
// does the table's report of a file another program changed under it.
class TableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct Column
    {
        QString field; // the table's column name, e.g. "_naz_tow"
        QString title; // the grid's header text
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
        int width = 0; // pixels the window was drawn with; 0: from the stored width (GridColumns)
        bool editable = false;
        bool buttonFace = false; // drawn on the button-face colour (a highlighted column)
        bool amount = false;     // a quantity or money: never narrower than "999 999,99" (GridColumns)
        // What GridColumns measures a column without a width of its own in: its stored width in
        // the characters its values are made of, or fewer where its values are short (a VAT rate,
        // a measurement), or the widest item of the fixed list its values come from.
        enum class Holds
        {
            Text,
            Capitals,
            Digits
        };
        Holds holds = Holds::Text;
        int characters = 0; // a typical value's, in place of the stored width (capped)
        QStringList items = {};
    };

    TableModel(DbfTable* table, const QList<Column>& columns, QObject* parent = nullptr);

    DbfTable* table() const { return m_table; }
    const QList<Column>& columns() const { return m_columns; }
    void setColumns(const QList<Column>& columns);
    int columnOf(const QString& field) const; // -1 when not shown

    // Grid row <-> physical record number of the table.
    DbfTable::Bookmark recordAt(int row) const; // -1 for the row being inserted or out of range
    int rowOf(DbfTable::Bookmark record) const; // -1 when not visible
    int currentRow() const;                     // the grid row of the table's current row, or -1

    // Sets this model on the view (whole-row, single selection) and keeps the view's current
    // row and the table cursor in step in both directions.
    void attach(QTableView* view);

    // Re-reads the visible rows (the table's rowsChanged does this by itself).
    void refresh();
    // As the grid's window opens: the table as the file holds it now. A change the user never saw
    // is no news and is read without a word; a file that cannot be read is said, once, or the grid
    // would stand empty without one.
    void readFileAsWindowOpens();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    bool hasInsertRow() const;
    bool refreshWrittenRecord(DbfTable::Bookmark record, const QList<int>& fieldIndexes, bool insertRow);
    void syncViewToTable();
    void layOutViewNow();
    void onViewRowChanged(int row);

    QPointer<DbfTable> m_table;
    QList<Column> m_columns;
    QList<int> m_fieldIndexes;           // per column, the table's field index (-1 when absent)
    QList<DbfTable::Bookmark> m_records; // ascending, as the rows are in physical order
    DbfTable::Bookmark m_written = -1;   // the record a post or deletion just wrote
    bool m_insertRow = false;
    QPointer<QTableView> m_view;
    bool m_syncing = false;
};

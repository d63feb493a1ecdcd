#pragma once

#include "store/DbfTable.h"

#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

// The search of every list window, written once: a search field (typed letters become
// capitals), an optional column chooser, and the table's row filter that shows the rows whose
// chosen column contains the search text exactly (case-sensitive), or every row when the
// search text is empty.
//
// Usage (the list-window base does this; the main window does it for its job table):
//     m_search = new SearchFilter(table, searchEdit, columnCombo, this);
//     m_search->setColumns({{"Nr.katalogowy", "_nr_kat"}, {"Nazwa towaru", "_naz_tow"}}, 1);
// Any change of the field's text (typed, or set by the program to a different text), and any
// change of the chooser, runs ApplySearchFilter(). A caller that wants every row again empties
// the field: searchField()->clear().
//
// The filter object installs its own predicate with DbfTable::setFilter(); the table must not
// carry another filter.
class SearchFilter : public QObject
{
    Q_OBJECT
public:
    struct Column
    {
        QString title; // the chooser's item text
        QString field; // the table's column searched
    };

    // `chooser` may be null (a window that searches one column). Neither widget is owned.
    SearchFilter(DbfTable* table, QLineEdit* searchField, QComboBox* chooser, QObject* parent = nullptr);

    // Fills the chooser with the titles and selects `initialMode` (without a chooser the
    // column at `initialMode` is searched).
    void setColumns(const QList<Column>& columns, int initialMode);
    void setTable(DbfTable* table);

    // The search text in force for the row filter, copied from the field when applied.
    const QString& SearchText() const { return m_searchText; }
    // The index of the chosen search column (the chooser's item index).
    int SearchMode() const { return m_searchMode; }
    QString searchColumn() const; // the field name searched now, empty when none

    // Filter off, copy the field's text, filter on; off again when the text is empty.
    void ApplySearchFilter();

    // The row filter's rule: `searchText` occurs in `columnText`, letter case included. An
    // empty search text matches nothing (the filter is then switched off).
    static bool matches(const QString& columnText, const QString& searchText);
    // The same rule on a text column's stored bytes (padded to its width): `needle`, the
    // search text in UTF-8, occurs in them byte for byte, the trailing padding left out.
    static bool storedBytesMatch(QByteArrayView stored, QByteArrayView needle);

    QLineEdit* searchField() const { return m_field; }
    QComboBox* chooser() const { return m_chooser; }

signals:
    void applied(); // after every ApplySearchFilter()

private:
    void onChooserChanged(int index);
    bool acceptsRow(const DbfTable& row);

    QPointer<DbfTable> m_table;
    QPointer<QLineEdit> m_field;
    QPointer<QComboBox> m_chooser;
    QList<Column> m_columns;
    QString m_searchText;
    int m_searchMode = 0;
    DbfTable::RowFilter m_rowFilter;
    // The search text's bytes and the searched column as last found in the table (its index
    // and name there), looked up again when the table's columns change.
    QByteArray m_needle;
    int m_fieldIndex = -1;
    QString m_fieldName;
};

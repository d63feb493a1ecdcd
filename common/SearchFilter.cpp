#include "common/SearchFilter.h"

#include "common/InputRules.h"
#include "store/DbfTable.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

SearchFilter::SearchFilter(DbfTable* table, QLineEdit* searchField, QComboBox* chooser, QObject* parent)
    : QObject(parent), m_field(searchField), m_chooser(chooser)
{
    setTable(table);
    InputRules::capitals(m_field);
    // textChanged, not textEdited: a caller that empties the field ends the filter as well.
    // QLineEdit emits it only when the text really differs.
    connect(m_field, &QLineEdit::textChanged, this, &SearchFilter::ApplySearchFilter);
    if (m_chooser)
        connect(m_chooser, &QComboBox::currentIndexChanged, this, &SearchFilter::onChooserChanged);
}

void SearchFilter::setTable(DbfTable* table)
{
    m_table = table;
    if (m_table)
        m_table->setFilter([this](const DbfTable& row) {
            // A table from other software may lack the column: nothing in it matches, and the
            // search (run from a widget's signal) throws nothing.
            const QString column = searchColumn();
            return !column.isEmpty() && row.hasField(column) && matches(row.text(column), m_searchText);
        });
}

void SearchFilter::setColumns(const QList<Column>& columns, int initialMode)
{
    m_columns = columns;
    m_searchMode = qBound(0, initialMode, int(columns.size()) - 1);
    if (m_chooser) {
        const QSignalBlocker block(m_chooser);
        m_chooser->clear();
        for (const Column& c : columns)
            m_chooser->addItem(c.title);
        m_chooser->setCurrentIndex(m_searchMode);
    }
}

QString SearchFilter::searchColumn() const
{
    return m_searchMode >= 0 && m_searchMode < m_columns.size() ? m_columns[m_searchMode].field : QString();
}

void SearchFilter::onChooserChanged(int index)
{
    m_searchMode = index;
    ApplySearchFilter();
}

void SearchFilter::ApplySearchFilter()
{
    if (!m_table || !m_table->isOpen() || !m_field)
        return;
    m_table->setFiltered(false);
    m_searchText = m_field->text();
    m_table->setFiltered(true);
    if (m_searchText.isEmpty())
        m_table->setFiltered(false);
    emit applied();
}

bool SearchFilter::matches(const QString& columnText, const QString& searchText)
{
    return !searchText.isEmpty() && columnText.contains(searchText, Qt::CaseSensitive);
}

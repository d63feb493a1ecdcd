#include "common/SearchFilter.h"

#include "common/ErrorBox.h"
#include "common/InputRules.h"
#include "store/DbfTable.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <cstring>

SearchFilter::SearchFilter(DbfTable* table, QLineEdit* searchField, QComboBox* chooser, QObject* parent)
    : QObject(parent), m_field(searchField), m_chooser(chooser)
{
    setTable(table);
    InputRules::capitals(m_field);
    // textChanged, not textEdited: a caller that empties the field ends the filter as well.
    // QLineEdit emits it only when the text really differs.
    // Applying saves a pending edit of the table, which can fail: the field shows the error box.
    // The filter is the connections' context, so they end with it; the box opens over the field.
    connect(m_field, &QLineEdit::textChanged, this,
            [this] { ErrorBox::guarded(m_field, [this] { ApplySearchFilter(); }); });
    if (m_chooser)
        connect(m_chooser, &QComboBox::currentIndexChanged, this,
                [this](int index) { ErrorBox::guarded(m_chooser, [&] { onChooserChanged(index); }); });
}

void SearchFilter::setTable(DbfTable* table)
{
    m_table = table;
    m_fieldIndex = -1;
    m_fieldName.clear();
    m_rowFilter = [this](const DbfTable& row) { return acceptsRow(row); };
    if (m_table)
        m_table->setFilter(m_rowFilter);
}

bool SearchFilter::acceptsRow(const DbfTable& row)
{
    // Runs once for every row on every keystroke: the column is found by name only when the
    // table's columns changed, and a text column is searched in its stored bytes, undecoded.
    const FieldList& fields = row.fields();
    if (m_fieldIndex < 0 || m_fieldIndex >= fields.size() || fields.at(m_fieldIndex).name != m_fieldName) {
        const QString column = searchColumn();
        // A table from other software may lack the column: nothing in it matches, and the
        // search (run from a widget's signal) throws nothing.
        m_fieldIndex = column.isEmpty() ? -1 : row.fieldIndex(column);
        if (m_fieldIndex < 0)
            return false;
        m_fieldName = fields.at(m_fieldIndex).name;
    }
    if (fields.at(m_fieldIndex).kind == FieldDef::Kind::Text)
        return storedBytesMatch(row.storedBytes(m_fieldIndex), m_needle);
    return matches(row.text(m_fieldIndex), m_searchText);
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
    // The filter off, the text copied, the filter on, and off again for an empty text: the
    // table ends in the state of the last step and is filtered once, not three times. Like
    // the first step, a pending edit is posted before anything else.
    if (m_table->state() == DbfTable::State::Edit || m_table->state() == DbfTable::State::Insert)
        m_table->post();
    const bool wasFiltered = m_table->isFiltered();
    m_searchText = m_field->text();
    m_needle = m_searchText.toUtf8();
    m_fieldIndex = -1; // the chooser may have changed the column
    if (m_searchText.isEmpty()) {
        if (wasFiltered)
            m_table->setFiltered(false);
        else
            m_table->first(); // where switching the filter on and off again leaves the cursor
    } else if (wasFiltered) {
        m_table->setFilter(m_rowFilter); // filters the rows again, the cursor on the first one
    } else {
        m_table->setFiltered(true);
    }
    emit applied();
}

bool SearchFilter::matches(const QString& columnText, const QString& searchText)
{
    return !searchText.isEmpty() && columnText.contains(searchText, Qt::CaseSensitive);
}

bool SearchFilter::storedBytesMatch(QByteArrayView stored, QByteArrayView needle)
{
    if (needle.isEmpty())
        return false;
    // A match ends on a byte of the needle; only a needle ending in a blank (or NUL) could end
    // in the padding, which the value does not have.
    const char last = needle.back();
    if (last == ' ' || last == '\0') {
        qsizetype width = stored.size();
        while (width > 0 && (stored[width - 1] == ' ' || stored[width - 1] == '\0'))
            --width;
        stored = stored.first(width);
    }
    return memmem(stored.data(), size_t(stored.size()), needle.data(), size_t(needle.size())) != nullptr;
}

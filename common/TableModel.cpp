#include "common/TableModel.h"

#include "common/ErrorBox.h"
#include "common/GridColumns.h"
#include "common/GridHeader.h"
#include "common/RowNumbersHeader.h"
#include "store/AppError.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPalette>
#include <QSignalBlocker>
#include <QTableView>
#include <algorithm>
#include <exception>
#include <utility>

TableModel::TableModel(DbfTable* table, const QList<Column>& columns, QObject* parent)
    : QAbstractTableModel(parent), m_table(table)
{
    setColumns(columns);
    if (m_table) {
        connect(m_table, &DbfTable::rowWritten, this,
                [this](DbfTable::Bookmark record) { m_written = record; });
        connect(m_table, &DbfTable::rowsChanged, this, &TableModel::refresh);
        // Shown once the command that found the change is over, not in the middle of it, and not
        // again when that command's refusal said it; by the grid's model only, so one table is
        // reported once.
        connect(m_table, &DbfTable::fileChanged, this, [this](const QString& message) {
            if (m_view)
                ErrorBox::showAfterCommand(m_view, message);
        });
        connect(m_table, &DbfTable::currentRowChanged, this, [this] {
            // Starting or ending an insert adds or drops the grid's extra row.
            if (hasInsertRow() != m_insertRow) {
                refresh();
                return;
            }
            const int row = currentRow();
            if (row >= 0)
                emit dataChanged(index(row, 0), index(row, columnCount() - 1));
            syncViewToTable();
        });
    }
}

void TableModel::setColumns(const QList<Column>& columns)
{
    beginResetModel();
    m_columns = columns;
    m_fieldIndexes.clear();
    for (const Column& c : m_columns)
        m_fieldIndexes.append(m_table && m_table->isOpen() ? m_table->fieldIndex(c.field) : -1);
    endResetModel();
    refresh();
}

int TableModel::columnOf(const QString& field) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

DbfTable::Bookmark TableModel::recordAt(int row) const
{
    return row >= 0 && row < m_records.size() ? m_records[row] : -1;
}

int TableModel::rowOf(DbfTable::Bookmark record) const
{
    if (record < 0)
        return -1;
    const auto at = std::lower_bound(m_records.cbegin(), m_records.cend(), record);
    return at != m_records.cend() && *at == record ? int(at - m_records.cbegin()) : -1;
}

int TableModel::currentRow() const
{
    if (!m_table || !m_table->isOpen())
        return -1;
    if (m_insertRow)
        return int(m_records.size());
    return rowOf(m_table->currentRecord());
}

bool TableModel::hasInsertRow() const
{
    return m_table && m_table->isOpen() && m_table->state() == DbfTable::State::Insert;
}

void TableModel::readFileAsWindowOpens()
{
    if (!m_table)
        return;
    try {
        m_table->reloadQuietlyIfChanged();
    } catch (const AppError& unreadable) {
        ErrorBox::showAfterCommand(m_view, unreadable.message());
    }
}

void TableModel::refresh()
{
    const bool open = m_table && m_table->isOpen();
    QList<int> fieldIndexes;
    for (const Column& c : m_columns)
        fieldIndexes.append(open ? m_table->fieldIndex(c.field) : -1);
    const bool insertRow = open && hasInsertRow();
    const DbfTable::Bookmark written = std::exchange(m_written, -1);
    if (written >= 0 && open && !m_table->controlsDisabled() &&
        refreshWrittenRecord(written, fieldIndexes, insertRow)) {
        syncViewToTable();
        return;
    }
    QList<DbfTable::Bookmark> records;
    if (open && !m_table->controlsDisabled())
        records = m_table->visibleRecords();

    if (records == m_records && fieldIndexes == m_fieldIndexes && insertRow == m_insertRow) {
        // Same rows (a post of an edited row): keep the grid's selection and scroll position.
        if (rowCount() > 0 && columnCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    } else {
        beginResetModel();
        m_records = records;
        m_fieldIndexes = fieldIndexes;
        m_insertRow = insertRow;
        endResetModel();
        layOutViewNow();
    }
    syncViewToTable();
}

// A post or deletion changed one record: only its row changes, appears or goes, and the
// rest of the grid keeps its rows, selection and scroll position. False when the change is
// not of that kind (the grid is then read anew).
bool TableModel::refreshWrittenRecord(DbfTable::Bookmark record, const QList<int>& fieldIndexes,
                                      bool insertRow)
{
    if (fieldIndexes != m_fieldIndexes)
        return false;
    const auto at = std::lower_bound(m_records.begin(), m_records.end(), record);
    const int row = int(at - m_records.begin());
    const bool listed = at != m_records.end() && *at == record;
    const bool visible = m_table->isRecordVisible(record);
    const int last = columnCount() - 1;
    if (insertRow != m_insertRow) {
        // A posted insert: the grid's extra last row becomes the new record's row.
        if (!m_insertRow || !visible || listed || at != m_records.end())
            return false;
        m_records.append(record);
        m_insertRow = false;
        if (last >= 0)
            emit dataChanged(index(row, 0), index(row, last));
        return true;
    }
    if (listed && visible) {
        if (last >= 0)
            emit dataChanged(index(row, 0), index(row, last));
    } else if (listed) {
        beginRemoveRows({}, row, row);
        m_records.remove(row);
        endRemoveRows();
    } else if (visible) {
        beginInsertRows({}, row, row);
        m_records.insert(row, record);
        endInsertRows();
    }
    return true;
}

int TableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_records.size()) + (m_insertRow ? 1 : 0);
}

int TableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant TableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_table || !m_table->isOpen() || index.column() >= m_columns.size())
        return {};
    const Column& column = m_columns[index.column()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        const int field = m_fieldIndexes.value(index.column(), -1);
        if (field < 0)
            return QString();
        // Qt asks while painting, where an exception would end the program: a value that
        // cannot be read (a damaged memo file) shows empty; the command reading it reports it.
        try {
            // The row being edited shows its edit buffer, as a data-aware grid does.
            if (m_table->state() != DbfTable::State::Browse && index.row() == currentRow())
                return m_table->text(field);
            const DbfTable::Bookmark record = recordAt(index.row());
            return record < 0 ? QString() : m_table->textAt(record, field);
        } catch (const std::exception&) {
            return {};
        }
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(column.alignment);
    case Qt::BackgroundRole:
        if (column.buttonFace)
            return QApplication::palette().button();
        return {};
    default:
        return {};
    }
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < m_columns.size())
        return m_columns[section].title;
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() < m_columns.size() && m_columns[index.column()].editable)
        f |= Qt::ItemIsEditable;
    return f;
}

bool TableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !m_table || !m_table->isOpen() ||
        !(flags(index) & Qt::ItemIsEditable))
        return false;
    const QString field = m_columns[index.column()].field;
    const QString text = value.toString();
    return ErrorBox::guarded(nullptr, [&] {
        if (index.row() != currentRow())
            onViewRowChanged(index.row());
        if (m_table->text(field) == text)
            return;
        m_table->setText(field, text); // starts an edit of the current row when browsing
        emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    });
}

void TableModel::attach(QTableView* view)
{
    m_view = view;
    if (!qobject_cast<RowNumbersHeader*>(view->verticalHeader())) {
        const bool shown = view->verticalHeader()->isVisibleTo(view);
        view->setVerticalHeader(new RowNumbersHeader(view));
        if (!shown)
            view->verticalHeader()->hide();
    }
    if (!qobject_cast<GridHeader*>(view->horizontalHeader())) {
        const QHeaderView* was = view->horizontalHeader();
        auto* titles = new GridHeader(view);
        titles->setSectionsClickable(was->sectionsClickable());
        titles->setHighlightSections(was->highlightSections());
        if (was->isHidden())
            titles->hide();
        view->setHorizontalHeader(titles);
    }
    view->setModel(this);
    // A value too long for its column is cut at its end, not wrapped to its first word.
    view->setWordWrap(false);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->horizontalHeader()->setSectionsMovable(true);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    GridColumns::install(view, this);
    // setModel() replaces the selection model, so connect after it.
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (!m_syncing && current.isValid())
                    onViewRowChanged(current.row());
            });
    syncViewToTable();
}

// After a reset the grid's width can change (the scroll bar comes or goes, the row numbers gain
// or lose a digit) and the columns refit to it. Left to the view's timers, that comes after the
// window has drawn the step, which then draws the grid again; laid out here, before the window
// draws, the step draws once. The header is quiet while the columns refit, so that the view
// schedules no repaint of its own for them (the scroll bars follow the new ranges one layout
// later); the last layout takes the final widths.
void TableModel::layOutViewNow()
{
    if (!m_view || !m_view->isVisible())
        return;
    {
        const QSignalBlocker quiet(m_view->horizontalHeader());
        m_view->doItemsLayout();
        m_view->doItemsLayout();
    }
    m_view->doItemsLayout();
}

void TableModel::onViewRowChanged(int row)
{
    if (!m_table || !m_table->isOpen() || row == currentRow())
        return;
    ErrorBox::guarded(m_view ? m_view->window() : nullptr, [&] {
        // The row's record is taken before a pending edit is posted (which re-reads the rows);
        // the move itself posts it, as a data-aware grid does.
        const DbfTable::Bookmark record = recordAt(row);
        if (record >= 0)
            m_table->gotoBookmark(record);
    });
    syncViewToTable();
}

void TableModel::syncViewToTable()
{
    if (!m_view || !m_view->selectionModel())
        return;
    const int row = currentRow();
    const QModelIndex current = m_view->currentIndex();
    if (row < 0) {
        if (current.isValid()) {
            m_syncing = true;
            m_view->selectionModel()->clear();
            m_syncing = false;
        }
        return;
    }
    if (current.isValid() && current.row() == row)
        return;
    m_syncing = true;
    const QModelIndex target = index(row, current.isValid() ? current.column() : 0);
    m_view->selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect |
                                                          QItemSelectionModel::Rows);
    m_view->scrollTo(target);
    m_syncing = false;
}

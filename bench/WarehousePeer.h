#pragma once

// The plain-Qt peers of the warehouse window: the same file loaded into a QAbstractTableModel of
// texts, a proxy filtering by a fixed, case-sensitive text in the chosen column, a QTableView, a
// QLineEdit and a QComboBox.
//
// Two proxies: the plain one is QSortFilterProxyModel's own fixed-string filter, as a program
// would first write it; Qt applies a narrowing filter by removing the hidden rows range by range,
// which costs rows x ranges. The tuned one is what a careful program does: it reads a key
// column's texts once, the first time that column is searched, tests those texts in its own
// filterAcceptsRow with no model index or QVariant per row, and rebuilds its rows with
// invalidate() on every change.

#include <QAbstractTableModel>
#include <QDialog>
#include <QHash>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <memory>

class QComboBox;
class QLineEdit;
class QTableView;

namespace Bench {

// The plain model: every shown text of every row decoded once, at load.
class PeerModel : public QAbstractTableModel
{
public:
    explicit PeerModel(const QString& folder);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<QStringList> m_rows;
};

// The tuned proxy: a row is shown when its text in the key column holds the search text.
class TunedProxy : public QSortFilterProxyModel
{
public:
    void setSourceModel(QAbstractItemModel* model) override;
    void setSearch(const QString& text, int column);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    const QStringList& keysOf(int column) const;

    QString m_text;
    int m_column = 1;
    // By column, the texts of the rows as the model gave them (shared, not copied); read on the
    // first search of the column and dropped whenever the model's rows or data change.
    mutable QHash<int, QStringList> m_keys;
};

class PeerWindow : public QDialog
{
public:
    enum class Proxy
    {
        Plain,
        Tuned
    };
    // Both peers of a run may show one model: the rows are read once.
    PeerWindow(PeerModel& model, Proxy kind);
    PeerModel& model;
    std::unique_ptr<QSortFilterProxyModel> proxy;
    QTableView* grid;
    QComboBox* chooser;
    QLineEdit* field;
};

} // namespace Bench

#pragma once

// The plain-Qt peer of the warehouse window: the same file loaded into a QAbstractTableModel of
// texts, a QSortFilterProxyModel with a fixed-string, case-sensitive filter on the chosen column,
// a QTableView, a QLineEdit and a QComboBox.

#include <QAbstractTableModel>
#include <QDialog>
#include <QSortFilterProxyModel>
#include <QStringList>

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

class PeerWindow : public QDialog
{
public:
    explicit PeerWindow(const QString& folder);
    PeerModel model;
    QSortFilterProxyModel proxy;
    QTableView* grid;
    QComboBox* chooser;
    QLineEdit* field;
};

} // namespace Bench

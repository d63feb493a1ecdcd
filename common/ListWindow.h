#pragma once

#include "common/SearchFilter.h"
#include "common/TableModel.h"

#include <QDialog>
#include <QList>
#include <QPointer>

class QAction;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QSplitter;
class QTableView;
class QToolBar;
class QVBoxLayout;

// The base of every catalogue and register window that lists a table (warehouse, clients,
// wholesalers, services, job register, document registers) and doubles as a picker.
//
// Layout, top to bottom: an optional menu bar (menuBar()), the tool bar (toolBar()), the
// splitter holding the grid and whatever a subclass adds beside it (gridSplitter()), an area
// for extra widgets (extraArea()), the search panel "Wyszukiwanie" (column chooser and search
// field, whose typed letters become capitals) and the buttons "&OK" and "&Anuluj".
// Enter presses "OK" (also in the grid), Esc presses "Anuluj".
//
// A subclass, in its constructor:
//     setWindowTitle("Magazyn");
//     ErrorBox::guarded(this, [&] { table()->open(AppDir::file("datafile"), "materiały.dbf"); });
//     setGridColumns({{"_symbol", "Symbol"}, ...});
//     setSearchColumns({{"Nr. katalogowy", "_nr_kat"}, ...}, 0); // one column: no chooser shown
//     addRowAction(deleteAction); // enabled only while the list shows a row
//     toolBar()->addAction(...);
// and overrides editCurrentRow() (double click on a row) and updateActions() for its own rules
// (call the base first). The table is opened by the subclass and stays open for the whole run.
//
// Picker protocol (a caller, before showing the window modally with exec()):
//     picker->clearSearch();                 // optional: empties the search, ends the filter
//     picker->switchFilterOff();             // optional: the table's filter off
//     picker->locate("_klucz", key);         // optional: move to a row
//     picker->setWindowTitle("...");         // optional: the caption
//     if (picker->exec() == QDialog::Accepted)
//         name = picker->currentValue("_naz_tow");
// Whatever the caller does not prepare stays as the last showing left it.
class ListWindow : public QDialog
{
    Q_OBJECT
public:
    explicit ListWindow(QWidget* parent = nullptr);
    ~ListWindow() override;

    // Picker protocol.
    // These three are what a caller does to a window before it opens it: a window that is not open
    // takes its file as it is now first, quietly (see showEvent).
    void clearSearch();
    void switchFilterOff();
    bool locate(const QString& field, const QString& value);
    QString currentValue(const QString& field) const; // the current row's column, "" when none
    bool hasRows() const;                             // the list shows at least one row

    // Search state (see SearchFilter).
    const QString& SearchText() const;
    int SearchMode() const;
    void ApplySearchFilter();

    DbfTable* table() const { return m_table; }
    TableModel* model() const { return m_model; }
    SearchFilter* search() const { return m_search; }
    QTableView* grid() const { return m_grid; }
    QLineEdit* searchField() const { return m_searchField; }
    // The group "Wyszukiwanie" that holds the search field and the column chooser.
    QWidget* searchPanel() const;
    QComboBox* columnChooser() const { return m_chooser; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QToolBar* toolBar() const { return m_toolBar; }
    QMenuBar* menuBar(); // made on first use, placed above the tool bar
    QSplitter* gridSplitter() const { return m_splitter; }
    QVBoxLayout* extraArea() const { return m_extraArea; }

protected:
    void setGridColumns(const QList<TableModel::Column>& columns);
    // Chooser items in their order and the initial SearchMode; a single item hides the chooser.
    void setSearchColumns(const QList<SearchFilter::Column>& columns, int initialMode);
    // An action (tool bar or menu) enabled only while the list shows a row.
    void addRowAction(QAction* action);

    // Re-evaluated on every change of the table's data or position (opening, moving,
    // filtering, posting). The base enables "OK" and the row actions while a row is shown and
    // the search widgets while the table is open.
    virtual void updateActions();
    // A double click on a row (only while the list shows one). The base does nothing.
    virtual void editCurrentRow();
    // A window shown again takes its table as the file is now (a backup restored meanwhile),
    // quietly: the user saw nothing of it change. A file that cannot be read is said.
    void showEvent(QShowEvent* event) override;
    // The table as the file holds it now, without a word: neither a change nor a file that cannot
    // be read is reported (a view that follows the user's typing; the command that writes says it).
    void readFileQuietly();

private:
    void readQuietlyWhileClosed();

    DbfTable* m_table = nullptr;
    TableModel* m_model = nullptr;
    SearchFilter* m_search = nullptr;
    QTableView* m_grid = nullptr;
    QLineEdit* m_searchField = nullptr;
    QComboBox* m_chooser = nullptr;
    QGroupBox* m_searchPanel = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QToolBar* m_toolBar = nullptr;
    QMenuBar* m_menuBar = nullptr;
    QSplitter* m_splitter = nullptr;
    QVBoxLayout* m_mainLayout = nullptr;
    QVBoxLayout* m_extraArea = nullptr;
    QList<QPointer<QAction>> m_rowActions;
};

#pragma once

#include "common/TableModel.h"
#include "installation/protocols/SheetPointEditor.h"

#include <QWidget>
#include <functional>

class QAction;
class QTableView;
class QToolBar;

// One protocol sheet as a tab shows it: a tool bar ("Dodaj nowy", on the house insulation sheet
// "Importuj", "Usuń", "Edycja", a divider, "Przesuń w górę", "Przesuń w dół") above a read-only
// grid over the sheet's table. Deleting and both moves are done here; adding, editing (also a
// double-click on a row) and importing go to the SheetPointEditor, when one is set.
//
//     auto* sheet = new SheetList(table, {ProtocolKind::House, SheetKind::Insulation, columns,
//                                         {"Dodaj nowy punkt", "Usuń z tabeli", ...}, true}, tab);
//     sheet->setPointEditor(points); // not owned; nullptr: add and edit open nothing
//
// The button rule (UpdateSheetButtons) runs whenever the table is opened, moves or reports a
// change, and after every command here, also one whose step failed (which sets a flag without
// moving the cursor). Closing the table changes no button.
class SheetList : public QWidget
{
    Q_OBJECT
public:
    struct Hints
    {
        QString add;
        QString remove;
        QString edit;
        QString moveUp;
        QString moveDown;
    };
    struct Setup
    {
        ProtocolKind protocol = ProtocolKind::House;
        SheetKind kind = SheetKind::Insulation;
        QList<TableModel::Column> columns;
        Hints hints;
        bool importButton = false;
    };

    SheetList(DbfTable* table, const Setup& setup, QWidget* parent = nullptr);

    void setPointEditor(SheetPointEditor* editor) { m_pointEditor = editor; }
    SheetContext context() const;

    DbfTable* table() const { return m_table; }
    TableModel* model() const { return m_model; }
    QTableView* grid() const { return m_grid; }
    QToolBar* toolBar() const { return m_toolBar; }
    QAction* addAction() const { return m_add; }
    QAction* importAction() const { return m_import; } // nullptr without "Importuj"
    QAction* removeAction() const { return m_remove; }
    QAction* editAction() const { return m_edit; }
    QAction* moveUpAction() const { return m_moveUp; }
    QAction* moveDownAction() const { return m_moveDown; }

    void updateSheetButtons();

private:
    // The commands' steps; they throw, and the commands run them through the error box.
    void addRow();
    void editCurrentRow();
    void importCircuits();
    void deleteCurrentRow();
    void moveCurrentRow(bool up);
    void runPointEditor(const std::function<void(SheetPointEditor&)>& call);

    DbfTable* m_table;
    Setup m_setup;
    SheetPointEditor* m_pointEditor = nullptr;
    TableModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    QToolBar* m_toolBar = nullptr;
    QAction* m_add = nullptr;
    QAction* m_import = nullptr;
    QAction* m_remove = nullptr;
    QAction* m_edit = nullptr;
    QAction* m_moveUp = nullptr;
    QAction* m_moveDown = nullptr;
};

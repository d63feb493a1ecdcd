/*
 * Builds one sheet's tool bar and read-only grid and routes each button to a step. Every button is
 * made by the `command` lambda, which wraps its step so the button states are recomputed
 * afterwards even when the step throws. A double-click on the grid does the same through
 * connectGuarded. Deleting and moving act on the table directly. Adding, editing and importing go
 * through runPointEditor, which does nothing while no SheetPointEditor is set.
 */
#include "installation/protocols/SheetList.h"

#include "common/Command.h"
#include "common/Prompts.h"
#include "common/ToolBarKeys.h"
#include "installation/protocols/rules/SheetRows.h"

#include <QAction>
#include <QHeaderView>
#include <QScopeGuard>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

SheetList::SheetList(DbfTable* table, const Setup& setup, QWidget* parent)
    : QWidget(parent), m_table(table), m_setup(setup)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_toolBar = new QToolBar(this);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setIconSize(QSize(24, 24));
    ToolBarKeys::attach(m_toolBar);
    // Every command runs through the error box and leaves the buttons matching the table, also
    // when its step failed (a failed step may set a flag without moving the cursor).
    auto command = [this](const Command::Spec& spec, std::function<void()> step) {
        QAction* action = Command::make(this, spec, [this, step = std::move(step)] {
            // The guard fires as the lambda's scope ends, normally or while an exception from
            // step() unwinds, so the buttons are refreshed before Command::make's error box shows.
            const auto refresh = qScopeGuard([this] { updateSheetButtons(); });
            step();
        });
        m_toolBar->addAction(action);
        return action;
    };
    m_add = command({"addPointAction", QStringLiteral("Dodaj nowy"), setup.hints.add, QStyle::SP_FileIcon},
                    [this] { addRow(); });
    // Without importButton, m_import stays nullptr. It is not in the list below or in
    // updateSheetButtons, so when it exists it stays enabled.
    if (setup.importButton)
        m_import = command({"importCircuitsAction", QStringLiteral("Importuj"),
                            QStringLiteral("Importuj dane (nazwy obwodów) z rozdzielnicy elektrycznej"),
                            QStyle::SP_ArrowDown},
                           [this] { importCircuits(); });
    m_remove =
        command({"removePointAction", QStringLiteral("Usuń"), setup.hints.remove, QStyle::SP_TrashIcon},
                [this] { deleteCurrentRow(); });
    m_edit = command(
        {"editPointAction", QStringLiteral("Edycja"), setup.hints.edit, QStyle::SP_FileDialogDetailedView},
        [this] { editCurrentRow(); });
    m_toolBar->addSeparator();
    m_moveUp =
        command({"moveUpAction", QStringLiteral("Przesuń w górę"), setup.hints.moveUp, QStyle::SP_ArrowUp},
                [this] { moveCurrentRow(true); });
    m_moveDown = command(
        {"moveDownAction", QStringLiteral("Przesuń w dół"), setup.hints.moveDown, QStyle::SP_ArrowDown},
        [this] { moveCurrentRow(false); });
    // Add (and import) start enabled. The other four wait until updateSheetButtons runs on a table
    // signal or after a command.
    for (QAction* action : {m_remove, m_edit, m_moveUp, m_moveDown})
        action->setEnabled(false);
    layout->addWidget(m_toolBar);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("sheetGrid"));
    // Cells never edit in place; every change goes through a point dialog, a delete or a move.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    // The grid is named after its first column's title, or left unnamed when there are no columns.
    m_grid->setAccessibleName(setup.columns.isEmpty() ? QString() : setup.columns.first().title);
    m_model = new TableModel(table, setup.columns, this);
    m_model->attach(m_grid);
    layout->addWidget(m_grid);

    Command::connectGuarded(m_grid, &QAbstractItemView::doubleClicked, this, [this] {
        const auto refresh = qScopeGuard([this] { updateSheetButtons(); });
        // An empty or closed table opens no dialog, but the guard above still refreshes the
        // buttons.
        if (m_table->isOpen() && !m_table->isEmpty())
            editCurrentRow();
    });
    // These two signals keep the buttons in step with changes not made by this widget's commands,
    // such as a row posted by a dialog or a cursor move.
    connect(m_table, &DbfTable::rowsChanged, this, &SheetList::updateSheetButtons);
    connect(m_table, &DbfTable::currentRowChanged, this, &SheetList::updateSheetButtons);
}

SheetContext SheetList::context() const
{
    // window() is the top-level window, which becomes the parent of the point dialog.
    return {m_setup.protocol, m_setup.kind, m_table, window()};
}

void SheetList::updateSheetButtons()
{
    // A closed table leaves the buttons as they were: whoever closes it disables what depends on it.
    if (!m_table->isOpen())
        return;
    // The rule works from the table's state alone. Add is not part of it and stays enabled.
    const SheetButtonStates states = UpdateSheetButtons(*m_table);
    m_remove->setEnabled(states.remove);
    m_edit->setEnabled(states.edit);
    m_moveUp->setEnabled(states.moveUp);
    m_moveDown->setEnabled(states.moveDown);
}

void SheetList::runPointEditor(const std::function<void(SheetPointEditor&)>& call)
{
    // With no editor set, add, edit and import return without doing anything and without an error.
    if (m_pointEditor)
        call(*m_pointEditor);
}

void SheetList::addRow()
{
    runPointEditor([this](SheetPointEditor& e) { e.addPoint(context()); });
}

void SheetList::editCurrentRow()
{
    if (!m_table->isOpen() || m_table->currentRecord() < 0)
        return;
    // Read once here, so the editor receives the row that was current when the command started
    // even if its dialog moves the cursor.
    const DbfTable::Bookmark record = m_table->currentRecord();
    runPointEditor([&](SheetPointEditor& e) { e.editPoint(context(), record); });
}

void SheetList::importCircuits()
{
    runPointEditor([this](SheetPointEditor& e) { e.importCircuits(context()); });
}

void SheetList::deleteCurrentRow()
{
    if (!m_table->isOpen() || m_table->currentRecord() < 0)
        return;
    // The question depends on the sheet kind and the current row; the row is removed only on a
    // yes.
    if (Prompts::ask(window(), SheetDeleteQuestion(m_setup.kind, *m_table)))
        m_table->remove();
}

void SheetList::moveCurrentRow(bool up)
{
    // The same check as delete: a closed table or no current row leaves the call as a no-op.
    if (m_table->isOpen() && m_table->currentRecord() >= 0)
        MoveSheetRow(*m_table, up ? MoveDirection::Up : MoveDirection::Down);
}

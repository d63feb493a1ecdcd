/*
 * Builds the three record commands a catalogue list shares and sends them to the subclass's
 * addRecord, deleteRecord and editRecord. Delete and edit go through only while hasRows() holds.
 * Each time the window is shown, the Tab chain is rebuilt from the tool bar, then the grid and the
 * widgets beside it, then the search controls and the two buttons. Tables are opened inside the
 * error box, and updateActions runs after every open attempt, whether it succeeded or not.
 */
#include "catalogues/CatalogueWindow.h"

#include "catalogues/CatalogueActions.h"
#include "common/Command.h"
#include "common/ErrorBox.h"
#include "common/ToolBarKeys.h"
#include "store/AppDir.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <algorithm>

CatalogueWindow::CatalogueWindow(const RecordCommand& add, const RecordCommand& remove,
                                 const RecordCommand& edit, QWidget* parent)
    : ListWindow(parent)
{
    m_addAction =
        Command::make(this, {add.objectName, QStringLiteral("Dodaj"), add.hint, QStyle::SP_FileIcon},
                      [this] { addRecord(); });
    m_deleteAction = Command::make(
        this, {remove.objectName, QStringLiteral("Usuń"), remove.hint, QStyle::SP_TrashIcon}, [this] {
            // The check is made when the command is triggered, so deleteRecord never runs on an
            // empty list whatever the action's enabled state.
            if (hasRows())
                deleteRecord();
        });
    m_editAction = Command::make(
        this, {edit.objectName, QStringLiteral("Edytuj"), edit.hint, QStyle::SP_FileDialogDetailedView},
        [this] { editCurrentRow(); });
    toolBar()->addActions({m_addAction, m_deleteAction, m_editAction});
    addRowAction(m_deleteAction);
    addRowAction(m_editAction);
}

void CatalogueWindow::editCurrentRow()
{
    ErrorBox::guarded(this, [this] {
        if (hasRows())
            editRecord();
    });
}

void CatalogueWindow::showEvent(QShowEvent* event)
{
    // Tab goes in reading order: the tool bar (its buttons are Tab stops, see ListWindow), the
    // grid and what stands beside it, the search, "OK" and "Anuluj".
    ToolBarKeys::attach(toolBar()); // its buttons may not be polished yet
    QList<QWidget*> order;
    // Separators, and actions that have no widget of their own, are left out of the chain.
    for (QAction* action : toolBar()->actions())
        if (QWidget* button = toolBar()->widgetForAction(action); button && !action->isSeparator())
            order << button;
    order << grid();
    // Only the splitter's widgets that take Tab focus join the chain, in findChildren order; the
    // grid and its own children are left out.
    for (QWidget* beside : gridSplitter()->findChildren<QWidget*>())
        if (beside != grid() && !grid()->isAncestorOf(beside) && (beside->focusPolicy() & Qt::TabFocus))
            order << beside;
    order << columnChooser() << searchField() << okButton() << cancelButton();
    // Chaining each neighbouring pair makes Tab walk the list in exactly this order.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    // The grid gets the focus only when no widget holds it yet, so a focus already set is kept.
    if (!focusWidget())
        grid()->setFocus(); // a picker starts on its rows, where Enter picks one
    ListWindow::showEvent(event);
}

void CatalogueWindow::askAndDeleteCurrent(const QString& nameColumn)
{
    CatalogueActions::askAndDelete(this, *table(), table()->text(nameColumn));
}

void CatalogueWindow::openDataTable(const QString& fileName, const std::function<void()>& afterOpen)
{
    ErrorBox::guarded(this, [&] {
        table()->open(AppDir::file(QStringLiteral("datafile")), fileName);
        if (afterOpen)
            afterOpen();
    });
    // This runs even when opening threw inside the error box, so the actions match a window
    // without a table.
    updateActions();
}

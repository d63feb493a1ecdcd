#include "catalogues/CatalogueWindow.h"

#include "catalogues/CatalogueActions.h"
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

CatalogueWindow::CatalogueWindow(const Command& add, const Command& remove, const Command& edit,
                                 QWidget* parent)
    : ListWindow(parent)
{
    using CatalogueActions::addToolAction;
    m_addAction = addToolAction(this, toolBar(), QStringLiteral("Dodaj"), add.hint, add.objectName,
                                QStyle::SP_FileIcon);
    m_deleteAction = addToolAction(this, toolBar(), QStringLiteral("Usuń"), remove.hint, remove.objectName,
                                   QStyle::SP_TrashIcon);
    m_editAction = addToolAction(this, toolBar(), QStringLiteral("Edytuj"), edit.hint, edit.objectName,
                                 QStyle::SP_FileDialogDetailedView);
    addRowAction(m_deleteAction);
    addRowAction(m_editAction);
    connect(m_addAction, &QAction::triggered, this,
            [this] { ErrorBox::guarded(this, [this] { addRecord(); }); });
    connect(m_deleteAction, &QAction::triggered, this, [this] {
        ErrorBox::guarded(this, [this] {
            if (hasRows())
                deleteRecord();
        });
    });
    connect(m_editAction, &QAction::triggered, this, &CatalogueWindow::editCurrentRow);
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
    for (QAction* action : toolBar()->actions())
        if (QWidget* button = toolBar()->widgetForAction(action); button && !action->isSeparator())
            order << button;
    order << grid();
    for (QWidget* beside : gridSplitter()->findChildren<QWidget*>())
        if (beside != grid() && !grid()->isAncestorOf(beside) && (beside->focusPolicy() & Qt::TabFocus))
            order << beside;
    order << columnChooser() << searchField() << okButton() << cancelButton();
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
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
    updateActions();
}

void CatalogueWindow::fitColumnTitles()
{
    QHeaderView* header = grid()->horizontalHeader();
    for (int i = 0; i < header->count(); ++i)
        header->resizeSection(i, std::max(header->sectionSize(i), header->sectionSizeHint(i)));
}

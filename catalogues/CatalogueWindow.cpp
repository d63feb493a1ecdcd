#include "catalogues/CatalogueWindow.h"

#include "catalogues/CatalogueActions.h"
#include "common/ErrorBox.h"
#include "store/AppDir.h"

#include <QAction>
#include <QHeaderView>
#include <QTableView>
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

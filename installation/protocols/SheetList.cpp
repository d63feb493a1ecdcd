#include "installation/protocols/SheetList.h"

#include "common/ErrorBox.h"
#include "common/Prompts.h"
#include "common/ToolBarKeys.h"
#include "installation/protocols/rules/SheetRows.h"

#include <QAction>
#include <QHeaderView>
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
    auto command = [this](QStyle::StandardPixmap icon, const QString& text, const QString& hint,
                          const char* name) {
        QAction* action = m_toolBar->addAction(style()->standardIcon(icon), text);
        action->setToolTip(hint);
        action->setStatusTip(hint);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    m_add = command(QStyle::SP_FileIcon, QStringLiteral("Dodaj nowy"), setup.hints.add, "addPointAction");
    if (setup.importButton)
        m_import = command(QStyle::SP_ArrowDown, QStringLiteral("Importuj"),
                           QStringLiteral("Importuj dane (nazwy obwodów) z rozdzielnicy elektrycznej"),
                           "importCircuitsAction");
    m_remove = command(QStyle::SP_TrashIcon, QStringLiteral("Usuń"), setup.hints.remove, "removePointAction");
    m_edit = command(QStyle::SP_FileDialogDetailedView, QStringLiteral("Edycja"), setup.hints.edit,
                     "editPointAction");
    m_toolBar->addSeparator();
    m_moveUp =
        command(QStyle::SP_ArrowUp, QStringLiteral("Przesuń w górę"), setup.hints.moveUp, "moveUpAction");
    m_moveDown = command(QStyle::SP_ArrowDown, QStringLiteral("Przesuń w dół"), setup.hints.moveDown,
                         "moveDownAction");
    for (QAction* action : {m_remove, m_edit, m_moveUp, m_moveDown})
        action->setEnabled(false);
    layout->addWidget(m_toolBar);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("sheetGrid"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->setAccessibleName(setup.columns.isEmpty() ? QString() : setup.columns.first().title);
    m_model = new TableModel(table, setup.columns, this);
    m_model->attach(m_grid);
    layout->addWidget(m_grid);

    connect(m_add, &QAction::triggered, this, &SheetList::addRow);
    if (m_import)
        connect(m_import, &QAction::triggered, this, &SheetList::importCircuits);
    connect(m_remove, &QAction::triggered, this, &SheetList::deleteCurrentRow);
    connect(m_edit, &QAction::triggered, this, &SheetList::editCurrentRow);
    connect(m_moveUp, &QAction::triggered, this, [this] { moveCurrentRow(true); });
    connect(m_moveDown, &QAction::triggered, this, [this] { moveCurrentRow(false); });
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] {
        if (m_table->isOpen() && !m_table->isEmpty())
            editCurrentRow();
    });
    connect(m_table, &DbfTable::rowsChanged, this, &SheetList::updateSheetButtons);
    connect(m_table, &DbfTable::currentRowChanged, this, &SheetList::updateSheetButtons);
}

SheetContext SheetList::context() const
{
    return {m_setup.protocol, m_setup.kind, m_table, window()};
}

void SheetList::updateSheetButtons()
{
    // A closed table leaves the buttons as they were: whoever closes it disables what depends on it.
    if (!m_table->isOpen())
        return;
    const SheetButtonStates states = UpdateSheetButtons(*m_table);
    m_remove->setEnabled(states.remove);
    m_edit->setEnabled(states.edit);
    m_moveUp->setEnabled(states.moveUp);
    m_moveDown->setEnabled(states.moveDown);
}

void SheetList::runPointEditor(const std::function<void(SheetPointEditor&)>& call)
{
    if (!m_pointEditor)
        return;
    ErrorBox::guarded(window(), [&] { call(*m_pointEditor); });
    updateSheetButtons();
}

void SheetList::addRow()
{
    runPointEditor([this](SheetPointEditor& e) { e.addPoint(context()); });
}

void SheetList::editCurrentRow()
{
    if (!m_table->isOpen() || m_table->currentRecord() < 0)
        return;
    const DbfTable::Bookmark record = m_table->currentRecord();
    runPointEditor([&](SheetPointEditor& e) { e.editPoint(context(), record); });
}

void SheetList::importCircuits()
{
    runPointEditor([this](SheetPointEditor& e) { e.importCircuits(context()); });
}

void SheetList::deleteCurrentRow()
{
    ErrorBox::guarded(window(), [&] {
        if (!m_table->isOpen() || m_table->currentRecord() < 0)
            return;
        if (Prompts::ask(window(), SheetDeleteQuestion(m_setup.kind, *m_table)))
            m_table->remove();
    });
    updateSheetButtons();
}

void SheetList::moveCurrentRow(bool up)
{
    ErrorBox::guarded(window(), [&] {
        if (m_table->isOpen() && m_table->currentRecord() >= 0)
            MoveSheetRow(*m_table, up ? MoveDirection::Up : MoveDirection::Down);
    });
    updateSheetButtons();
}

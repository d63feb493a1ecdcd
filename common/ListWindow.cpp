#include "common/ListWindow.h"

#include "common/Command.h"
#include "common/DialogButtons.h"
#include "common/LabelledInput.h"
#include "common/ToolBarKeys.h"
#include "store/AppError.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

ListWindow::ListWindow(QWidget* parent) : QDialog(parent)
{
    m_table = new DbfTable(this);

    m_mainLayout = new QVBoxLayout(this);
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_mainLayout->addWidget(m_toolBar);
    ToolBarKeys::attach(m_toolBar);
    // Each kind of list gives its title after this constructor: the bar takes its name from it.
    ToolBarKeys::nameAfterTitle(m_toolBar);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setTabKeyNavigation(false);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->addWidget(m_grid);
    m_splitter->setStretchFactor(0, 1);
    m_mainLayout->addWidget(m_splitter, 1);

    m_extraArea = new QVBoxLayout;
    m_mainLayout->addLayout(m_extraArea);

    m_searchPanel = new QGroupBox(QStringLiteral("Wyszukiwanie"), this);
    QWidget* searchArea = groupArea(m_searchPanel);
    auto* searchLayout = new QHBoxLayout(searchArea);
    m_chooser = new QComboBox(searchArea);
    m_chooser->setObjectName(QStringLiteral("columnChooser"));
    m_chooser->setAccessibleName(QStringLiteral("Szukaj w kolumnie"));
    m_searchField = new QLineEdit(searchArea);
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setAccessibleName(QStringLiteral("Wyszukiwanie"));
    searchLayout->addWidget(m_chooser);
    searchLayout->addWidget(m_searchField, 1);
    m_mainLayout->addWidget(m_searchPanel);

    const DialogButtons buttons =
        addDialogButtons(this, m_mainLayout, QStringLiteral("&OK"), QStringLiteral("&Anuluj"));
    m_okButton = buttons.ok;
    m_cancelButton = buttons.cancel;

    m_model = new TableModel(m_table, {}, this);
    m_model->attach(m_grid);
    m_search = new SearchFilter(m_table, m_searchField, m_chooser, this);

    connect(m_table, &DbfTable::rowsChanged, this, &ListWindow::updateActions);
    connect(m_table, &DbfTable::currentRowChanged, this, &ListWindow::updateActions);
    // A screen reader names the grid by the window's caption ("Magazyn", "Klienci").
    connect(this, &QWidget::windowTitleChanged, m_grid, &QWidget::setAccessibleName);
    Command::connectGuarded(m_grid, &QTableView::doubleClicked, this, [this] {
        if (hasRows())
            editCurrentRow();
    });

    setTabOrder(m_grid, m_chooser);
    setTabOrder(m_chooser, m_searchField);
    resize(900, 600);
    ListWindow::updateActions();
}

ListWindow::~ListWindow() = default;

QMenuBar* ListWindow::menuBar()
{
    if (!m_menuBar) {
        m_menuBar = new QMenuBar(this);
        m_mainLayout->setMenuBar(m_menuBar);
    }
    return m_menuBar;
}

void ListWindow::setGridColumns(const QList<TableModel::Column>& columns)
{
    m_model->setColumns(columns);
}

void ListWindow::setSearchColumns(const QList<SearchFilter::Column>& columns, int initialMode)
{
    m_search->setColumns(columns, initialMode);
    m_chooser->setVisible(columns.size() > 1);
}

void ListWindow::addRowAction(QAction* action)
{
    m_rowActions.append(action);
    action->setEnabled(hasRows());
}

QWidget* ListWindow::searchPanel() const
{
    return m_searchPanel;
}

void ListWindow::clearSearch()
{
    readQuietlyWhileClosed();
    m_searchField->clear();
}

void ListWindow::switchFilterOff()
{
    readQuietlyWhileClosed();
    if (m_table->isOpen())
        m_table->setFiltered(false);
}

bool ListWindow::locate(const QString& field, const QString& value)
{
    readQuietlyWhileClosed();
    return m_table->isOpen() && m_table->locate(field, value);
}

void ListWindow::readQuietlyWhileClosed()
{
    // A window that is not open showed nothing that changed: made ready to open, it takes its file
    // as it is now without a word. A file that cannot be read is told when the window opens.
    if (!isVisible())
        readFileQuietly();
}

void ListWindow::readFileQuietly()
{
    if (!m_table->isOpen())
        return;
    try {
        m_table->reloadQuietlyIfChanged();
    } catch (const AppError&) {
    }
}

QString ListWindow::currentValue(const QString& field) const
{
    // A table still in an older layout (its upgrade failed) lacks some columns: they read empty,
    // so a caller can go on with what the row has.
    if (!hasRows() || !m_table->hasField(field))
        return {};
    return m_table->text(field);
}

bool ListWindow::hasRows() const
{
    // No row is shown exactly when the cursor stands at the beginning and the end at once:
    // the flags say so without looking at the rows.
    return m_table->isOpen() && !(m_table->bof() && m_table->eof());
}

const QString& ListWindow::SearchText() const
{
    return m_search->SearchText();
}

int ListWindow::SearchMode() const
{
    return m_search->SearchMode();
}

void ListWindow::ApplySearchFilter()
{
    m_search->ApplySearchFilter();
}

void ListWindow::updateActions()
{
    const bool rows = hasRows();
    m_okButton->setEnabled(rows);
    for (const QPointer<QAction>& action : std::as_const(m_rowActions))
        if (action)
            action->setEnabled(rows);
    const bool open = m_table->isOpen();
    m_searchField->setEnabled(open);
    m_chooser->setEnabled(open);
}

void ListWindow::editCurrentRow() {}

void ListWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_model->readFileAsWindowOpens();
}

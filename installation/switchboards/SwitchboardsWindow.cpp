/*
 * Manages the register of switchboards. Each register row owns a folder of five tables named by
 * its number: one description list and four module lists, for module widths 1 to 4. Editing the
 * current row opens that switchboard. Any move of the register cursor off its record, a search
 * that hides it, or a deletion closes it, and updateLineActions and updateModuleActions keep the
 * commands in step with that. Writes made after a dialog first find their row again by its number
 * or values, because another program may change the tables meanwhile. Printouts and mail re-read
 * the lists from file first and feed the report five named data sets and one variable.
 */
#include "installation/switchboards/SwitchboardsWindow.h"

#include "catalogues/ClientsWindow.h"
#include "common/Collaborators.h"
#include "common/Command.h"
#include "common/ErrorBox.h"
#include "common/GridColumns.h"
#include "common/InputRules.h"
#include "common/ListWindow.h"
#include "common/NameDialog.h"
#include "common/Prompts.h"
#include "common/ToolButtonMenu.h"
#include "common/documents/MemoDialog.h"
#include "common/documents/rules/YearlyDocumentCounter.h"
#include "common/mail/DocumentMailHtml.h"
#include "common/rules/EditedRecord.h"
#include "installation/switchboards/SwitchboardDialog.h"
#include "installation/switchboards/rules/ModuleDescriptionLists.h"
#include "installation/switchboards/rules/SwitchboardMail.h"
#include "store/AppDir.h"
#include "store/SchemaUpgrade.h"
#include "store/SwitchboardLayouts.h"
#include "store/TableLayouts.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The register and every switchboard folder lie under this folder of the application directory. A
// switchboard's tables sit in a subfolder named by its number.
const QString registerFolder = QStringLiteral("tablice");
const QString descriptionTemplate = QStringLiteral("lrfs/tablice.lrf");
const QString markersTemplate = QStringLiteral("lrfs/ozn_mod.lrf");

QString moduleTemplate(int width, bool glass)
{
    // For example, width 2 gives "lrfs/opisy_mod_2x.lrf", or "lrfs/opisy_mod_szybka_2x.lrf" for
    // the glass variant.
    return glass ? QStringLiteral("lrfs/opisy_mod_szybka_%1x.lrf").arg(width)
                 : QStringLiteral("lrfs/opisy_mod_%1x.lrf").arg(width);
}

// The report data set of each table: the description list and the four module lists.
QString dataSetName(int width)
{
    // Width 0 names the description list. Width 3 gives "modul3x".
    return width == 0 ? QStringLiteral("rozpiska") : QStringLiteral("modul%1x").arg(width);
}

QList<TableModel::Column> lineColumns()
{
    // The six columns are shared by the description list and all four module lists. The count
    // column offers the dialog's moduleCounts as its items, so the grid and the dialog agree on
    // "1" to "4".
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    return {{ModuleColumn::Mark, QStringLiteral("Oznaczenie"), left, 80},
            {ModuleColumn::Circuit, QStringLiteral("Numer obwodu"), left, 110},
            {ModuleColumn::Description, QStringLiteral("Opis"), left, 130},
            {ModuleColumn::Parameters, QStringLiteral("Parametry modułu"), left, 120},
            {ModuleColumn::Type, QStringLiteral("Typ pola"), left, 70},
            {.field = ModuleColumn::Poles,
             .title = QStringLiteral("Ilość zajmowanych modułów"),
             .alignment = Qt::AlignCenter,
             .width = 180,
             .items = SwitchboardDialog::moduleCounts}};
}

QTableView* makeLinesGrid(QWidget* parent, const QString& name, DbfTable* table)
{
    auto* grid = new QTableView(parent);
    grid->setObjectName(name);
    // Lines change only through the dialogs and menus, never by typing in a cell. The custom
    // policy lets customContextMenuRequested open each list's own pop-up menu.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The model is parented to the grid, so it is destroyed with the grid. The table pointer is
    // only borrowed and must outlive both.
    auto* model = new TableModel(table, lineColumns(), grid);
    model->attach(grid);
    // The lists stand beside the register: their columns give way rather than scroll sideways.
    GridColumns::letColumnsGiveWay(grid);
    return grid;
}

// The item of `menu` or of one of its submenus with that object name.
QAction* findItem(const QMenu* menu, const QString& objectName)
{
    // An action without a submenu gives a null menu here, which ends the recursion for that
    // branch.
    if (!menu)
        return nullptr;
    for (QAction* action : menu->actions()) {
        // Separators are skipped so a query for an empty name cannot return one. The search is
        // depth first, so the first match in menu order wins.
        if (!action->isSeparator() && action->objectName() == objectName)
            return action;
        if (QAction* inner = findItem(action->menu(), objectName))
            return inner;
    }
    return nullptr;
}

// Writes all six columns from the dialog's line. The caller wraps it in writeRow, which decides
// whether the row is appended or edited.
void setLineValues(DbfTable& table, const SwitchboardDialog::Line& line)
{
    table.setText(ModuleColumn::Mark, line.marking);
    table.setText(ModuleColumn::Circuit, line.circuit);
    table.setText(ModuleColumn::Description, line.description);
    table.setText(ModuleColumn::Parameters, line.parameters);
    table.setText(ModuleColumn::Type, line.type);
    table.setText(ModuleColumn::Poles, line.count);
}

// Removes the mail attachment once a send attempt is over, however it ended.
struct AttachmentRemover
{
    QString path;
    // Runs on every exit from the scope that holds it, including an exception thrown while
    // sending, so the PDF is never left behind.
    ~AttachmentRemover()
    {
        if (QFileInfo::exists(path))
            QFile::remove(path);
    }
};

} // namespace

SwitchboardsWindow::SwitchboardsWindow(const Collaborators& shared, SwitchboardDialog& lineDialog,
                                       QWidget* parent)
    : ListWindow(parent), m_shared(shared), m_lineDialog(lineDialog)
{
    setObjectName(QStringLiteral("switchboardsWindow"));
    setWindowTitle(QStringLiteral("Rozdzielnice elektryczne"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // The tables are created before the tools, lists and menus, because the grids, models and menu
    // lambdas take their pointers.
    m_description = new DbfTable(this);
    // m_modules holds the four module tables in width order. The connects below index it with
    // width - 1.
    for (DbfTable*& module : m_modules)
        module = new DbfTable(this);

    buildTools();
    buildLists();
    buildMenus();

    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    setGridColumns(
        {{SwitchboardColumn::Investor, QStringLiteral("Nazwa (imię i nazwisko) inwestora"), left, 215},
         {SwitchboardColumn::Job, QStringLiteral("Nazwa roboty"), left, 180},
         {SwitchboardColumn::Board, QStringLiteral("Nazwa rozdzielnicy elektrycznej"), left, 195},
         {SwitchboardColumn::Status, QStringLiteral("Status wysyłki"), left, 104}});
    setSearchColumns({{QStringLiteral("Nazwa inwestora"), SwitchboardColumn::Investor},
                      {QStringLiteral("Nazwa roboty"), SwitchboardColumn::Job}},
                     1);
    // The filter is this window's eventFilter, which turns Esc in the search field into clearing
    // the search.
    searchField()->installEventFilter(this);

    // The report is bound to all five tables once, before any is opened. Each later open refills
    // the same tables, so the bindings stay valid across switchboards.
    m_report.setDataSet(dataSetName(0), *m_description);
    for (int width = 1; width <= 4; ++width)
        m_report.setDataSet(dataSetName(width), moduleList(width));
    m_report.setVariables([this](const QString& name) { return reportVariable(name); });
    m_pdfDialog.setFileName(QString());

    // Both a cursor move and a change of the register's rows can take the cursor off the open
    // switchboard's record, and either one may close it.
    Command::connectGuarded(table(), &DbfTable::currentRowChanged, this, [this] { onRegisterMoved(); });
    Command::connectGuarded(table(), &DbfTable::rowsChanged, this, [this] { onRegisterMoved(); });
    // The open switchboard's row as the window's own writes leave it (an investor, a status): its
    // other columns are what tell it from another row another program gives its number.
    connect(table(), &DbfTable::rowWritten, this, [this](DbfTable::Bookmark record) {
        // Only a write to the open record replaces the held identity, which is built from the row
        // as it now stands and keyed by the number column.
        if (m_openRow && record == m_openRecord)
            m_openRow.emplace(*table(), record, QStringList{SwitchboardColumn::Number});
    });
    // The line commands depend on emptiness and on bof/eof, so row changes and cursor moves both
    // refresh them.
    connect(m_description, &DbfTable::rowsChanged, this, &SwitchboardsWindow::updateLineActions);
    connect(m_description, &DbfTable::currentRowChanged, this, &SwitchboardsWindow::updateLineActions);
    // Each module list refreshes only its own menu and printouts, named by the width captured
    // here.
    for (int width = 1; width <= 4; ++width) {
        connect(m_modules[size_t(width - 1)], &DbfTable::rowsChanged, this,
                [this, width] { updateModuleActions(width); });
    }

    // The upgrade runs only after the register opened, inside the same guarded call, so a failed
    // open skips it.
    ErrorBox::guarded(this, [this] {
        table()->open(AppDir::file(registerFolder), QStringLiteral("tablice.dbf"));
        upgradeRegister();
    });
    resize(1327, 634);
    // The commands start as for a closed switchboard, since none of its tables is open yet.
    updateActions();
    updateLineActions();
    for (int width = 1; width <= 4; ++width)
        updateModuleActions(width);
}

SwitchboardsWindow::~SwitchboardsWindow() = default;

// --- building ------------------------------------------------------------------------------

void SwitchboardsWindow::buildTools()
{
    // Makes a command and puts it on the tool bar. Commands made without a run function, such as
    // edit and print, only open their drop-down menus.
    auto tool = [this](const Command::Spec& spec, std::function<void()> run = {}) {
        QAction* a = Command::make(this, spec, std::move(run));
        toolBar()->addAction(a);
        return a;
    };
    auto dropDown = [this](QAction* a, QMenu* menu) { setToolButtonMenu(toolBar(), a, menu); };

    m_newAction = tool({"newSwitchboardAction", QStringLiteral("Nowa rozdzielnica"),
                        QStringLiteral("Nowa rozdzielnica elektryczna"), QStyle::SP_FileIcon},
                       [this] { newSwitchboard(); });
    m_deleteAction = tool({"deleteSwitchboardAction", QStringLiteral("Usuń rozdzielnicę"),
                           QStringLiteral("Usuń rozdzielnicę elektryczną"), QStyle::SP_TrashIcon},
                          [this] { deleteSwitchboard(); });
    m_editAction =
        tool({"editSwitchboardAction", QStringLiteral("Edycja rozdzielnicy"),
              QStringLiteral("Edycja nazwy rozdzielnicy elektrycznej"), QStyle::SP_FileDialogDetailedView});
    auto* editMenu = new QMenu(this);
    m_editInvestorAction = Command::addTo(editMenu, this, {"editInvestorItem", QStringLiteral("Inwestor")},
                                          [this] { editInvestor(); });
    m_editJobAction =
        Command::addTo(editMenu, this, {"editJobItem", QStringLiteral("Robota elektryczna")}, [this] {
            editRegisterText(QStringLiteral("Edycja nazwy roboty elektrycznej"), SwitchboardColumn::Job);
        });
    m_editNameAction =
        Command::addTo(editMenu, this, {"editBoardNameItem", QStringLiteral("Nazwa rozdzielnicy")}, [this] {
            editRegisterText(QStringLiteral("Edycja nazwy rozdzielnicy elektrycznej"),
                             SwitchboardColumn::Board);
        });
    // The edit button drops down its three items. Each edits one part of the current register row.
    dropDown(m_editAction, editMenu);
    m_printAction =
        tool({"printAction", QStringLiteral("Drukuj"),
              QStringLiteral("Drukowanie opisów rozdzielnic elektrycznych"), QStyle::SP_DialogSaveButton});
    m_printMenu = new QMenu(this);
    dropDown(m_printAction, m_printMenu);
    m_sendAction =
        tool({"sendAction", QStringLiteral("Wyślij"), QStringLiteral("Wyślij"), QStyle::SP_ArrowForward},
             [this] { send(); });
    toolBar()->addSeparator();
    m_addLineAction = tool({"addLineAction", QStringLiteral("Dodaj opis"),
                            QStringLiteral("Dodaj opis do rozdzielnicy"), QStyle::SP_FileDialogNewFolder},
                           [this] { addLine(); });
    m_deleteLineAction = tool({"deleteLineAction", QStringLiteral("Usuń opis"),
                               QStringLiteral("Usuń opis z rozdzielnicy"), QStyle::SP_DialogDiscardButton},
                              [this] { deleteLine(); });
    m_editLineAction = tool({"editLineAction", QStringLiteral("Edycja opisu"),
                             QStringLiteral("Edycja opisu rozdzielnicy"), QStyle::SP_FileDialogContentsView},
                            [this] { editLine(); });
    m_moveDownAction = tool({"moveLineDownAction", QStringLiteral("Przesuń opis w dół"),
                             QStringLiteral("Przesuń opis w dół"), QStyle::SP_ArrowDown},
                            [this] { moveLine(false); });
    m_moveUpAction = tool({"moveLineUpAction", QStringLiteral("Przesuń opis w górę"),
                           QStringLiteral("Przesuń opis w górę"), QStyle::SP_ArrowUp},
                          [this] { moveLine(true); });

    // These five need a register row, so they are handed to the list window as row actions rather
    // than enabled here.
    for (QAction* a : {m_deleteAction, m_editAction, m_editInvestorAction, m_editJobAction, m_editNameAction})
        addRowAction(a);
}

void SwitchboardsWindow::buildLists()
{
    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(new QLabel(QStringLiteral("Lista rozdzielnic elektrycznych"), left));
    // insertWidget(0) puts the register panel first in the splitter, and the register grid is then
    // moved into that panel under its label.
    gridSplitter()->insertWidget(0, left);
    leftLayout->addWidget(grid());
    grid()->setAccessibleName(QStringLiteral("Lista rozdzielnic elektrycznych"));

    auto* right = new QSplitter(Qt::Vertical, this);
    auto* upper = new QWidget(right);
    auto* upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    auto* upperHeading = new QLabel(QStringLiteral("Opisy rozdzielnicy (rozpiska)"), upper);
    // The heading text doubles as the grid's accessible name, so the two stay the same.
    m_descriptionGrid = makeLinesGrid(upper, QStringLiteral("descriptionGrid"), m_description);
    m_descriptionGrid->setAccessibleName(upperHeading->text());
    upperLayout->addWidget(upperHeading);
    upperLayout->addWidget(m_descriptionGrid);
    right->addWidget(upper);

    auto* lower = new QWidget(right);
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->addWidget(
        new QLabel(QStringLiteral("Opisy modułów rozdzielnicy do wydruku z podziałem na"), lower));
    m_moduleTabs = new QTabWidget(lower);
    m_moduleTabs->setObjectName(QStringLiteral("moduleTabs"));
    // The tab at index width - 1 shows the list of that width. refillModules and addSelectedLine
    // rely on this when they switch tabs.
    for (int width = 1; width <= 4; ++width) {
        const QString caption = QStringLiteral("%1-modułowe").arg(width);
        QTableView* moduleGrid =
            makeLinesGrid(m_moduleTabs, QStringLiteral("moduleGrid%1").arg(width), &moduleList(width));
        moduleGrid->setAccessibleName(caption);
        m_moduleGrids[size_t(width - 1)] = moduleGrid;
        m_moduleTabs->addTab(moduleGrid, caption);
    }
    lowerLayout->addWidget(m_moduleTabs);
    right->addWidget(lower);
    gridSplitter()->addWidget(right);
    // 595 + 732 = 1327, the window width set in the constructor.
    gridSplitter()->setSizes({595, 732}); // the description list's columns whole; the register scrolls

    // A double-click edits only under the same conditions editLine checks: an open switchboard
    // with at least one line.
    Command::connectGuarded(m_descriptionGrid, &QTableView::doubleClicked, this, [this] {
        if (isSwitchboardOpen() && !m_description->isEmpty())
            editLine();
    });
}

void SwitchboardsWindow::buildMenus()
{
    // item creates a command in a menu under a name and caption. numbered appends the width, so
    // ("previewModuleLabelsItem", 3) gives "previewModuleLabelsItem3".
    auto item = [this](QMenu* menu, const QByteArray& name, const QString& caption,
                       std::function<void()> run) {
        return Command::addTo(menu, this, {name.constData(), caption}, std::move(run));
    };
    auto numbered = [](const char* name, int width) -> QByteArray {
        return QByteArray(name) + QByteArray::number(width);
    };

    // "Drukuj": the previews.
    // "Drukuj" itself follows the description list; its first two items are then always usable.
    item(m_printMenu, "previewDescriptionItem", QStringLiteral("Opisy rozdzielnicy (rozpiska)"),
         [this] { previewPrintout(0, descriptionTemplate, QStringLiteral("Rozdzielnica elektryczna")); });
    item(m_printMenu, "previewMarkersItem", QStringLiteral("Oznaczniki modułów"), [this] {
        previewPrintout(0, markersTemplate, QStringLiteral("Oznaczenia modułów w rozdzielnicy."));
    });
    QMenu* plain = m_printMenu->addMenu(QStringLiteral("Opisy modułów"));
    QMenu* glass = m_printMenu->addMenu(QStringLiteral("Opisy modułów za szybkę"));
    // The submenus get object names so tests and lookups can find them like the items.
    plain->menuAction()->setObjectName(QStringLiteral("previewModuleLabelsMenu"));
    glass->menuAction()->setObjectName(QStringLiteral("previewGlassModuleLabelsMenu"));
    // A greyed label printout says in its hint what fills its list.
    for (QMenu* menu : {plain, glass})
        menu->setToolTipsVisible(true);
    // Each width gets one plain and one glass label printout. Both also join
    // m_modulePrintItems[width - 1], so updateModuleActions greys them along with that list.
    for (int width = 1; width <= 4; ++width) {
        const QString caption = QStringLiteral("%1-modułowe").arg(width);
        m_printWidthItems[size_t(width - 1)] =
            item(plain, numbered("previewModuleLabelsItem", width), caption, [this, width] {
                previewPrintout(width, moduleTemplate(width, false),
                                QStringLiteral("Opisy modułów w rozdzielnicy."));
            });
        m_printGlassWidthItems[size_t(width - 1)] =
            item(glass, numbered("previewGlassModuleLabelsItem", width), caption, [this, width] {
                previewPrintout(width, moduleTemplate(width, true),
                                QStringLiteral("Opisy modułów w rozdzielnicy za szybką."));
            });
        m_modulePrintItems[size_t(width - 1)] << m_printWidthItems[size_t(width - 1)]
                                              << m_printGlassWidthItems[size_t(width - 1)];
    }

    // The description list's pop-up menu.
    m_descriptionMenu = new QMenu(this);
    QMenu* d = m_descriptionMenu;
    // m_descriptionListItems collects every item here that needs lines in the description list.
    // updateLineActions enables them together and then adjusts the two moves.
    m_descriptionListItems.append(
        item(d, "moveLineUpItem", QStringLiteral("Przenieś w górę"), [this] { moveLine(true); }));
    m_descriptionListItems.append(
        item(d, "moveLineDownItem", QStringLiteral("Przenieś w dół"), [this] { moveLine(false); }));
    d->addSeparator();
    // "Dodaj N-modułowe" rewrites the module list of width N from the description list.
    for (int width = 1; width <= 4; ++width)
        m_descriptionListItems.append(item(d, numbered("addModuleLinesItem", width),
                                           QStringLiteral("Dodaj %1-modułowe").arg(width),
                                           [this, width] { refillModules(width); }));
    m_descriptionListItems.append(
        item(d, "addSelectedLineItem", QStringLiteral("Dodaj wybrany"), [this] { addSelectedLine(); }));
    m_descriptionListItems.append(
        item(d, "splitByWidthItem", QStringLiteral("Podziel rozpiskę rozdzielnicy według szerokości modułów"),
             [this] { splitByWidth(); }));
    d->addSeparator();
    QMenu* descriptionPdf = d->addMenu(QStringLiteral("Utwórz PDF"));
    descriptionPdf->menuAction()->setObjectName(QStringLiteral("descriptionPdfMenu"));
    item(descriptionPdf, "exportDescriptionItem", QStringLiteral("Rozpiska rozdzielnicy"),
         [this] { exportPrintout(0, descriptionTemplate); });
    item(descriptionPdf, "exportMarkersItem", QStringLiteral("Oznaczniki modułów"),
         [this] { exportPrintout(0, markersTemplate); });
    // The PDF submenu is enabled as a whole through its menu action rather than item by item.
    m_descriptionListItems.append(descriptionPdf->menuAction());
    connect(m_descriptionGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        m_descriptionMenu->popup(m_descriptionGrid->viewport()->mapToGlobal(at));
    });

    // Each module list's pop-up menu; its items' names end in the list's width.
    for (int width = 1; width <= 4; ++width) {
        auto* menu = new QMenu(this);
        m_moduleMenus[size_t(width - 1)] = menu;
        // The lambdas capture the table pointer of this width. The table is parented to the
        // window, so the pointer stays valid for the menu's life.
        DbfTable* list = &moduleList(width);
        item(menu, numbered("removeModuleLineItem", width), QStringLiteral("Usuń"), [list] {
            // The click re-checks, so remove is never called on a closed or empty list, even if
            // the item's state is out of date.
            if (list->isOpen() && !list->isEmpty())
                list->remove();
        });
        item(menu, numbered("removeAllModuleLinesItem", width), QStringLiteral("Usuń wszystkie"), [list] {
            if (list->isOpen())
                ModuleDescriptionLists::removeAll(*list);
        });
        menu->addSeparator();
        // A reference into the array, so the four printouts appended here join the two from the
        // print drop-down, making six per width.
        QList<QAction*>& printItems = m_modulePrintItems[size_t(width - 1)];
        printItems << item(menu, numbered("previewGlassModuleListItem", width),
                           QStringLiteral("Drukuj %1-modułowe za szybkę").arg(width), [this, width] {
                               previewPrintout(width, moduleTemplate(width, true),
                                               QStringLiteral("Opisy modułów w rozdzielnicy za szybką."));
                           });
        printItems << item(menu, numbered("previewModuleListItem", width),
                           QStringLiteral("Drukuj %1-modułowe").arg(width), [this, width] {
                               previewPrintout(width, moduleTemplate(width, false),
                                               QStringLiteral("Opisy modułów w rozdzielnicy."));
                           });
        menu->addSeparator();
        QMenu* pdf = menu->addMenu(QStringLiteral("Utwórz PDF"));
        pdf->menuAction()->setObjectName(QStringLiteral("modulePdfMenu%1").arg(width));
        printItems << item(pdf, numbered("exportGlassModuleListItem", width),
                           QStringLiteral("Opisy %1-modułowe za szybkę").arg(width),
                           [this, width] { exportPrintout(width, moduleTemplate(width, true)); });
        printItems << item(pdf, numbered("exportModuleListItem", width),
                           QStringLiteral("Opisy %1-modułowe").arg(width),
                           [this, width] { exportPrintout(width, moduleTemplate(width, false)); });
        // Tool tips are shown so greyed printouts show the empty-list hint set in
        // updateModuleActions.
        for (QMenu* m : {menu, pdf})
            m->setToolTipsVisible(true);
        QTableView* moduleGrid = m_moduleGrids[size_t(width - 1)];
        // The menu and grid of this width are captured by value, so each grid opens its own menu.
        connect(moduleGrid, &QWidget::customContextMenuRequested, this, [menu, moduleGrid](const QPoint& at) {
            menu->popup(moduleGrid->viewport()->mapToGlobal(at));
        });
    }
}

void SwitchboardsWindow::upgradeRegister()
{
    const FieldList layout = TableLayouts::switchboards();
    SchemaUpgrade(*table(), int(layout.size()), QStringLiteral("convert_tablice_tmp.dbf"), layout);
}

QAction* SwitchboardsWindow::descriptionItem(const char* objectName) const
{
    return findItem(m_descriptionMenu, QLatin1String(objectName));
}
QAction* SwitchboardsWindow::moduleItem(int width, const char* objectName) const
{
    // The width is appended to the name, matching buildMenus. moduleItem(2,
    // "removeModuleLineItem") finds "removeModuleLineItem2".
    return findItem(moduleMenu(width), QLatin1String(objectName) + QString::number(width));
}
QAction* SwitchboardsWindow::printWidthItem(int width, bool glass) const
{
    // width runs from 1 to 4, and width 1 is index 0.
    return (glass ? m_printGlassWidthItems : m_printWidthItems)[size_t(width - 1)];
}

// --- the open switchboard ------------------------------------------------------------------

bool SwitchboardsWindow::isSwitchboardOpen() const
{
    // A switchboard counts as open while its description table is open. openSwitchboard opens that
    // table first, and closeSwitchboard closes all five.
    return m_description->isOpen();
}

DbfTable* SwitchboardsWindow::openDescriptionList()
{
    return isSwitchboardOpen() ? m_description : nullptr;
}

bool SwitchboardsWindow::atOpenRecord()
{
    // Returns false at once with no open switchboard, an empty register, or no identity held.
    if (!isSwitchboardOpen() || !hasRows() || !m_openRow)
        return false;
    // Another program may pack or sort the register while a dialog is up: the row is its number.
    // A copy: the register's reading may close the switchboard, and its identity with it.
    const RowIdentity openRow = *m_openRow;
    // When the row is missing, the message goes out as an AppError. deleteSwitchboard catches that
    // type around its call.
    const DbfTable::Bookmark found = openRow.require(
        *table(), QStringLiteral("Otwartej rozdzielnicy nie ma już w rejestrze: inny program ją usunął lub "
                                 "zmienił jej numer. Nic nie zostało zapisane ani wysłane."));
    if (!isSwitchboardOpen()) // the register's reading moved the cursor off it
        return false;
    // After a pack or sort the found record may differ from the stored one. It becomes the open
    // record before the move, so onRegisterMoved, fired by gotoBookmark, sees the cursor on the
    // open record and does not close it.
    m_openRecord = found;
    if (table()->currentRecord() != m_openRecord)
        table()->gotoBookmark(m_openRecord);
    // Checked once more, because the move may not land on the record.
    return table()->currentRecord() == m_openRecord;
}

void SwitchboardsWindow::editCurrentRow()
{
    // The number is read from the current register row. An error from opening is shown in a box
    // instead of escaping the command.
    ErrorBox::guarded(this, [this] { openSwitchboard(table()->text(SwitchboardColumn::Number)); });
}

void SwitchboardsWindow::openSwitchboard(const QString& number)
{
    // Closing first means a failure below leaves no switchboard open.
    closeSwitchboard();
    // The number becomes a folder name, so anything that is not a plain document name is refused
    // before a path is built.
    if (!IsPlainDocumentName(number))
        throw AppError(QStringLiteral("Nieprawidłowy numer rozdzielnicy: „%1”.").arg(number));
    const QString folder = AppDir::file(registerFolder + QLatin1Char('/') + number);
    // files[0] is the description list and files[1] to files[4] are the module lists by width,
    // matching the loop below.
    const QStringList files = TableLayouts::switchboardTableFiles(number);
    m_openRecord = table()->currentRecord();
    // A record below 0 means no current row. No identity is then held, and atOpenRecord returns
    // false.
    if (m_openRecord >= 0)
        m_openRow.emplace(*table(), m_openRecord, QStringList{SwitchboardColumn::Number});
    try {
        m_description->open(folder, files[0]);
        for (int width = 1; width <= 4; ++width)
            moduleList(width).open(folder, files[width]);
    } catch (...) {
        closeSwitchboard();
        throw;
    }
    updateLineActions();
}

bool SwitchboardsWindow::canOpenSwitchboard(const QString& number)
{
    // Opening is possible only when the number is a plain name and each of the switchboard's table
    // files exists as a file in its folder.
    if (!IsPlainDocumentName(number))
        return false;
    const QString folder = AppDir::file(registerFolder + QLatin1Char('/') + number);
    for (const QString& file : TableLayouts::switchboardTableFiles(number))
        if (!QFileInfo(folder + QLatin1Char('/') + file).isFile())
            return false;
    return true;
}

void SwitchboardsWindow::closeSwitchboard()
{
    // With no record and no identity, atOpenRecord refuses until another switchboard is opened.
    m_openRecord = -1;
    m_openRow.reset();
    m_description->close();
    for (DbfTable* module : m_modules)
        module->close();
    updateLineActions();
    for (int width = 1; width <= 4; ++width)
        updateModuleActions(width);
}

void SwitchboardsWindow::onRegisterMoved()
{
    // A switchboard stays open only while the register stands on its row: another row chosen,
    // a search that hides it, or its deletion closes it.
    if (isSwitchboardOpen() && (!hasRows() || table()->currentRecord() != m_openRecord))
        closeSwitchboard();
}

// --- command states ------------------------------------------------------------------------

void SwitchboardsWindow::updateActions()
{
    ListWindow::updateActions();
    okButton()->setEnabled(true); // the picker's caller decides what a missing switchboard means
}

void SwitchboardsWindow::updateLineActions()
{
    // Returns when called before buildTools has created the actions.
    if (!m_addLineAction)
        return;
    const bool open = m_description->isOpen();
    // For example, an open but empty list enables only "Dodaj opis". A closed switchboard enables
    // nothing here.
    const bool lines = open && !m_description->isEmpty();
    m_addLineAction->setEnabled(open);
    for (QAction* a : {m_deleteLineAction, m_editLineAction, m_printAction, m_sendAction, m_moveUpAction,
                       m_moveDownAction})
        a->setEnabled(lines);
    for (QAction* a : std::as_const(m_descriptionListItems))
        a->setEnabled(lines);
    // On the first line only the move down stays enabled, and on the last only the move up. With a
    // single line, bof and eof both hold and both moves are disabled.
    if (lines && m_description->bof()) {
        m_moveUpAction->setEnabled(false);
        descriptionItem("moveLineUpItem")->setEnabled(false);
    }
    if (lines && m_description->eof()) {
        m_moveDownAction->setEnabled(false);
        descriptionItem("moveLineDownItem")->setEnabled(false);
    }
}

void SwitchboardsWindow::updateModuleActions(int width)
{
    // A null menu leaves every state unchanged.
    QMenu* menu = moduleMenu(width);
    if (!menu)
        return;
    DbfTable& list = moduleList(width);
    const bool rows = list.isOpen() && !list.isEmpty();
    // Every entry of the list's own menu follows whether the list has rows, including the PDF
    // submenu's action.
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            a->setEnabled(rows);
    // An empty list is filled from the description list's pop-up menu; its greyed printouts say so.
    const QString hint =
        rows ? QString()
             : QStringLiteral("Lista %1-modułowa jest pusta. Wypełnij ją z menu podręcznego "
                              "rozpiski: „Dodaj %1-modułowe” lub „Podziel rozpiskę rozdzielnicy "
                              "według szerokości modułów”.")
                   .arg(width);
    // The six printouts of this width, in the print drop-down and in the list's menu, get the same
    // state. They carry a hint only while the list is empty.
    for (QAction* a : m_modulePrintItems[size_t(width - 1)]) {
        a->setEnabled(rows);
        a->setToolTip(hint);
        a->setStatusTip(hint);
    }
}

// --- the register --------------------------------------------------------------------------

void SwitchboardsWindow::newSwitchboard()
{
    // Without an open register nothing is asked.
    if (!table()->isOpen())
        return;
    ListWindow& clients = Collaborators::need(m_shared.clients);
    // Cancelling any of the three dialogs creates nothing.
    if (clients.exec() != QDialog::Accepted)
        return;
    // The investor's name and e-mail come from the row chosen in the clients window and are stored
    // with the switchboard for mailing.
    const QString clientName = clients.currentValue(ClientColumn::Name);
    const QString clientMail = clients.currentValue(ClientColumn::Email);
    NameDialog& names = Collaborators::need(m_shared.nameDialog);
    // Each name is asked against the register's layout and column, the same way editRegisterText
    // asks it.
    if (!names.ask(QStringLiteral("Nazwa roboty elektrycznej"), {}, TableLayouts::switchboards(),
                   SwitchboardColumn::Job))
        return;
    const QString jobName = names.text();
    if (!names.ask(QStringLiteral("Nazwa rozdzielnicy elektrycznej"), {}, TableLayouts::switchboards(),
                   SwitchboardColumn::Board))
        return;
    const QString switchboardName = names.text();

    if (!QFileInfo(DocumentSeries::switchboards().folderPath()).isDir())
        return; // no series folder: nothing is made, and nothing said

    // Throws the "already exists" message when the number's folder stands; takes back the folder
    // and tables if a later step fails, so no register row ever points at a missing folder.
    NewDocumentFolder made(DocumentSeries::switchboards());
    // The series number names both the folder and the five table files.
    const QString number = made.number().text;
    for (const QString& file : TableLayouts::switchboardTableFiles(number)) {
        // Each file is registered with the folder before it is created, so a file left by a failed
        // create is taken back with the rest.
        made.addFile(made.file(file));
        DbfTable::create(made.folder(), file, TableLayouts::moduleDescriptions());
    }
    closeSwitchboard();
    // Closing the open switchboard and clearing the search first keep the new row from being
    // hidden by an old search.
    clearSearch();
    table()->writeRow(DbfTable::RowChange::Append, [&] {
        table()->setText(SwitchboardColumn::Number, number);
        table()->setText(SwitchboardColumn::Investor, clientName);
        table()->setText(SwitchboardColumn::Email, clientMail);
        table()->setText(SwitchboardColumn::Job, jobName);
        table()->setText(SwitchboardColumn::Board, switchboardName);
        // A new switchboard starts with the status for "not yet sent", which send() compares
        // against the sent status.
        table()->setText(SwitchboardColumn::Status, SwitchboardMail::newStatus);
    });
    made.commit(); // the row is written: the number is taken
    openSwitchboard(number);
}

void SwitchboardsWindow::deleteSwitchboard()
{
    if (!hasRows())
        return;
    // Found again by its number: another program may pack or sort the register during the question.
    EditedRecord asked(*table(), {SwitchboardColumn::Number});
    // Decided before the question, while the cursor still stands on the row being asked about.
    const bool wasOpen = isSwitchboardOpen() && asked.record() == m_openRecord;
    if (!Prompts::ask(this, QStringLiteral("Czy chcesz usunąć rozdzielnicę elektryczną ") +
                                table()->text(SwitchboardColumn::Board) + QStringLiteral("?")))
        return;
    // The open switchboard follows its row first, so that the move to it keeps it open; a row gone
    // is refused below with the deletion's own message.
    if (wasOpen) {
        try {
            // A missing row makes atOpenRecord throw. The error is dropped here, and the open
            // state is checked again below.
            atOpenRecord();
        } catch (const AppError&) {
        }
    }
    asked.returnToRowToDelete();
    // True only if the row asked about was the open switchboard and still is after both cursor
    // moves.
    const bool open = wasOpen && isSwitchboardOpen() && table()->currentRecord() == m_openRecord;
    // Only the open switchboard is deleted - or a row whose switchboard can never be opened,
    // which is all there is of it to delete.
    if (!open && canOpenSwitchboard(table()->text(SwitchboardColumn::Number)))
        return;
    // A deletion closes the switchboard and its commands exactly as choosing another row does,
    // so nothing can act on whichever row the register moves to. Folder and tables stay.
    closeSwitchboard();
    asked.remove();
}

void SwitchboardsWindow::editInvestor()
{
    if (!hasRows())
        return;
    // Keyed by number, so the row can be found again after the clients dialog even if the register
    // was packed or sorted meanwhile.
    EditedRecord edited(*table(), {SwitchboardColumn::Number});
    ListWindow& clients = Collaborators::need(m_shared.clients);
    if (clients.exec() != QDialog::Accepted)
        return;
    const QString name = clients.currentValue(ClientColumn::Name);
    const QString mail = clients.currentValue(ClientColumn::Email);
    // The return to the row comes after the dialog and before the write, so both texts go into the
    // row that was current when the command began, in one row change.
    edited.restore();
    table()->writeRow(DbfTable::RowChange::Edit, [&] {
        table()->setText(SwitchboardColumn::Investor, name);
        table()->setText(SwitchboardColumn::Email, mail);
    });
}

void SwitchboardsWindow::editRegisterText(const QString& caption, const QString& column)
{
    if (!hasRows())
        return;
    // Taken before the dialog, so the row can be checked afterwards against how it stood then.
    EditedRecord started(*table());
    NameDialog& names = Collaborators::need(m_shared.nameDialog);
    // The dialog opens with the column's current text. Cancelling writes nothing.
    if (!names.ask(caption, table()->text(column), TableLayouts::switchboards(), column))
        return;
    const QString text = names.text();
    // If the row cannot be found unchanged, nothing is written and an AppError says the
    // switchboard is no longer in the list.
    if (!started.returnToUnchangedRow())
        throw AppError(QStringLiteral("Rozdzielnica nie jest już widoczna na liście; nic nie zapisano."));
    table()->writeRow(DbfTable::RowChange::Edit, [&] { table()->setText(column, text); });
}

bool SwitchboardsWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Esc in the search field empties it, which ends the search; it does not close the window.
    if (watched == searchField() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && !searchField()->text().isEmpty()) {
        searchField()->clear();
        // Returning true consumes the key, so the window never sees this Esc. With an empty field,
        // Esc goes on to the base class.
        return true;
    }
    return ListWindow::eventFilter(watched, event);
}

// --- the description list ------------------------------------------------------------------

void SwitchboardsWindow::addLine()
{
    if (!isSwitchboardOpen())
        return;
    // The dialog is shared with editLine and keeps its last values, so it is cleared first.
    m_lineDialog.clear();
    // The switchboard may have closed while the dialog was up. In that case nothing is written.
    if (m_lineDialog.exec() != QDialog::Accepted || !isSwitchboardOpen())
        return;
    const SwitchboardDialog::Line line = m_lineDialog.line();
    m_description->writeRow(DbfTable::RowChange::Append, [&] { setLineValues(*m_description, line); });
    // The cursor goes to the appended row, and the commands are refreshed for its bof/eof state.
    m_description->last();
    updateLineActions();
}

void SwitchboardsWindow::editLine()
{
    if (!isSwitchboardOpen() || m_description->isEmpty())
        return;
    // Taken before the dialog, so the write can be refused if the line changed or went away while
    // the dialog was open.
    EditedRecord started(*m_description);
    DbfTable& d = *m_description;
    // The stored texts fill the dialog. A type or count that matches no item shows as unchosen.
    m_lineDialog.setLine({d.text(ModuleColumn::Mark), d.text(ModuleColumn::Circuit),
                          d.text(ModuleColumn::Description), d.text(ModuleColumn::Parameters),
                          d.text(ModuleColumn::Type), d.text(ModuleColumn::Poles)});
    // Cancelling, or a switchboard closed meanwhile, writes nothing.
    if (m_lineDialog.exec() != QDialog::Accepted || !isSwitchboardOpen())
        return;
    const SwitchboardDialog::Line line = m_lineDialog.line();
    if (!started.returnToUnchangedRow())
        throw AppError(QStringLiteral("Opis nie jest już na liście; nic nie zapisano."));
    d.writeRow(DbfTable::RowChange::Edit, [&] { setLineValues(d, line); });
}

void SwitchboardsWindow::deleteLine()
{
    if (!isSwitchboardOpen() || m_description->isEmpty())
        return;
    // Taken before the question, so the removal goes to the line the question named.
    EditedRecord asked(*m_description);
    if (!Prompts::ask(this, QStringLiteral("Czy chcesz usunąć wpis \"") +
                                m_description->text(ModuleColumn::Description) +
                                QStringLiteral("\" z rozdzielnicy elektrycznej?")))
        return;
    // The switchboard may have closed while the question was up. The removal is then skipped.
    if (isSwitchboardOpen())
        asked.remove();
}

void SwitchboardsWindow::moveLine(bool up)
{
    if (!isSwitchboardOpen())
        return;
    // up selects the direction, and the move runs on the open description table.
    MoveDescriptionLine(*m_description, up);
    updateLineActions(); // a move that finds no neighbour changes only the table's flags
}

// --- the module lists ----------------------------------------------------------------------

void SwitchboardsWindow::refillModules(int width)
{
    if (!isSwitchboardOpen())
        return;
    // A module list is written afresh from the description list as the file holds it now; one that
    // cannot be read (gone, or only its whole rows left of a cut) writes none and says why.
    m_description->reloadIfChanged();
    // Shows the tab of the list about to be written.
    m_moduleTabs->setCurrentIndex(width - 1);
    ModuleDescriptionLists lists(*m_description, m_modules);
    // The description table's controls are disabled while the lists are written and enabled again
    // on either exit, so a throw does not leave them disabled.
    m_description->disableControls();
    try {
        lists.refill(width);
    } catch (...) {
        m_description->enableControls();
        throw;
    }
    m_description->enableControls();
}

void SwitchboardsWindow::splitByWidth()
{
    if (!isSwitchboardOpen())
        return;
    // The reload comes before the lists are built from the description list.
    m_description->reloadIfChanged(); // as for one list (refillModules)
    ModuleDescriptionLists lists(*m_description, m_modules);
    // Disabled and re-enabled around the split for the same reason as in refillModules.
    m_description->disableControls();
    try {
        lists.split();
    } catch (...) {
        m_description->enableControls();
        throw;
    }
    m_description->enableControls();
}

void SwitchboardsWindow::addSelectedLine()
{
    if (!isSwitchboardOpen())
        return;
    const int width = ModuleDescriptionLists::widthOfCurrent(*m_description);
    // A width of 0 adds nothing and leaves the tab as it was.
    if (width == 0)
        return;
    // The tab of the target list is shown before the current line is added to it.
    m_moduleTabs->setCurrentIndex(width - 1);
    ModuleDescriptionLists(*m_description, m_modules).addCurrentLine();
}

// --- printouts -----------------------------------------------------------------------------

QString SwitchboardsWindow::reportVariable(const QString& name) const
{
    // Every switchboard printout, previewed or written to PDF, gets the switchboard's name.
    if (name == QLatin1String("TABLICA") && hasRows())
        return table()->text(SwitchboardColumn::Board);
    // Any other name, or an empty register, gives an empty text.
    return {};
}

bool SwitchboardsWindow::readListsAnew(int printed)
{
    // All five tables are reloaded, not only the printed one, because the report is bound to every
    // one of them.
    m_description->reloadIfChanged();
    for (DbfTable* module : m_modules)
        module->reloadIfChanged();
    // printed 0 is the description list and 1 to 4 a module list. An empty printed list gives
    // false, and no printout is made.
    const DbfTable& list = printed == 0 ? *m_description : moduleList(printed);
    return !list.isEmpty();
}

void SwitchboardsWindow::previewPrintout(int printed, const QString& templatePath, const QString& title)
{
    // Nothing is previewed with no open switchboard or an empty list.
    if (isSwitchboardOpen() && readListsAnew(printed))
        PreviewReport(this, m_report, templatePath, title);
}

void SwitchboardsWindow::exportPrintout(int printed, const QString& templatePath)
{
    // Same conditions as the preview. The PDF dialog supplies where the file is written.
    if (isSwitchboardOpen() && readListsAnew(printed))
        ExportReportPdf(this, m_report, m_pdfDialog, templatePath);
}

// --- mail ----------------------------------------------------------------------------------

bool SwitchboardsWindow::readDescriptionForSend()
{
    // Re-reads the description table and tells the user if it changed. An empty list gives false,
    // and nothing is sent.
    ErrorBox::readAnewAndTellChange(this, *m_description);
    return !m_description->isEmpty();
}

void SwitchboardsWindow::send()
{
    // Only the open switchboard is sent, and only from its own register row; the list the
    // attachment prints as the file holds it now, before anything is asked.
    if (!atOpenRecord() || !readDescriptionForSend())
        return;
    // Address, status and name come from the open row, where atOpenRecord left the cursor.
    const QString address = table()->text(SwitchboardColumn::Email);
    const QString status = table()->text(SwitchboardColumn::Status);
    const QString name = table()->text(SwitchboardColumn::Board);
    // A row already marked as sent asks before sending again and gets the repeat message text.
    const bool again = status == SwitchboardMail::sentStatus;

    if (again && !Prompts::ask(this, QStringLiteral(
                                         "Rozpiska rozdzielnicy elektrycznej została już wysłana na adres ") +
                                         address + QStringLiteral(" Czy chcesz wysłać ją ponownie na: ") +
                                         address + QStringLiteral("?")))
        return;
    MemoDialog& memo = Collaborators::need(m_shared.memoDialog);
    memo.setWindowTitle(QStringLiteral("Treść wiadomości e-mail"));
    // The memo starts with the first or the repeat text and can be edited before sending.
    memo.setText(again ? SwitchboardMail::againMessageText(name) : SwitchboardMail::firstMessageText(name));
    if (memo.exec() != QDialog::Accepted)
        return;
    const QString memoText = memo.text();
    // Checked again after the memo dialog, since the register may have changed while it was open.
    if (!atOpenRecord())
        return;

    // Read again for the attachment: another program may have changed it while the text was typed.
    if (!readDescriptionForSend())
        return;
    const QString attachment = AppDir::file(SwitchboardMail::attachmentFileName(name));
    // The attachment is written from the description template into the application directory,
    // under a name built from the switchboard's name.
    WriteReportPdf(m_report, descriptionTemplate, attachment);
    // The only address check is for an '@'. An empty address stops here.
    if (!address.contains(QLatin1Char('@'))) {
        Prompts::info(this, QStringLiteral("Brak adresu e-mail lub jest niepoprawny."));
        return;
    }
    if (!QFileInfo::exists(attachment)) {
        Prompts::info(this, QStringLiteral("Brak pliku \"") + SwitchboardMail::attachmentFileName(name) +
                                QStringLiteral("\" do wysłania"));
        return;
    }
    // A first send asks once here. A repeat send already asked above.
    if (!again && !Prompts::ask(this, QStringLiteral("Czy chcesz wysłać rozpiskę rozdzielnicy na aders: ") +
                                          address + QStringLiteral("?")))
        return;
    // From here on the attachment is removed when send() returns, whether sending succeeded or
    // threw.
    AttachmentRemover remover{attachment};
    sendSwitchboardMail(address, name, memoText);
}

void SwitchboardsWindow::sendSwitchboardMail(const QString& address, const QString& name,
                                             const QString& memoText)
{
    // The mail settings are read at send time, so changes made meanwhile apply.
    const MailSettings settings = m_shared.currentMailSettings();
    DocumentMail mail;
    mail.recipient = address;
    mail.subject = QStringLiteral("Rozpiska rozdzielnicy elektrycznej ") + name;
    // The same path send() wrote to and the remover deletes.
    mail.attachmentPath = AppDir::file(SwitchboardMail::attachmentFileName(name));
    // The typed text is the user's words, shown as written: escaped, never taken as markup.
    mail.htmlBody = BuildDocumentMailHtml(
        {QStringLiteral("<p>") + htmlEscape(memoText) + QStringLiteral("</p>")}, settings);
    // The three status words go with the mail to SendDocumentMail together with the row's status
    // column.
    mail.statusWords = {SwitchboardMail::sendingStatus, SwitchboardMail::sentStatus,
                        SwitchboardMail::failedStatus};
    mail.successMessage =
        QStringLiteral("Rozpiska rozdzielnicy elektrycznej ") + name +
        QStringLiteral(" została wysłana. Można powiadomić odbiorcę, że wiadomość może być w "
                       "folderze SPAM.");
    // Checked a last time just before sending, because statusColumnOfCurrentRow takes whichever
    // register row is current, keyed by its number.
    if (!atOpenRecord())
        return;
    SendDocumentMail(
        this, settings.account, mail,
        statusColumnOfCurrentRow(*table(), SwitchboardColumn::Status, {SwitchboardColumn::Number}),
        m_transport);
}

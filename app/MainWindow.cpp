/*
 * Shows the open job's materials in a grid, with a search panel that stays hidden until asked for
 * and a status bar holding the net and gross totals. Every command built in buildActions runs
 * through run(). run() hands the current warehouse and job register tables to the workspace, shows
 * a refusal as an information box and then brings the commands' enabled states up to date through
 * updateActions. The job table's own change signals also lead to updateActions. showTotals and
 * clearTotals fill or empty the totals panels, and the printout, the PDF and the e-mail read those
 * panels back as text. The constructor builds the actions before the menus, tool bars, central
 * area and status bar, and updateActions and onSearchTextChanged return early while the widgets
 * they touch are not built yet.
 */
#include "app/MainWindow.h"

#include "app/JobMaterialsMail.h"
#include "app/Startup.h"
#include "catalogues/rules/JobNaming.h"
#include "common/Collaborators.h"
#include "common/Command.h"
#include "common/CommandGate.h"
#include "common/DateDialog.h"
#include "common/ErrorBox.h"
#include "common/GridColumns.h"
#include "common/InputRules.h"
#include "common/LabelledInput.h"
#include "common/ListWindow.h"
#include "common/NameDialog.h"
#include "common/Prompts.h"
#include "common/QuantityDialog.h"
#include "common/SearchFilter.h"
#include "common/TableModel.h"
#include "common/rules/EditedRecord.h"
#include "store/TableLayouts.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Report template used both by the print preview and by the PDF export of the job's materials
// list.
const QString jobListTemplate = QStringLiteral("lrfs/zestawienie.lrf");
// Title of the quantity dialog, set each time before it opens, both when a material is added and
// when a quantity is edited.
const QString quantityCaption = QStringLiteral("Podaj ilość");
// Shown in the filter-note panel for as long as the search field holds text; the totals are
// emptied meanwhile.
const QString filteredNote = QStringLiteral("Tablica przefiltrowana... Naciśnij Esc.");

// Appends the currency sign straight after FormatMoney's text, with no space between them. The
// report variables and sendJobList read this text back exactly as it stands.
QString moneyPanelText(FixedMoney value)
{
    return FormatMoney(value) + QStringLiteral("zł");
}

} // namespace

// The title used while no job is open; updateActions appends the open table's file name in
// parentheses to it.
QString MainWindow::baseCaption()
{
    return QStringLiteral("Tarnivo v2.1.0");
}

// The build order matters: menus and tool bars take the actions made first, and the status bar
// comes after the central area, so search signals fired during the build meet missing panels and
// stop early.
MainWindow::MainWindow(const Collaborators& shared, const OtherWindows& others, QWidget* parent)
    : QMainWindow(parent), m_shared(shared), m_others(others)
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(baseCaption());

    buildActions();
    buildMenus();
    buildToolBars();
    buildCentralArea();
    buildStatusBar();
    connectJobTable();

    const QScreen* screen = QGuiApplication::primaryScreen();
    // Runs only after both tool bars exist; with no primary screen the layout is chosen for a
    // width of 0.
    layOutToolBar(screen ? screen->geometry().width() : 0);
    // The window opens maximised; this is its size also where no window manager maximises it.
    if (screen)
        setGeometry(screen->availableGeometry());

    // The other windows open their tables when they are created, right after this one.
    QString kept;
    // A failure thrown by the folder and table set-up is reported by ErrorBox::guarded and
    // construction goes on; kept then stays empty, so only that report appears.
    ErrorBox::guarded(this, [&] { kept = Startup::makeFoldersAndTables(); });
    // Told once the program has started, over its windows; the start goes on meanwhile.
    if (!kept.isEmpty())
        ErrorBox::showAfterCommand(this, kept);

    // No job is open yet, so this leaves only the commands that need no open job enabled and hides
    // the grid.
    updateActions();
    showTotals();
}

MainWindow::~MainWindow() = default;

// --- building -------------------------------------------------------------------------------

void MainWindow::buildActions()
{
    using Command::Spec;
    // Every job command ends through run(): a refusal is told, and the commands' states follow.
    auto job = [this](void (MainWindow::*command)()) {
        // Turns a parameterless member function into a slot; the call happens inside run, so a
        // Refusal becomes a message and the enabled states are refreshed afterwards.
        return [this, command] { run([this, command] { (this->*command)(); }); };
    };
    // The record-moving commands call the move on the job table itself; going through run
    // refreshes first/prior/next/last, whose states depend on the current row.
    auto step = [this](void (DbfTable::*move)()) {
        return [this, move] { run([this, move] { (m_workspace.jobTable().*move)(); }); };
    };
    // The window getter is kept and called only when the command fires, so the window is looked up
    // then rather than at build time. The inner lambda captures by reference, which holds because
    // run calls it before it returns.
    auto show = [this](std::function<QDialog*()> window) {
        return [this, window] { run([&] { Collaborators::need(window()).exec(); }); };
    };
    Actions& a = m_actions;
    a.newJob =
        Command::make(this,
                      Spec{"newJobAction", QStringLiteral("Nowa"), QStringLiteral("Nowa robota (Ctrl+N)"),
                           QStyle::SP_FileIcon, Qt::CTRL | Qt::Key_N, QStringLiteral("Nowa robota")},
                      job(&MainWindow::createNewJob));
    a.openJob = Command::make(this,
                              Spec{"openJobAction", QStringLiteral("Otwórz"),
                                   QStringLiteral("Wykaz robót - otwórz robotę (CTRL+O)"),
                                   QStyle::SP_DialogOpenButton, Qt::CTRL | Qt::Key_O,
                                   QStringLiteral("Roboty (Otwórz)")},
                              job(&MainWindow::openJob));
    a.closeJob = Command::make(this,
                               Spec{"closeJobAction", QStringLiteral("Zamknij"),
                                    QStringLiteral("Zamknij dokument"), QStyle::SP_DialogCloseButton},
                               job(&MainWindow::closeJob));
    a.exportPdf = Command::make(
        this, Spec{"exportPdfAction", QStringLiteral("Zapisz do PDF"), {}, QStyle::SP_DialogSaveButton},
        job(&MainWindow::exportJobListPdf));
    // Built without a handler; it is connected separately below, outside run, so it never touches
    // the workspace.
    a.exit = Command::make(this, Spec{"exitAction", QStringLiteral("Wyjście")});
    // Ends the program at once; nothing is left to save.
    Command::connectGuarded(a.exit, &QAction::triggered, this, [] {
        // The queued call lets the triggered signal finish before the event loop ends the
        // application.
        QMetaObject::invokeMethod(qApp, &QApplication::quit, Qt::QueuedConnection);
    });

    a.first = Command::make(this,
                            Spec{"firstAction", QStringLiteral("Pierwszy"), QStringLiteral("Pierwszy wpis"),
                                 QStyle::SP_MediaSkipBackward},
                            step(&DbfTable::first));
    a.prior = Command::make(this,
                            Spec{"priorAction", QStringLiteral("Poprzedni"), QStringLiteral("Poprzedni wpis"),
                                 QStyle::SP_MediaSeekBackward},
                            step(&DbfTable::prior));
    a.next = Command::make(this,
                           Spec{"nextAction", QStringLiteral("Następny"), QStringLiteral("Następny wpis"),
                                QStyle::SP_MediaSeekForward},
                           step(&DbfTable::next));
    a.last = Command::make(this,
                           Spec{"lastAction", QStringLiteral("Ostatni"), QStringLiteral("Ostatni  wpis"),
                                QStyle::SP_MediaSkipForward},
                           step(&DbfTable::last));

    a.add = Command::make(this,
                          Spec{"addAction", QStringLiteral("Dodaj nowy wpis"),
                               QStringLiteral("Dodaj nowy wpis (Ins)"), QStyle::SP_FileDialogNewFolder,
                               Qt::Key_Insert, QStringLiteral("Dodaj")},
                          job(&MainWindow::addMaterial));
    a.remove = Command::make(this,
                             Spec{"deleteAction", QStringLiteral("Usuń wpis"),
                                  QStringLiteral("Usuń istniejący wpis (Del)"), QStyle::SP_TrashIcon,
                                  Qt::Key_Delete, QStringLiteral("Usuń")},
                             job(&MainWindow::deleteMaterial));
    a.edit = Command::make(
        this,
        Spec{"editAction", QStringLiteral("Edytuj wpis"), QStringLiteral("Edytuj istniejący wpis (Ctrl+E)"),
             QStyle::SP_FileDialogDetailedView, Qt::CTRL | Qt::Key_E, QStringLiteral("Edytuj")},
        job(&MainWindow::editMaterialQuantity));
    a.search = Command::make(this, Spec{"searchAction", QStringLiteral("Szukaj"),
                                        QStringLiteral("Szukaj towar w otwartym dokumencie (Ctrl+F)"),
                                        QStyle::SP_FileDialogContentsView, Qt::CTRL | Qt::Key_F});
    // Checkable, so the button's checked state follows whether the search panel is shown.
    a.search->setCheckable(true);
    connect(a.search, &QAction::toggled, this, [this](bool on) {
        // Refused while a command waits or a dialog is open above: the button goes back to what
        // the search shows.
        if (CommandGate::isClosedFor(this)) {
            // The blocker keeps setChecked from emitting toggled again, which would re-enter this
            // lambda.
            const QSignalBlocker keep(m_actions.search);
            m_actions.search->setChecked(!on);
            return;
        }
        // The search toggle does not go through run; it only shows or hides the panel and moves
        // the focus.
        onSearchToggled(on);
    });
    a.print = Command::make(this,
                            Spec{"printAction", QStringLiteral("Drukuj"),
                                 QStringLiteral("Drukuj dokument (Ctrl+P)"), QStyle::SP_FileDialogListView,
                                 Qt::CTRL | Qt::Key_P},
                            job(&MainWindow::printJobList));
    a.send =
        Command::make(this,
                      Spec{"sendAction", QStringLiteral("Wyślij"),
                           QStringLiteral("Wyślij zestawienie materiałów do klienta"), QStyle::SP_ArrowRight},
                      job(&MainWindow::sendJobList));

    // The warehouse and the clients reset their search first; the others show as they were left.
    a.warehouse = Command::make(this,
                                Spec{"warehouseAction", QStringLiteral("Magazyn"), QStringLiteral("Magazyn"),
                                     QStyle::SP_DirClosedIcon},
                                job(&MainWindow::showWarehouse));
    a.wholesalers = Command::make(this,
                                  Spec{"wholesalersAction",
                                       QStringLiteral("Hurtownie elektryczne"),
                                       QStringLiteral("Hurtownie elektryczne"),
                                       QStyle::SP_DirLinkIcon,
                                       {},
                                       QStringLiteral("Hurtownie")},
                                  show([this] { return m_shared.wholesalers; }));
    a.orders = Command::make(this,
                             Spec{"ordersAction",
                                  QStringLiteral("Zamówienia do hurtowni"),
                                  QStringLiteral("Zamówienia materiałów do hurtowni elektrycznych"),
                                  QStyle::SP_FileLinkIcon,
                                  {},
                                  QStringLiteral("Zamówienia")},
                             show([this] { return m_others.orders; }));
    a.quoteRequests =
        Command::make(this,
                      Spec{"quoteRequestsAction",
                           QStringLiteral("Wyceny do hurtowni"),
                           QStringLiteral("Prośby o wycenę materiałów do hurtowni elektrycznych"),
                           QStyle::SP_FileDialogInfoView,
                           {},
                           QStringLiteral("Wyceny")},
                      show([this] { return m_others.quoteRequests; }));
    a.protocols = Command::make(this,
                                Spec{"protocolsAction", QStringLiteral("Protokoły"),
                                     QStringLiteral("Protokoły z pomiarów elektrycznych"),
                                     QStyle::SP_MessageBoxInformation},
                                show([this] { return m_others.protocols; }));
    a.documentation = Command::make(
        this,
        Spec{"documentationAction", QStringLiteral("Dokumentacja"),
             QStringLiteral(
                 "Dokumentacja - archiwizacja  robót (zdjęcia, zeskanowane plany w formacie A4, inne "
                 "dokumenty w formacie *.jpg)"),
             QStyle::SP_DirIcon},
        show([this] { return m_others.documentation; }));
    a.switchboards = Command::make(this,
                                   Spec{"switchboardsAction",
                                        QStringLiteral("Rozdzielnice elektryczne"),
                                        QStringLiteral("Opisy rozdzielnic elektrycznych"),
                                        QStyle::SP_ComputerIcon,
                                        {},
                                        QStringLiteral("Rozdzielnice")},
                                   show([this] { return m_others.switchboards; }));
    a.offers = Command::make(this,
                             Spec{"offersAction",
                                  QStringLiteral("Oferty dla klienta"),
                                  QStringLiteral("Wyceny dla klientów"),
                                  QStyle::SP_DialogApplyButton,
                                  {},
                                  QStringLiteral("Oferty dla klientów")},
                             show([this] { return m_others.offers; }));
    a.clients = Command::make(
        this,
        Spec{"clientsAction", QStringLiteral("Klienci"), QStringLiteral("Klienci"), QStyle::SP_DirHomeIcon},
        job(&MainWindow::showClients));
    a.services = Command::make(this,
                               Spec{"servicesAction", QStringLiteral("Usługi"), QStringLiteral("Usługi"),
                                    QStyle::SP_DialogHelpButton},
                               show([this] { return m_shared.services; }));
    a.invoices = Command::make(this,
                               Spec{"invoicesAction", QStringLiteral("Faktury"), QStringLiteral("Faktury"),
                                    QStyle::SP_FileDialogDetailedView},
                               show([this] { return m_others.invoices; }));
    a.notes = Command::make(this, Spec{"notesAction", QStringLiteral("Notatki")},
                            show([this] { return m_others.notes; }));
    a.settings = Command::make(this, Spec{"settingsAction", QStringLiteral("Ustawienia")},
                               show([this] { return m_others.settings; }));
    a.about = Command::make(this, Spec{"aboutAction", QStringLiteral("O programie")},
                            show([this] { return m_others.about; }));

    // The status bar holds the totals: a hint shown there would hide them, so hints are tool tips.
    for (QAction* action : findChildren<QAction*>(Qt::FindDirectChildrenOnly))
        action->setStatusTip({});
}

void MainWindow::buildMenus()
{
    QMenuBar* bar = menuBar();
    const Actions& a = m_actions;
    // A null entry stands for a separator.
    auto add = [](QMenu* menu, std::initializer_list<QAction*> entries) {
        for (QAction* entry : entries) {
            if (!entry)
                menu->addSeparator();
            else
                menu->addAction(entry);
        }
    };
    // The underlined letters open the menus with Alt, whatever the style.
    add(bar->addMenu(QStringLiteral("&Roboty")),
        {a.newJob, a.openJob, a.exportPdf, a.closeJob, nullptr, a.exit});
    // The E is underlined because Alt+R already opens the "Roboty" menu.
    add(bar->addMenu(QStringLiteral("R&ekord")),
        {a.first, a.prior, a.next, a.last, nullptr, a.add, a.remove, a.edit, nullptr, a.search, a.print});
    add(bar->addMenu(QStringLiteral("&Bazy danych")),
        {a.warehouse, a.wholesalers, a.orders, a.quoteRequests, nullptr, a.protocols, a.documentation,
         a.switchboards, nullptr, a.offers, a.clients, a.services, a.invoices});
    add(bar->addMenu(QStringLiteral("&Dodatki")), {a.notes});
    add(bar->addMenu(QStringLiteral("&O programie")), {a.settings, a.about});
}

void MainWindow::buildToolBars()
{
    const Actions& a = m_actions;
    // A null entry stands for a separator.
    auto fill = [this](QToolBar* bar, std::initializer_list<QAction*> entries) {
        // Fixed bars keep the row break that layOutToolBar inserts or removes.
        bar->setMovable(false);
        for (QAction* entry : entries) {
            if (!entry)
                bar->addSeparator();
            else
                bar->addAction(entry);
        }
        addToolBar(Qt::TopToolBarArea, bar);
    };
    m_jobBar = new QToolBar(QStringLiteral("Roboty"), this);
    m_jobBar->setObjectName(QStringLiteral("jobToolBar"));
    // The trailing null leaves a separator at the end of the first bar.
    fill(m_jobBar, {a.newJob,        a.openJob, a.closeJob,  nullptr,         a.first,        a.prior,
                    a.next,          a.last,    a.add,       a.remove,        a.edit,         a.search,
                    a.print,         a.send,    nullptr,     a.warehouse,     a.wholesalers,  a.orders,
                    a.quoteRequests, nullptr,   a.protocols, a.documentation, a.switchboards, nullptr});
    // The last four buttons stand in a second row when the captions make the bar wide.
    m_windowBar = new QToolBar(QStringLiteral("Bazy danych"), this);
    m_windowBar->setObjectName(QStringLiteral("windowToolBar"));
    fill(m_windowBar, {a.offers, a.clients, a.services, a.invoices});
}

void MainWindow::layOutToolBar(int screenWidth)
{
    // Chooses captions, button height and icon size from the screen width; the constructor passes
    // 0 when there is no screen.
    const Startup::ToolBarLayout layout = Startup::toolBarLayoutForScreenWidth(screenWidth);
    // The break is removed first, so a repeated call never stacks up breaks. It is added back only
    // with captions, which moves the window bar to a second row.
    removeToolBarBreak(m_windowBar);
    if (layout.showCaptions)
        insertToolBarBreak(m_windowBar);
    for (QToolBar* bar : {m_jobBar, m_windowBar}) {
        bar->setToolButtonStyle(layout.showCaptions ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
        // Icons are 22×22 with captions under them and 18×18 without.
        bar->setIconSize(QSize(layout.showCaptions ? 22 : 18, layout.showCaptions ? 22 : 18));
        for (QAction* a : bar->actions())
            if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a))) {
                button->setFixedHeight(layout.buttonHeight);
                button->setMinimumWidth(25);
            }
    }
}

void MainWindow::buildCentralArea()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_grid = new QTableView(central);
    m_grid->setObjectName(QStringLiteral("jobGrid"));
    m_grid->setAccessibleName(QStringLiteral("Materiały roboty"));
    // Cells are never edited in place; a quantity changes only through the quantity dialog,
    // reached by double click or the edit command.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the search panel instead of walking its cells.
    m_grid->setTabKeyNavigation(false);
    // Whole rows, one at a time, in line with the table's single current row.
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setAlternatingRowColors(true);
    m_grid->setShowGrid(true);
    m_grid->horizontalHeader()->setSectionsMovable(true);
    // Row height is the font's line height plus 6 pixels.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    // The selection stays visible when the grid loses the focus.
    QPalette palette = m_grid->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    m_grid->setPalette(palette);
    // Watched only for Escape; see eventFilter.
    m_grid->installEventFilter(this);
    // A double click goes through run like any command, so refusals are shown and the states are
    // refreshed.
    Command::connectGuarded(m_grid, &QAbstractItemView::doubleClicked, this,
                            [this] { run([this] { editFromGrid(); }); });
    layout->addWidget(m_grid, 1);

    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const QList<TableModel::Column> columns = {
        {JobMaterialColumn::Symbol, QStringLiteral("Symbol/Indeks"), left, 104},
        {JobMaterialColumn::CatalogueNumber, QStringLiteral("Nr. katalogowy"), left, 120},
        {JobMaterialColumn::Name, QStringLiteral("Nazwa  towaru"), left, 400, false, true},
        {JobMaterialColumn::Unit, QStringLiteral("J. m."), Qt::AlignCenter, 69},
        {JobMaterialColumn::Quantity, QStringLiteral("Ilość"), right, 64, false, false, true},
        {JobMaterialColumn::NetPrice, QStringLiteral("Cena netto"), right, 96, false, false, true},
        {JobMaterialColumn::NetValue, QStringLiteral("Wartość netto"), right, 96, false, false, true},
        {JobMaterialColumn::VatRate, QStringLiteral("VAT %"), right, 50},
        {JobMaterialColumn::GrossValue, QStringLiteral("Wartość brutto"), right, 96, false, false, true},
    };
    // The model reads the workspace's job table directly, so the grid shows whatever rows that
    // table holds and filters.
    m_model = new TableModel(&m_workspace.jobTable(), columns, this);
    m_model->attach(m_grid);
    GridColumns::letNameGiveWay(m_grid);

    // The search panel: hidden until "Szukaj" is pressed.
    m_searchPanel = new QWidget(central);
    m_searchPanel->setObjectName(QStringLiteral("searchPanel"));
    auto* panelLayout = new QVBoxLayout(m_searchPanel);
    panelLayout->setContentsMargins(6, 4, 6, 6);
    auto* header = new QLabel(QStringLiteral("Wyszukiwanie"), m_searchPanel);
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    panelLayout->addWidget(header);
    auto* row = new QHBoxLayout;
    m_columnChooser = new QComboBox(m_searchPanel);
    m_columnChooser->setObjectName(QStringLiteral("searchColumnChooser"));
    m_columnChooser->setAccessibleName(QStringLiteral("Kolumna wyszukiwania"));
    m_searchField = new QLineEdit(m_searchPanel);
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setAccessibleName(QStringLiteral("Wyszukiwanie"));
    tieLabel(header, m_searchField);
    InputRules::capitals(m_searchField);
    // Escape typed in the field is handled by eventFilter, the same as in the grid.
    m_searchField->installEventFilter(this);
    row->addWidget(m_columnChooser);
    row->addWidget(m_searchField, 1);
    panelLayout->addLayout(row);
    m_searchPanel->hide();
    layout->addWidget(m_searchPanel);
    // Tab goes from the grid to the column chooser and then to the search field.
    setTabOrder(m_grid, m_columnChooser);
    setTabOrder(m_columnChooser, m_searchField);

    // Filters the job table by the field's text in the column picked in the chooser.
    m_search = new SearchFilter(&m_workspace.jobTable(), m_searchField, m_columnChooser, this);
    m_search->setColumns({{QStringLiteral("Nr.katalogowy"), JobMaterialColumn::CatalogueNumber},
                          {QStringLiteral("Nazwa towaru"), JobMaterialColumn::Name},
                          {QStringLiteral("Symbol/indeks"), JobMaterialColumn::Symbol}},
                         1);
    // Another search column re-filters without touching the status bar; a change of the text
    // (also while no job is open) sets the note and the totals.
    Command::connectGuarded(m_search, &SearchFilter::applied, this, [this] { updateActions(); });
    // Any change of the text, including clear() calls made elsewhere in this window, ends in
    // onSearchTextChanged.
    Command::connectGuarded(m_searchField, &QLineEdit::textChanged, this, [this] { onSearchTextChanged(); });

    setCentralWidget(central);
}

void MainWindow::buildStatusBar()
{
    // Describes one status-bar panel: its fixed width, its alignment and any fixed caption.
    struct Panel
    {
        int width;
        Qt::Alignment alignment;
        QString text;
    };
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // Seven panels. The third and fifth carry fixed captions, and the panels after them are the
    // empty ones that receive the totals.
    const Panel panels[] = {{50, left, {}},
                            {320, left, {}},
                            {100, right, QStringLiteral("Wartość netto:")},
                            {100, left, {}},
                            {100, right, QStringLiteral("Wartość brutto:")},
                            {100, left, {}},
                            {40, left, {}}};
    // Keeps this table the same length as StatusPanel, whose values index m_panels.
    static_assert(std::size(panels) == std::size_t(StatusPanel::Count));
    for (std::size_t i = 0; i < std::size(panels); ++i) {
        const Panel& p = panels[i];
        auto* label = new QLabel(p.text, statusBar());
        // Named statusPanel0 to statusPanel6, in array order.
        label->setObjectName(QStringLiteral("statusPanel%1").arg(i));
        label->setFixedWidth(p.width);
        label->setAlignment(p.alignment);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        statusBar()->addWidget(label);
        m_panels[i] = label;
    }
}

void MainWindow::connectJobTable()
{
    DbfTable& table = m_workspace.jobTable();
    // Any change to the rows or to the current row releases a search held back for a new job, then
    // refreshes the states.
    auto changed = [this] {
        m_searchWaitsForChange = false;
        updateActions();
    };
    Command::connectGuarded(&table, &DbfTable::rowsChanged, this, changed);
    Command::connectGuarded(&table, &DbfTable::currentRowChanged, this, changed);

    // The report reads the job's materials from the job table under this data-set name.
    m_report.setDataSet(QStringLiteral("jobMaterials"), table);
    // The report's totals come from the panel texts, so a printout carries exactly what the status
    // bar shows, including empty totals after clearTotals. Unknown names give an empty string.
    m_report.setVariables([this](const QString& name) {
        if (name == QLatin1String("dla"))
            return m_workspace.displayName();
        if (name == QLatin1String("netto"))
            return statusPanel(StatusPanel::NetTotal)->text();
        if (name == QLatin1String("brutto"))
            return statusPanel(StatusPanel::GrossTotal)->text();
        return QString();
    });
}

// --- other windows --------------------------------------------------------------------------

void MainWindow::showWarehouse()
{
    // The warehouse opens with no search text and no filter, whatever was left before.
    ListWindow& warehouse = Collaborators::need(m_shared.warehouse);
    warehouse.clearSearch();
    warehouse.switchFilterOff();
    warehouse.exec();
}

void MainWindow::showClients()
{
    // Only the search text is reset here; the client list's filter is left as it was.
    ListWindow& clients = Collaborators::need(m_shared.clients);
    clients.clearSearch();
    clients.exec();
}

// --- state shown ----------------------------------------------------------------------------

void MainWindow::run(const std::function<void()>& command)
{
    // The pickers are made after this window: the job commands take their tables as they run.
    m_workspace.setWarehouse(m_shared.warehouse ? m_shared.warehouse->table() : nullptr);
    // Refreshed on every command, because a null window gives the workspace a null table.
    m_workspace.setJobRegister(m_shared.jobs ? m_shared.jobs->table() : nullptr);
    // Only a Refusal is caught inside; any other exception reaches ErrorBox::guarded and is
    // reported there.
    ErrorBox::guarded(this, [&] {
        try {
            command();
        } catch (const JobWorkspace::Refusal& refusal) {
            Prompts::info(this, refusal.message());
        }
    });
    // Runs after a refusal or an error too, so the states always match the workspace afterwards.
    updateActions();
}

void MainWindow::updateActions()
{
    // Signals can arrive during construction before the actions or the search field exist.
    if (!m_actions.newJob || !m_searchField)
        return;
    const DbfTable& table = m_workspace.jobTable();
    const bool open = m_workspace.isOpen();
    // rows means a job is open and its table is not empty. Only then are the visible records and
    // the current bookmark read.
    const bool rows = open && !table.isEmpty();
    const bool searching = !m_searchField->text().isEmpty();
    const QList<DbfTable::Bookmark> shown = rows ? table.visibleRecords() : QList<DbfTable::Bookmark>();
    const DbfTable::Bookmark current = rows ? table.currentRecord() : -1;
    // With visible bookmarks 4, 7 and 9, current 7 enables all four moves, while current 9
    // disables next and last. With nothing visible both flags are true and every move is off.
    const bool onFirst = shown.isEmpty() || current == shown.first();
    const bool onLast = shown.isEmpty() || current == shown.last();

    const Actions& a = m_actions;
    a.closeJob->setEnabled(open);
    a.add->setEnabled(open);
    for (QAction* rowCommand : {a.remove, a.edit, a.print, a.exportPdf})
        rowCommand->setEnabled(rows);
    a.send->setEnabled(rows);
    // Also enabled with no rows while search text is present, so the panel holding that text can
    // still be shown or hidden.
    a.search->setEnabled(rows || (open && searching));
    a.first->setEnabled(rows && !onFirst);
    a.prior->setEnabled(rows && !onFirst);
    a.next->setEnabled(rows && !onLast);
    a.last->setEnabled(rows && !onLast);

    // Stays disabled for a new job until its table first changes; see createNewJob and
    // connectJobTable.
    m_searchField->setEnabled(open && !m_searchWaitsForChange);
    m_columnChooser->setEnabled(open && !m_searchWaitsForChange);
    // A job just shown gets the keyboard in its grid, so the rows can be walked at once.
    const bool appearing = open && m_grid->isHidden();
    m_grid->setVisible(open);
    if (appearing)
        m_grid->setFocus();
    if (open) {
        setWindowTitle(baseCaption() + QStringLiteral(" - (") + m_workspace.tableFileName() +
                       QLatin1Char(')'));
    } else {
        setWindowTitle(baseCaption());
        // Unchecking emits toggled through the handler set in buildActions, and clearing a
        // non-empty field leads to onSearchTextChanged.
        a.search->setChecked(false);
        m_searchField->clear();
    }
}

void MainWindow::showTotals()
{
    // The rows shown: all of them, or those the search leaves; "0,00zł" while no job is open.
    JobWorkspace::Totals totals;
    // A row whose value is no number leaves the totals empty: a sum without it would be wrong,
    // and the printout and the e-mail take the totals from here.
    if (!ErrorBox::guarded(this, [&] { totals = m_workspace.totals(); })) {
        clearTotals();
        return;
    }
    statusPanel(StatusPanel::GrossTotal)->setText(moneyPanelText(totals.gross));
    statusPanel(StatusPanel::NetTotal)->setText(moneyPanelText(totals.net));
}

void MainWindow::clearTotals()
{
    // Empty panels also make the report's netto and brutto variables empty.
    statusPanel(StatusPanel::GrossTotal)->clear();
    statusPanel(StatusPanel::NetTotal)->clear();
}

void MainWindow::onSearchTextChanged()
{
    QLabel* note = statusPanel(StatusPanel::FilterNote);
    if (!note)
        return; // the status bar is not built yet
    // Empty text restores the totals. Any text shows the filter note and empties the totals, which
    // stay empty until the text is cleared.
    if (m_searchField->text().isEmpty()) {
        note->clear();
        showTotals();
    } else {
        note->setText(filteredNote);
        clearTotals();
    }
    updateActions();
}

void MainWindow::onSearchToggled(bool shown)
{
    // Hiding the panel keeps the search text and the filter.
    m_searchPanel->setVisible(shown);
    // The focus moves only when the field is enabled, which it is not for a new job still waiting
    // for its first change.
    if (shown && m_searchField->isEnabled())
        m_searchField->setFocus();
}

void MainWindow::clearSearch()
{
    // Clearing text leads to onSearchTextChanged. The table's filter is switched off explicitly
    // either way.
    if (!m_searchField->text().isEmpty())
        m_searchField->clear();
    m_workspace.jobTable().setFiltered(false);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Escape in the search field or the grid empties the search text and is consumed there.
    if ((watched == m_searchField || watched == m_grid) && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        m_searchField->clear();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// --- job commands ---------------------------------------------------------------------------

void MainWindow::createNewJob()
{
    // The three dialogs are fetched before anything is asked.
    NameDialog& names = Collaborators::need(m_shared.nameDialog);
    ListWindow& clients = Collaborators::need(m_shared.clients);
    DateDialog& dates = Collaborators::need(m_shared.dateDialog);
    // The steps run in a fixed order: name, then client, then date. Cancelling any dialog ends the
    // command with nothing created.
    if (!names.ask(QStringLiteral("Nowa robota"), {}, TableLayouts::jobs(), JobColumn::Name))
        return;
    clearSearch();
    JobNaming::ensureFolder();
    if (clients.exec() != QDialog::Accepted)
        return;
    const QString client = clients.currentValue(ClientColumn::Name);
    const QString email = clients.currentValue(ClientColumn::Email);
    // The name typed is normalised before the check and the existence test use it.
    const QString job = JobNaming::normalizedJobName(names.text());
    JobNaming::check(client, job);
    // An existing table for this client and job ends the command here, before the date is asked.
    if (JobNaming::tableExists(client, job))
        return;
    dates.setWindowTitle(QStringLiteral("Data rozpoczęcia roboty"));
    if (dates.exec() != QDialog::Accepted)
        return;
    // A new job has nothing to search: the search waits for the job's first change.
    m_searchWaitsForChange = m_workspace.createJob(client, email, job, dates.date());
    showTotals();
}

void MainWindow::openJob()
{
    // The job register picker decides which job opens; cancelling leaves the open job untouched.
    if (Collaborators::need(m_shared.jobs).exec() != QDialog::Accepted)
        return;
    clearSearch();
    // Also when the table cannot be opened: the job open before is closed by then.
    const auto totals = qScopeGuard([this] { showTotals(); });
    m_workspace.openRegisterJob();
}

void MainWindow::closeJob()
{
    // The search is cleared before closing, so no filter carries over to the next job.
    clearSearch();
    m_workspace.closeJob();
    showTotals();
}

void MainWindow::addMaterial()
{
    // Returns without a message when no job is open, for example if the shortcut fires while the
    // command is disabled.
    if (!m_workspace.isOpen())
        return;
    ListWindow& warehouse = Collaborators::need(m_shared.warehouse);
    QuantityDialog& quantity = Collaborators::need(m_shared.quantityDialog);
    // A job marked finished (see openJobFinished) refuses additions with a message before the
    // warehouse opens.
    if (!m_workspace.isEditable()) {
        Prompts::info(this, QStringLiteral("Robota zakończona. Nie można dodawać"));
        return;
    }
    // The warehouse opens with no search and no filter, so every material can be picked.
    warehouse.clearSearch();
    warehouse.switchFilterOff();
    if (warehouse.exec() != QDialog::Accepted)
        return;
    // Captured right after the pick and restored only once a quantity is accepted, just before the
    // workspace adds the material.
    EditedRecord picked(*warehouse.table(), {MaterialColumn::Key});
    quantity.setWindowTitle(quantityCaption);
    // The quantity field starts empty for a new material.
    quantity.setText({});
    if (quantity.exec() != QDialog::Accepted)
        return;
    picked.restore();
    m_workspace.addMaterial(quantity.text());
    // While the search is on the status bar stays as it was.
    if (!m_workspace.isSearching())
        showTotals();
}

// The double-click path checks the same conditions as editMaterialQuantity, but refuses a finished
// job with its own message, ending in a full stop.
void MainWindow::editFromGrid()
{
    if (!m_workspace.isOpen() || m_workspace.jobTable().isEmpty())
        return;
    if (!m_workspace.isEditable()) {
        Prompts::info(this, QStringLiteral("Robota zakończona. Nie można edytować."));
        return;
    }
    editMaterialQuantity();
}

void MainWindow::editMaterialQuantity()
{
    if (!m_workspace.isOpen() || m_workspace.jobTable().isEmpty())
        return;
    ListWindow& warehouse = Collaborators::need(m_shared.warehouse);
    QuantityDialog& quantity = Collaborators::need(m_shared.quantityDialog);
    if (!m_workspace.isEditable()) {
        Prompts::info(this, QStringLiteral("Robota zakończona. Nie można edytować"));
        return;
    }
    warehouse.clearSearch();
    warehouse.switchFilterOff();
    // Checked before the quantity dialog opens, so a missing warehouse row is known before any
    // quantity is typed.
    m_workspace.requireCurrentRowInWarehouse();
    // Captures the job row before the dialog. restore and then requireUnchanged run after it, in
    // that order, before editQuantity.
    EditedRecord jobRow(m_workspace.jobTable());
    quantity.setWindowTitle(quantityCaption);
    // The dialog opens holding the row's current quantity.
    quantity.setText(m_workspace.jobTable().text(JobMaterialColumn::Quantity));
    if (quantity.exec() != QDialog::Accepted)
        return;
    jobRow.restore();
    jobRow.requireUnchanged();
    m_workspace.editQuantity(quantity.text());
    // Also while the search is on: then the totals of the rows shown.
    showTotals();
}

void MainWindow::deleteMaterial()
{
    if (!m_workspace.isOpen() || m_workspace.jobTable().isEmpty())
        return;
    ListWindow& warehouse = Collaborators::need(m_shared.warehouse);
    if (!m_workspace.isEditable()) {
        Prompts::info(this, QStringLiteral("Robota zakończona. Nie można usunąć"));
        return;
    }
    // The row's name is read before the question, so the prompt names the material being removed.
    const QString name = m_workspace.jobTable().text(JobMaterialColumn::Name);
    if (!Prompts::ask(this, QStringLiteral("Czy chcesz usunąć ") + name +
                                QStringLiteral(" z wykazu materiałów roboty?")))
        return;
    warehouse.clearSearch();
    warehouse.switchFilterOff();
    // The user is asked about returning stock only when the row's material is found in the
    // warehouse; otherwise the row is deleted with nothing given back.
    bool giveBack = false;
    if (m_workspace.findCurrentRowInWarehouse()) {
        const Prompts::Answer answer = Prompts::choose(
            this,
            QStringLiteral(
                "Czy chcesz zwrócić do magazynu ilość usuwanego materiału z wykazu materiałów roboty?"));
        if (answer == Prompts::Answer::Dismissed)
            return; // neither answer: the row stays, with its quantity
        giveBack = answer == Prompts::Answer::Yes;
    }
    m_workspace.deleteCurrentRow(giveBack);
    // While a search is on, the totals stay empty, as onSearchTextChanged leaves them.
    if (m_workspace.isSearching())
        clearTotals();
    else
        showTotals();
}

bool MainWindow::readJobListAnew()
{
    // With no job or no rows there is nothing to print, export or send.
    if (!m_workspace.isOpen() || m_workspace.jobTable().isEmpty())
        return false;
    // The materials as the file holds them now, and the totals their sums: a file that cannot be
    // read ends the printout or the mail with its message; none left, nothing goes. Another
    // program's change is told at once, before the preview, the file dialog or the send's question
    // opens, not on top of it.
    DbfTable& materials = m_workspace.jobTable();
    // The totals are recomputed before the message, so the panels the report and the mail read
    // already match the reloaded file.
    if (materials.reloadQuietlyIfChanged()) {
        showTotals();
        ErrorBox::show(this, materials.changedByOtherProgramReport());
    }
    // Also false when the reloaded file has no rows left, so nothing is printed or sent.
    return !materials.isEmpty();
}

void MainWindow::printJobList()
{
    // The preview is titled with the workspace's display name, which the report also gets as
    // "dla".
    if (readJobListAnew())
        PreviewReport(this, m_report, jobListTemplate, m_workspace.displayName());
}

void MainWindow::exportJobListPdf()
{
    if (readJobListAnew())
        ExportReportPdf(this, m_report, m_pdfDialog, jobListTemplate);
}

void MainWindow::sendJobList()
{
    if (!readJobListAnew())
        return;
    ListWindow& jobs = Collaborators::need(m_shared.jobs);
    // Mail settings are read at send time, so changes made in the settings window apply to the
    // next send.
    const MailSettings mail = m_shared.currentMailSettings();
    // The list goes to the open job's own register row, whatever row the register shows.
    SendJobMaterialsList(
        this, *jobs.table(), m_workspace.clientName(), m_workspace.jobName(),
        [this] { return m_workspace.findRegisterRow(); }, m_workspace.jobTable(),
        statusPanel(StatusPanel::NetTotal)->text(), statusPanel(StatusPanel::GrossTotal)->text(), mail,
        m_mailTransport);
}

// --- the job register acting on the open job ------------------------------------------------

QString MainWindow::openJobTableName() const
{
    // The table's file name, the same name shown in the window title while a job is open.
    return m_workspace.tableFileName();
}

void MainWindow::closeOpenJob()
{
    // Goes through run, so a close started from the job register also refreshes the states and
    // shows refusals.
    run([this] { closeJob(); });
}

// Clears the search first, so the reopened job starts unfiltered.
void MainWindow::reopenJob(const QString& clientName, const QString& jobName)
{
    clearSearch();
    // The window shows the outcome also when the table cannot be opened (the error goes on).
    const auto refresh = qScopeGuard([this] {
        updateActions();
        showTotals();
    });
    m_workspace.reopenAs(clientName, jobName);
}

void MainWindow::openJobFinished()
{
    // After this, adding, editing and deleting materials refuse with the "Robota zakończona"
    // messages.
    m_workspace.setEditable(false);
}

/*
 * Shows a two-tab dialog, one tab per protocol kind, each listing that kind's register table with
 * commands to create, delete and edit protocols. A Page bundles a kind's record, its register
 * table, grid model and actions; page() picks it by kind, and editorFor picks the editor passed in
 * for that kind. Opening loads the current row into the editor, points the editor's sheet tables
 * at the protocol's folder, and writes the header back only on accept. Creating reserves a
 * numbered folder, makes the sheet files, and appends a row only on accept, taking the files and
 * number back on a cancel. Each action's enabled state follows its register table's row signals.
 */
#include "installation/protocols/ProtocolRegisterWindow.h"

#include "common/Command.h"
#include "common/DialogButtons.h"
#include "common/ErrorBox.h"
#include "common/Prompts.h"
#include "common/ToolBarKeys.h"
#include "common/documents/rules/YearlyDocumentCounter.h"
#include "common/rules/EditedRecord.h"
#include "installation/protocols/ProtocolEditor.h"
#include "store/TableLayouts.h"

#include <QAction>
#include <QHeaderView>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// One tab's state; record refers to the object given to the constructor, and table is the register
// opened once in the window's constructor.
struct ProtocolRegisterWindow::Page
{
    explicit Page(const ProtocolRecord& r) : record(r) {}
    const ProtocolRecord& record;
    DbfTable table;
    TableModel* model = nullptr;
    QTableView* grid = nullptr;
    QAction* add = nullptr;
    QAction* remove = nullptr;
    QAction* open = nullptr;
    QString openCaption;
    QString newCaption;
};

ProtocolRegisterWindow::ProtocolRegisterWindow(ProtocolEditor& houseEditor, ProtocolEditor& pvEditor,
                                               QWidget* parent)
    : QDialog(parent), m_houseEditor(houseEditor), m_pvEditor(pvEditor)
{
    setObjectName(QStringLiteral("protocolRegister"));
    setWindowTitle(QStringLiteral("Protokoły elektryczne"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("registerPages"));
    layout->addWidget(m_pages, 1);
    const DialogButtons buttons =
        addDialogButtons(this, layout, QStringLiteral("&OK"), QStringLiteral("&Anuluj"));
    m_okButton = buttons.ok;
    m_cancelButton = buttons.cancel;

    // Index 0 is house and 1 is PV, as page() expects; each Page is heap-held, so its address
    // stays fixed for the model and lambdas that hold &p and &p.table.
    m_pagesByKind[0] = std::make_unique<Page>(ProtocolRecord::house());
    m_pagesByKind[1] = std::make_unique<Page>(ProtocolRecord::pv());
    Page& house = page(ProtocolKind::House);
    house.openCaption = QStringLiteral("Szczegóły protokołu z instalacji elektrycznej domu");
    house.newCaption = QStringLiteral("Nowy protokół z instalacji elektrycznej domu");
    buildPage(house, QStringLiteral("Instalacje elektryczne domu"), {},
              QStringLiteral("Utwórz nowy protokół z pomiarów instalacji elektrycznej "));
    Page& pv = page(ProtocolKind::Pv);
    pv.openCaption = QStringLiteral("Szczegóły protokołu z instalacji fotowoltaicznej");
    pv.newCaption = QStringLiteral("Nowy protokół z instalacji fotowoltaicznej");
    buildPage(pv, QStringLiteral("Instalacje z odnawialnych źródeł energii"),
              QStringLiteral("Fotowoltaika/elektrownie wiatrowe"),
              QStringLiteral("Nowy protokół z instalacji fotowoltaicznej"));
    resize(806, 392);

    // Both registers stay open for the whole run.
    for (Page* p : {&house, &pv})
        ErrorBox::guarded(this, [&] { p->table.open(p->record.registerFolder(), p->record.registerFile()); });
}

ProtocolRegisterWindow::~ProtocolRegisterWindow() = default;

// The method is const yet returns a mutable Page, because only the unique_ptr is const, not the
// page it owns.
ProtocolRegisterWindow::Page& ProtocolRegisterWindow::page(ProtocolKind kind) const
{
    return *m_pagesByKind[kind == ProtocolKind::House ? 0 : 1];
}

void ProtocolRegisterWindow::buildPage(Page& p, const QString& title, const QString& hint,
                                       const QString& newHint)
{
    auto* widget = new QWidget(m_pages);
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(widget);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->setIconSize(QSize(20, 20));
    ToolBarKeys::attach(bar);
    ToolBarKeys::name(bar, title);
    // Makes object names unique per tab, for example newProtocolHouse or protocolGridPv.
    const QString suffix =
        p.record.kind() == ProtocolKind::House ? QStringLiteral("House") : QStringLiteral("Pv");
    const ProtocolKind kind = p.record.kind();
    auto command = [&](QStyle::StandardPixmap icon, const QString& text, const QString& tip,
                       const QString& name, std::function<void()> run) {
        // The QByteArray has to outlive the Command::make call, because only its constData pointer
        // is passed on.
        const QByteArray objectName = (name + suffix).toLatin1();
        QAction* action = Command::make(this, {objectName.constData(), text, tip, icon}, std::move(run));
        bar->addAction(action);
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
            button->setMinimumSize(50, 40);
        return action;
    };
    // kind is captured by value, so each action always runs its command for its own tab.
    p.add = command(QStyle::SP_FileIcon, QStringLiteral("Nowy protokół"), newHint,
                    QStringLiteral("newProtocol"), [this, kind] { newProtocol(kind); });
    p.remove = command(QStyle::SP_TrashIcon, QStringLiteral("Usuń"), QStringLiteral("Usuń protokół"),
                       QStringLiteral("deleteProtocol"), [this, kind] { deleteProtocol(kind); });
    p.open = command(QStyle::SP_FileDialogDetailedView, QStringLiteral("Edycja"),
                     QStringLiteral("Szczegóły protokołu"), QStringLiteral("openProtocol"),
                     [this, kind] { openProtocol(kind); });
    // These start disabled until updateActions sees rows; the register table's signals drive them
    // from then on.
    p.remove->setEnabled(false);
    p.open->setEnabled(false);
    column->addWidget(bar);

    p.grid = new QTableView(widget);
    p.grid->setObjectName(QStringLiteral("protocolGrid") + suffix);
    p.grid->setAccessibleName(title);
    p.grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    p.grid->verticalHeader()->hide();
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    // Only the object column differs between the kinds; the other three columns are shared.
    const QString objectColumn =
        p.record.kind() == ProtocolKind::House ? ProtocolColumn::HouseObject : ProtocolColumn::PvObject;
    p.model = new TableModel(&p.table,
                             {{ProtocolColumn::Number, QStringLiteral("Numer protokołu"), left, 110},
                              {ProtocolColumn::Date, QStringLiteral("Data"), left, 96},
                              {ProtocolColumn::Name, QStringLiteral("Imię i nazwisko / nazwa"), left, 240},
                              {objectColumn, QStringLiteral("Obiekt"), left, 320}},
                             this);
    p.model->attach(p.grid);
    column->addWidget(p.grid, 1);
    const int index = m_pages->addTab(widget, title);
    m_pages->setTabToolTip(index, hint);

    Command::connectGuarded(p.grid, &QAbstractItemView::doubleClicked, this,
                            [this, kind] { openProtocol(kind); });
    // Capturing &p relies on the Page living on the heap until the window is destroyed.
    connect(&p.table, &DbfTable::rowsChanged, this, [this, &p] { updateActions(p); });
    connect(&p.table, &DbfTable::currentRowChanged, this, [this, &p] { updateActions(p); });
}

ProtocolEditor& ProtocolRegisterWindow::editorFor(const Page& p) const
{
    return p.record.kind() == ProtocolKind::House ? m_houseEditor : m_pvEditor;
}

void ProtocolRegisterWindow::updateActions(Page& p)
{
    // A table positioned both at bof and at eof is treated as having no rows.
    const bool rows = p.table.isOpen() && !(p.table.bof() && p.table.eof());
    p.remove->setEnabled(rows);
    p.open->setEnabled(rows);
}

DbfTable* ProtocolRegisterWindow::table(ProtocolKind kind) const
{
    return &page(kind).table;
}
QTableView* ProtocolRegisterWindow::grid(ProtocolKind kind) const
{
    return page(kind).grid;
}
QAction* ProtocolRegisterWindow::newAction(ProtocolKind kind) const
{
    return page(kind).add;
}
QAction* ProtocolRegisterWindow::deleteAction(ProtocolKind kind) const
{
    return page(kind).remove;
}
QAction* ProtocolRegisterWindow::openAction(ProtocolKind kind) const
{
    return page(kind).open;
}

namespace {

// Points the editor's sheet table components at the protocol's folder and opens them; a missing
// file ends the command (the tables opened before it stay open).
void openSheetTables(ProtocolEditor& editor, const QString& folder)
{
    // Each table is closed before reopening, so one still pointed at another protocol's folder is
    // released; this needs at least as many sheet tables as the record has sheets.
    const QList<ProtocolSheet>& sheets = editor.record().sheets();
    const QList<DbfTable*> tables = editor.sheetTables();
    for (int i = 0; i < sheets.size(); ++i) {
        tables.at(i)->close();
        tables.at(i)->open(folder, sheets.at(i).fileName);
    }
}

// Closed tables count as empty; one open table with a row is enough to return true.
bool sheetsHoldRows(const ProtocolEditor& editor)
{
    for (const DbfTable* table : editor.sheetTables())
        if (table->isOpen() && !table->isEmpty())
            return true;
    return false;
}

const QString discardNewProtocolQuestion =
    QStringLiteral("Arkusze nowego protokołu zawierają wpisane pomiary. Czy chcesz porzucić protokół "
                   "razem z pomiarami?");

} // namespace

void ProtocolRegisterWindow::openProtocol(ProtocolKind kind)
{
    Page& p = page(kind);
    ProtocolEditor* editor = &editorFor(p);
    // Needs an open register with a current row; otherwise the command does nothing.
    if (!p.table.isOpen() || p.table.isEmpty() || p.table.currentRecord() < 0)
        return;
    ErrorBox::guarded(this, [&] {
        const QString number = p.table.text(ProtocolColumn::Number);
        const QString folder = p.record.protocolFolder(number); // refuses a number that is no plain name
        // Remembers the row the command started on, so the header can be written back to that row
        // after the editor closes.
        EditedRecord started(p.table);
        editor->setWindowTitle(p.openCaption);
        editor->setNumber(number);
        // The header is loaded before the sheet tables open; if opening a sheet throws, the editor
        // is never shown.
        editor->load(p.record.read(p.table));
        openSheetTables(*editor, folder);
        // A cancel leaves the register row unchanged.
        if (editor->exec() != QDialog::Accepted)
            return;
        // The header goes into the row the command started on, wherever the cursor went since.
        if (!started.returnToUnchangedRow())
            throw AppError(QStringLiteral("Protokół numer: ") + number +
                           QStringLiteral(" nie jest już w rejestrze."));
        // The header is written into the row that EditedRecord returned to.
        p.table.writeRow(DbfTable::RowChange::Edit, [&] { p.record.write(editor->header(), p.table); });
    });
}

void ProtocolRegisterWindow::newProtocol(ProtocolKind kind)
{
    Page& p = page(kind);
    ProtocolEditor* editor = &editorFor(p);
    // Only an open register is needed; a new protocol can be added to an empty one.
    if (!p.table.isOpen())
        return;
    ErrorBox::guarded(this, [&] {
        editor->setWindowTitle(p.newCaption);
        // Each new protocol starts on the editor's main page.
        editor->showMainPage();
        // Refuses a number whose folder stands; takes back what it made if a later step fails.
        NewDocumentFolder made(p.record.series());
        // The number is shown in the editor before any file is made for it.
        editor->setNumber(made.number().text);
        const QString folder = made.folder();
        // On failure the sheet tables are closed before rethrowing, so none stays open on files in
        // the folder that NewDocumentFolder takes back.
        try {
            editor->load(p.record.defaults());
            p.record.createSheetTables(folder, made);
            openSheetTables(*editor, folder);
        } catch (...) {
            editor->closeSheetTables();
            throw;
        }
        // A cancel takes the protocol's files away; measured points typed into its sheets go only
        // when the user says so, and Esc or closing the question goes back to the editor.
        while (editor->exec() != QDialog::Accepted) {
            // Re-entering exec returns the user to the editor with the sheets as they were.
            if (sheetsHoldRows(*editor) && !Prompts::ask(this, discardNewProtocolQuestion))
                continue;
            // The sheet tables are closed before their files are removed.
            editor->closeSheetTables();
            p.record.removeProtocolFiles(folder);
            made.abandon(); // the number goes back once nothing of the protocol stays
            return;
        }
        // From here the protocol's sheets are the user's: a failed write keeps them, and their
        // number with them.
        made.keep();
        // The number and header are written into one appended row.
        p.table.writeRow(DbfTable::RowChange::Append, [&] {
            p.table.setText(ProtocolColumn::Number, made.number().text);
            p.record.write(editor->header(), p.table);
        });
    });
}

void ProtocolRegisterWindow::deleteProtocol(ProtocolKind kind)
{
    Page& p = page(kind);
    if (!p.table.isOpen() || p.table.isEmpty() || p.table.currentRecord() < 0)
        return;
    ErrorBox::guarded(this, [&] {
        const QString number = p.table.text(ProtocolColumn::Number);
        if (!Prompts::ask(this, QStringLiteral("Czy chcesz usunąć protokół numer: ") + number))
            return;
        // The register row goes first, then the editor's sheet tables are closed so their files
        // are not held open when they are removed.
        p.table.remove();
        editorFor(p).closeSheetTables();
        // A number that is no plain folder name never becomes a path: the row goes, no file does.
        if (ProtocolRecord::isUsableNumber(number))
            p.record.removeProtocolFiles(p.record.protocolFolder(number));
    });
}

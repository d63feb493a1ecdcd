/*
 * Runs the offers window: a register of offers with the lines of the chosen offer below it, and
 * commands to create, edit, delete, annotate, print and mail an offer and to add, edit and remove
 * its material and service lines. Material lines come from the warehouse picker plus the quantity
 * dialog. Service lines come from the shared line dialog, which is given the offers caller code
 * and a title before each showing and read with line() after OK. Each line write ends in
 * RecalcTotals, and a rowsChanged handler re-sums as well, so OfferTotals and the three total
 * labels follow the line table. Print and send reload the lines through readLinesForDocument
 * first, so the report variables and the mail body carry sums of exactly the lines they list.
 */
#include "commerce/OffersWindow.h"

#include "commerce/DocumentMails.h"
#include "commerce/LineDialog.h"
#include "commerce/rules/OfferRows.h"
#include "common/Collaborators.h"
#include "common/Command.h"
#include "common/ErrorBox.h"
#include "common/InputRules.h"
#include "common/ListWindow.h"
#include "common/NameDialog.h"
#include "common/Prompts.h"
#include "common/QuantityDialog.h"
#include "common/ToolButtonMenu.h"
#include "common/documents/MemoDialog.h"
#include "common/documents/rules/YearlyDocumentCounter.h"
#include "common/mail/DocumentMailHtml.h"
#include "common/report/ReportActions.h"
#include "common/rules/EditedRecord.h"
#include "common/rules/Money.h"
#include "store/DocumentLineLayouts.h"
#include "store/ProgramSettings.h"
#include "store/TableLayouts.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

namespace {

// The text the total labels start with, and the unit gross price a stored service line is put into
// the line dialog with, matching what every caller of that dialog shows.
const QString zeroAmount = QStringLiteral("0,00");

// Builds the fixed description handed to the RegisterLinesWindow base: captions, the folder of the
// number series, the register column that holds the offer number, and both column lists as column,
// heading, alignment and width.
RegisterLinesWindow::Setup offerSetup()
{
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    RegisterLinesWindow::Setup s;
    s.caption = QStringLiteral("Wyceny dla klienta");
    s.seriesFolder = QStringLiteral("oferty");
    s.numberColumn = OfferColumn::Number;
    s.registerHeading = QStringLiteral("Lista wycen");
    s.linesHeading = QStringLiteral("Zawartość oferty");
    s.registerColumns = {{OfferColumn::Date, QStringLiteral("Data"), left, 80},
                         {OfferColumn::Number, QStringLiteral("Nr. wyceny"), left, 90},
                         {OfferColumn::Client, QStringLiteral("Wycena dla"), left, 240},
                         {OfferColumn::Name, QStringLiteral("Nazwa wyceny"), left, 240},
                         {OfferColumn::ClientEmail, QStringLiteral("E-mail"), left, 160},
                         {OfferColumn::Status, QStringLiteral("Status wysyłki"), left, 152}};
    s.lineColumns = {
        {OfferLineColumn::Name, QStringLiteral("Nazwa materiału/usługi"), left, 320},
        {OfferLineColumn::Unit, QStringLiteral("J.m."), centre, 56},
        {OfferLineColumn::Quantity, QStringLiteral("Ilość"), right, 40, false, false, true},
        {OfferLineColumn::UnitNet, QStringLiteral("Cena netto za j.m."), right, 120, false, false, true},
        {OfferLineColumn::NetValue, QStringLiteral("Wartość netto"), right, 120, false, false, true},
        {OfferLineColumn::VatRate, QStringLiteral("VAT %"), centre, 50},
        {OfferLineColumn::VatValue, QStringLiteral("Wartość podatku"), right, 120, false, false, true},
        {OfferLineColumn::GrossValue, QStringLiteral("Wartość brutto"), right, 120, false, false, true}};
    return s;
}

} // namespace

OffersWindow::OffersWindow(const Collaborators& shared, LineDialog& lineDialog, QWidget* parent)
    : RegisterLinesWindow(offerSetup(), parent), m_shared(shared), m_lineDialog(lineDialog)
{
    setObjectName(QStringLiteral("offersWindow"));
    // Makes an action from its text, hint, object name and icon, binds it to a member function,
    // puts it on the tool bar and returns it so the constructor can keep it for later enabling.
    const auto command = [this](const char* text, const char* hint, const char* name,
                                QStyle::StandardPixmap icon, void (OffersWindow::*run)()) {
        QAction* action = Command::make(this, {name, QString::fromUtf8(text), QString::fromUtf8(hint), icon},
                                        [this, run] { (this->*run)(); });
        toolBar()->addAction(action);
        return action;
    };
    m_new = command("Nowa wycena", "Nowa wycena dla klienta", "newOfferAction", QStyle::SP_FileIcon,
                    &OffersWindow::newOffer);
    m_delete = command("Usuń wycenę", "Usuń wycenę", "deleteOfferAction", QStyle::SP_TrashIcon,
                       &OffersWindow::deleteOffer);
    m_edit = command("Edytuj wycenę", "Edytuj wycenę", "editOfferAction", QStyle::SP_FileDialogDetailedView,
                     &OffersWindow::editOffer);
    m_remarks = command("Uwagi", "Uwagi do wyceny", "remarksAction", QStyle::SP_FileDialogInfoView,
                        &OffersWindow::editRemarks);
    m_print = command("Drukuj", "Drukuj wycenę", "printAction", QStyle::SP_FileDialogListView,
                      &OffersWindow::print);
    m_send = command("Wyślij wycenę", "Wyślij wycenę dla klienta", "sendAction", QStyle::SP_ArrowForward,
                     &OffersWindow::send);
    toolBar()->addSeparator();
    // Made without a run function: the material and service entries of its drop-down menu carry
    // the two add commands.
    m_addLine = Command::make(this, {"addLineAction", QStringLiteral("Dodaj do wyceny"),
                                     QStringLiteral("Dodaj do wyceny materiał lub usługę"),
                                     QStyle::SP_FileDialogNewFolder});
    toolBar()->addAction(m_addLine);
    m_addMenu = new QMenu(this);
    m_addMaterial = Command::addTo(
        m_addMenu, this, {"addMaterialAction", QStringLiteral("Materiał do wykonania roboty elektrycznej")},
        [this] { addMaterial(); });
    m_addService = Command::addTo(m_addMenu, this, {"addServiceAction", QStringLiteral("Usługę za robotę")},
                                  [this] { addService(); });
    setToolButtonMenu(toolBar(), m_addLine, m_addMenu);
    m_removeLine = command("Usuń z wyceny", "Usuń z wyceny", "removeLineAction",
                           QStyle::SP_DialogDiscardButton, &OffersWindow::removeLine);
    m_editLine = command("Edytuj pozycję w wycenie", "Edytuj pozycję w wycenie", "editLineAction",
                         QStyle::SP_FileDialogContentsView, &OffersWindow::editCurrentLine);

    // The totals panel at the bottom right.
    auto* totalsRow = new QHBoxLayout;
    totalsRow->addStretch();
    auto* totalsBox = new QGroupBox(QStringLiteral("Razem"), this);
    totalsBox->setObjectName(QStringLiteral("totalsPanel"));
    paintAsHeading(totalsBox);
    auto* grid = new QGridLayout(totalsBox);
    // Each total is a right-aligned label starting at "0,00" in column 1 of the given grid row,
    // with its caption in column 0 as the label's buddy.
    const auto total = [&](int row, const QString& caption, const char* name) {
        auto* label = new QLabel(zeroAmount, totalsBox);
        label->setObjectName(QLatin1String(name));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setMinimumWidth(100);
        auto* title = new QLabel(caption, totalsBox);
        title->setBuddy(label);
        grid->addWidget(title, row, 0);
        grid->addWidget(label, row, 1);
        return label;
    };
    m_netTotal = total(0, QStringLiteral("Netto"), "netTotalLabel");
    m_vatTotal = total(1, QStringLiteral("VAT"), "vatTotalLabel");
    m_grossTotal = total(2, QStringLiteral("Brutto"), "grossTotalLabel");
    QFont bold = m_grossTotal->font();
    bold.setBold(true);
    m_grossTotal->setFont(bold);
    totalsRow->addWidget(totalsBox);
    extraArea()->addLayout(totalsRow);

    // The printout reads its rows from the line table and its single values from reportValue.
    m_report.setDataSet(QStringLiteral("offerLines"), *lineTable());
    // Whenever the lines are read anew (another program changed them, a write of ours), the
    // totals follow them.
    connect(lineTable(), &DbfTable::rowsChanged, this, [this] {
        try {
            sumLines();
        } catch (...) {
            // The totals show zero; the command that wrote or reads the lines reports it, once.
        }
    });
    m_report.setVariables([this](const QString& name) { return reportValue(name); });

    // Run once all actions exist, because updateLineActions returns early while m_editLine is
    // still unset.
    updateRegisterActions();
    updateLineActions();
    fitToolBar();
}

OffersWindow::~OffersWindow() = default;

void OffersWindow::updateRegisterActions()
{
    // Deleting, editing and remarks need a register row; a new offer is never disabled here.
    for (QAction* a : {m_delete, m_edit, m_remarks})
        a->setEnabled(registerHasRows());
}

void OffersWindow::updateLineActions()
{
    if (!m_editLine)
        return; // still being made
    // Adding needs an open line table; removing, editing and printing need at least one line;
    // sending also needs an e-mail address on the offer.
    m_addLine->setEnabled(linesOpen());
    m_addMaterial->setEnabled(linesOpen());
    m_addService->setEnabled(linesOpen());
    for (QAction* a : {m_removeLine, m_editLine, m_print})
        a->setEnabled(hasLines());
    m_send->setEnabled(hasLines() && !registerValue(OfferColumn::ClientEmail).isEmpty());
}

void OffersWindow::linesOpenedOrClosed()
{
    // Closed lines leave the totals at zero, because sumLines clears them and adds only while the
    // lines are open.
    RecalcTotals();
}

void OffersWindow::RecalcTotals()
{
    // A line that cannot be summed is reported; the totals then show zero.
    ErrorBox::guarded(this, [this] { sumLines(); });
}

void OffersWindow::sumLines()
{
    // The guard sets the labels on every way out, including when addLines throws, so they never
    // keep the sums of an earlier set of lines; the exception itself still reaches the caller.
    const auto show = qScopeGuard([this] {
        m_netTotal->setText(FormatMoney(OfferTotals.grand().net));
        m_vatTotal->setText(FormatMoney(OfferTotals.grand().vat));
        m_grossTotal->setText(FormatMoney(OfferTotals.grand().gross));
    });
    OfferTotals.clear();
    if (linesOpen())
        OfferTotals.addLines(*lineTable()); // left cleared when a line cannot be summed
}

bool OffersWindow::readLinesForDocument()
{
    // The lines as the file holds them now, and the totals their sums, on screen as well. A line
    // that cannot be summed, or a line file that cannot be read, ends the action with its own
    // message alone. False when no line is left to print or send.
    const bool changed = lineTable()->reloadQuietlyIfChanged();
    sumLines();
    // The notice that another program changed the lines appears only when the reload actually read
    // new data, and it is tied to the lines grid.
    if (changed)
        ErrorBox::showAfterCommand(linesGrid(), lineTable()->changedByOtherProgramReport());
    return hasLines();
}

OfferClient OffersWindow::pickedClient(const ListWindow& clients) const
{
    // Aggregate initialisation: the six values must stay in the order of OfferClient's members
    // (name, address, post code, post office, NIP, e-mail).
    return {clients.currentValue(ClientColumn::Name),     clients.currentValue(ClientColumn::Address),
            clients.currentValue(ClientColumn::PostCode), clients.currentValue(ClientColumn::PostOffice),
            clients.currentValue(ClientColumn::Nip),      clients.currentValue(ClientColumn::Email)};
}

void OffersWindow::newOffer()
{
    NameDialog& nameDialog = Collaborators::need(m_shared.nameDialog);
    ListWindow& clients = Collaborators::need(m_shared.clients);
    // The name is asked first and the client second; cancelling either, or a client list with no
    // rows, ends the command with nothing written.
    if (!nameDialog.ask(QStringLiteral("Nazwa wyceny"), QString(), TableLayouts::offers(), OfferColumn::Name))
        return;
    const QString offerName = nameDialog.text();
    if (clients.exec() != QDialog::Accepted || !clients.hasRows())
        return;
    const OfferClient client = pickedClient(clients);
    // createDocument is given the offers series and the line layout, and it passes the issued
    // number to the callback, which fills the new register row.
    createDocument(DocumentSeries::offers(), TableLayouts::offerLines(), [&](const QString& number) {
        OfferRows::fillNewOffer(*registerTable(), number, offerName, client);
    });
}

void OffersWindow::deleteOffer()
{
    if (!registerHasRows())
        return;
    // The row is noted by its number before the question; only after a yes is it returned to, then
    // the lines are closed before the register row is removed.
    EditedRecord asked(*registerTable(), {OfferColumn::Number});
    const QString question = QStringLiteral("Czy chcesz usunąć wycenę numer ") + currentNumber() +
                             QStringLiteral(" z listy wycen? ") + QStringLiteral("\r\r") +
                             QStringLiteral("Usunięta zostanie również cała jej zawartość.");
    if (!Prompts::ask(this, question))
        return;
    asked.returnToRowToDelete();
    closeLines();
    // The folder and line table stay on disk; the number is never issued again.
    asked.remove();
}

void OffersWindow::editOffer()
{
    if (!registerHasRows())
        return;
    NameDialog& nameDialog = Collaborators::need(m_shared.nameDialog);
    ListWindow& clients = Collaborators::need(m_shared.clients);
    // Noted before both dialogs; the write happens only if returnToUnchangedRow succeeds after
    // them, otherwise the answers are dropped.
    EditedRecord started(*registerTable());
    if (!nameDialog.ask(QStringLiteral("Edycja wyceny"), registerValue(OfferColumn::Name),
                        TableLayouts::offers(), OfferColumn::Name))
        return;
    const QString offerName = nameDialog.text();
    if (clients.exec() != QDialog::Accepted || !clients.hasRows())
        return;
    if (!started.returnToUnchangedRow())
        return;
    const OfferClient client = pickedClient(clients);
    writeRegisterRow([&] { OfferRows::fillNameAndClient(*registerTable(), offerName, client); });
}

void OffersWindow::editRemarks()
{
    if (!registerHasRows())
        return;
    MemoDialog& memoDialog = Collaborators::need(m_shared.memoDialog);
    EditedRecord started(*registerTable());
    memoDialog.setWindowTitle(QStringLiteral("Uwagi do wyceny"));
    // The memo is limited to the byte size of the Remarks column in the offers layout.
    memoDialog.setColumnText(registerValue(OfferColumn::Remarks),
                             InputRules::columnBytes(TableLayouts::offers(), OfferColumn::Remarks));
    if (memoDialog.exec() != QDialog::Accepted)
        return;
    const QString remarks = memoDialog.text();
    if (!started.returnToUnchangedRow())
        return;
    writeRegisterRow([&] { OfferRows::fillRemarks(*registerTable(), remarks); });
}

bool OffersWindow::pickMaterialAndQuantity(const QString& key, QString* quantity)
{
    ListWindow& warehouse = Collaborators::need(m_shared.warehouse);
    QuantityDialog& quantityDialog = Collaborators::need(m_shared.quantityDialog);
    // Search and filter are cleared so the whole material list is shown; an empty key, as when
    // adding, leaves the warehouse row where it was.
    warehouse.clearSearch();
    warehouse.switchFilterOff();
    if (!key.isEmpty())
        warehouse.locate(MaterialColumn::Key, key);
    if (warehouse.exec() != QDialog::Accepted || !warehouse.hasRows())
        return false;
    // The quantity dialog starts empty even when a line is edited; the number typed is written
    // into *quantity.
    return quantityDialog.askNumber(QString(), quantity);
}

void OffersWindow::writeMaterialLine(DbfTable::RowChange change, const QString& quantity)
{
    // Every value is worked out before the line is touched: a price or rate that is no number
    // ends the command with no line written.
    const ListWindow& warehouse = Collaborators::need(m_shared.warehouse);
    // Reads the warehouse's current row, so it must follow a successful pickMaterialAndQuantity
    // with no move of the warehouse in between.
    const OfferMaterialLine values = OfferMaterialLine::compute(
        warehouse.currentValue(MaterialColumn::Key), warehouse.currentValue(MaterialColumn::Name),
        warehouse.currentValue(MaterialColumn::Unit), warehouse.currentValue(MaterialColumn::NetPrice),
        warehouse.currentValue(MaterialColumn::VatRate), quantity);
    DbfTable& lines = *lineTable();
    lines.writeRow(change, [&] { OfferRows::fillMaterialLine(lines, values); });
    RecalcTotals();
}

void OffersWindow::writeServiceLine(DbfTable::RowChange change)
{
    // Read after OK: v.vat is LineVatText, the VAT of the shown values, and the unit gross price
    // is not stored.
    const LineValues v = m_lineDialog.line();
    const OfferServiceLine values{v.name,     v.unit,    v.quantity, v.unitNetPrice,
                                  v.netValue, v.vatRate, v.vat,      v.grossValue};
    const QString number = currentNumber();
    DbfTable& lines = *lineTable();
    // Appending tells fillServiceLine that the line is new; the offer number is taken before
    // writeRow and given with it.
    const bool added = change == DbfTable::RowChange::Append;
    lines.writeRow(change, [&] { OfferRows::fillServiceLine(lines, number, values, added); });
    RecalcTotals();
}

void OffersWindow::addMaterial()
{
    if (!linesOpen())
        return;
    QString quantity;
    if (pickMaterialAndQuantity(QString(), &quantity))
        writeMaterialLine(DbfTable::RowChange::Append, quantity);
}

void OffersWindow::addService()
{
    if (!linesOpen())
        return;
    m_lineDialog.setWindowTitle(QStringLiteral("Dodaj usługę do wyceny"));
    // The caller is set before setLine so the inputs are fitted to the offer lines' columns before
    // the texts go in.
    m_lineDialog.setLineDialogCaller(LineDialog::offersCaller);
    // A new line shows quantity "1", amounts "0,00" and rate "23".
    m_lineDialog.setLine(LineValues::newLine());
    if (m_lineDialog.exec() == QDialog::Accepted)
        writeServiceLine(DbfTable::RowChange::Append);
}

void OffersWindow::editCurrentLine()
{
    if (!hasLines())
        return;
    DbfTable& lines = *lineTable();
    // No current line means there is nothing to edit.
    if (lines.currentRecord() < 0)
        return;
    EditedRecord started(lines);
    // The Kind column tells service lines, edited in the line dialog, from material lines, picked
    // again from the warehouse with the stored key preselected.
    if (lines.text(OfferLineColumn::Kind) == OfferRows::serviceKind) {
        m_lineDialog.setWindowTitle(QStringLiteral("Edytuj usługę do wyceny"));
        m_lineDialog.setLineDialogCaller(LineDialog::offersCaller);
        // vat is left empty because setLine ignores it; the dialog works it out from the shown
        // values.
        LineValues values;
        values.name = lines.text(OfferLineColumn::Name);
        values.unit = lines.text(OfferLineColumn::Unit);
        values.unitGrossPrice = zeroAmount;
        values.quantity = lines.text(OfferLineColumn::Quantity);
        values.unitNetPrice = lines.text(OfferLineColumn::UnitNet);
        values.netValue = lines.text(OfferLineColumn::NetValue);
        values.vatRate = lines.text(OfferLineColumn::VatRate);
        values.grossValue = lines.text(OfferLineColumn::GrossValue);
        m_lineDialog.setLine(values);
        // The row check runs only after OK, and the line is written only if both hold.
        if (m_lineDialog.exec() == QDialog::Accepted && started.returnToUnchangedRow())
            writeServiceLine(DbfTable::RowChange::Edit);
        return;
    }
    QString quantity;
    if (pickMaterialAndQuantity(lines.text(OfferLineColumn::Key), &quantity) &&
        started.returnToUnchangedRow())
        writeMaterialLine(DbfTable::RowChange::Edit, quantity);
}

void OffersWindow::removeLine()
{
    if (!hasLines())
        return;
    DbfTable& lines = *lineTable();
    // The line is noted before the question so that the row removed is the one the question named.
    EditedRecord asked(lines);
    if (!Prompts::ask(this, QStringLiteral("Czy chcesz usunąć ") + lines.text(OfferLineColumn::Name) +
                                QStringLiteral(" z wykazu wycen?")))
        return;
    asked.remove();
    RecalcTotals();
}

QString OffersWindow::reportValue(const QString& name) const
{
    // Names are tried in turn against company data from the program settings, then the current
    // offer's register columns, then the totals; an unknown name gives an empty text.
    const CompanyData& company = ProgramSettings::current().company;
    const QList<QPair<const char*, QString>> companyValues = {
        {"_nazwa", company.name},    {"_adres", company.street},       {"_numer", company.houseNumber},
        {"_kod", company.postcode},  {"_poczta", company.postTown},    {"_nip", company.taxNumber},
        {"_bank", company.bankName}, {"_n_konta", company.bankAccount}};
    for (const auto& [key, value] : companyValues)
        if (name == QLatin1String(key))
            return value;
    // For example "_nip" gives the company's tax number while "_ofk_nip" gives the client's NIP
    // stored in the offer.
    const QList<QPair<const char*, QLatin1StringView>> offerColumns = {
        {"_ofk_kli", OfferColumn::Client},   {"_ofk_adres", OfferColumn::Address},
        {"_ofk_kod", OfferColumn::PostCode}, {"_ofk_poczta", OfferColumn::PostOffice},
        {"_ofk_nip", OfferColumn::Nip},      {"_uwagi", OfferColumn::Remarks},
        {"nr", OfferColumn::Number},         {"na", OfferColumn::Name}};
    for (const auto& [key, column] : offerColumns)
        if (name == QLatin1String(key))
            return registerValue(column);
    // The sums of the lines the printout lists, read with them.
    if (name == QLatin1String("netto"))
        return FormatMoney(OfferTotals.grand().net);
    if (name == QLatin1String("podatek"))
        return FormatMoney(OfferTotals.grand().vat);
    if (name == QLatin1String("brutto"))
        return FormatMoney(OfferTotals.grand().gross);
    return QString();
}

void OffersWindow::print()
{
    if (!hasLines())
        return;
    if (!readLinesForDocument()) // a line that cannot be summed ends the action
        return;
    // The report is built from the layout file under lrfs and previewed with the given title.
    PreviewReport(this, m_report, QStringLiteral("lrfs/oferta.lrf"), QStringLiteral("Wycena usługowa"));
}

// All values are taken from the current register row and from the current line table, so the lines
// must be read for this offer before the call.
QString OffersWindow::BuildOfferMailHtml(const MailSettings& settings) const
{
    OfferMailValues offer;
    offer.date = registerValue(OfferColumn::Date);
    offer.number = currentNumber();
    offer.clientName = registerValue(OfferColumn::Client);
    offer.offerName = registerValue(OfferColumn::Name);
    offer.remarks = registerValue(OfferColumn::Remarks);
    // The sums of the very lines the mail lists (read with them by send()), never a label's text.
    offer.netTotal = FormatMoney(OfferTotals.grand().net);
    offer.vatTotal = FormatMoney(OfferTotals.grand().vat);
    offer.grossTotal = FormatMoney(OfferTotals.grand().gross);
    return BuildDocumentMailHtml(OfferMailContent(offer, *lineTable()), settings);
}

void OffersWindow::send()
{
    if (!hasLines())
        return;
    // The number and address are taken from the current row at the start of the command and used
    // in the question and the mail alike.
    const QString number = currentNumber();
    const QString address = registerValue(OfferColumn::ClientEmail);
    if (address.isEmpty())
        return;
    if (!readLinesForDocument()) // never a mail with totals that are not the lines' sums
        return;
    // An offer whose Status already holds the sent status gets a question about sending again.
    const QString question =
        registerValue(OfferColumn::Status) == OfferRows::sentStatus
            ? QStringLiteral("Wycena nr: ") + number +
                  QStringLiteral(" została już wysłana. Czy chcesz wysłać ją ponownie na adres e-mail: ") +
                  address + QStringLiteral("?")
            : QStringLiteral("Czy chcesz wysłać wycenę nr ") + number + QStringLiteral(" na adres e-mail: ") +
                  address + QStringLiteral("?");
    if (!Prompts::ask(this, question))
        return;
    // Read before the question so that a refusal asks nothing, and again now: another program may
    // have changed, removed or cut the lines while it was up.
    if (!readLinesForDocument())
        return;

    // The mail settings are read at send time, so changes made in the settings take effect on the
    // next mail.
    const MailSettings settings = m_shared.currentMailSettings();
    DocumentMail mail;
    mail.recipient = address;
    mail.subject = QStringLiteral("Wycena na ") + registerValue(OfferColumn::Name);
    mail.htmlBody = BuildOfferMailHtml(settings); // built before the first status write closes the lines
    // The progress text shown while sending, followed by the sent and not-sent status values.
    mail.statusWords = {QStringLiteral("Wysyłanie wyceny..."), OfferRows::sentStatus,
                        OfferRows::notSentStatus};
    mail.successMessage = QStringLiteral(
        "Wycena została wysłana. Można powiadomić odbiorcę, że wycena może być w folderze SPAM.");
    // The status column is identified by the current row's number, so the written status reaches
    // that offer's row.
    SendDocumentMail(this, settings.account, mail,
                     statusColumnOfCurrentRow(*registerTable(), OfferColumn::Status, {OfferColumn::Number}),
                     m_transport);
}

#include "commerce/InvoiceEditor.h"

#include "catalogues/MaterialEditor.h"
#include "commerce/LineDialog.h"
#include "commerce/SendStatusWindow.h"
#include "common/Collaborators.h"
#include "common/Command.h"
#include "common/DialogButtons.h"
#include "common/ErrorBox.h"
#include "common/GridColumns.h"
#include "common/InputRules.h"
#include "common/LabelledInput.h"
#include "common/OkRule.h"
#include "common/Prompts.h"
#include "common/TableModel.h"
#include "common/ToolBarKeys.h"
#include "common/ToolButtonMenu.h"
#include "common/documents/MemoDialog.h"
#include "common/mail/DocumentMailHtml.h"
#include "common/rules/EditedRecord.h"
#include "store/AppDir.h"
#include "store/AppError.h"
#include "store/PolishFormat.h"
#include "store/ProgramSettings.h"
#include "store/SchemaUpgrade.h"
#include "store/TableLayouts.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString zeroAmount = QStringLiteral("0,00");
const QString sentWord = QStringLiteral("Wysłana");
const MailStatusWords invoiceStatusWords{QStringLiteral("Wysyłanie faktury..."), sentWord,
                                         QStringLiteral("Nie wysłana")};
const QString mailPdfName = QStringLiteral("faktura.pdf");
const QString vatSummaryLeftover = QStringLiteral("datafile/faktury_in.dbf");
const QString keptLinesMessage =
    QStringLiteral("Faktura numer %1 ma już pozycje zachowane z faktury o tym numerze, której wystawiania "
                   "nie dokończono. Sprawdź je przed zatwierdzeniem faktury; przycisk „Anuluj” usuwa je "
                   "razem z fakturą.");

QDateEdit* dateInput(QWidget* parent, const char* objectName)
{
    auto* input = new QDateEdit(QDate::currentDate(), parent);
    input->setObjectName(QLatin1String(objectName));
    input->setDisplayFormat(QLatin1String(PolishFormat::shortDatePattern));
    input->setCalendarPopup(true);
    return input;
}

QString dateText(const QDateEdit* input)
{
    return PolishFormat::formatDate(input->date());
}

void chooseByText(QComboBox* chooser, const QString& text)
{
    const int item = chooser->findText(text);
    if (item >= 0)
        chooser->setCurrentIndex(item);
}

} // namespace

InvoiceEditor::InvoiceEditor(const Collaborators& shared, LineDialog& lineDialog,
                             SendStatusWindow& sendStatus, QWidget* parent)
    : QDialog(parent), m_shared(shared), m_lineDialog(lineDialog), m_sendStatus(sendStatus)
{
    setObjectName(QStringLiteral("invoiceEditor"));
    setWindowTitle(QStringLiteral("Nowa faktura"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_lines = new DbfTable(this);

    const auto lineEdit = [this](const char* objectName, bool capitals = true) {
        auto* input = new QLineEdit(this);
        input->setObjectName(QLatin1String(objectName));
        if (capitals)
            InputRules::capitals(input);
        return input;
    };

    // "Faktura"
    m_kind = new QComboBox(this);
    m_kind->setObjectName(QStringLiteral("kindChooser"));
    for (int i = 0; i < InvoiceKind::count; ++i)
        m_kind->addItem(InvoiceKind::fromItem(i).itemText());
    m_number = lineEdit("numberInput");
    m_number->setEnabled(false);
    m_place = lineEdit("placeInput");
    m_saleDate = dateInput(this, "saleDateInput");
    m_issueDate = dateInput(this, "issueDateInput");
    auto* invoiceBox = new QGroupBox(QStringLiteral("Faktura"), this);
    auto* invoiceForm = new QFormLayout(groupArea(invoiceBox));
    addLabelledRow(invoiceForm, QStringLiteral("Rodzaj faktury"), m_kind);
    addLabelledRow(invoiceForm, QStringLiteral("Numer faktury"), m_number);
    addLabelledRow(invoiceForm, QStringLiteral("Miejsce wystawienia"), m_place);
    addLabelledRow(invoiceForm, QStringLiteral("Data sprzedaży"), m_saleDate);
    addLabelledRow(invoiceForm, QStringLiteral("Data wystawienia"), m_issueDate);

    // "Odbiorca/Płatność"
    m_buyerName = lineEdit("buyerNameInput");
    m_pickClient = new QToolButton(this);
    m_pickClient->setObjectName(QStringLiteral("pickClientButton"));
    m_pickClient->setText(QStringLiteral("..."));
    m_pickClient->setToolTip(QStringLiteral("Klienci"));
    m_pickClient->setAccessibleName(QStringLiteral("Klienci"));
    m_address = lineEdit("addressInput");
    m_postcode = lineEdit("postcodeInput");
    m_postTown = lineEdit("postTownInput");
    m_taxNumber = lineEdit("taxNumberInput");
    m_payment = new QComboBox(this);
    m_payment->setObjectName(QStringLiteral("paymentChooser"));
    m_payment->addItems({paymentCash, paymentTransfer});
    m_term = lineEdit("termInput", false);
    m_term->setText(QStringLiteral("0"));
    m_term->setAlignment(Qt::AlignRight);
    m_term->setMaximumWidth(60);
    m_dueDate = dateInput(this, "dueDateInput");
    m_bankName = lineEdit("bankNameInput");
    m_bankName->setEnabled(false);
    m_account = lineEdit("accountInput");
    m_account->setEnabled(false);
    const FieldList headers = TableLayouts::invoiceHeaders();
    const std::pair<QLineEdit*, QLatin1StringView> columns[] = {
        {m_number, InvoiceColumn::Number},     {m_place, InvoiceColumn::IssuePlace},
        {m_buyerName, InvoiceColumn::Client},  {m_address, InvoiceColumn::Address},
        {m_postcode, InvoiceColumn::PostCode}, {m_postTown, InvoiceColumn::PostOffice},
        {m_taxNumber, InvoiceColumn::Nip},     {m_term, InvoiceColumn::PaymentTerm},
        {m_bankName, InvoiceColumn::BankName}, {m_account, InvoiceColumn::AccountNumber},
    };
    for (const auto& [input, column] : columns)
        InputRules::fitColumn(input, headers, column);

    auto* buyerBox = new QGroupBox(QStringLiteral("Odbiorca/Płatność"), this);
    auto* buyerForm = new QFormLayout(groupArea(buyerBox));
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(m_buyerName, 1);
    nameRow->addWidget(m_pickClient);
    auto* nameLabel = new QLabel(QStringLiteral("Nazwa"), this);
    tieLabel(nameLabel, m_buyerName);
    buyerForm->addRow(nameLabel, nameRow);
    addLabelledRow(buyerForm, QStringLiteral("Adres"), m_address);
    addLabelledRow(buyerForm, QStringLiteral("Kod pocztowy"), m_postcode);
    addLabelledRow(buyerForm, QStringLiteral("Poczta"), m_postTown);
    addLabelledRow(buyerForm, QStringLiteral("NIP"), m_taxNumber);
    addLabelledRow(buyerForm, QStringLiteral("Sposób płatności"), m_payment);
    auto* termRow = new QHBoxLayout;
    termRow->addWidget(m_term);
    termRow->addWidget(new QLabel(QStringLiteral("dni"), this));
    termRow->addWidget(m_dueDate, 1);
    auto* termLabel = new QLabel(QStringLiteral("Termin płatności"), this);
    tieLabel(termLabel, m_term);
    // The due date beside the days has no label of its own: it is the payment term as a date.
    m_dueDate->setAccessibleName(accessibleLabelText(termLabel->text()));
    buyerForm->addRow(termLabel, termRow);
    addLabelledRow(buyerForm, QStringLiteral("Nazwa banku"), m_bankName);
    addLabelledRow(buyerForm, QStringLiteral("Numer konta bankowego"), m_account);

    const QString contentTitle = QStringLiteral("Zawartość faktury");
    auto* contentBox = new QGroupBox(contentTitle, this);
    auto* contentLayout = new QVBoxLayout(groupArea(contentBox));
    auto* toolBar = new QToolBar(contentBox);
    toolBar->setObjectName(QStringLiteral("invoiceToolBar"));
    // A screen reader names a bar by the group it stands in directly; in the group's area it
    // would have no name.
    toolBar->setAccessibleName(contentTitle);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ToolBarKeys::attach(toolBar);
    const auto command = [&](const Command::Spec& spec, std::function<void()> run = {}) {
        QAction* action = Command::make(this, spec, std::move(run));
        toolBar->addAction(action);
        return action;
    };
    m_addAction =
        command({"addLineAction", QStringLiteral("Dodaj"), QStringLiteral("Dodaj do faktury nową usługę")},
                [this] { addLine(); });
    m_deleteAction =
        command({"deleteLineAction", QStringLiteral("Usuń"), QStringLiteral("Usuń z faktury usługę")},
                [this] { deleteLine(); });
    m_editAction =
        command({"editLineAction", QStringLiteral("Edytuj"), QStringLiteral("Edytuj usługę na fakturze")},
                [this] { editLine(); });
    m_printAction = command({"printAction", QStringLiteral("Drukuj"), QStringLiteral("Drukuj fakturę")},
                            [this] { printInvoice(); });
    m_sendAction =
        command({"sendAction", QStringLiteral("Wyślij"), QStringLiteral("Wyślij fakturę do klienta")},
                [this] { sendInvoice(); });
    m_pdfAction = command(
        {"pdfAction", QStringLiteral("Zapisz do PDF"), QStringLiteral("Utwórz fakturę w formacie PDF")});
    auto* pdfMenu = new QMenu(this);
    Command::addTo(pdfMenu, this, {"originalPdfAction", QStringLiteral("Oryginał")},
                   [this] { exportPdf(InvoiceKind::Printout::Original); });
    Command::addTo(pdfMenu, this, {"copyPdfAction", QStringLiteral("Kopia")},
                   [this] { exportPdf(InvoiceKind::Printout::Copy); });
    setToolButtonMenu(toolBar, m_pdfAction, pdfMenu);
    contentLayout->addWidget(toolBar);

    m_grid = new QTableView(contentBox);
    m_grid->setObjectName(QStringLiteral("linesGrid"));
    m_grid->setAccessibleName(contentTitle);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setTabKeyNavigation(false);
    using Holds = TableModel::Column::Holds;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    m_model = new TableModel(
        m_lines,
        {{.field = InvoiceLineColumn::Name,
          .title = QStringLiteral("Nazwa towaru lub usługi"),
          .holds = Holds::Capitals},
         {.field = InvoiceLineColumn::Unit, .title = QStringLiteral("J.m."), .items = MaterialEditor::units},
         {InvoiceLineColumn::Quantity, QStringLiteral("Ilość"), right},
         {InvoiceLineColumn::UnitNet, QStringLiteral("Cena za j.m. (netto)"), right},
         {InvoiceLineColumn::UnitGross, QStringLiteral("Cena za j.m. (brutto)"), right},
         {InvoiceLineColumn::NetValue, QStringLiteral("Wartość netto"), right},
         {.field = InvoiceLineColumn::VatRate,
          .title = QStringLiteral("Stawka podatku %"),
          .alignment = Qt::AlignCenter,
          .holds = Holds::Digits,
          .characters = 2},
         {InvoiceLineColumn::VatValue, QStringLiteral("Wartość podatku"), right},
         {InvoiceLineColumn::GrossValue, QStringLiteral("Wartość brutto"), right}},
        this);
    m_model->attach(m_grid);
    GridColumns::letNameGiveWay(m_grid);
    contentLayout->addWidget(m_grid, 1);

    auto* totalsBox = new QGroupBox(QStringLiteral("Razem"), contentBox);
    auto* totalsLayout = new QGridLayout(totalsBox);
    const auto totalLabel = [&](const char* objectName, int row, const QString& caption, bool bold) {
        auto* label = new QLabel(zeroAmount, totalsBox);
        label->setObjectName(QLatin1String(objectName));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont font = label->font();
        font.setBold(bold);
        label->setFont(font);
        totalsLayout->addWidget(new QLabel(caption, totalsBox), row, 0);
        totalsLayout->addWidget(label, row, 1);
        return label;
    };
    m_netTotal = totalLabel("netTotalLabel", 0, QStringLiteral("Netto"), false);
    m_vatTotal = totalLabel("vatTotalLabel", 1, QStringLiteral("VAT"), false);
    m_grossTotal = totalLabel("grossTotalLabel", 2, QStringLiteral("Brutto"), true);
    m_paymentStatus = new QComboBox(this);
    m_paymentStatus->setObjectName(QStringLiteral("paymentStatusChooser"));
    m_paymentStatus->addItems({statusUnpaid, statusPaid});
    auto* statusLabel = new QLabel(QStringLiteral("Status płatności"), this);
    tieLabel(statusLabel, m_paymentStatus);
    auto* bottomRow = new QHBoxLayout;
    bottomRow->addWidget(statusLabel);
    bottomRow->addWidget(m_paymentStatus);
    bottomRow->addStretch(1);
    bottomRow->addWidget(totalsBox);
    contentLayout->addLayout(bottomRow);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(invoiceBox, 1);
    top->addWidget(buyerBox, 2);
    layout->addLayout(top);
    layout->addWidget(contentBox, 1);
    const DialogButtons buttons = addDialogButtons(this, layout);
    m_okButton = buttons.ok;
    m_cancelButton = buttons.cancel;
    resize(1142, 652);

    // Rules and reactions.
    InputRules::digits(m_term, QStringLiteral("0"), [this] { onTermChanged(); });
    Command::connectGuarded(m_number, &QLineEdit::textChanged, this, [this] { applyNumberFilter(); });
    m_okRule = new OkRule(m_okButton, [this] { return okAllowed(); },
                          {m_number, m_place, m_buyerName, m_address, m_postcode, m_postTown});
    m_okRule->watch(m_saleDate, &QDateEdit::dateChanged);
    m_okRule->watch(m_lines, &DbfTable::rowsChanged);
    Command::connectGuarded(m_issueDate, &QDateEdit::dateChanged, this, [this] {
        m_okRule->reevaluate();
        if (m_dateCheckActive)
            CheckPaymentDate();
    });
    Command::connectGuarded(m_dueDate, &QDateEdit::dateChanged, this, [this] {
        if (m_dateCheckActive)
            CheckPaymentDate();
    });
    // A date picked after loading replaces a stored text that could not be read.
    for (QDateEdit* input : {m_saleDate, m_issueDate, m_dueDate})
        connect(input, &QDateEdit::dateChanged, this, [this, input] {
            if (!m_loading)
                m_keptDates.remove(input);
        });
    Command::connectGuarded(m_kind, &QComboBox::activated, this, [this] { onKindChosen(); });
    connect(m_payment, &QComboBox::activated, this, &InvoiceEditor::applyPaymentMethod);
    for (auto changed : {&DbfTable::rowsChanged, &DbfTable::currentRowChanged})
        Command::connectGuarded(m_lines, changed, this, [this] { updateLineActions(); });
    // Whenever the lines are read anew (another program changed them), the totals follow them, so
    // the header never stores the sums of lines as they were.
    connect(m_lines, &DbfTable::rowsChanged, this, [this] {
        m_linesChanged = true;
        if (m_kind->currentIndex() < 0 || !m_lines->isOpen())
            return;
        try {
            InvoiceTotals.addLines(*m_lines);
            showTotals();
        } catch (...) {
            // The totals stand as they were; the command that wrote or reads the lines reports it.
        }
    });

    Command::connectGuarded(m_pickClient, &QToolButton::clicked, this, [this] { pickClient(); });
    Command::connectGuarded(m_grid, &QTableView::doubleClicked, this, [this] {
        if (lineCount() > 0)
            editLine();
    });

    m_pdfDialog.setDefaultSuffix(QStringLiteral("pdf"));
    buildReport();

    ErrorBox::guarded(this, [this] {
        m_lines->open(AppDir::file(QStringLiteral("datafile")), QStringLiteral("faktury_d.dbf"));
        SchemaUpgrade(*m_lines, 12, QStringLiteral("convert_faktury_d_tmp.dbf"),
                      TableLayouts::invoiceLines());
    });
    applyNumberFilter();
    updateLineActions();
}

InvoiceEditor::~InvoiceEditor() = default;

void InvoiceEditor::buildReport()
{
    m_report.setDataSet(QStringLiteral("invoiceLines"), *m_lines);
    m_report.setVariables([this](const QString& name) {
        return InvoiceVariable(name, m_kind->currentIndex(), header(), ProgramSettings::current().company);
    });
    m_report.setObjectHook([](ReportObject& object) {
        InsertCompanyLogo(object, {QStringLiteral("Picture1"), QStringLiteral("Picture2")});
    });
}

// --- the register's side ---

void InvoiceEditor::prepareNew(const PreparedInvoiceNumbers& numbers, const CompanyData& company)
{
    // A counter at the end of its range refuses only its own kinds: the editor opens on the first
    // kind that has a number, saying why when that is not the first one. With no number left for
    // any kind, nothing opens.
    int kindItem = 0;
    QString number;
    QString refusal;
    for (; kindItem < InvoiceKind::count; ++kindItem) {
        try {
            number = numbers.number(InvoiceKind::fromItem(kindItem));
            break;
        } catch (const AppError& error) {
            if (refusal.isEmpty())
                refusal = error.message();
        }
    }
    if (kindItem == InvoiceKind::count)
        throw AppError(refusal);

    readLinesAnew();
    m_dateCheckActive = false;
    m_newInvoiceMode = true;
    m_numbers = numbers;
    m_keptDates.clear();
    setWindowTitle(QStringLiteral("Nowa faktura"));
    m_kind->setCurrentIndex(kindItem);
    m_kind->setEnabled(true);
    m_place->setText(company.street);
    for (QLineEdit* input : {m_buyerName, m_address, m_postcode, m_postTown, m_taxNumber})
        input->clear();
    m_payment->setCurrentIndex(0);
    m_term->setText(QStringLiteral("0"));
    m_bankName->setEnabled(false);
    m_account->setEnabled(false);
    m_bankName->setText(company.bankName);
    m_account->setText(company.bankAccount);
    resetTotals();
    const QDate today = QDate::currentDate();
    m_saleDate->setDate(today);
    m_issueDate->setDate(today);
    m_dueDate->setDate(today);
    m_clientEmail.clear();
    m_sendStatusText.clear();
    m_paymentStatus->setCurrentIndex(0);
    setNumber(number);
    m_numberedKind = kindItem;
    // The number may carry lines already (an invoice the program stopped before its OK): the
    // totals are theirs from the start, not 0,00 until a line changes.
    RecalcTotals();
    updateLineActions();
    if (!refusal.isEmpty())
        ErrorBox::show(this, refusal);
    tellOfKeptLines();
}

void InvoiceEditor::readLinesAnew()
{
    try {
        m_lines->reloadQuietlyIfChanged();
    } catch (const AppError&) {
        // Said once by the summing that follows, which refuses such a file.
    }
}

void InvoiceEditor::tellOfKeptLines()
{
    // A new number that shows lines got them from an invoice left unfinished: the user takes them
    // for a fresh invoice otherwise, and adds them a second time.
    if (lineCount() > 0)
        Prompts::warn(this, keptLinesMessage.arg(m_number->text()));
}

void InvoiceEditor::loadDate(QDateEdit* input, const QString& text)
{
    const QDate date = PolishFormat::parseDate(text);
    if (!date.isValid() && !text.trimmed().isEmpty())
        m_keptDates.insert(input, text);
    input->setDate(date.isValid() ? date : QDate::currentDate());
}

void InvoiceEditor::loadInvoice(const InvoiceHeader& header)
{
    readLinesAnew();
    m_keptDates.clear();
    m_loading = true;
    const auto loaded = qScopeGuard([this] { m_loading = false; });
    m_dateCheckActive = false;
    m_newInvoiceMode = false;
    setWindowTitle(QStringLiteral("Szczegóły faktury"));
    const int kind = InvoiceKind::itemOfCode(header.type);
    if (kind >= 0)
        m_kind->setCurrentIndex(kind);
    m_kind->setEnabled(false);
    setNumber(header.number);
    m_buyerName->setText(header.buyerName);
    m_address->setText(header.address);
    m_postcode->setText(header.postcode);
    m_postTown->setText(header.postTown);
    m_taxNumber->setText(header.taxNumber);
    m_place->setText(header.place);
    loadDate(m_saleDate, header.saleDate);
    loadDate(m_issueDate, header.issueDate);
    chooseByText(m_payment, header.payment);
    loadDate(m_dueDate, header.dueDate);
    m_term->setText(header.term);
    m_bankName->setText(header.bankName);
    m_account->setText(header.account);
    m_bankName->setEnabled(false);
    m_account->setEnabled(false);
    chooseByText(m_paymentStatus, header.status);
    m_clientEmail = header.email;
    m_sendStatusText = header.sendStatus;
    // The stored totals stand until the lines are summed: a line that cannot be summed leaves
    // them, so that the register never stores 0,00 for an invoice it could not add up.
    m_netTotal->setText(header.net);
    m_vatTotal->setText(header.vat);
    m_grossTotal->setText(header.gross);
    RecalcTotals();
    updateLineActions();
    m_linesChanged = false;
    m_ownLinesChanged = false;
    if (!m_keptDates.isEmpty()) {
        QStringList texts;
        for (QDateEdit* input : {m_saleDate, m_issueDate, m_dueDate})
            if (m_keptDates.contains(input))
                texts << QStringLiteral("„") + m_keptDates.value(input) + QStringLiteral("”");
        Prompts::warn(this, QStringLiteral("Zapisanej daty faktury nie można odczytać (oczekiwany format "
                                           "dd.mm.rrrr): %1. Pozostanie zapisana bez zmian, dopóki nie "
                                           "wybierzesz innej daty.")
                                .arg(texts.join(QStringLiteral(", "))));
    }
}

void InvoiceEditor::setNumber(const QString& number)
{
    m_number->setText(number);
    // The same text fires no change, but the filter must be in force all the same.
    if (m_lineFilterNumber != number || !m_lines->isFiltered())
        applyNumberFilter();
}

void InvoiceEditor::deleteShownLines()
{
    // An empty number shows no lines: never a reason to delete anything.
    if (m_lineFilterNumber.isEmpty() || !m_lines->isOpen() || !m_lines->isFiltered())
        return;
    // The invoice's lines where the file holds them now: another program may have packed or sorted
    // it while the deletion was asked about, moving other invoices' lines onto these numbers.
    m_lines->reloadQuietlyIfChanged();
    for (DbfTable::Bookmark row : m_lines->visibleRecords()) {
        m_lines->gotoBookmark(row);
        if (m_lines->currentRecord() == row)
            m_lines->remove();
    }
}

InvoiceHeader InvoiceEditor::header() const
{
    InvoiceHeader h;
    h.type = InvoiceKind::fromItem(m_kind->currentIndex()).code();
    h.number = m_number->text();
    h.place = m_place->text();
    h.saleDate = m_keptDates.value(m_saleDate, dateText(m_saleDate));
    h.issueDate = m_keptDates.value(m_issueDate, dateText(m_issueDate));
    h.taxNumber = m_taxNumber->text();
    h.buyerName = m_buyerName->text();
    h.address = m_address->text();
    h.postcode = m_postcode->text();
    h.postTown = m_postTown->text();
    h.payment = m_payment->currentText();
    h.term = m_term->text();
    h.dueDate = m_keptDates.value(m_dueDate, dateText(m_dueDate));
    h.bankName = m_bankName->text();
    h.account = m_account->text();
    h.net = m_netTotal->text();
    h.vat = m_vatTotal->text();
    h.gross = m_grossTotal->text();
    h.status = m_paymentStatus->currentText();
    h.sendStatus = m_sendStatusText;
    h.email = m_clientEmail;
    return h;
}

bool InvoiceEditor::RecalcTotals()
{
    if (m_kind->currentIndex() < 0 || !m_lines->isOpen())
        return true;
    try {
        InvoiceTotals.addLines(*m_lines);
    } catch (const AppError& error) {
        ErrorBox::show(this, error.message());
        return false;
    }
    showTotals();
    return true;
}

void InvoiceEditor::showTotals()
{
    const VatRateTotal totals = InvoiceKind::fromItem(m_kind->currentIndex()).totals(InvoiceTotals);
    m_netTotal->setText(FormatMoney(totals.net));
    m_vatTotal->setText(FormatMoney(totals.vat));
    m_grossTotal->setText(FormatMoney(totals.gross));
}

void InvoiceEditor::reportLinesChanged()
{
    // After the command, as the grid reports any reading of another program's change.
    ErrorBox::showAfterCommand(m_grid, m_lines->changedByOtherProgramReport());
}

void InvoiceEditor::resetTotals()
{
    for (QLabel* label : {m_netTotal, m_vatTotal, m_grossTotal})
        label->setText(zeroAmount);
}

int InvoiceEditor::lineCount() const
{
    return m_lines->isOpen() ? m_lines->recordCount() : 0;
}

// --- reactions ---

void InvoiceEditor::done(int result)
{
    // The register stores the totals the editor shows on OK, and after a line change however the
    // editor closes (linesChanged()): they are the sums of the lines as the file holds them now, not
    // as they were last shown (the totals follow a reading through rowsChanged). Whatever the reading
    // says, the editor closes; but OK never stores totals that leave out a line that cannot be
    // summed: it is refused with that line's message alone, and the editor stays for it to be mended.
    // A line file that cannot be read leaves the totals as last summed, and OK refused with its
    // message alone: never the sums of no lines stored over the invoice's own. Anuluj, which keeps
    // those totals, does not say again what the command or the grid that found the file so said.
    const QString known = m_lines->isReadable() ? QString() : m_lines->changedByOtherProgramReport();
    bool changed = false;
    bool read = true;
    try {
        changed = m_lines->reloadQuietlyIfChanged();
    } catch (const AppError& error) {
        read = false;
        if (result == QDialog::Accepted || error.message() != known)
            ErrorBox::show(this, error.message());
    } catch (...) {
        ErrorBox::showCurrentException(this);
        read = false;
    }
    if (result == QDialog::Accepted && (!read || !RecalcTotals()))
        return;
    if (changed)
        reportLinesChanged();
    // OK needs lines, as its button does: none left (another program deleted them), the details
    // stay open with the change told.
    if (result == QDialog::Accepted && !okAllowed())
        return;
    QDialog::done(result);
}

void InvoiceEditor::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    applyPaymentMethod();
}

void InvoiceEditor::applyNumberFilter()
{
    if (!m_lines->isOpen())
        return;
    m_lineFilterNumber = m_number->text();
    // Exactly the invoice's own lines: an empty number shows none of another invoice's lines.
    // Found through the table's index of the number, so it costs the invoice, not the history.
    m_lines->setMatchFilter(InvoiceLineColumn::Number, m_lineFilterNumber);
    m_okRule->reevaluate();
}

void InvoiceEditor::updateLineActions()
{
    const bool lines = lineCount() > 0;
    for (QAction* a : {m_deleteAction, m_editAction, m_printAction, m_sendAction, m_pdfAction})
        a->setEnabled(lines);
    m_addAction->setEnabled(m_lines->isOpen());
    m_kind->setEnabled(!lines && m_newInvoiceMode);
    m_okRule->reevaluate();
}

bool InvoiceEditor::okAllowed() const
{
    for (const QLineEdit* input : {m_number, m_place, m_buyerName, m_address, m_postcode, m_postTown})
        if (input->text().isEmpty())
            return false;
    return !m_saleDate->text().isEmpty() && !m_issueDate->text().isEmpty() && lineCount() > 0;
}

void InvoiceEditor::applyPaymentMethod()
{
    const bool transfer = m_payment->currentIndex() == 1;
    m_bankName->setEnabled(transfer);
    m_account->setEnabled(transfer);
}

void InvoiceEditor::onKindChosen()
{
    const InvoiceKind kind = InvoiceKind::fromItem(m_kind->currentIndex());
    if (!kind.isValid())
        return;
    QString number;
    try {
        number = m_numbers.number(kind);
    } catch (const AppError&) {
        // A kind whose number would not fit is never shown: the chooser keeps the kind whose
        // number (and lines) the editor shows.
        m_kind->setCurrentIndex(m_numberedKind);
        throw;
    }
    m_numberedKind = m_kind->currentIndex();
    setNumber(number);
    RecalcTotals();
    tellOfKeptLines();
}

void InvoiceEditor::onTermChanged()
{
    bool ok = false;
    const qint64 days = m_term->text().toLongLong(&ok);
    const QDate due = ok ? m_issueDate->date().addDays(days) : QDate();
    if (!due.isValid() || days > 36500)
        throw AppError(QStringLiteral("Nieprawidłowy termin płatności: %1 dni.").arg(m_term->text()));
    m_dueDate->setDate(due);
    if (m_dateCheckActive)
        CheckPaymentDate();
}

void InvoiceEditor::CheckPaymentDate()
{
    const QDate issue = m_issueDate->date();
    const QDate due = m_dueDate->date();
    if (due >= issue) {
        InputRules::setTextIfDifferent(m_term, QString::number(issue.daysTo(due)));
        return;
    }
    Prompts::warn(
        this, QStringLiteral("Termin płatności nie może być wcześniejszy niż data wystawienia dokumentu"));
    m_dueDate->setDate(issue);
}

// --- lines ---

void InvoiceEditor::fillLineDialog(const QString& caption)
{
    m_lineDialog.setWindowTitle(caption);
    m_lineDialog.setLineDialogCaller(LineDialog::invoiceEditorCaller);
}

// The columns the line dialog gives; the kind and the number are the caller's.
void InvoiceEditor::writeLineColumns(const LineValues& line)
{
    m_lines->setText(InvoiceLineColumn::Name, line.name);
    m_lines->setText(InvoiceLineColumn::Unit, line.unit);
    m_lines->setText(InvoiceLineColumn::Quantity, line.quantity);
    m_lines->setText(InvoiceLineColumn::UnitNet, line.unitNetPrice);
    m_lines->setText(InvoiceLineColumn::UnitGross, line.unitGrossPrice);
    m_lines->setText(InvoiceLineColumn::NetValue, line.netValue);
    m_lines->setText(InvoiceLineColumn::VatRate, line.vatRate);
    m_lines->setText(InvoiceLineColumn::VatValue, line.vat);
    m_lines->setText(InvoiceLineColumn::GrossValue, line.grossValue);
}

void InvoiceEditor::addLine()
{
    if (!m_lines->isOpen())
        return;
    fillLineDialog(QStringLiteral("Dodaj usługę do faktury"));
    if (m_kind->currentIndex() >= 0)
        m_lineDialog.setLine(LineValues::newLine());
    if (m_lineDialog.exec() != QDialog::Accepted)
        return;
    const LineValues line = m_lineDialog.line();
    const QString type = InvoiceKind::fromItem(m_kind->currentIndex()).code();
    const QString number = m_number->text();
    m_lines->writeRow(DbfTable::RowChange::Append, [&] {
        m_lines->setText(InvoiceLineColumn::Kind, type);
        m_lines->setText(InvoiceLineColumn::Number, number);
        writeLineColumns(line);
    });
    m_ownLinesChanged = true;
    RecalcTotals();
}

void InvoiceEditor::editLine()
{
    if (lineCount() == 0)
        return;
    EditedRecord started(*m_lines);
    fillLineDialog(QStringLiteral("Edytuj usługę na fakturze"));
    if (m_kind->currentIndex() >= 0) {
        LineValues stored;
        stored.name = m_lines->text(InvoiceLineColumn::Name);
        stored.unit = m_lines->text(InvoiceLineColumn::Unit);
        stored.quantity = m_lines->text(InvoiceLineColumn::Quantity);
        stored.unitNetPrice = m_lines->text(InvoiceLineColumn::UnitNet);
        stored.unitGrossPrice = zeroAmount;
        stored.netValue = m_lines->text(InvoiceLineColumn::NetValue);
        stored.vatRate = m_lines->text(InvoiceLineColumn::VatRate);
        stored.grossValue = m_lines->text(InvoiceLineColumn::GrossValue);
        m_lineDialog.setLine(stored);
    }
    if (m_lineDialog.exec() != QDialog::Accepted)
        return;
    const LineValues line = m_lineDialog.line();
    // The line the edit started on, wherever the cursor went meanwhile.
    if (!started.returnToUnchangedRow())
        throw AppError(QStringLiteral("Pozycja faktury nie jest już dostępna; zmiany nie zostały zapisane."));
    m_lines->writeRow(DbfTable::RowChange::Edit, [&] { writeLineColumns(line); });
    m_ownLinesChanged = true;
    RecalcTotals();
}

void InvoiceEditor::deleteLine()
{
    if (lineCount() == 0)
        return;
    EditedRecord asked(*m_lines);
    const QString name = m_lines->text(InvoiceLineColumn::Name);
    if (!Prompts::ask(this, QStringLiteral("Czy chcesz usunąć z faktury pozycję „%1”?").arg(name)))
        return;
    asked.remove();
    m_ownLinesChanged = true;
    RecalcTotals();
}

void InvoiceEditor::pickClient()
{
    ListWindow& clients = Collaborators::need(m_shared.clients);
    clients.setWindowTitle(QStringLiteral("Klienci"));
    if (clients.exec() != QDialog::Accepted)
        return;
    m_taxNumber->setText(clients.currentValue(ClientColumn::Nip));
    m_buyerName->setText(clients.currentValue(ClientColumn::Name));
    m_address->setText(clients.currentValue(ClientColumn::Address));
    m_postcode->setText(clients.currentValue(ClientColumn::PostCode));
    m_postTown->setText(clients.currentValue(ClientColumn::PostOffice));
    m_clientEmail = clients.currentValue(ClientColumn::Email);
}

// --- printouts ---

bool InvoiceEditor::runReport(InvoiceKind::Printout printout,
                              const std::function<void(const QString& templatePath)>& output)
{
    const InvoiceKind kind = InvoiceKind::fromItem(m_kind->currentIndex());
    if (!kind.isValid())
        return false;
    auto summary = std::make_shared<MemoryReportDataSet>(QStringList{
        QStringLiteral("_wn"), QStringLiteral("_sp"), QStringLiteral("_wp"), QStringLiteral("_wb")});
    // Every kind prints totals (and the amount in words) that are its lines' sums, the lines as the
    // file holds them now: a line that cannot be summed ends the action with its message alone.
    // None left (another program deleted them): nothing is printed, written or sent.
    const bool changed = m_lines->reloadQuietlyIfChanged();
    InvoiceTotals.addLines(*m_lines);
    showTotals();
    if (changed)
        reportLinesChanged();
    if (lineCount() == 0)
        return false;
    if (kind.isVat()) {
        // The summary is built in memory for each printout. A datafile/faktury_in.dbf summary table
        // is never kept between printouts: one found there is stale, and goes.
        QFile::remove(AppDir::file(vatSummaryLeftover));
        for (const VatSummaryRow& row : InvoiceTotals.summaryRows())
            summary->addRow({row.net, row.rate, row.vat, row.gross});
    }
    m_report.setDataSet(QStringLiteral("vatSummary"), summary);
    output(kind.templatePath(printout));
    return true;
}

void InvoiceEditor::printInvoice()
{
    const QString title = InvoiceKind::fromItem(m_kind->currentIndex()).previewTitle();
    runReport(InvoiceKind::Printout::Preview,
              [&](const QString& templatePath) { PreviewReport(this, m_report, templatePath, title); });
}

bool InvoiceEditor::writeInvoicePdf(InvoiceKind::Printout printout, const QString& path)
{
    return runReport(printout,
                     [&](const QString& templatePath) { WriteReportPdf(m_report, templatePath, path); });
}

void InvoiceEditor::exportPdf(InvoiceKind::Printout printout)
{
    const InvoiceKind kind = InvoiceKind::fromItem(m_kind->currentIndex());
    if (!kind.isValid())
        return;
    m_pdfDialog.setFileName(kind.proposedPdfName(m_buyerName->text()));
    const QString path = m_pdfDialog.choose(this);
    if (path.isEmpty())
        return;
    if (QFileInfo(path).isDir())
        throw AppError(QStringLiteral("Nie można zapisać pliku „%1”: to jest folder.").arg(path));
    writeInvoicePdf(printout, path);
}

// --- e-mail ---

void InvoiceEditor::sendInvoice()
{
    const bool resend = m_sendStatusText == sentWord;
    if (resend &&
        !Prompts::ask(this, QStringLiteral("Faktura została już wysłana na adres ") + m_clientEmail +
                                QStringLiteral(" Czy chcesz wysłać ją ponownie na: ") + m_clientEmail +
                                QStringLiteral("?")))
        return;
    MemoDialog& memoDialog = Collaborators::need(m_shared.memoDialog);
    memoDialog.setWindowTitle(QStringLiteral("Treść wiadomości e-mail"));
    memoDialog.setText(QStringLiteral("W załączniku przesyłam fakturę. Pozdrawiam."));
    if (memoDialog.exec() != QDialog::Accepted)
        return;
    const QString memo = memoDialog.text();

    const QString pdfPath = AppDir::file(mailPdfName);
    if (!writeInvoicePdf(InvoiceKind::Printout::Original, pdfPath))
        return;
    if (!m_clientEmail.contains(QLatin1Char('@'))) {
        Prompts::warn(this, QStringLiteral("Brak adresu e-mail lub jest niepoprawny."));
        return;
    }
    if (!QFileInfo::exists(pdfPath)) {
        Prompts::warn(this, QStringLiteral("Brak pliku \"Faktura.pdf\" do wysłania"));
        return;
    }
    if (!resend && !Prompts::ask(this, QStringLiteral("Czy chcesz wysłać fakturę na aders: ") +
                                           m_clientEmail + QStringLiteral("?")))
        return;

    const MailSettings settings = m_shared.currentMailSettings();
    DocumentMail mail;
    mail.recipient = m_clientEmail;
    mail.subject = QStringLiteral("Faktura");
    mail.attachmentPath = pdfPath;
    mail.statusWords = invoiceStatusWords;

    // Whatever happens from here on, the attachment goes and "Zamknij" comes back.
    struct Cleanup
    {
        QString path;
        QPointer<SendStatusWindow> window;
        ~Cleanup()
        {
            if (window)
                window->setCloseEnabled(true);
            QFile::remove(path);
        }
    } cleanup{pdfPath, &m_sendStatus};

    // The memo is the user's own text: escaped like every value in a mail body, so "a < b"
    // arrives as typed; its line breaks stay in the one paragraph.
    mail.htmlBody =
        BuildDocumentMailHtml({QStringLiteral("<p>") + htmlEscape(memo) + QStringLiteral("</p>")}, settings);
    m_sendStatus.setCloseEnabled(false);
    // The window comes up with the first status, so it never shows the last send's word, and
    // is drawn before the exchange starts.
    const auto status = [this](const QString& word) {
        m_sendStatusText = word;
        m_sendStatus.setStatus(word);
        m_sendStatus.showNow();
    };
    SendDocumentMail(this, settings.account, mail, status, m_mailTransport);
}

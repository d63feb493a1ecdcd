#include "commerce/InvoiceRegisterWindow.h"

#include "commerce/InvoiceEditor.h"
#include "common/Command.h"
#include "common/ErrorBox.h"
#include "common/Prompts.h"
#include "common/ToolButtonMenu.h"
#include "common/rules/EditedRecord.h"
#include "store/AppDir.h"
#include "store/AppError.h"
#include "store/ProgramSettings.h"
#include "store/SchemaUpgrade.h"
#include "store/TableLayouts.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

InvoiceRegisterWindow::InvoiceRegisterWindow(InvoiceEditor& editor, QWidget* parent)
    : ListWindow(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("invoiceRegisterWindow"));
    setWindowTitle(QStringLiteral("Faktury"));
    setFixedSize(1282, 493);

    const auto command = [this](const Command::Spec& spec, std::function<void()> run = {}) {
        QAction* action = Command::make(this, spec, std::move(run));
        toolBar()->addAction(action);
        return action;
    };
    m_newAction =
        command({"newInvoiceAction", QStringLiteral("Nowa faktura"), QStringLiteral("Utwórz nową fakturę")},
                [this] { newInvoice(); });
    m_deleteAction = command({"deleteInvoiceAction", QStringLiteral("Usuń"), QStringLiteral("Usuń fakturę")},
                             [this] { deleteInvoice(); });
    m_detailsAction =
        command({"invoiceDetailsAction", QStringLiteral("Szczegóły"), QStringLiteral("Szczegóły faktury")},
                [this] { ShowInvoiceDetails(); });
    m_statusAction =
        command({"paymentStatusAction", QStringLiteral("Status"), QStringLiteral("Zmień status płatności")});
    auto* statusMenu = new QMenu(this);
    Command::addTo(statusMenu, this, {"unpaidStatusAction", statusUnpaid},
                   [this] { setPaymentStatus(statusUnpaid); });
    Command::addTo(statusMenu, this, {"paidStatusAction", statusPaid},
                   [this] { setPaymentStatus(statusPaid); });
    setToolButtonMenu(toolBar(), m_statusAction, statusMenu);
    addRowAction(m_deleteAction);
    addRowAction(m_detailsAction);
    addRowAction(m_statusAction);

    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    setGridColumns({{InvoiceColumn::Kind, QStringLiteral("Typ faktury"), Qt::AlignCenter},
                    {InvoiceColumn::Number, QStringLiteral("Numer faktury")},
                    {InvoiceColumn::IssueDate, QStringLiteral("Data wystawienia")},
                    {.field = InvoiceColumn::Nip,
                     .title = QStringLiteral("NIP"),
                     .holds = TableModel::Column::Holds::Digits},
                    {InvoiceColumn::Client, QStringLiteral("Imię i nazwisko lub nazwa")},
                    {InvoiceColumn::Net, QStringLiteral("Wartość netto"), right},
                    {InvoiceColumn::Vat, QStringLiteral("VAT"), right},
                    {InvoiceColumn::Gross, QStringLiteral("Wartość brutto"), right},
                    {InvoiceColumn::PaymentMethod, QStringLiteral("Sposób zapłaty")},
                    {InvoiceColumn::Status, QStringLiteral("Status płatności")},
                    {InvoiceColumn::SendStatus, QStringLiteral("Status wysyłki")}});
    setSearchColumns({{QStringLiteral("NIP"), InvoiceColumn::Nip},
                      {QStringLiteral("Nr. faktury"), InvoiceColumn::Number},
                      {QStringLiteral("Data wystawienia"), InvoiceColumn::IssueDate},
                      {QStringLiteral("Nazwa klienta/firmy"), InvoiceColumn::Client}},
                     0);
    columnChooser()->setToolTip(QStringLiteral("Kryteria wyszukiwania"));

    ErrorBox::guarded(this, [this] {
        table()->open(AppDir::file(QStringLiteral("datafile")), QStringLiteral("faktury_m.dbf"));
        SchemaUpgrade(*table(), 21, QStringLiteral("convert_faktury_m_tmp.dbf"),
                      TableLayouts::invoiceHeaders());
        table()->last();
    });
    updateActions();
}

void InvoiceRegisterWindow::editCurrentRow()
{
    ErrorBox::guarded(this, [&] { ShowInvoiceDetails(); });
}

bool InvoiceRegisterWindow::numberTaken(const QString& number) const
{
    // Only a stored header takes a number, whatever the search shows. Lines with no header are
    // an invoice left unfinished (the program stopped before its OK): their number is the next
    // one again, and the new invoice shows them, so the sequence keeps no gap.
    const int column = table()->fieldIndex(InvoiceColumn::Number);
    DbfTable headers;
    headers.open(table()->folder(), table()->fileName());
    for (headers.first(); !headers.eof(); headers.next())
        if (headers.text(column) == number)
            return true;
    return false;
}

void InvoiceRegisterWindow::newInvoice()
{
    if (!table()->isOpen())
        return;
    m_editor.setDateCheckActive(false);
    m_newInvoiceMode = true;
    m_numbers = MonthlyInvoiceCounter::prepare(QDate::currentDate(),
                                               [this](const QString& number) { return numberTaken(number); });
    m_editor.prepareNew(m_numbers, ProgramSettings::current().company);
    m_editor.setDateCheckActive(true);
    if (m_editor.exec() != QDialog::Accepted) {
        // Lines that cannot be read were said so as the editor closed, and none can be deleted.
        if (m_editor.lineTable()->isReadable())
            m_editor.deleteShownLines();
        return;
    }
    const InvoiceHeader header = m_editor.header();
    const InvoiceKind kind = InvoiceKind::fromItem(InvoiceKind::itemOfCode(header.type));
    table()->writeRow(DbfTable::RowChange::Append, [&] { header.write(*table(), true); });
    MonthlyInvoiceCounter::commit(kind, m_numbers.sequenceFor(kind), QDate::currentDate());
    searchField()->clear();
    ApplySearchFilter();
    table()->last();
}

void InvoiceRegisterWindow::ShowInvoiceDetails()
{
    if (!hasRows())
        return;
    // Lines belong to an invoice by its number: a header without one (written by other
    // software) has none, and "Anuluj" would store 0,00 over its totals.
    if (table()->text(InvoiceColumn::Number).isEmpty()) {
        Prompts::warn(this, QStringLiteral("Faktura nie ma numeru, więc nie można otworzyć jej szczegółów."));
        return;
    }
    // The header is found again by its kind and number: another program may pack or sort the
    // register while the details are open.
    EditedRecord started(*table(), {InvoiceColumn::Kind, InvoiceColumn::Number});
    const InvoiceHeader stored = InvoiceHeader::read(*table());
    m_editor.setDateCheckActive(false);
    m_newInvoiceMode = false;
    m_editor.loadInvoice(stored);
    m_editor.setDateCheckActive(true);
    const bool confirmed = m_editor.exec() == QDialog::Accepted;
    const InvoiceHeader header = m_editor.header();
    const bool linesChanged = m_editor.linesChanged();
    m_editor.resetTotals();

    // Line changes are stored at once: the header's totals follow them, and its send status follows
    // a send. Lines that are gone or were never there are no line change: the totals the header
    // holds stand, never the sums of no lines.
    const auto writeTotalsAndSendStatus = [&](bool totals) {
        table()->writeRow(DbfTable::RowChange::Edit, [&] {
            if (totals) {
                table()->setText(InvoiceColumn::Net, header.net);
                table()->setText(InvoiceColumn::Vat, header.vat);
                table()->setText(InvoiceColumn::Gross, header.gross);
            }
            table()->setText(InvoiceColumn::SendStatus, header.sendStatus);
        });
    };
    // "Anuluj" writes only those, and nothing when neither changed. OK writes the whole header
    // unless another program changed it meanwhile; then those are written all the same (a mail sent
    // is sent), over the header as the file holds it, and the refusal of the rest goes on. Either
    // goes to the header the details were opened on, wherever the register's cursor went meanwhile.
    if (!confirmed) {
        if (linesChanged || header.sendStatus != stored.sendStatus) {
            started.restore();
            writeTotalsAndSendStatus(linesChanged);
        }
    } else {
        started.restore();
        try {
            started.requireUnchanged();
        } catch (const AppError&) {
            table()->gotoBookmark(started.record());
            if (table()->currentRecord() == started.record())
                writeTotalsAndSendStatus(true);
            throw;
        }
        table()->writeRow(DbfTable::RowChange::Edit, [&] { header.write(*table(), false); });
    }
    if (!searchField()->text().isEmpty())
        ApplySearchFilter();
    searchField()->end(false);
}

void InvoiceRegisterWindow::deleteInvoice()
{
    if (!hasRows())
        return;
    EditedRecord asked(*table(), {InvoiceColumn::Kind, InvoiceColumn::Number});
    const QString number = table()->text(InvoiceColumn::Number);
    m_editor.setNumber(number);
    if (!Prompts::ask(this, QStringLiteral("Czy chcesz usunąć fakturę numer ") + number +
                                QStringLiteral(" z listy faktur?")))
        return;
    // Its lines go only with the invoice itself.
    asked.returnToRowToDelete();
    m_editor.deleteShownLines();
    asked.remove();
}

void InvoiceRegisterWindow::setPaymentStatus(const QString& status)
{
    if (!hasRows())
        return;
    table()->writeRow(DbfTable::RowChange::Edit, [&] { table()->setText(InvoiceColumn::Status, status); });
}

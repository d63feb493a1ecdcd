/*
 * Runs the shared commands of orders and quote requests on top of RegisterLinesWindow. Each
 * tool-bar action calls one member, which asks through the shared pickers and dialogs and then
 * writes through the base's createDocument or writeRegisterRow, or through the line table's
 * writeRow. The wholesaler picker's current row fills the register's wholesaler and salesperson
 * columns, and the warehouse picker's current row fills a line's material columns. Enabling
 * follows the base's calls to updateRegisterActions and updateLineActions, and sending hands the
 * built mail and the row's status column to SendDocumentMail.
 */
#include "commerce/WholesalerDocumentWindow.h"

#include "commerce/DocumentMails.h"
#include "common/Collaborators.h"
#include "common/Command.h"
#include "common/ListWindow.h"
#include "common/Prompts.h"
#include "common/QuantityDialog.h"
#include "common/documents/rules/YearlyDocumentCounter.h"
#include "common/mail/DocumentMailHtml.h"
#include "common/rules/EditedRecord.h"
#include "store/DocumentLineLayouts.h"
#include "store/PolishFormat.h"
#include "store/TableLayouts.h"

#include <QAction>
#include <QToolBar>

// Orders and quote requests spell their register and line columns alike: the order's names
// (OrderColumn, OrderLineColumn) stand for both here.

const QString WholesalerDocumentWindow::sentStatus = QStringLiteral("Wysłane");
const QString WholesalerDocumentWindow::notSentStatus = QStringLiteral("Nie wysłane");

WholesalerDocumentWindow::WholesalerDocumentWindow(const Collaborators& shared, const Texts& texts,
                                                   QWidget* parent)
    : RegisterLinesWindow(texts.setup, parent), m_texts(texts), m_shared(shared)
{
    // Makes one tool-bar action per command and returns it for the enabling rules. The actions
    // appear in the order they are made, with the separator parting the register commands from the
    // line commands.
    const auto command = [this](const Caption& c, const char* name, QStyle::StandardPixmap icon,
                                void (WholesalerDocumentWindow::*run)()) {
        QAction* action = Command::make(this, {name, c.text, c.hint, icon}, [this, run] { (this->*run)(); });
        toolBar()->addAction(action);
        return action;
    };
    m_new = command(texts.newDocument, "newDocumentAction", QStyle::SP_FileIcon,
                    &WholesalerDocumentWindow::newDocument);
    m_delete = command(texts.deleteDocument, "deleteDocumentAction", QStyle::SP_TrashIcon,
                       &WholesalerDocumentWindow::deleteDocument);
    m_edit = command(texts.editDocument, "editDocumentAction", QStyle::SP_FileDialogDetailedView,
                     &WholesalerDocumentWindow::editDocument);
    m_send = command(texts.send, "sendAction", QStyle::SP_ArrowForward, &WholesalerDocumentWindow::send);
    toolBar()->addSeparator();
    m_addLine = command(texts.addLine, "addLineAction", QStyle::SP_FileDialogNewFolder,
                        &WholesalerDocumentWindow::addLine);
    m_removeLine = command(texts.removeLine, "removeLineAction", QStyle::SP_DialogDiscardButton,
                           &WholesalerDocumentWindow::removeLine);
    m_editLine = command(texts.editLine, "editLineAction", QStyle::SP_FileDialogContentsView,
                         &WholesalerDocumentWindow::editCurrentLine);
}

WholesalerDocumentWindow::~WholesalerDocumentWindow() = default;

ListWindow& WholesalerDocumentWindow::warehousePicker() const
{
    return Collaborators::need(m_shared.warehouse);
}

void WholesalerDocumentWindow::updateRegisterActions()
{
    m_delete->setEnabled(registerHasRows());
    m_edit->setEnabled(registerHasRows());
}

void WholesalerDocumentWindow::updateLineActions()
{
    m_addLine->setEnabled(linesOpen());
    m_removeLine->setEnabled(hasLines());
    m_editLine->setEnabled(hasLines());
    // Sending needs lines to put in the mail and a salesperson address in the current register
    // row; either missing disables it.
    m_send->setEnabled(hasLines() && !registerValue(OrderColumn::RepEmail).isEmpty());
}

bool WholesalerDocumentWindow::pickWholesaler()
{
    return Collaborators::need(m_shared.wholesalers).exec() == QDialog::Accepted;
}

void WholesalerDocumentWindow::copyWholesaler()
{
    const ListWindow& wholesalers = Collaborators::need(m_shared.wholesalers);
    DbfTable& reg = *registerTable();
    reg.setText(OrderColumn::Wholesaler, wholesalers.currentValue(WholesalerColumn::Name));
    reg.setText(OrderColumn::RepName, wholesalers.currentValue(WholesalerColumn::RepName));
    // Reads the wholesalers picker's current row, so it must run after an accepted pick and before
    // that picker moves. Both callers run it inside a register row fill.
    reg.setText(OrderColumn::RepEmail, wholesalers.currentValue(WholesalerColumn::RepEmail));
}

void WholesalerDocumentWindow::copyMaterial()
{
    const ListWindow& warehouse = warehousePicker();
    DbfTable& lines = *lineTable();
    lines.setText(OrderLineColumn::Key, warehouse.currentValue(MaterialColumn::Key));
    lines.setText(OrderLineColumn::CatalogueNumber, warehouse.currentValue(MaterialColumn::CatalogueNumber));
    lines.setText(OrderLineColumn::Name, warehouse.currentValue(MaterialColumn::Name));
    lines.setText(OrderLineColumn::Unit, warehouse.currentValue(MaterialColumn::Unit));
}

void WholesalerDocumentWindow::newDocument()
{
    if (!pickWholesaler())
        return;
    // The fill runs once the next number is known; every new document starts with today's date and
    // the not-sent status, which send later rewrites.
    createDocument(*m_texts.series, m_texts.lineLayout, [this](const QString& number) {
        DbfTable& reg = *registerTable();
        reg.setText(OrderColumn::Date, PolishFormat::today());
        reg.setText(setup().numberColumn, number);
        copyWholesaler();
        reg.setText(OrderColumn::Status, notSentStatus);
    });
}

void WholesalerDocumentWindow::deleteDocument()
{
    if (!registerHasRows())
        return;
    // Found again by its number: another program may pack or sort the register during the question.
    EditedRecord asked(*registerTable(), {setup().numberColumn});
    if (!Prompts::ask(this, m_texts.deleteQuestionStart + currentNumber() + m_texts.deleteQuestionEnd))
        return;
    // The row asked about is found again before anything changes. The lines close before the row
    // is removed, as the base requires for any register write.
    asked.returnToRowToDelete();
    closeLines();
    // The folder and line table stay on disk; the number is never issued again.
    asked.remove();
}

void WholesalerDocumentWindow::editDocument()
{
    if (!registerHasRows())
        return;
    // Noted by number before the picker's modal loop, during which the register may change;
    // restore returns to that row before the write.
    EditedRecord edited(*registerTable(), {setup().numberColumn});
    if (!pickWholesaler())
        return;
    edited.restore();
    writeRegisterRow([this] { copyWholesaler(); });
}

void WholesalerDocumentWindow::send()
{
    if (!hasLines())
        return;
    const QString number = currentNumber();
    const QString address = registerValue(OrderColumn::RepEmail);
    if (address.isEmpty())
        return;
    // A document already marked with the sent word gets the resend question instead, so a second
    // mail goes only when asked for.
    const bool sentBefore = registerValue(OrderColumn::Status) == sentStatus;
    if (!Prompts::ask(this, sentBefore ? m_texts.resendQuestion(number) : m_texts.sendQuestion(number)))
        return;

    // The lines as the file holds them now: another program may have changed them since they were
    // shown. A line file that cannot be read ends the send with its message; none left, nothing goes.
    lineTable()->reloadIfChanged();
    if (!hasLines())
        return;
    const MailSettings settings = m_shared.currentMailSettings();
    DocumentMail mail;
    mail.recipient = address;
    mail.subject = m_texts.mailSubject;
    // The body shows the lines just reloaded under the heading word, the row's date and the number
    // read before the question, laid out with the current mail settings.
    mail.htmlBody = BuildDocumentMailHtml(WholesalerDocumentMailContent(m_texts.mailHeadingWord,
                                                                        registerValue(OrderColumn::Date),
                                                                        number, *lineTable()),
                                          settings);
    // The words the status column takes during and after the send.
    mail.statusWords = {m_texts.sendingStatus, sentStatus, notSentStatus};
    // The first status write closes the lines, as every write to the register does.
    SendDocumentMail(this, settings.account, mail,
                     statusColumnOfCurrentRow(*registerTable(), OrderColumn::Status, {setup().numberColumn}),
                     m_transport);
}

void WholesalerDocumentWindow::addLine()
{
    if (!linesOpen())
        return;
    ListWindow& warehouse = warehousePicker();
    QuantityDialog& quantityDialog = Collaborators::need(m_shared.quantityDialog);
    // Nothing is added when the picker is cancelled or has no rows, because copyMaterial reads the
    // picker's current row.
    if (warehouse.exec() != QDialog::Accepted || !warehouse.hasRows())
        return;
    QString quantity;
    // The quantity prompt starts empty here, so each new line's quantity is typed afresh.
    if (!quantityDialog.askNumber(QString(), &quantity))
        return;
    const QString number = currentNumber();
    DbfTable& lines = *lineTable();
    // The appended line carries the document number beside the material and the quantity, under
    // the same column name the register uses.
    lines.writeRow(DbfTable::RowChange::Append, [&] {
        copyMaterial();
        lines.setText(setup().numberColumn, number);
        lines.setText(OrderLineColumn::Quantity, quantity);
    });
}

void WholesalerDocumentWindow::editCurrentLine()
{
    if (!hasLines())
        return;
    ListWindow& warehouse = warehousePicker();
    QuantityDialog& quantityDialog = Collaborators::need(m_shared.quantityDialog);
    DbfTable& lines = *lineTable();
    // A table standing on no record (a negative index) has no line to edit.
    if (lines.currentRecord() < 0)
        return;
    EditedRecord started(lines);
    // The picker's search is emptied first, so that it opens on the line's own material and
    // OK cannot silently put another one into the line.
    warehouse.clearSearch();
    warehouse.locate(MaterialColumn::Key, lines.text(OrderLineColumn::Key));
    if (warehouse.exec() != QDialog::Accepted || !warehouse.hasRows())
        return;
    QString quantity;
    if (!quantityDialog.askNumber(lines.text(OrderLineColumn::Quantity), &quantity))
        return;
    // After the dialogs the noted line must be found unchanged; if it is not, the edit is dropped
    // and nothing is written.
    if (!started.returnToUnchangedRow())
        return;
    // Rewrites only the material columns and the quantity; the line's document number stays as it
    // was.
    lines.writeRow(DbfTable::RowChange::Edit, [&] {
        copyMaterial();
        lines.setText(OrderLineColumn::Quantity, quantity);
    });
}

void WholesalerDocumentWindow::removeLine()
{
    if (!hasLines())
        return;
    DbfTable& lines = *lineTable();
    // A line is known by its bytes: one material may stand on more than one line.
    EditedRecord asked(lines);
    // The question names the line's material; remove acts on the record noted before the question.
    if (!Prompts::ask(this, m_texts.removeLineQuestion + lines.text(OrderLineColumn::Name)))
        return;
    asked.remove();
}

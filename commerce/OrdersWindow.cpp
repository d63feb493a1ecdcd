/*
 * Orders window built on WholesalerDocumentWindow from a table of captions, columns, questions and
 * mail texts, adding printing and booking into the warehouse. The constructor puts a print command
 * before the send command and a book button whose menu books either the selected line or the whole
 * order. The report gets the order lines as the data set "orderLines" and answers the variables
 * ORDER and DATE. Booking asks first that the register row's status equals sentStatus; both kinds
 * of booking then go through OrderDelivery against the warehouse picker's table.
 */
#include "commerce/OrdersWindow.h"

#include "commerce/rules/OrderDelivery.h"
#include "common/Command.h"
#include "common/ListWindow.h"
#include "common/Prompts.h"
#include "common/ToolButtonMenu.h"
#include "common/documents/rules/YearlyDocumentCounter.h"
#include "common/report/ReportActions.h"
#include "common/rules/EditedRecord.h"
#include "store/AppError.h"
#include "store/DocumentLineLayouts.h"
#include "store/TableLayouts.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {

// Everything that makes the shared wholesaler window an orders window: captions, grid columns, the
// number series, the layout of each order's line table, command texts and the questions asked.
WholesalerDocumentWindow::Texts orderTexts()
{
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    WholesalerDocumentWindow::Texts t;
    t.setup.caption = QStringLiteral("Zamówienia do hurtowni");
    t.setup.seriesFolder = QStringLiteral("zamówienia");
    // The register column whose value is the order number, used as the document's folder and file
    // name.
    t.setup.numberColumn = OrderColumn::Number;
    t.setup.registerHeading = QStringLiteral("Lista zamówień");
    t.setup.linesHeading = QStringLiteral("Zawartość zamówienia");
    t.setup.registerColumns = {{OrderColumn::Date, QStringLiteral("Data"), left, 80},
                               {OrderColumn::Number, QStringLiteral("Nr. zamówienia"), left, 110},
                               {OrderColumn::Wholesaler, QStringLiteral("Hurtownia"), left, 240},
                               {OrderColumn::RepName, QStringLiteral("Handlowiec"), left, 160},
                               {OrderColumn::RepEmail, QStringLiteral("E-mail"), left, 180},
                               {OrderColumn::Status, QStringLiteral("Status wysyłki"), left, 152}};
    t.setup.lineColumns = {
        {OrderLineColumn::CatalogueNumber, QStringLiteral("Nr. katalogowy"), left, 140},
        {OrderLineColumn::Name, QStringLiteral("Nazwa towaru"), left, 420},
        {OrderLineColumn::Unit, QStringLiteral("J.m."), centre, 60},
        {OrderLineColumn::Quantity, QStringLiteral("Ilość"), right, 80, false, false, true}};
    // The series hands out new order numbers; lineLayout gives the fields of each new order's line
    // table.
    t.series = &DocumentSeries::orders();
    t.lineLayout = TableLayouts::orderLines();
    t.newDocument = {QStringLiteral("Nowe zamówienie"),
                     QStringLiteral("Nowe zamówienie towarów do hurtowni")};
    t.deleteDocument = {QStringLiteral("Usuń zamówienie"),
                        QStringLiteral("Usuń zamówienie z listy zamówień")};
    t.editDocument = {QStringLiteral("Edytuj zamówienie"),
                      QStringLiteral("Edytuj zamówienie na liście zamówień")};
    t.send = {QStringLiteral("Wyślij zamówienie"), QStringLiteral("Wyślij zamówienie do hurtowni")};
    t.addLine = {QStringLiteral("Dodaj do zamówienia"), QStringLiteral("Dodaj towar do zamówienia")};
    t.removeLine = {QStringLiteral("Usuń z zamówienia"), QStringLiteral("Usuń towar z zamówienia")};
    t.editLine = {QStringLiteral("Edytuj towar"), QStringLiteral("Edytuj towar w zamówieniu")};
    t.deleteQuestionStart = QStringLiteral("Czy chcesz usunąć zamówienie numer ");
    t.deleteQuestionEnd = QStringLiteral(" z listy zamówień?");
    t.removeLineQuestion = QStringLiteral("Czy chcesz usunąć z zamówienia ");
    // The send question is built around the order number, e.g. number N gives "Czy chcesz wysłać
    // zamówienie nr: N?".
    t.sendQuestion = [](const QString& number) -> QString {
        return QStringLiteral("Czy chcesz wysłać zamówienie nr: ") + number + QStringLiteral("?");
    };
    // The text itself says it is for an order already sent: it asks whether to send it again.
    t.resendQuestion = [](const QString& number) -> QString {
        return QStringLiteral("Zamówienie materiałów ") + number +
               QStringLiteral(" zostało już wysłane. Czy chcesz wysłać je ponownie?");
    };
    // The heading word goes into the mail body; the subject is the mail's subject line.
    t.mailHeadingWord = QStringLiteral("Zamówienie");
    t.mailSubject = QStringLiteral("Zamówienie materiałów");
    t.sendingStatus = QStringLiteral("Wysyłanie zamówienia...");
    return t;
}

} // namespace

OrdersWindow::OrdersWindow(const Collaborators& shared, QWidget* parent)
    : WholesalerDocumentWindow(shared, orderTexts(), parent)
{
    setObjectName(QStringLiteral("ordersWindow"));
    // Print is placed just before the send command on the tool bar, not at its end.
    m_print = Command::make(this,
                            {"printAction", QStringLiteral("Drukuj"), QStringLiteral("Drukuj zamówienie"),
                             QStyle::SP_FileDialogListView},
                            [this] { print(); });
    toolBar()->insertAction(sendAction(), m_print);

    // The book command has no handler of its own: setToolButtonMenu below makes it open the menu
    // with the two kinds of booking.
    m_book = Command::make(this, {"bookAction", QStringLiteral("Dodaj do magazynu"),
                                  QStringLiteral("Dodaj do magazynu jeżeli zamówienie zostało zrealizowane"),
                                  QStyle::SP_DialogSaveButton});
    toolBar()->addAction(m_book);
    m_bookMenu = new QMenu(this);
    m_bookLine =
        Command::addTo(m_bookMenu, this, {"bookLineAction", QStringLiteral("Pojedynczo (zaznaczone)")},
                       [this] { bookLine(); });
    m_bookOrder =
        Command::addTo(m_bookMenu, this, {"bookOrderAction", QStringLiteral("Wszystko (całe zamówienie)")},
                       [this] { bookOrder(); });
    setToolButtonMenu(toolBar(), m_book, m_bookMenu);

    // The report reads the order's line table as it is at print time.
    m_report.setDataSet(QStringLiteral("orderLines"), *lineTable());
    // Only ORDER and DATE have values; any other variable name gives an empty string.
    m_report.setVariables([this](const QString& name) {
        if (name == QLatin1String("ORDER"))
            return currentNumber();
        if (name == QLatin1String("DATE"))
            return registerValue(OrderColumn::Date);
        return QString();
    });

    // These calls repeat after the commands exist, so their enabled states are right from the
    // start.
    updateRegisterActions();
    updateLineActions();
    fitToolBar();
}

void OrdersWindow::updateLineActions()
{
    WholesalerDocumentWindow::updateLineActions();
    // While m_print is still null, any call reaching here comes before the commands are made, so
    // there is nothing to enable yet.
    if (!m_print)
        return; // still being made
    // All four commands follow one rule: enabled only when the open order has lines.
    m_print->setEnabled(hasLines());
    m_book->setEnabled(hasLines());
    m_bookLine->setEnabled(hasLines());
    m_bookOrder->setEnabled(hasLines());
}

void OrdersWindow::print()
{
    // hasLines is checked again after the reload, because another program may have emptied the
    // file.
    if (!hasLines())
        return;
    // The lines as the file holds them now, as the mail and the booking take them.
    lineTable()->reloadIfChanged();
    if (!hasLines())
        return;
    PreviewReport(this, m_report, QStringLiteral("lrfs/zamówienie.lrf"),
                  QStringLiteral("Zamówienie do hurtowni elektrycznej"));
}

// Booking is allowed only once the register row's status equals sentStatus; otherwise the user is
// told to send first and false is returned.
bool OrdersWindow::orderWasSent()
{
    if (registerValue(OrderColumn::Status) == sentStatus)
        return true;
    Prompts::info(this, QStringLiteral("Aby dodać materiał do magazynu, najpierw trzeba wysłać zamówienie."));
    return false;
}

void OrdersWindow::bookLine()
{
    if (!hasLines())
        return;
    DbfTable& warehouse = *warehousePicker().table();
    if (!orderWasSent())
        return;
    // With no current line there is nothing to ask about or book.
    if (lineTable()->currentRecord() < 0)
        return;
    // The line booked and taken out is the one asked about, found by its bytes: another program
    // may pack or sort the lines, or change this one, during the question.
    EditedRecord asked(*lineTable());
    if (!Prompts::ask(this, QStringLiteral("Czy chcesz dodać do magazynu ") +
                                lineTable()->text(OrderLineColumn::Name) +
                                QStringLiteral(" z listy zamówienia?")))
        return;
    asked.returnToRowToDelete();
    // The name is read after the return to the asked row, so a warning names the line really
    // tried.
    const QString name = lineTable()->text(OrderLineColumn::Name);
    // False here means no warehouse row has this line's key (or no line is current): the line
    // stays in the order and only a warning is shown.
    if (!OrderDelivery::bookCurrentLine(*lineTable(), warehouse))
        Prompts::warn(this, OrderDelivery::notInWarehouseMessage(name));
}

void OrdersWindow::bookOrder()
{
    if (!hasLines())
        return;
    DbfTable& warehouse = *warehousePicker().table();
    if (!orderWasSent())
        return;
    // The question comes before the reload, so the reload sees what the file holds after the user
    // answered.
    if (!Prompts::ask(this, QStringLiteral("Czy chcesz dodać do magazynu wszystkie pozycje z zamówienia?")))
        return;
    // The lines as the file holds them now: none left (another program deleted them), nothing is
    // booked and that change is what the user is told, not "0 booked".
    if (lineTable()->reloadQuietlyIfChanged() && !hasLines())
        throw AppError(lineTable()->changedByOtherProgramReport());
    // A quantity that is no number throws out of bookAllLines before any stock is written, so
    // nothing is booked.
    Prompts::info(this, OrderDelivery::bookAllLines(*lineTable(), warehouse).report());
}

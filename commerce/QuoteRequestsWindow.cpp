/*
 * Window for price-quote requests to wholesalers. All behaviour comes from
 * WholesalerDocumentWindow: this file only supplies the captions, grid columns, number series,
 * line layout, command texts, questions and mail texts, and the constructor names the window and
 * sets the first state of its commands.
 */
#include "commerce/QuoteRequestsWindow.h"

#include "common/documents/rules/YearlyDocumentCounter.h"
#include "store/DocumentLineLayouts.h"
#include "store/TableLayouts.h"

namespace {

// Everything that turns the shared wholesaler window into the quote-requests window; it is built
// once and handed to the base constructor.
WholesalerDocumentWindow::Texts quoteRequestTexts()
{
    WholesalerDocumentWindow::Texts t;
    t.setup.caption = QStringLiteral("Wyceny towarów do hurtowni");
    // The series folder names both the register file and the folder that holds one subfolder per
    // request.
    t.setup.seriesFolder = QStringLiteral("wyceny");
    // The register column whose value is the request number, used as the request's folder and file
    // name.
    t.setup.numberColumn = QuoteRequestColumn::Number;
    t.setup.registerHeading = QStringLiteral("Lista wycen");
    t.setup.linesHeading = QStringLiteral("Zawartość wyceny");
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    // The register shows the same six columns as the orders window, only with its own number
    // caption.
    t.setup.registerColumns = {{QuoteRequestColumn::Date, QStringLiteral("Data"), left, 80},
                               {QuoteRequestColumn::Number, QStringLiteral("Nr. wyceny"), left, 110},
                               {QuoteRequestColumn::Wholesaler, QStringLiteral("Hurtownia"), left, 240},
                               {QuoteRequestColumn::RepName, QStringLiteral("Handlowiec"), left, 160},
                               {QuoteRequestColumn::RepEmail, QStringLiteral("E-mail"), left, 180},
                               {QuoteRequestColumn::Status, QStringLiteral("Status wysyłki"), left, 152}};
    // The line grid holds catalogue number, name, unit and quantity; the unit is centred and the
    // quantity right-aligned.
    t.setup.lineColumns = {
        {QuoteRequestLineColumn::CatalogueNumber, QStringLiteral("Nr. katalogowy"), left, 140},
        {QuoteRequestLineColumn::Name, QStringLiteral("Nazwa towaru"), left, 420},
        {QuoteRequestLineColumn::Unit, QStringLiteral("J.m."), Qt::AlignCenter, 60},
        {QuoteRequestLineColumn::Quantity, QStringLiteral("Ilość"), Qt::AlignRight | Qt::AlignVCenter, 80,
         false, false, true}};
    // New request numbers come from this series; lineLayout gives the fields of each new request's
    // line table.
    t.series = &DocumentSeries::quoteRequests();
    t.lineLayout = TableLayouts::quoteRequestLines();
    t.newDocument = {QStringLiteral("Nowa wycena"),
                     QStringLiteral("Nowa prośba o wycenę towarów do hurtowni")};
    t.deleteDocument = {QStringLiteral("Usuń wycenę"),
                        QStringLiteral("Usuń prośbę o wycenę z listy zapytań")};
    t.editDocument = {QStringLiteral("Edytuj wycenę"), QStringLiteral("Edytuj wycenę na liście wycen")};
    t.send = {QStringLiteral("Wyślij prośbę o wycenę"),
              QStringLiteral("Wyślij prośbę o wycenę towarów do hurtowni")};
    t.addLine = {QStringLiteral("Dodaj do wyceny"), QStringLiteral("Dodaj towar do wyceny")};
    t.removeLine = {QStringLiteral("Usuń z wyceny"), QStringLiteral("Usuń towar z wyceny")};
    t.editLine = {QStringLiteral("Edytuj towar"), QStringLiteral("Edytuj towar w wycenie")};
    t.deleteQuestionStart = QStringLiteral("Czy chcesz usunąć prośbę o wycenę numer ");
    t.deleteQuestionEnd = QStringLiteral(" z listy wycen?");
    t.removeLineQuestion = QStringLiteral("Czy chcesz usunąć z prośby o wycenę ");
    // The send question puts the request number after "nr:", e.g. number N gives "Czy chcesz
    // wysłać prośbę o wycenę nr: N?".
    t.sendQuestion = [](const QString& number) -> QString {
        return QStringLiteral("Czy chcesz wysłać prośbę o wycenę nr: ") + number + QStringLiteral("?");
    };
    // The resend text itself says the request was already sent and asks whether to send it again.
    t.resendQuestion = [](const QString& number) -> QString {
        return QStringLiteral("Prośba o wycenę nr: ") + number +
               QStringLiteral(" została już wysłana. Czy chcesz wysłać ją ponownie?");
    };
    // The heading word goes into the mail body, the subject into the mail's subject line; the two
    // texts differ.
    t.mailHeadingWord = QStringLiteral("Prośba o wycenę");
    t.mailSubject = QStringLiteral("Wycena materiałów");
    t.sendingStatus = QStringLiteral("Wysyłanie prośby...");
    return t;
}

} // namespace

QuoteRequestsWindow::QuoteRequestsWindow(const Collaborators& shared, QWidget* parent)
    : WholesalerDocumentWindow(shared, quoteRequestTexts(), parent)
{
    setObjectName(QStringLiteral("quoteRequestsWindow"));
    // These calls set the commands' enabled states once the window is built.
    updateRegisterActions();
    updateLineActions();
    fitToolBar();
}

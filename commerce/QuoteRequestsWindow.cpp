#include "commerce/QuoteRequestsWindow.h"

#include "commerce/YearlyDocumentCounter.h"
#include "store/DocumentLineLayouts.h"

namespace {

WholesalerDocumentWindow::Texts quoteRequestTexts()
{
    WholesalerDocumentWindow::Texts t;
    t.setup.caption = QStringLiteral("Wyceny towarów do hurtowni");
    t.setup.seriesFolder = QStringLiteral("wyceny");
    t.setup.numberColumn = QStringLiteral("_wyc_numer");
    t.setup.registerHeading = QStringLiteral("Lista wycen");
    t.setup.linesHeading = QStringLiteral("Zawartość wyceny");
    t.setup.registerColumns = {{QStringLiteral("_date"), QStringLiteral("Data")},
                               {QStringLiteral("_wyc_numer"), QStringLiteral("Nr. wyceny")},
                               {QStringLiteral("_naz_hurt"), QStringLiteral("Hurtownia")},
                               {QStringLiteral("_naz_hand"), QStringLiteral("Handlowiec")},
                               {QStringLiteral("_mail_hand"), QStringLiteral("E-mail")},
                               {QStringLiteral("_status"), QStringLiteral("Status wysyłki")}};
    t.setup.lineColumns = {
        {QStringLiteral("_nr_kat"), QStringLiteral("Nr. katalogowy")},
        {QStringLiteral("_naz_tow"), QStringLiteral("Nazwa towaru")},
        {QStringLiteral("_jm"), QStringLiteral("J.m."), Qt::AlignCenter},
        {QStringLiteral("_ilosc"), QStringLiteral("Ilość"), Qt::AlignRight | Qt::AlignVCenter}};
    t.setup.registerWidths = {80, 110, 240, 160, 180, 152};
    t.setup.lineWidths = {140, 420, 60, 80};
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
    t.sendQuestion = [](const QString& number) -> QString {
        return QStringLiteral("Czy chcesz wysłać prośbę o wycenę nr: ") + number + QStringLiteral("?");
    };
    t.resendQuestion = [](const QString& number) -> QString {
        return QStringLiteral("Prośba o wycenę nr: ") + number +
               QStringLiteral(" została już wysłana. Czy chcesz wysłać ją ponownie?");
    };
    t.mailHeadingWord = QStringLiteral("Prośba o wycenę");
    t.mailSubject = QStringLiteral("Wycena materiałów");
    t.sendingStatus = QStringLiteral("Wysyłanie prośby...");
    return t;
}

} // namespace

QuoteRequestsWindow::QuoteRequestsWindow(QWidget* parent)
    : WholesalerDocumentWindow(quoteRequestTexts(), parent)
{
    setObjectName(QStringLiteral("quoteRequestsWindow"));
    updateRegisterActions();
    updateLineActions();
    fitToolBar();
}

#include "commerce/OffersWindow.h"

#include "catalogues/CatalogueTestSupport.h"
#include "catalogues/ClientDialog.h"
#include "catalogues/ClientsWindow.h"
#include "catalogues/MaterialEditor.h"
#include "catalogues/WarehouseWindow.h"
#include "commerce/LineDialog.h"
#include "commerce/LocalMailServer.h"
#include "commerce/UnreadableLines.h"
#include "common/Collaborators.h"
#include "common/NameDialog.h"
#include "common/QuantityDialog.h"
#include "common/documents/MemoDialog.h"
#include "common/documents/rules/YearlyDocumentCounter.h"
#include "common/report/ReportPreviewWindow.h"
#include "store/ProgramSettings.h"
#include "support/AppFolderFixture.h"
#include "support/OtherProgram.h"
#include "support/PreviewScript.h"
#include "support/RowMoves.h"
#include "support/SilentMailServer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <memory>

namespace {

class OffersWindowTest : public AppFolderFixture
{
protected:
    void SetUp() override
    {
        AppFolderFixture::SetUp();
        makeStartupTables();
        ProgramSettings settings;
        settings.company.name = "ELEKTRO-MONT JAN NOWAK";
        settings.company.taxNumber = "677-000-00-00";
        ProgramSettings::store(settings);

        DbfTable clientTable;
        clientTable.open(path("datafile"), "klienci.dbf");
        for (const auto& [name, mail] :
             {std::pair{"KOWALSKI & SYN", "Biuro@Kowalski.PL"}, std::pair{"NOWAK", ""}})
            clientTable.writeRow(DbfTable::RowChange::Append, [&] {
                clientTable.setText("_naz_klien", name);
                clientTable.setText("_adres", "UL. DŁUGA 5");
                clientTable.setText("_kod", "31-100");
                clientTable.setText("_poczta", "KRAKÓW");
                clientTable.setText("_nip", "945-111-22-33");
                clientTable.setText("_email", mail);
            });
        DbfTable materials;
        materials.open(path("datafile"), "materiały.dbf");
        for (const auto& [key, name, price, rate] :
             {std::tuple{"MAG-1-MAG", "KABEL YDY 3X2,5", "10,00", "23"},
              std::tuple{"MAG-2-MAG", "ZŁĄCZKA", "1,50", "23"}, std::tuple{"MAG-3-MAG", "BEZ CENY", "", "23"},
              std::tuple{"MAG-4-MAG", "LISTWA", "10,00", "150"}})
            materials.writeRow(DbfTable::RowChange::Append, [&] {
                materials.setText("_klucz", key);
                materials.setText("_naz_tow", name);
                materials.setText("_jm", "SZT.");
                materials.setText("_cena_nett", price);
                materials.setText("_st_vat", rate);
            });

        warehouse = std::make_unique<WarehouseWindow>(shared, materialEditor);
        clients = std::make_unique<ClientsWindow>(clientDialog);
        shared.nameDialog = &nameDialog;
        shared.clients = clients.get();
        shared.warehouse = warehouse.get();
        shared.quantityDialog = &quantity;
        shared.memoDialog = &memo;
        window = std::make_unique<OffersWindow>(shared, lineDialog);
    }

    void TearDown() override
    {
        window.reset();
        ProgramSettings::forgetCurrent();
        AppFolderFixture::TearDown();
    }

    void newOffer(const QString& name, const QString& client)
    {
        whenShown(&nameDialog, [=, this] {
            typeText(nameDialog.nameField(), name);
            nameDialog.okButton()->click();
        });
        whenShown(clients.get(), [=, this] {
            clients->locate("_naz_klien", client);
            clients->okButton()->click();
        });
        window->newOfferAction()->trigger();
    }

    void addMaterial(const QString& key, const QString& typed)
    {
        whenShown(warehouse.get(), [=, this] {
            warehouse->locate("_klucz", key);
            warehouse->okButton()->click();
        });
        whenShown(&quantity, [=, this] {
            QTest::keyClicks(quantity.quantityField(), typed);
            quantity.okButton()->click();
        });
        window->addMaterialAction()->trigger();
    }

    // A service line built forward from its unit net price, as a person types it.
    void addService(const QString& name, const QString& price, const QString& rate)
    {
        whenShown(&lineDialog, [=, this] {
            QApplication::setActiveWindow(&lineDialog);
            lineDialog.nameInput()->setText(name);
            lineDialog.unitInput()->setCurrentIndex(0);
            lineDialog.vatRateInput()->setFocus(Qt::TabFocusReason);
            lineDialog.vatRateInput()->setText(rate);
            lineDialog.unitNetPriceInput()->setFocus(Qt::TabFocusReason);
            lineDialog.unitNetPriceInput()->setText(price);
            lineDialog.okButton()->click();
        });
        window->addServiceAction()->trigger();
    }

    QStringList lineColumn(const char* column)
    {
        const QString number = window->currentNumber();
        return columnValues(path("oferty/" + number), number + ".dbf", column);
    }
    QStringList totals() const
    {
        return {window->netTotalLabel()->text(), window->vatTotalLabel()->text(),
                window->grossTotalLabel()->text()};
    }
    // The enabled commands of the tool bar, by object name.
    QStringList enabledActions() const
    {
        QStringList on;
        for (QAction* a : window->toolBar()->actions())
            if (!a->isSeparator() && a->isEnabled())
                on << a->objectName();
        return on;
    }
    static QString thisYear() { return QString::number(QDate::currentDate().year()); }

    Collaborators shared;
    MaterialEditor materialEditor{shared};
    ClientDialog clientDialog;
    std::unique_ptr<WarehouseWindow> warehouse;
    std::unique_ptr<ClientsWindow> clients;
    NameDialog nameDialog;
    QuantityDialog quantity;
    LineDialog lineDialog{shared};
    MemoDialog memo;
    std::unique_ptr<OffersWindow> window;
};

} // namespace

TEST_F(OffersWindowTest, NewOfferWithMaterialAndServiceLinesAndTheirTotals)
{
    EXPECT_EQ(window->windowTitle(), "Wyceny dla klienta");
    QStringList shown;
    for (QAction* a : window->toolBar()->actions())
        shown << (a->isSeparator() ? QString("|") : a->text() + " / " + a->toolTip());
    EXPECT_EQ(shown, (QStringList{"Nowa wycena / Nowa wycena dla klienta", "Usuń wycenę / Usuń wycenę",
                                  "Edytuj wycenę / Edytuj wycenę", "Uwagi / Uwagi do wyceny",
                                  "Drukuj / Drukuj wycenę", "Wyślij wycenę / Wyślij wycenę dla klienta", "|",
                                  "Dodaj do wyceny / Dodaj do wyceny materiał lub usługę",
                                  "Usuń z wyceny / Usuń z wyceny",
                                  "Edytuj pozycję w wycenie / Edytuj pozycję w wycenie"}));
    QStringList menu;
    for (QAction* a : window->addLineMenu()->actions())
        menu << a->text();
    EXPECT_EQ(menu, (QStringList{"Materiał do wykonania roboty elektrycznej", "Usługę za robotę"}));
    EXPECT_EQ(enabledActions(), QStringList{"newOfferAction"});
    // The "Razem" panel in the colour of the heading strips.
    auto* totalsPanel = window->findChild<QWidget*>("totalsPanel");
    ASSERT_TRUE(totalsPanel);
    EXPECT_TRUE(totalsPanel->autoFillBackground());
    EXPECT_EQ(totalsPanel->palette().color(QPalette::Window), QColor(216, 215, 255));

    newOffer("INSTALACJA DOMU", "KOWALSKI & SYN");
    const QString o1 = "O1-" + thisYear();
    EXPECT_EQ(nameDialog.windowTitle(), "Nazwa wyceny");
    EXPECT_EQ(window->currentNumber(), o1);
    EXPECT_EQ(window->registerValue("_naz_ofer"), "INSTALACJA DOMU");
    EXPECT_EQ(window->registerValue("_mail_kli"), "Biuro@Kowalski.PL");
    EXPECT_EQ(window->registerValue("_kod"), "31-100");
    EXPECT_EQ(window->registerValue("_status"), "Nie wysłane");
    EXPECT_EQ(window->registerTable()->integer("_oferta"), 1);
    EXPECT_EQ(totals(), (QStringList{"0,00", "0,00", "0,00"}));
    EXPECT_EQ(enabledActions(), (QStringList{"newOfferAction", "deleteOfferAction", "editOfferAction",
                                             "remarksAction", "addLineAction"}));

    // A material line: exact quantity text, VAT and gross from the net in fixed point.
    addMaterial("MAG-1-MAG", "1,50");
    EXPECT_EQ(lineColumn("_ilosc"), QStringList{"1,5"});
    EXPECT_EQ(lineColumn("_jm_netto"), QStringList{"10,00"});
    EXPECT_EQ(lineColumn("_wart_nett"), QStringList{"15,00"});
    EXPECT_EQ(lineColumn("_st_podat"), QStringList{"23"});
    EXPECT_EQ(lineColumn("_wart_pod"), QStringList{"3,45"});
    EXPECT_EQ(lineColumn("_wart_brut"), QStringList{"18,45"});
    EXPECT_EQ(lineColumn("_rodzaj"), QStringList{"TOWAR"});
    EXPECT_EQ(lineColumn("_ofk_numer"), QStringList{""});
    EXPECT_EQ(totals(), (QStringList{"15,00", "3,45", "18,45"}));

    // Edited to another material: 1,50 at 23 % gives VAT 0,35 beside gross 1,85.
    window->linesGrid()->setCurrentIndex(window->linesGrid()->model()->index(0, 0));
    QString offeredQuantity = "?";
    whenShown(warehouse.get(), [&] {
        EXPECT_EQ(warehouse->currentValue("_klucz"), "MAG-1-MAG");
        warehouse->locate("_klucz", "MAG-2-MAG");
        warehouse->okButton()->click();
    });
    whenShown(&quantity, [&] {
        offeredQuantity = quantity.text();
        QTest::keyClicks(quantity.quantityField(), "1");
        quantity.okButton()->click();
    });
    window->editLineAction()->trigger();
    EXPECT_EQ(offeredQuantity, "");
    EXPECT_EQ(lineColumn("_naz_tow"), QStringList{"ZŁĄCZKA"});
    EXPECT_EQ(lineColumn("_wart_pod"), QStringList{"0,35"});
    EXPECT_EQ(lineColumn("_wart_brut"), QStringList{"1,85"});

    // A material without a price leaves no half-written line.
    addMaterial("MAG-3-MAG", "2");
    EXPECT_EQ(prompts().lastMessage(), "„” nie jest prawidłową liczbą.");
    EXPECT_EQ(lineColumn("_naz_tow"), QStringList{"ZŁĄCZKA"});

    // Nor one whose rate no total has a place for, added or put in place of a line.
    addMaterial("MAG-4-MAG", "1");
    const QString badRate = "Materiał „LISTWA” ma stawkę VAT „150”, a stawka musi być liczbą całkowitą "
                            "od 0 do 99. Popraw stawkę w magazynie.";
    EXPECT_EQ(prompts().lastMessage(), badRate);
    whenShown(warehouse.get(), [&] {
        warehouse->locate("_klucz", "MAG-4-MAG");
        warehouse->okButton()->click();
    });
    whenShown(&quantity, [&] {
        QTest::keyClicks(quantity.quantityField(), "1");
        quantity.okButton()->click();
    });
    window->editLineAction()->trigger();
    EXPECT_EQ(prompts().messages().count(badRate), 2);
    EXPECT_EQ(lineColumn("_naz_tow"), QStringList{"ZŁĄCZKA"});
    EXPECT_EQ(lineColumn("_st_podat"), QStringList{"23"});
    EXPECT_EQ(totals(), (QStringList{"1,50", "0,35", "1,85"}));

    // Service lines; the totals per rate follow the invoice rules.
    prompts().answerYes();
    window->removeLineAction()->trigger();
    EXPECT_EQ(prompts().questions().value(0), "Czy chcesz usunąć ZŁĄCZKA z wykazu wycen?");
    EXPECT_EQ(totals(), (QStringList{"0,00", "0,00", "0,00"}));
    EXPECT_EQ(enabledActions(), (QStringList{"newOfferAction", "deleteOfferAction", "editOfferAction",
                                             "remarksAction", "addLineAction"}));
    addService("MONTAŻ", "100,00", "23");
    addService("POMIAR", "10,00", "8");
    addService("DOJAZD", "5,00", "0");
    EXPECT_EQ(lineDialog.windowTitle(), "Dodaj usługę do wyceny");
    EXPECT_EQ(lineDialog.LineDialogCaller(), LineDialog::offersCaller);
    EXPECT_EQ(lineColumn("_rodzaj"), QStringList(3, "USLUGA"));
    EXPECT_EQ(lineColumn("_ofk_numer"), QStringList(3, o1));
    EXPECT_EQ(lineColumn("_klucz"), QStringList(3, ""));
    EXPECT_EQ(lineColumn("_jm_brutto"), QStringList(3, ""));
    EXPECT_EQ(lineColumn("_wart_pod"), (QStringList{"23,00", "0,80", "0,00"}));
    EXPECT_EQ(totals(), (QStringList{"115,00", "23,80", "138,80"}));
    EXPECT_EQ(window->offerTotals().rate(8).gross.counts(), 108000);

    // Editing a service line goes through the line dialog with the stored values.
    window->linesGrid()->setCurrentIndex(window->linesGrid()->model()->index(1, 0));
    QString shownGross;
    whenShown(&lineDialog, [&] {
        shownGross = lineDialog.grossValueInput()->text();
        lineDialog.nameInput()->setText("POMIAR RCD");
        lineDialog.okButton()->click();
    });
    QTest::keyClick(window->linesGrid(), Qt::Key_Return); // as a double click on the line
    EXPECT_EQ(lineDialog.windowTitle(), "Edytuj usługę do wyceny");
    EXPECT_EQ(shownGross, "10,80");
    EXPECT_EQ(lineColumn("_naz_tow"), (QStringList{"MONTAŻ", "POMIAR RCD", "DOJAZD"}));
    EXPECT_EQ(totals(), (QStringList{"115,00", "23,80", "138,80"}));

    // The offer's own texts.
    EXPECT_EQ(columnValues(path("oferty"), "oferty.dbf", "_ofk_numer"), QStringList{o1});
}

TEST_F(OffersWindowTest, RegisterWritesCloseTheLinesAndTheOfferIsPrintedAndMailedWhole)
{
    newOffer("INSTALACJA", "KOWALSKI & SYN");
    addService("MONTAŻ", "100,00", "23");
    addService("POMIAR", "10,00", "8");
    addService("DOJAZD", "5,00", "0");

    // Remarks are a write to the register: the lines close and the totals show zero.
    whenShown(&memo, [&] {
        EXPECT_EQ(memo.windowTitle(), "Uwagi do wyceny");
        memo.setText("Termin realizacji: 2 tygodnie & <gwarancja>");
        memo.okButton()->click();
    });
    window->remarksAction()->trigger();
    EXPECT_EQ(window->registerValue("_remarks"), "Termin realizacji: 2 tygodnie & <gwarancja>");
    EXPECT_FALSE(window->linesOpen());
    EXPECT_EQ(totals(), (QStringList{"0,00", "0,00", "0,00"}));
    window->openCurrentDocument();
    EXPECT_EQ(totals(), (QStringList{"115,00", "23,80", "138,80"}));

    // The printout carries the lines, the totals as shown and the remarks.
    QString caption, text;
    whenPreviewOpens([&](ReportPreviewWindow& preview) {
        caption = preview.windowTitle();
        QPdfWriter pdf(path("oferta.pdf"));
        preview.document().print(pdf);
    });
    window->printAction()->trigger();
    EXPECT_TRUE(prompts().messages().isEmpty()) << prompts().lastMessage().toStdString();
    EXPECT_EQ(caption, "Podgląd - Wycena usługowa");
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-layout", path("oferta.pdf"), "-"});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    for (const char* expected : {"O1-", "INSTALACJA", "KOWALSKI & SYN", "ELEKTRO-MONT JAN NOWAK", "MONTAŻ",
                                 "POMIAR", "DOJAZD", "115,00", "23,80", "138,80", "2 tygodnie & <gwarancja>"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();

    // The mail to the client.
    SmtpTestServer server(LocalMailServer::options());
    ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
    LocalMailServer::use(shared, *window, server);
    const QString o1 = window->currentNumber();
    prompts().answerYes();
    window->sendAction()->trigger();
    EXPECT_EQ(prompts().questions().value(0),
              "Czy chcesz wysłać wycenę nr " + o1 + " na adres e-mail: Biuro@Kowalski.PL?");
    EXPECT_EQ(prompts().lastMessage(),
              "Wycena została wysłana. Można powiadomić odbiorcę, że wycena może być w folderze SPAM.");
    EXPECT_EQ(window->registerValue("_status"), "Wysłane");
    EXPECT_FALSE(window->linesOpen());
    ASSERT_TRUE(server.received());
    EXPECT_EQ(server.session()["rcpt_tos"].toArray(), QJsonArray{"biuro@kowalski.pl"});
    const QJsonObject message = parseReceivedMessage(server.messagePath());
    EXPECT_EQ(message["subject"].toString(), "Wycena na INSTALACJA");
    const QString html = message["root"]["children"][0]["text"].toString();
    for (const QString& expected : QStringList{
             "<h4><b>Wycena z dnia " + QDate::currentDate().toString("dd.MM.yyyy") + " nr: " + o1 +
                 " Dla: KOWALSKI &amp; SYN Na: INSTALACJA</b></h4>",
             QString("<tr>\n<td>POMIAR</td>\n<td align=\"center\">SZT.</td>\n<td align=\"right\">1</td>\n"
                     "<td align=\"right\">10,00</td>\n<td align=\"right\">10,00</td>\n<td "
                     "align=\"center\">8</td>\n"
                     "<td align=\"right\">0,80</td>\n<td align=\"right\">10,80</td>\n</tr>"),
             QString("<th align=\"right\">Razem:</th>\n<th align=\"right\">115,00</th>\n<th></th>\n"
                     "<th align=\"right\">23,80</th>\n<th align=\"right\">138,80</th>"),
             QString(
                 "<p style=\"text-indent: 50px;\">Termin realizacji: 2 tygodnie &amp; &lt;gwarancja&gt;<p>")})
        EXPECT_TRUE(html.contains(expected)) << expected.toStdString() << "\n" << html.toStdString();

    // Sent before: the re-send question; not Yes sends nothing.
    window->openCurrentDocument();
    window->sendAction()->trigger();
    EXPECT_EQ(prompts().questions().value(1),
              "Wycena nr: " + o1 +
                  " została już wysłana. Czy chcesz wysłać ją ponownie na adres "
                  "e-mail: Biuro@Kowalski.PL?");
    EXPECT_TRUE(window->linesOpen());
}

// Another program changes the offer's lines after they were shown: an edit of a line writes nothing
// over its change, and the mail to the client carries the lines as the file holds them.
TEST_F(OffersWindowTest, AnotherProgramsChangeToTheLinesIsNeitherOverwrittenNorLeftOutOfTheMail)
{
    newOffer("INSTALACJA", "KOWALSKI & SYN");
    addService("MONTAŻ", "100,00", "23");
    addService("POMIAR", "10,00", "8");
    const QString file = path("oferty/" + window->currentNumber() + "/" + window->currentNumber() + ".dbf");
    const QString changed = "Plik " + file +
                            " został zmieniony przez inny program. Odczytano go ponownie; sprawdź dane i w "
                            "razie potrzeby powtórz ostatnią zmianę.";

    window->linesGrid()->setCurrentIndex(window->linesGrid()->model()->index(0, 0));
    whenShown(&lineDialog, [&] {
        EXPECT_EQ(lineDialog.nameInput()->text(), "MONTAŻ");
        OtherProgram::setText(file, "_naz_tow", "MONTAŻ", "_naz_tow", "MONTAŻ GNIAZD");
        lineDialog.nameInput()->setText("DEMONTAŻ");
        lineDialog.okButton()->click();
    });
    window->editLineAction()->trigger();
    EXPECT_EQ(lineColumn("_naz_tow"), (QStringList{"MONTAŻ GNIAZD", "POMIAR"}));
    EXPECT_EQ(prompts().lastMessage(), changed);

    SmtpTestServer server(LocalMailServer::options());
    ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
    LocalMailServer::use(shared, *window, server);
    OtherProgram::setText(file, "_naz_tow", "POMIAR", "_naz_tow", "POMIAR IZOLACJI");
    prompts().answerYes();
    window->sendAction()->trigger();
    ASSERT_TRUE(server.received());
    const QString html = receivedHtml(server.messagePath());
    EXPECT_TRUE(html.contains("<td>POMIAR IZOLACJI</td>")) << html.toStdString();
    EXPECT_TRUE(html.contains("<td>MONTAŻ GNIAZD</td>")) << html.toStdString();
}

// Another program changes another line of the offer while a line's dialog is open: the edit goes
// through and asks nothing to be repeated; the other change is kept and shown.
TEST_F(OffersWindowTest, ALineEditGoesThroughAnotherLinesChangeAndSaysNothing)
{
    newOffer("INSTALACJA", "KOWALSKI & SYN");
    addService("MONTAŻ", "100,00", "23");
    addService("POMIAR", "10,00", "8");
    const QString file = path("oferty/" + window->currentNumber() + "/" + window->currentNumber() + ".dbf");
    window->linesGrid()->setCurrentIndex(window->linesGrid()->model()->index(0, 0));
    QCoreApplication::processEvents();
    prompts().reset();
    whenShown(&lineDialog, [&] {
        OtherProgram::setText(file, "_naz_tow", "POMIAR", "_naz_tow", "POMIAR IZOLACJI");
        lineDialog.nameInput()->setText("DEMONTAŻ");
        lineDialog.okButton()->click();
    });
    window->editLineAction()->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(lineColumn("_naz_tow"), (QStringList{"DEMONTAŻ", "POMIAR IZOLACJI"}));
    EXPECT_TRUE(prompts().messages().isEmpty()) << prompts().messages().join(" | ").toStdString();
    EXPECT_EQ(window->linesGrid()->model()->index(1, 0).data().toString(), "POMIAR IZOLACJI");
}

// Another program changes the amounts of the lines and deletes one: once the lines are read anew,
// the window, the printout and the mail carry the totals of the lines they show, never the
// totals of the lines as they were.
TEST_F(OffersWindowTest, TotalsFollowTheLinesAnotherProgramChangedOnScreenInPrintAndInMail)
{
    newOffer("INSTALACJA", "KOWALSKI & SYN");
    addService("MONTAŻ", "100,00", "23");
    addService("POMIAR", "10,00", "8");
    addService("DOJAZD", "5,00", "0");
    ASSERT_EQ(totals(), (QStringList{"115,00", "23,80", "138,80"}));
    const QString file = path("oferty/" + window->currentNumber() + "/" + window->currentNumber() + ".dbf");
    const auto changeLine = [&](const char* name, const char* quantity, const char* net, const char* vat,
                                const char* gross) {
        for (const auto& [column, value] : {std::pair{"_ilosc", quantity}, std::pair{"_wart_nett", net},
                                            std::pair{"_wart_pod", vat}, std::pair{"_wart_brut", gross}})
            OtherProgram::setText(file, "_naz_tow", name, column, value);
    };

    // On screen, as soon as a move in the lines reads them anew.
    changeLine("MONTAŻ", "2", "200,00", "46,00", "246,00");
    OtherProgram::deleteRow(file, "_naz_tow", "DOJAZD");
    window->lineTable()->first();
    EXPECT_EQ(totals(), (QStringList{"210,00", "46,80", "256,80"}));

    // The printout reads the lines anew and prints their sums.
    changeLine("POMIAR", "2", "20,00", "1,60", "21,60");
    whenPreviewOpens([&](ReportPreviewWindow& preview) {
        QPdfWriter pdf(path("oferta.pdf"));
        preview.document().print(pdf);
    });
    window->printAction()->trigger();
    EXPECT_EQ(totals(), (QStringList{"220,00", "47,60", "267,60"}));
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-layout", path("oferta.pdf"), "-"});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    for (const char* expected : {"21,60", "220,00", "47,60", "267,60"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("256,80")) << text.toStdString();

    // So does the mail.
    SmtpTestServer server(LocalMailServer::options());
    ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
    LocalMailServer::use(shared, *window, server);
    changeLine("POMIAR", "3", "30,00", "2,40", "32,40");
    prompts().answerYes();
    window->sendAction()->trigger();
    ASSERT_TRUE(server.received());
    const QString html = receivedHtml(server.messagePath());
    EXPECT_TRUE(html.contains("<td align=\"right\">32,40</td>")) << html.toStdString();
    EXPECT_TRUE(html.contains("<th align=\"right\">Razem:</th>\n<th align=\"right\">230,00</th>\n<th></th>\n"
                              "<th align=\"right\">48,40</th>\n<th align=\"right\">278,40</th>"))
        << html.toStdString();
    EXPECT_FALSE(html.contains("DOJAZD")) << html.toStdString();
}

// The remarks column holds 255 bytes, a Polish letter two of them: the memo takes no more than that,
// so what is shown is what is stored.
TEST_F(OffersWindowTest, RemarksTakeNoMoreThanTheirColumnHolds)
{
    newOffer("INSTALACJA", "KOWALSKI & SYN");
    const auto paste = [&](const QString& text) {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(memo.memo(), Qt::Key_V, Qt::ControlModifier);
    };
    QString shown;
    const auto editRemarks = [&](const std::function<void()>& edit) {
        whenShown(&memo, [&] {
            edit();
            shown = memo.text();
            memo.okButton()->click();
        });
        window->remarksAction()->trigger();
        EXPECT_EQ(window->registerValue("_remarks"), shown);
    };

    // Typing: "Ź" would need 256 bytes and is refused, "x" fills the last byte.
    editRemarks([&] { typeText(memo.memo(), QString(250, 'A') + "ŁÓŹxy"); });
    EXPECT_EQ(shown, QString(250, 'A') + "ŁÓx");

    // A paste is cut after its last whole letter that fits, wherever it goes; the rest stays.
    editRemarks([&] {
        memo.memo()->selectAll();
        paste(QString(200, u'Ł'));
        EXPECT_EQ(memo.text(), QString(127, u'Ł'));
        memo.memo()->moveCursor(QTextCursor::Start);
        paste("bąc");
    });
    EXPECT_EQ(shown, "b" + QString(127, u'Ł'));

    // The next caller's limit is its own: a mail's text takes its 500 characters.
    memo.setText({});
    paste(QString(600, u'ł'));
    EXPECT_EQ(memo.text(), QString(500, u'ł'));
}

TEST_F(OffersWindowTest, EditDeleteAndAClientWithoutMail)
{
    newOffer("A", "NOWAK");
    addService("MONTAŻ", "100,00", "23");
    EXPECT_FALSE(window->sendAction()->isEnabled()); // no address: never sent
    EXPECT_TRUE(window->printAction()->isEnabled());

    newOffer("B", "KOWALSKI & SYN");
    EXPECT_EQ(window->currentNumber(), "O2-" + thisYear());
    // One click on another offer empties the lines and zeroes the totals.
    window->registerGrid()->setCurrentIndex(window->registerGrid()->model()->index(0, 0));
    EXPECT_FALSE(window->linesOpen());
    EXPECT_EQ(window->linesGrid()->model()->rowCount(), 0);
    window->openCurrentDocument();
    EXPECT_EQ(totals(), (QStringList{"100,00", "23,00", "123,00"}));

    // Editing renames the offer and takes another client; number, status and remarks stay.
    whenShown(&nameDialog, [&] {
        EXPECT_EQ(nameDialog.windowTitle(), "Edycja wyceny");
        EXPECT_EQ(nameDialog.text(), "A");
        nameDialog.setText("AA");
        nameDialog.okButton()->click();
    });
    whenShown(clients.get(), [&] {
        clients->locate("_naz_klien", "KOWALSKI & SYN");
        clients->okButton()->click();
    });
    window->editOfferAction()->trigger();
    EXPECT_EQ(columnValues(path("oferty"), "oferty.dbf", "_naz_ofer"), (QStringList{"AA", "B"}));
    EXPECT_EQ(columnValues(path("oferty"), "oferty.dbf", "_mail_kli"),
              (QStringList{"Biuro@Kowalski.PL", "Biuro@Kowalski.PL"}));
    EXPECT_EQ(window->currentNumber(), "O1-" + thisYear());

    prompts().answerYes();
    window->deleteOfferAction()->trigger();
    EXPECT_EQ(prompts().questions().value(0),
              "Czy chcesz usunąć wycenę numer O1-" + thisYear() +
                  " z listy wycen? \r\rUsunięta zostanie również cała jej zawartość.");
    EXPECT_EQ(columnValues(path("oferty"), "oferty.dbf", "_ofk_numer"), QStringList{"O2-" + thisYear()});
    EXPECT_TRUE(QFileInfo::exists(path("oferty/O1-" + thisYear() + "/O1-" + thisYear() + ".dbf")));
    EXPECT_EQ(totals(), (QStringList{"0,00", "0,00", "0,00"}));
    newOffer("C", "NOWAK");
    EXPECT_EQ(window->currentNumber(), "O3-" + thisYear());

    // The next number's folder stands: the message, and nothing written.
    QDir().mkpath(path("oferty/O4-" + thisYear()));
    newOffer("D", "NOWAK");
    EXPECT_EQ(prompts().lastMessage(), DocumentFolderTakenMessage(path("oferty/O4-" + thisYear())));
    EXPECT_EQ(columnValues(path("oferty"), "oferty.dbf", "_ofk_numer").size(), 2);
}

// A line that cannot be summed, an amount that is no number (a damaged table) or a rate no total
// has an entry for (another program's, while the offer is open), ends the action with one message
// naming it: opening the offer says so, and neither the printout nor the mail goes out.
TEST_F(OffersWindowTest, OfferWithALineThatCannotBeSummedIsNeitherPrintedNorSent)
{
    struct Case
    {
        const char* column;
        const char* value;
        bool byOtherProgramWhileOpen;
        QString message;
    };
    const Case cases[] = {
        {"_wart_brut", "12E,OO", false, "Pozycja „MONTAŻ”: „12E,OO” nie jest prawidłową liczbą."},
        {"_st_podat", "150", true,
         "Pozycja „MONTAŻ”: Stawka VAT „150” nie jest liczbą całkowitą od 0 do 99."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        newOffer("INSTALACJA", "KOWALSKI & SYN");
        addService("MONTAŻ", "100,00", "23");
        addService("POMIAR", "10,00", "8");
        prompts().reset();
        QStringList expected;
        if (c.byOtherProgramWhileOpen) {
            const QString number = window->currentNumber();
            OtherProgram::setText(path("oferty/" + number + "/" + number + ".dbf"), "_naz_tow", "MONTAŻ",
                                  c.column, c.value);
        } else {
            DbfTable& lines = *window->lineTable();
            lines.first();
            lines.writeRow(DbfTable::RowChange::Edit, [&] { lines.setText(c.column, c.value); });
            window->openCurrentDocument();
            expected << c.message;
            EXPECT_EQ(prompts().messages(), expected);
            EXPECT_EQ(totals(), (QStringList{"0,00", "0,00", "0,00"}));
        }

        bool previewShown = false;
        whenPreviewOpens([&](ReportPreviewWindow&) { previewShown = true; });
        window->printAction()->trigger();
        QCoreApplication::processEvents(); // a reading's report comes after the command
        EXPECT_FALSE(previewShown);
        expected << c.message;
        EXPECT_EQ(prompts().messages(), expected) << prompts().messages().join("\n").toStdString();
        EXPECT_EQ(totals(), (QStringList{"0,00", "0,00", "0,00"}));

        prompts().answerYes();
        window->sendAction()->trigger();
        QCoreApplication::processEvents();
        expected << c.message;
        EXPECT_EQ(prompts().messages(), expected) << prompts().messages().join("\n").toStdString();
        EXPECT_TRUE(prompts().questions().isEmpty());
        EXPECT_EQ(window->registerValue("_status"), "Nie wysłane");
        EXPECT_TRUE(window->linesOpen());
    }
}

// Another program removes an offer's line file, puts a folder in its place, cuts it inside its last
// row or deletes every line and packs it while the offer is shown: before the command, or while the
// send question is up. The printout and the mail end with the one message naming the file (for
// lines deleted, that the file was changed): no preview opens, no mail reaches
// the server, the register keeps "Nie wysłane" and the totals show no sums of lines that cannot be
// read; nothing is written where the file stood. Put back whole, the offer prints and goes out with
// both its lines and their totals.
TEST_F(OffersWindowTest, AnOfferWhoseLineFileCannotBeReadIsNeitherPrintedNorSent)
{
    SmtpTestServer server(LocalMailServer::options());
    ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
    LocalMailServer::use(shared, *window, server);
    const QStringList summed{"110,00", "23,80", "133,80"};
    struct Command
    {
        const char* name;
        QAction* action;
        bool asks; // "Tak" to the send question, asked once the lines were read
        QString statusDone;
        std::function<void(const UnreadableLines&)> expectDone;
    };
    const Command commands[] = {
        {"printed", window->printAction(), false, "Nie wysłane",
         [&](const UnreadableLines& press) {
             EXPECT_TRUE(press.previewed());
             for (const char* expected : {"MONTAŻ", "POMIAR", "133,80"})
                 EXPECT_TRUE(press.printed().contains(QString::fromUtf8(expected)))
                     << press.printed().toStdString();
             EXPECT_EQ(totals(), summed);
         }},
        {"sent", window->sendAction(), true, "Wysłane",
         [&](const UnreadableLines&) {
             ASSERT_TRUE(server.received());
             const QString html = receivedHtml(server.messagePath());
             for (const char* expected :
                  {"<td>MONTAŻ</td>", "<td>POMIAR</td>", "<th align=\"right\">133,80</th>"})
                 EXPECT_TRUE(html.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                         << html.toStdString();
         }},
    };
    const auto statusOf = [&](const QString& number) {
        DbfTable reg;
        reg.open(path("oferty"), "oferty.dbf");
        return reg.locate("_ofk_numer", number) ? reg.text("_status") : QString("(brak)");
    };

    for (const Command& command : commands) {
        for (const UnreadableLines::Case& c : UnreadableLines::cases(command.asks)) {
            SCOPED_TRACE(std::string(command.name) + ", " + c.name());
            newOffer("INSTALACJA", "KOWALSKI & SYN");
            addService("MONTAŻ", "100,00", "23");
            addService("POMIAR", "10,00", "8");
            ASSERT_EQ(totals(), summed);
            window->show();
            const QString number = window->currentNumber();
            UnreadableLines press(*window, command.action, command.asks,
                                  [&] { QFile::remove(server.messagePath()); });

            press.pressOnUnreadable(c);
            press.expectRefused();
            // The lines are read before the question: a file found unreadable then asks nothing.
            EXPECT_EQ(prompts().questions().size(), c.whileAsked ? 1 : 0);
            EXPECT_FALSE(server.received());
            EXPECT_EQ(statusOf(number), "Nie wysłane");
            EXPECT_EQ(totals(), (QStringList{"0,00", "0,00", "0,00"}));

            press.pressOnWhole();
            command.expectDone(press);
            EXPECT_EQ(statusOf(number), command.statusDone);
            window->hide();
        }
    }
}

// A quantity prints on one line: "1250,75" never as "1250,7" above "5".
TEST_F(OffersWindowTest, QuantitiesPrintWhole)
{
    newOffer("INSTALACJA", "KOWALSKI & SYN");
    const QStringList quantities{"12345,125", "1250,75", "100,125"};
    for (const QString& quantity : quantities)
        addMaterial("MAG-2-MAG", quantity);
    whenPreviewOpens([&](ReportPreviewWindow& preview) {
        QPdfWriter pdf(path("oferta.pdf"));
        preview.document().print(pdf);
    });
    window->printAction()->trigger();
    QProcess pdftotext;
    pdftotext.start("pdftotext", {path("oferta.pdf"), "-"});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    for (const QString& quantity : quantities)
        EXPECT_TRUE(text.contains(quantity)) << quantity.toStdString() << "\n" << text.toStdString();
}

// While an offer waits for a mail server that never answers, nothing else starts: neither keys
// nor a screen reader's press of the new-offer button. The send ends by its time-out with its
// message and "Nie wysłane"; then a new offer is made as before.
TEST_F(OffersWindowTest, NothingStartsWhileTheOfferWaitsForASilentServer)
{
    newOffer("INSTALACJA", "KOWALSKI & SYN");
    addService("MONTAŻ", "100,00", "23");
    SilentMailServer server;
    LocalMailServer::use(shared, *window, server.port(), SilentMailServer::transport());
    window->show();
    QApplication::setActiveWindow(window.get());
    server.duringWait([&] {
        SilentMailServer::pressKeys(window.get(),
                                    {QKeySequence(Qt::Key_Insert), QKeySequence(Qt::CTRL | Qt::Key_P)});
        server.accessiblePress(SilentMailServer::toolButtonOf(window.get(), window->newOfferAction()));
    });
    prompts().answerYes();
    window->sendAction()->trigger();

    server.expectNothingStartedDuringTheWait();
    EXPECT_EQ(prompts().questions().size(), 1) << prompts().questions().join('\n').toStdString();
    EXPECT_EQ(prompts().messages(), QStringList{mailLoginFailedText});
    EXPECT_EQ(window->registerValue("_status"), "Nie wysłane");
    newOffer("DRUGA", "KOWALSKI & SYN");
    EXPECT_EQ(window->registerGrid()->model()->rowCount(), 2);
}

// Another program packs or reorders the register or the lines while an offer's deletion is asked
// about or its mail waits for the server: the deletion takes the offer or line asked about, and
// the send's outcome goes to the sent offer, wherever they stand now; gone, the deletion is refused
// with one message, and the send's status with its own after the outcome's. No other row is deleted
// or written.
TEST_F(OffersWindowTest, ADeletionOrASendComesBackToItsOwnRowOrIsRefused)
{
    int made = 0;
    enum Command
    {
        DeleteOffer,
        RemoveLine,
        Send
    };
    for (const Command command : {DeleteOffer, RemoveLine, Send}) {
        for (const RowMoves::Case& c : RowMoves::cases()) {
            SCOPED_TRACE(std::to_string(int(command)) + ", " + c.name);
            prompts().reset();
            const auto name = [&](int i) { return QStringLiteral("P%1").arg(made + i); };
            DbfTable& reg = *window->registerTable();
            RowMoves::Row row;
            if (command == RemoveLine) {
                newOffer(name(0), "KOWALSKI & SYN");
                for (int i = 0; i < 3; ++i)
                    addService(name(i), "100,00", "23");
                row = {window->lineTable()->filePath(),
                       "_naz_tow",
                       name(1),
                       name(0),
                       name(2),
                       "_naz_tow",
                       "_jm"};
                window->linesGrid()->setCurrentIndex(window->linesGrid()->model()->index(1, 0));
            } else {
                const int first = window->registerGrid()->model()->rowCount();
                for (int i = 0; i < 3; ++i) {
                    newOffer(name(i), "KOWALSKI & SYN");
                    addService("MONTAŻ", "100,00", "23");
                }
                const auto numberAt = [&](int at) {
                    return reg.textAt(reg.visibleRecords().at(at), reg.fieldIndex("_ofk_numer"));
                };
                row = {reg.filePath(),      "_ofk_numer", numberAt(first + 1), numberAt(first),
                       numberAt(first + 2), "_ofk_numer", "_mail_kli"};
                window->registerGrid()->setCurrentIndex(window->registerGrid()->model()->index(first + 1, 0));
                window->openCurrentDocument();
            }
            made += 3;
            QList<QByteArray> expected;
            if (command == Send) {
                SilentMailServer server;
                LocalMailServer::use(shared, *window, server.port(), SilentMailServer::transport());
                RowMoves::expectSendsStatusInItsOwnRow(server, row, c, "_status", "Nie wysłane", [&] {
                    prompts().answerYes();
                    window->sendAction()->trigger();
                });
                continue;
            }
            prompts().answerYes([&] {
                c.move(row);
                expected = RowMoves::afterDeleting(row, c.kept);
            });
            (command == DeleteOffer ? window->deleteOfferAction() : window->removeLineAction())->trigger();
            QCoreApplication::processEvents();
            EXPECT_EQ(OtherProgram::recordsBesides(row.file, row.column, QString()), expected);
            if (c.kept)
                EXPECT_TRUE(prompts().messages().isEmpty()) << prompts().messages().join(" | ").toStdString();
            else
                EXPECT_EQ(prompts().messages().size(), 1) << prompts().messages().join(" | ").toStdString();
        }
    }
}

/*
 * Drives one day's work through windows built as the program builds them. It seeds a warehouse
 * item and a client straight into their tables, then creates a job and books material through
 * helper routines that act on the windows. It exports the job list to PDF and reads the file back
 * with pdftotext. Finally it mails the list to a local SMTP test server and checks the recipient
 * and the body. The cached settings are forgotten in both SetUp and TearDown, so the mail settings
 * saved by this test do not carry over into the next one.
 */
#include "app/JobTestSupport.h"
#include "app/MainWindow.h"
#include "app/Windows.h"
#include "catalogues/ClientsWindow.h"
#include "catalogues/WarehouseWindow.h"
#include "store/DbfTable.h"
#include "store/ProgramSettings.h"
#include "support/AppFolderFixture.h"
#include "support/MailTestPeers.h"

#include <QAction>
#include <QFileInfo>
#include <QJsonArray>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>

class MainRoadTest : public AppFolderFixture
{
protected:
    void SetUp() override
    {
        AppFolderFixture::SetUp();
        ProgramSettings::forgetCurrent();
    }
    void TearDown() override
    {
        ProgramSettings::forgetCurrent();
        AppFolderFixture::TearDown();
    }
};

// The windows as the program builds them in a fresh folder, and a day's work through the main
// window: a new job for a client, a material booked from the warehouse, the list saved as PDF
// and mailed to the client.
TEST_F(MainRoadTest, NewJobBookedMaterialPdfAndMail)
{
    Windows windows;
    windows.createAll();
    // A fresh folder must produce no prompt while the windows are built.
    ASSERT_TRUE(prompts().messages().isEmpty()) << prompts().lastMessage().toStdString();
    MainWindow* main = windows.main;
    ASSERT_NE(main, nullptr);
    ASSERT_NE(windows.warehouse, nullptr);
    ASSERT_NE(windows.clients, nullptr);
    main->show();

    // The key written here is the one the booking step below uses to pick this material from the
    // warehouse.
    addRow(windows.warehouse->table(), {{"_klucz", "MAG-1-MAG"},
                                        {"_nr_kat", "NK1"},
                                        {"_naz_tow", "KABEL YDY 3X1,5"},
                                        {"_jm", "m"},
                                        {"_ilosc", "10"},
                                        {"_cena_nett", "19,99"},
                                        {"_st_vat", "23"}});
    addRow(windows.clients->table(), {{"_naz_klien", "JAN KOWALSKI"}, {"_email", "jan@example.pl"}});

    // The job's table file is named from the client and the upper-cased job name, so "dom" for
    // this client gives "... DOM.dbf", as the next assertion checks.
    newJobThroughTheWindows(windows, QStringLiteral("dom"), QStringLiteral("JAN KOWALSKI"));
    ASSERT_TRUE(QFileInfo::exists(path("data/JAN KOWALSKI DOM.dbf")));
    bookThroughTheWindows(windows, QStringLiteral("MAG-1-MAG"), QStringLiteral("3"));
    ASSERT_EQ(main->grid()->model()->rowCount(), 1);

    const QString pdf = path("robota.pdf");
    // Pre-answers the save dialog that the export opens, so the PDF goes to this path without user
    // input.
    prompts().chooseFile(pdf);
    main->actions().exportPdf->trigger();
    EXPECT_EQ(prompts().lastMessage(), QStringLiteral("Plik PDF został utworzony"));
    ASSERT_TRUE(QFileInfo::exists(pdf));
    // The "-" argument makes pdftotext write the extracted text to standard output. The tool must
    // be installed, and the test waits up to 30 seconds for it to finish.
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    EXPECT_TRUE(
        QString::fromUtf8(pdftotext.readAllStandardOutput()).contains(QStringLiteral("KABEL YDY 3X1,5")));

    SmtpTestServer::Options options;
    options.user = QStringLiteral("biuro@firma.pl");
    options.password = QStringLiteral("haslo");
    SmtpTestServer server(options);
    ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
    // The mail settings are saved to the data ini file and the cache is then forgotten, so the
    // send action reads them from the file, pointed at the test server's port with no encryption.
    ProgramSettings settings;
    settings.company.name = QStringLiteral("Firma");
    settings.mail.mailbox = QStringLiteral("biuro@firma.pl");
    settings.mail.server = QStringLiteral("127.0.0.1");
    settings.mail.port = QString::number(server.port());
    settings.mail.password = QStringLiteral("haslo");
    settings.mail.encryption = MailServerSettings::NoEncryption;
    settings.mail.useProgramMailSettings = false;
    settings.save(ProgramSettings::dataIniPath());
    ProgramSettings::forgetCurrent();

    // Pre-answers the confirmation that sending asks for.
    prompts().answerYes();
    main->actions().send->trigger();
    ASSERT_TRUE(server.received()) << prompts().lastMessage().toStdString();
    // The received message is parsed into JSON; its first child part is the text body, which must
    // carry the booked material's name.
    const QJsonObject message = parseReceivedMessage(server.messagePath());
    EXPECT_EQ(message[QStringLiteral("to")].toString(), QStringLiteral("jan@example.pl"));
    const QJsonArray parts = message[QStringLiteral("root")][QStringLiteral("children")].toArray();
    ASSERT_FALSE(parts.isEmpty());
    EXPECT_TRUE(parts[0][QStringLiteral("text")].toString().contains(QStringLiteral("KABEL YDY 3X1,5")));
}

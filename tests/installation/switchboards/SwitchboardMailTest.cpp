/*
 * Checks the mailing of a switchboard's description list, as a PDF attachment, from the
 * switchboards window to a local SMTP test server. It covers the questions and messages shown, the
 * `_status` values written to the register during a send, the parts of the received message, and
 * the temporary attachment. It also covers refused logins, a missing address and a "no" answer,
 * lists changed, made unreadable or emptied by another program, the cleaning of attachment names,
 * a server that never answers, and commands whose row another program moves while they wait. The
 * fixture shows a window with one switchboard and one description line, sets a transport that
 * trusts the test CA, and records every `_status` the register holds whenever its rows change.
 */
#include "installation/switchboards/rules/SwitchboardMail.h"

#include "common/report/ReportTestSupport.h"
#include "installation/switchboards/SwitchboardsWindowTestSupport.h"
#include "support/MailTestPeers.h"
#include "support/OtherProgram.h"
#include "support/PreviewScript.h"
#include "support/RowMoves.h"
#include "support/SilentMailServer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <optional>
#include <vector>

namespace {

// The notice expected after each successful send, checked both among the messages and in the
// transcript.
const QString sentMessage =
    QStringLiteral("Rozpiska rozdzielnicy elektrycznej RG/1 PARTER została wysłana. Można "
                   "powiadomić odbiorcę, że wiadomość może być w folderze SPAM.");

class SwitchboardMailTest : public SwitchboardsWindowFixture
{
protected:
    void SetUp() override
    {
        SwitchboardsWindowFixture::SetUp();
        makeWindow();
        window->show();
        // The name is given in lower case, while subjects, questions and file names below show it
        // as "RG/1 PARTER".
        newSwitchboard("JAN KOWALSKI", "dom", "rg/1 parter"); // address stored as Jan@X.PL
        appendLine(window->descriptionList(), {"F1", "1", "OŚWIETLENIE", "B10", "Moduł", "1"});
        MailTransport transport;
        // Trusting the test CA lets the STARTTLS handshake with the local test server succeed.
        transport.extraCaCertificates = {TestCertificates::get().ca()};
        transport.timeoutMs = 10000;
        window->setMailTransport(transport);
        // Each row change of an open, non-empty register appends the current `_status`, which
        // yields sequences such as "Wysyłanie rozpiski..." followed by "Wysłane".
        QObject::connect(window->table(), &DbfTable::rowsChanged, [this] {
            if (window->table()->isOpen() && !window->table()->isEmpty())
                statuses.append(window->table()->text("_status"));
        });
    }

    void useServer(quint16 port)
    {
        shared.mailSettings = [port] {
            MailSettings s;
            s.account.senderName = "Elektro";
            s.account.mailbox = "biuro@elektro.pl";
            s.account.server = "127.0.0.1";
            s.account.port = QString::number(port);
            s.account.password = "hasło";
            s.account.encryption = MailAccount::Encryption::Auto;
            return s;
        };
    }

    // A server built with another password refuses the login made by `useServer`'s settings.
    static SmtpTestServer::Options serverOptions(const QString& password = "hasło")
    {
        SmtpTestServer::Options o;
        o.tls = SmtpTestServer::Tls::StartTls;
        o.user = "biuro@elektro.pl";
        o.password = password;
        return o;
    }

    // Confirms the memo dialog (after checking what it offers) and sends.
    void send(const QString& offered, const QString& typed = {})
    {
        // The handler is registered before the trigger, because the memo dialog appears from
        // within the send action.
        whenShown(&memo, [this, offered, typed] {
            EXPECT_EQ(memo.windowTitle(), "Treść wiadomości e-mail");
            EXPECT_EQ(memo.text(), offered);
            // An empty `typed` sends the offered text unchanged.
            if (!typed.isEmpty())
                memo.setText(typed);
            QTest::mouseClick(memo.okButton(), Qt::LeftButton);
        });
        window->sendAction()->trigger();
    }

    // The `_status` of the first register row, the switchboard made in SetUp.
    QString status() { return registerColumn("_status").value(0); }
    // The slash of "RG/1 PARTER" becomes an underscore in the attachment's name.
    QString attachment() { return path("Rozpiska RG_1 PARTER.pdf"); }

    // The text of the list the server received attached to its message.
    QString receivedListText(const SmtpTestServer& server)
    {
        // The root's children are the message parts, and index 1 is the attached PDF.
        const QJsonArray parts =
            parseReceivedMessage(server.messagePath())["root"].toObject()["children"].toArray();
        QFile pdf(path("odebrana rozpiska.pdf"));
        // Gives "" when the PDF part is missing or cannot be written, so a caller's `contains`
        // checks then fail.
        if (parts.size() < 2 || !pdf.open(QIODevice::WriteOnly))
            return {};
        // The PDF part is decoded from base64 into a file so that its text can be extracted.
        pdf.write(QByteArray::fromBase64(parts[1].toObject()["base64"].toString().toLatin1()));
        pdf.close();
        return ReportTestSupport::pdfText(pdf.fileName());
    }

    QStringList statuses;
};

} // namespace

TEST_F(SwitchboardMailTest, TheListArrivesAsAPdfAndTheStatusFollows)
{
    SmtpTestServer server(serverOptions());
    ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
    useServer(server.port());
    ASSERT_TRUE(window->sendAction()->isEnabled());

    // A "yes" for the send's confirmation question.
    prompts().answerYes();
    // The typed text carries a line break and angle brackets, to check how they reach the HTML
    // part.
    send(SwitchboardMail::firstMessageText("RG/1 PARTER"), "Dzień dobry,\nrozpiska <RG/1> w załączniku.");
    EXPECT_EQ(prompts().questions(),
              QStringList{"Czy chcesz wysłać rozpiskę rozdzielnicy na aders: Jan@X.PL?"});
    EXPECT_EQ(prompts().messages(), QStringList{sentMessage});
    EXPECT_EQ(statuses, QStringList({"Wysyłanie rozpiski...", "Wysłane"}));
    EXPECT_EQ(status(), "Wysłane");
    EXPECT_FALSE(QFileInfo::exists(attachment())); // the temporary PDF is gone
    EXPECT_TRUE(window->isSwitchboardOpen());      // the status writes keep it open

    ASSERT_TRUE(server.received());
    // The recipient is checked in lower case, while the question shows the address as it is
    // stored.
    EXPECT_EQ(server.session()["rcpt_tos"].toArray(), QJsonArray{"jan@x.pl"});
    const QJsonObject msg = parseReceivedMessage(server.messagePath());
    EXPECT_EQ(msg["subject"].toString(), "Rozpiska rozdzielnicy elektrycznej RG/1 PARTER");
    const QJsonArray parts = msg["root"]["children"].toArray();
    ASSERT_EQ(parts.size(), 3); // HTML, the PDF, the empty alternative
    const QString html = parts[0]["text"].toString();
    // The line break stays inside one paragraph, and "<" and ">" arrive escaped.
    EXPECT_TRUE(html.contains("<p>Dzień dobry,\nrozpiska &lt;RG/1&gt; w załączniku.</p>"))
        << html.toStdString();
    EXPECT_EQ(parts[1]["type"].toString(), "application/pdf");
    EXPECT_EQ(parts[1]["filename"].toString(), "Rozpiska RG_1 PARTER.pdf");
    // More than 1000 bytes shows that a real PDF was attached, not an empty file.
    EXPECT_GT(parts[1]["size"].toInt(), 1000);
    EXPECT_EQ(parts[2]["type"].toString(), "multipart/alternative");

    // Sent already: asked first, the memo's own wording, no second question.
    prompts().reset();
    statuses.clear();
    prompts().answerYes();
    // With the status already "Wysłane", the memo offers the "again" text and the question names
    // the earlier address.
    send(SwitchboardMail::againMessageText("RG/1 PARTER"));
    EXPECT_EQ(prompts().questions(),
              QStringList{"Rozpiska rozdzielnicy elektrycznej została już wysłana na adres "
                          "Jan@X.PL Czy chcesz wysłać ją ponownie na: Jan@X.PL?"});
    EXPECT_EQ(statuses, QStringList({"Wysyłanie rozpiski...", "Wysłane"}));
}

TEST_F(SwitchboardMailTest, RefusedSendsLeaveNieWyslaneAndNoFile)
{
    // Logins to this server fail, which gives the authorization case.
    SmtpTestServer wrongPassword(serverOptions("inne"));
    ASSERT_TRUE(wrongPassword.isRunning()) << wrongPassword.startError().toStdString();
    struct Case
    {
        const char* name;
        quint16 port;
        QString message;
    };
    // A port nobody listens on gives the login message, and a refused password gives the
    // authorization message.
    const Case cases[] = {
        {"nobody listening", freeLocalPort(), "Błąd logowania. Sprawdź ustawienia."},
        {"password refused", wrongPassword.port(), "Błąd autoryzacji. Sprawdź ustawienia."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts().reset();
        statuses.clear();
        useServer(c.port);
        prompts().answerYes();
        send(SwitchboardMail::firstMessageText("RG/1 PARTER"));
        EXPECT_EQ(prompts().messages(), QStringList{c.message});
        EXPECT_EQ(statuses, QStringList({"Wysyłanie rozpiski...", "Nie wysłane"}));
        // In both failures the temporary attachment is removed.
        EXPECT_FALSE(QFileInfo::exists(attachment()));
    }
}

TEST_F(SwitchboardMailTest, NothingIsSentWithoutAnAddressOrAYes)
{
    useServer(freeLocalPort());
    // "Nie" to the question: status as it was, the attachment stays for the next try.
    prompts().answerNo();
    send(SwitchboardMail::firstMessageText("RG/1 PARTER"));
    // The status stays at the starting "Nie wysłana", unlike the "Nie wysłane" that a failed send
    // writes.
    EXPECT_EQ(status(), "Nie wysłana");
    EXPECT_TRUE(QFileInfo::exists(attachment()));

    // No "@" in the address.
    window->table()->writeRow(DbfTable::RowChange::Edit,
                              [this] { window->table()->setText("_mail", "jan.x.pl"); });
    ASSERT_TRUE(window->isSwitchboardOpen());
    send(SwitchboardMail::firstMessageText("RG/1 PARTER"));
    // Only the address notice is shown, so the send stops before its question.
    EXPECT_EQ(prompts().messages(), QStringList{"Brak adresu e-mail lub jest niepoprawny."});
    EXPECT_EQ(status(), "Nie wysłana");
    // No "Wysyłanie rozpiski..." was recorded, so the status was never touched.
    EXPECT_TRUE(statuses.filter("Wysy").isEmpty());
}

// Another program changes the description list after it was shown: the attachment prints the list
// as the file holds it when "Wyślij" is pressed.
TEST_F(SwitchboardMailTest, TheAttachmentListsTheLinesAsTheFileHoldsThemNow)
{
    // Nobody listens on this port, but the "no" answer ends the send before any connection anyway.
    useServer(freeLocalPort());
    // Rewrites the line's `_opis` in the file behind the window's back.
    OtherProgram::setText(window->descriptionList().filePath(), "_opis", "OŚWIETLENIE", "_opis",
                          "OŚWIETLENIE OGRODU");
    prompts().answerNo(); // the attachment stays to be read
    send(SwitchboardMail::firstMessageText("RG/1 PARTER"));
    QProcess pdftotext;
    // With "-" as output, pdftotext writes the attachment's text to standard output.
    pdftotext.start("pdftotext", {attachment(), "-"});
    ASSERT_TRUE(pdftotext.waitForFinished(60000));
    EXPECT_TRUE(QString::fromUtf8(pdftotext.readAllStandardOutput()).contains("OŚWIETLENIE OGRODU"));
}

// Another program changes the description list before "Wyślij", or while the message's text is
// typed: the send shows that notice once, at once, before its next question or the text, never on
// top of them; the list then goes as the file holds it.
TEST_F(SwitchboardMailTest, AListChangedBeforeOrDuringTheSendIsToldFirstAndOnce)
{
    const QString file = window->descriptionList().filePath();
    const QString notice = "message: Plik " + file +
                           " został zmieniony przez inny program. Odczytano go ponownie; sprawdź dane i w "
                           "razie potrzeby powtórz ostatnią zmianę.";
    // In this transcript the question keeps the wording "aders", as the send shows it.
    const QString firstQuestion = "question: Czy chcesz wysłać rozpiskę rozdzielnicy na aders: Jan@X.PL?";
    const QString againQuestion = "question: Rozpiska rozdzielnicy elektrycznej została już wysłana na adres "
                                  "Jan@X.PL Czy chcesz wysłać ją ponownie na: Jan@X.PL?";
    const QString sent = "message: " + sentMessage;
    const struct
    {
        const char* name;
        const char* status; // before the send
        bool whileTyped;    // else before "Wyślij"
        const char *before, *after;
        QStringList shownBeforeTheText, shownAfterIt;
    } cases[] = {
        {"not sent yet: the notice, the text, the question",
         "Nie wysłana",
         false,
         "OŚWIETLENIE",
         "OGRÓD",
         {notice},
         {firstQuestion, sent}},
        {"sent already: the notice, the question, the text",
         "Wysłane",
         false,
         "OGRÓD",
         "TARAS",
         {notice, againQuestion},
         {sent}},
        {"changed while the text is typed: the notice before the question",
         "Nie wysłana",
         true,
         "TARAS",
         "PERGOLA",
         {},
         {notice, firstQuestion, sent}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SmtpTestServer server(serverOptions());
        ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
        useServer(server.port());
        // The starting status selects the first-send or the sent-again flow, and with it the order
        // of the question and the text.
        window->table()->writeRow(DbfTable::RowChange::Edit,
                                  [&] { window->table()->setText("_status", c.status); });
        // Each case changes the text the previous case left, so the cases chain: OŚWIETLENIE, then
        // OGRÓD, TARAS and PERGOLA.
        const auto change = [&] { OtherProgram::setText(file, "_opis", c.before, "_opis", c.after); };
        if (!c.whileTyped)
            change();
        prompts().reset();
        prompts().answerYes();
        // Snapshots the transcript when the memo appears, to tell what came before the text from
        // what came after it.
        std::optional<QStringList> shownBeforeTheText;
        whenShown(&memo, [&] {
            shownBeforeTheText = prompts().transcript();
            // In the third case the file changes while the memo is open, so the notice must come
            // after the text and before the question.
            if (c.whileTyped)
                change();
            QTest::mouseClick(memo.okButton(), Qt::LeftButton);
        });
        window->sendAction()->trigger();
        // Lets queued events run before the outcome is checked.
        QCoreApplication::processEvents();

        ASSERT_TRUE(shownBeforeTheText.has_value()) << "the message's text was never asked";
        EXPECT_EQ(*shownBeforeTheText, c.shownBeforeTheText) << shownBeforeTheText->join('\n').toStdString();
        EXPECT_EQ(prompts().transcript(), c.shownBeforeTheText + c.shownAfterIt)
            << prompts().transcript().join('\n').toStdString();
        EXPECT_EQ(status(), "Wysłane");
        ASSERT_TRUE(server.received());
        const QString listed = receivedListText(server);
        // The received PDF must list the new text and none of the old one.
        EXPECT_TRUE(listed.contains(c.after)) << listed.toStdString();
        EXPECT_FALSE(listed.contains(c.before)) << listed.toStdString();
    }
}

// Another program removes a list of the open switchboard (or the register), puts a folder in its
// place, cuts it inside its last line or deletes every line (and packs it). "Wyślij" and each
// printout of that
// list, previewed or written to PDF, end with the one message that says so: no mail, the status as
// it was, no attachment, preview or PDF. Put back whole, the switchboard opened again sends and
// prints its lines as before.
TEST_F(SwitchboardMailTest, AListThatCannotBeReadOrHasNoLineLeftIsNeitherSentNorPrinted)
{
    SmtpTestServer server(serverOptions());
    ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
    useServer(server.port());
    // A second 1-module line, so that the split puts two lines into the 1-module list.
    appendLine(window->descriptionList(), {"F2", "2", "GNIAZDA", "B16", "Moduł", "1"});
    window->descriptionItem("splitByWidthItem")->trigger();
    ASSERT_EQ(moduleNames(1), QStringList({"OŚWIETLENIE", "GNIAZDA"}));
    const QString pdf = path("wydruk.pdf");
    // Another program's ways of leaving a list unreadable or emptied, and (none) deleting every line
    // of it without packing.
    std::vector<std::optional<OtherProgram::Unreadable>> ways;
    for (const OtherProgram::Unreadable& way : OtherProgram::unreadableOrEmptiedFiles())
        ways.push_back(way);
    ways.push_back(std::nullopt);
    // Damages the file in the chosen way and gives the one message its command must end with;
    // deleting both lines gives the changed-file notice.
    const auto leave = [](const QString& file,
                          const std::optional<OtherProgram::Unreadable>& way) -> QString {
        if (way)
            return way->make(file);
        for (const char* line : {"OŚWIETLENIE", "GNIAZDA"})
            OtherProgram::deleteRow(file, "_opis", line);
        return "Plik " + file +
               " został zmieniony przez inny program. Odczytano go ponownie; sprawdź dane i w razie "
               "potrzeby powtórz ostatnią zmianę.";
    };
    DbfTable* description = &window->descriptionList();
    DbfTable* modules = &window->moduleList(1);
    // Each command, paired with the list whose file it reads.
    const struct
    {
        const char* name;
        DbfTable* list; // the list the command prints
        QAction* command;
    } roads[] = {
        {"Wyślij", description, window->sendAction()},
        {"Wyślij, the register", window->table(), window->sendAction()},
        {"description previewed", description, window->printMenu()->actions().value(0)},
        {"description to PDF", description, window->descriptionItem("exportDescriptionItem")},
        {"markers previewed", description, window->printMenu()->actions().value(1)},
        {"markers to PDF", description, window->descriptionItem("exportMarkersItem")},
        {"1-module labels previewed", modules, window->printWidthItem(1, false)},
        {"1-module labels behind glass previewed", modules,
         window->moduleItem(1, "previewGlassModuleListItem")},
        {"1-module labels to PDF", modules, window->moduleItem(1, "exportModuleListItem")},
    };
    for (const auto& road : roads) {
        for (const std::optional<OtherProgram::Unreadable>& way : ways) {
            if ((!way || way->emptied) && road.list == window->table())
                continue; // a register has no lines
            SCOPED_TRACE(std::string(road.name) + ", " + (way ? way->name : "every line deleted"));
            ASSERT_TRUE(road.command && road.command->isEnabled());
            const QString file = road.list->filePath();
            // The file's bytes before the damage, or empty if it cannot be read, used to put it
            // back afterwards.
            const QByteArray whole = OtherProgram::bytes(file).value_or(QByteArray());
            expectEndsWithOnly(leave(file, way), pdf, [&] { road.command->trigger(); });
            // No temporary attachment is left and no mail reaches the server, whatever the
            // command.
            EXPECT_FALSE(QFileInfo::exists(attachment()));
            EXPECT_FALSE(server.received());

            // With the file restored, the status is still the starting "Nie wysłana".
            OtherProgram::putBack(file, whole);
            EXPECT_EQ(status(), "Nie wysłana");
            window->hide(); // shown again, the window reads the register as the file holds it
            window->show();
            // Reopens the first switchboard, so the next command starts from an open switchboard.
            openRow(0);
            ASSERT_TRUE(window->isSwitchboardOpen());
        }
    }

    // Whole again: the list is mailed and written to PDF with both its lines.
    prompts().reset();
    prompts().answerYes();
    send(SwitchboardMail::firstMessageText("RG/1 PARTER"));
    EXPECT_EQ(prompts().messages(), QStringList{sentMessage});
    EXPECT_EQ(status(), "Wysłane");
    ASSERT_TRUE(server.received());
    const QString mailed = receivedListText(server);
    // Answers the file dialog of the PDF export with the path to `pdf`.
    prompts().chooseFile(pdf);
    window->moduleItem(1, "exportModuleListItem")->trigger();
    const QString labels = ReportTestSupport::pdfText(pdf);
    // Both the mailed PDF and the label PDF must list both lines.
    for (const QString& listed : {mailed, labels})
        for (const char* line : {"OŚWIETLENIE", "GNIAZDA"})
            EXPECT_TRUE(listed.contains(QString::fromUtf8(line))) << line << "\n" << listed.toStdString();
}

TEST(SwitchboardAttachmentName, NoSeparatorsControlsOrLeadingDots)
{
    struct Case
    {
        QString name, safe;
    };
    // '/', '\' and the control characters (NUL, tab, line feed, DEL) become '_'. So do the dots
    // that lead the name, so "../../ETC" gives "___.._ETC", while the dots after them and letters
    // outside ASCII stay.
    const Case cases[] = {{"RG-1 PARTER", "RG-1 PARTER"},
                          {"RG/1\\2", "RG_1_2"},
                          {"../../ETC", "___.._ETC"},
                          {QString("A") + QChar(0) + "B\tC\nD" + QChar(0x7f), "A_B_C_D_"},
                          {"ŻÓŁTA", "ŻÓŁTA"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(SwitchboardMail::safeFileNamePart(c.name), c.safe);
        // The cleaned part is wrapped as "Rozpiska <part>.pdf".
        EXPECT_EQ(SwitchboardMail::attachmentFileName(c.name), "Rozpiska " + c.safe + ".pdf");
    }
}

// While the list waits for a mail server that never answers, nothing else starts: neither the
// window's keys (Alt+O and Alt+A of its buttons, Insert, Ctrl+P) nor a screen reader's press of
// "Wyślij" or "OK". The send ends by its time-out with its message and "Nie wysłane", the window
// stays; then its keys work as before.
TEST_F(SwitchboardMailTest, NothingStartsWhileTheListWaitsForASilentServer)
{
    // A server that accepts the connection and never answers, so the send waits until it times
    // out.
    SilentMailServer server;
    useServer(server.port());
    window->setMailTransport(SilentMailServer::transport());
    // Makes the window active, so the key presses reach it.
    QApplication::setActiveWindow(window.get());
    // Runs while the send waits: the window's keys and accessible presses of "Wyślij" and "OK".
    server.duringWait([&] {
        SilentMailServer::pressKeys(window.get(),
                                    {QKeySequence(Qt::ALT | Qt::Key_O), QKeySequence(Qt::ALT | Qt::Key_A),
                                     QKeySequence(Qt::Key_Insert), QKeySequence(Qt::CTRL | Qt::Key_P)});
        server.accessiblePress(SilentMailServer::toolButtonOf(window.get(), window->sendAction()));
        server.accessiblePress(window->okButton());
    });
    prompts().answerYes();
    send(SwitchboardMail::firstMessageText("RG/1 PARTER"));

    server.expectNothingStartedDuringTheWait();
    // Only the send's one confirmation was asked; none of the presses during the wait opened
    // another question.
    EXPECT_EQ(prompts().questions().size(), 1) << prompts().questions().join('\n').toStdString();
    EXPECT_EQ(prompts().messages(), QStringList{mailLoginFailedText});
    EXPECT_EQ(status(), "Nie wysłane");
    EXPECT_TRUE(window->isVisible());
    // Alt+A, pressed in vain during the wait, now closes the window within two seconds.
    SilentMailServer::pressKeys(window.get(), {QKeySequence(Qt::ALT | Qt::Key_A)});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 2000));
}

// Another program packs or reorders the register or the description while a switchboard's command
// has a dialog up or its mail waits for the server: the command acts on its own switchboard or line
// wherever it stands now, or is refused with one message (a send's status: its own message after
// the outcome's); no other row is deleted or written.
TEST_F(SwitchboardMailTest, ACommandComesBackToItsOwnSwitchboardOrIsRefused)
{
    enum Command
    {
        SendMovedDuringTheWait,
        SendMovedWhileTheTextIsTyped,
        DeleteSwitchboard,
        DeleteLine,
        AnotherInvestor
    };
    // Counts the switchboards made so far, so that each pass gets fresh names S0, S1 and onward.
    int made = 0;
    for (const Command command : {SendMovedDuringTheWait, SendMovedWhileTheTextIsTyped, DeleteSwitchboard,
                                  DeleteLine, AnotherInvestor}) {
        // Each case is one way another program moves the rows; `c.kept` tells whether the target
        // row survives the move.
        for (const RowMoves::Case& c : RowMoves::cases()) {
            SCOPED_TRACE(std::to_string(int(command)) + ", " + c.name);
            const auto name = [&](int i) { return QStringLiteral("S%1").arg(made + i); };
            DbfTable& reg = *window->table();
            // The grid row where this pass's three new switchboards begin.
            const int first = window->grid()->model()->rowCount();
            for (int i = 0; i < 3; ++i) {
                newSwitchboard("JAN KOWALSKI", "dom", name(i));
                appendLine(window->descriptionList(), {"F1", "1", "OŚWIETLENIE", "B10", "Moduł", "1"});
            }
            const auto numberAt = [&](int at) {
                return reg.textAt(reg.visibleRecords().at(at), reg.fieldIndex("_numer"));
            };
            // The target is the middle of the three new switchboards, given with the numbers of
            // the rows before and after it.
            RowMoves::Row row{reg.filePath(),      "_numer", numberAt(first + 1), numberAt(first),
                              numberAt(first + 2), "_numer", "_nazwa_inw"};
            openRow(first + 1);
            ASSERT_TRUE(window->isSwitchboardOpen());
            if (command == DeleteLine) {
                for (int i = 0; i < 3; ++i)
                    appendLine(window->descriptionList(), {"F1", "1", "D" + name(i), "B10", "Moduł", "1"});
                // For a line delete, the target becomes the middle of three new description lines.
                row = {window->descriptionList().filePath(),
                       "_opis",
                       "D" + name(1),
                       "D" + name(0),
                       "D" + name(2),
                       "_opis",
                       "_parametry"};
                // Grid row 2 is "D" + name(1), because the first row holds the line made with the
                // switchboard.
                window->descriptionGrid()->setCurrentIndex(window->descriptionGrid()->model()->index(2, 0));
            }
            // Advances the counter only after the names for this pass are used.
            made += 3;
            prompts().reset();
            const bool deletes = command == DeleteSwitchboard || command == DeleteLine;
            QList<QByteArray> expected;
            // Applies the case's move and notes the records expected afterwards: the file without
            // the target for a delete, otherwise the other records as the move left them.
            const auto meanwhile = [&] {
                c.move(row);
                expected =
                    deletes ? RowMoves::afterDeleting(row, c.kept) : RowMoves::recordsBesides(row, c.kept);
            };
            SilentMailServer server;
            useServer(server.port());
            window->setMailTransport(SilentMailServer::transport());
            // The helper runs the whole send and moves the row during the server wait, so the pass
            // ends here.
            if (command == SendMovedDuringTheWait) {
                RowMoves::expectSendsStatusInItsOwnRow(server, row, c, "_status", "Nie wysłane", [&] {
                    whenShown(&memo, [&] { QTest::mouseClick(memo.okButton(), Qt::LeftButton); });
                    prompts().answerYes();
                    window->sendAction()->trigger();
                });
                continue;
            }
            switch (command) {
            case SendMovedDuringTheWait:
                break;
            case SendMovedWhileTheTextIsTyped:
                whenShown(&memo, [&] {
                    meanwhile();
                    QTest::mouseClick(memo.okButton(), Qt::LeftButton);
                });
                prompts().answerYes();
                window->sendAction()->trigger();
                break;
            case DeleteSwitchboard:
                // The move happens while the delete's confirmation is up.
                prompts().answerYes(meanwhile);
                window->deleteSwitchboardAction()->trigger();
                break;
            case DeleteLine:
                prompts().answerYes(meanwhile);
                window->deleteLineAction()->trigger();
                break;
            case AnotherInvestor:
                // The move happens while the client dialog is open, and then another investor is
                // picked.
                whenShown(clients.get(), [&] {
                    meanwhile();
                    clients->locate("_naz_klien", "ANNA NOWAK");
                    QTest::mouseClick(clients->okButton(), Qt::LeftButton);
                });
                window->editInvestorAction()->trigger();
                break;
            }
            QCoreApplication::processEvents();

            // For a delete the whole file must equal the moved file minus the target; otherwise
            // the other records must stay as the move left them.
            EXPECT_EQ(deletes ? OtherProgram::recordsBesides(row.file, row.column, QString())
                              : RowMoves::recordsBesides(row, c.kept),
                      expected);
            const QStringList shown = prompts().messages();
            // A send that found its row ends on the silent server's login failure, and its own
            // message may follow.
            if (command == SendMovedWhileTheTextIsTyped && c.kept) {
                EXPECT_EQ(shown.value(0), mailLoginFailedText);
            } else if (c.kept) {
                EXPECT_TRUE(shown.isEmpty()) << shown.join(" | ").toStdString();
            } else {
                // A command whose row is gone is refused with exactly one message.
                EXPECT_EQ(shown.size(), 1) << shown.join(" | ").toStdString();
            }
            // The surviving row, located wherever it now stands, must hold the command's write.
            if (c.kept && !deletes) {
                DbfTable t;
                t.open(QFileInfo(row.file).path(), QFileInfo(row.file).fileName());
                ASSERT_TRUE(RowMoves::locate(t, row));
                if (command == AnotherInvestor)
                    EXPECT_EQ(t.text("_nazwa_inw"), "ANNA NOWAK");
                else
                    EXPECT_EQ(t.text("_status"), "Nie wysłane");
            }
        }
    }
}

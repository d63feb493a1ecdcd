/*
 * Drives the settings window end to end through its widgets and checks three things: what it
 * shows, what ProgramSettings::current() holds afterwards, and what lands on disk in data.ini,
 * logo.jpg and the dokumenty folder. Each test works on an app folder prepared by the fixture.
 * openWindow stands for a program restart: it drops the cached settings before building a new
 * window, so that window sees only what was written. Name dialogs are answered by a zero-delay
 * timer queued before the action that opens them, so the answer runs inside the dialog's own event
 * loop. prompts() supplies chosen files and yes/no answers, and records messages, questions and
 * programs run.
 */
#include "app/SettingsWindow.h"

#include "common/Collaborators.h"
#include "common/CopyProgressWindow.h"
#include "common/NameDialog.h"
#include "store/DbfTable.h"
#include "store/IniFile.h"
#include "store/ProgramSettings.h"
#include "support/AppFolderFixture.h"
#include "support/MemoryVault.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <memory>
#include <optional>

namespace {

// Types as a keyboard with Polish letters does (QTest's key clicks know Latin-1 only).
void typeText(QWidget* widget, const QString& text)
{
    // sendEvent delivers each event at once, so the whole text is in the widget when the loop
    // ends, and the widget's own character rules have already been applied to it.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    // The open result is not checked: a file that cannot be opened reads as an empty array, and a
    // comparison against it fails on the bytes.
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

class SettingsWindowTest : public AppFolderFixture
{
protected:
    void SetUp() override
    {
        // Order matters: the folder and its tables must exist, and the vault and cached settings
        // must be reset, before openWindow reads them.
        AppFolderFixture::SetUp();
        makeStartupTables();
        ProgramSettings::setPasswordVault(nullptr); // the file fallback, whatever the desktop has
        ProgramSettings::forgetCurrent();
        openWindow();
    }
    void TearDown() override
    {
        // The window goes first, so it is gone before the vault pointer, the cached settings and
        // the folder it used are reset.
        window.reset();
        ProgramSettings::setPasswordVault(nullptr);
        ProgramSettings::forgetCurrent();
        AppFolderFixture::TearDown();
    }

    // A new start of the program: the settings are read again by a new window.
    void openWindow()
    {
        window.reset();
        ProgramSettings::forgetCurrent();
        // The window opens the fixture's own dialog, which is why answerNameDialog's timer reaches
        // the dialog the window shows.
        shared.nameDialog = &nameDialog;
        window = std::make_unique<SettingsWindow>(shared);
    }

    QLineEdit* input(const char* name) { return window->findChild<QLineEdit*>(name); }
    QCheckBox* useProgramAccount() { return window->findChild<QCheckBox*>("useProgramMailSettingsCheck"); }
    QComboBox* encryption() { return window->findChild<QComboBox*>("encryptionCombo"); }
    QAction* action(const char* name) { return window->findChild<QAction*>(name); }
    void click(const char* buttonName)
    {
        QTest::mouseClick(window->findChild<QAbstractButton*>(buttonName), Qt::LeftButton);
    }

    void type(const char* inputName, const QString& text)
    {
        QLineEdit* edit = input(inputName);
        // Clearing first makes the typed text replace the old value rather than being added to it.
        edit->clear();
        typeText(edit, text);
    }

    // The name dialog that the next action opens gets `typed` and "OK" (or "Anuluj" when
    // `accept` is false).
    void answerNameDialog(const QString& typed, bool accept = true)
    {
        // With nameDialog as context the timer is dropped if the dialog is gone. selectAll makes
        // the typed text replace the offered name. Typing "" therefore leaves the offered name in
        // place, which the rename test relies on.
        QTimer::singleShot(0, &nameDialog, [this, typed, accept] {
            nameDialog.nameField()->selectAll();
            typeText(nameDialog.nameField(), typed);
            QTest::mouseClick(accept ? nameDialog.okButton() : nameDialog.cancelButton(), Qt::LeftButton);
        });
    }

    QString writePdf(const QString& name, int size)
    {
        // Every file starts with the 9-byte PDF header and is padded with letters a..z in turn
        // until it reaches `size`. For example, size 10 gives "%PDF-1.4\na", and any size up to 9
        // gives the header alone.
        QByteArray bytes = "%PDF-1.4\n";
        for (int i = 0; bytes.size() < size; ++i)
            bytes += char('a' + i % 26);
        const QString file = path(name);
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return file;
    }

    DbfTable& documentsTable()
    {
        // Closing and reopening reads the table fresh from disk, so the test sees rows the window
        // wrote through its own table object.
        table.close();
        table.open(path("dokumenty"), "dokumenty.dbf");
        return table;
    }

    // Members are destroyed in reverse order, so window goes before shared and nameDialog, while
    // the pointer it was given is still valid.
    NameDialog nameDialog;
    Collaborators shared;
    std::unique_ptr<SettingsWindow> window;
    DbfTable table;
};

// A data.ini edited by hand or written by other software: lines the reader cannot place, a
// section missing, values of the wrong kind and a very long value. The window opens on it, and
// "OK" with nothing typed loses none of the values it could read.
TEST_F(SettingsWindowTest, OddDataIniOpensAndOkKeepsEveryValueItRead)
{
    // The value is "/opt/" plus 40000 letters, 40005 characters in all, so it must come back
    // whole, not cut to some line or buffer length.
    const QString longPath = QStringLiteral("/opt/") + QString(40000, QLatin1Char('x'));
    QByteArray odd = "bez sekcji=1\n[DC\n=bez klucza\n[DC]\nName=FIRMA\nśmieci bez znaku równości\n"
                     "Szyfrowanie=99999999999\nSetSystem=może\nPort=abc\n";
    const char binary[] = "\x00\x01\xff binary\n";
    // Passing the length keeps the leading NUL byte and drops only the terminator; a plain char*
    // would stop the array at the first NUL.
    odd += QByteArray(binary, sizeof binary - 1);
    odd += "[REST]\nAdobeReader=" + longPath.toUtf8() + "\n";
    QFile file(path("data.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(odd);
    file.close();

    // The window built in SetUp read the folder before this file existed, so a new one is needed.
    openWindow();
    EXPECT_TRUE(prompts().messages().isEmpty()) << prompts().messages().join('\n').toStdString();
    EXPECT_EQ(input("companyNameEdit")->text(), "FIRMA");
    // The out-of-range Szyfrowanie value shows the same SSL choice as a first run, and the
    // unreadable SetSystem leaves the program account in use.
    EXPECT_EQ(encryption()->currentText(), "SSL");
    EXPECT_TRUE(useProgramAccount()->isChecked());
    EXPECT_EQ(input("portEdit")->text(), "abc");
    EXPECT_EQ(input("pdfViewerEdit")->text(), longPath);

    click("okButton");
    EXPECT_EQ(window->result(), QDialog::Accepted);
    const IniFile ini(path("data.ini"));
    EXPECT_EQ(ini.readString("DC", "Name"), "FIRMA");
    EXPECT_EQ(ini.readString("DC", "Port"), "abc");
    EXPECT_EQ(ini.readString("REST", "AdobeReader"), longPath);
    // The "brak" default would come back if the key were absent, so "" proves the [DS] section was
    // written on OK.
    EXPECT_EQ(ini.readString("DS", "Nazwisko", "brak"), ""); // the missing section is written
}

// data.ini cannot be written (a folder stands in its place): "OK" says so and keeps the window
// open with what was typed, and the run goes on with the settings it had.
TEST_F(SettingsWindowTest, OkThatCannotWriteKeepsTheWindowAndTheTypedText)
{
    // A folder named data.ini makes every write of that file fail.
    ASSERT_TRUE(QDir().mkdir(path("data.ini")));
    openWindow();
    window->show();
    type("companyNameEdit", "nowa");
    click("okButton");
    EXPECT_EQ(prompts().lastMessage(),
              "Nie można zapisać pliku " + QDir::toNativeSeparators(path("data.ini")) + " (to jest folder).");
    EXPECT_TRUE(window->isVisible());
    // The name input upper-cases what is typed, so "nowa" shows as "NOWA" and stays after the
    // failed OK.
    EXPECT_EQ(input("companyNameEdit")->text(), "NOWA");
    // The run's settings stay those read at start, where the company name was empty.
    EXPECT_EQ(ProgramSettings::current().company.name, "");
}

// logo.jpg that cannot be replaced or removed (a folder of that name): each button says so, and
// the picture shown stays what the printouts will use.
TEST_F(SettingsWindowTest, LogoThatCannotBeWrittenOrRemovedIsReportedAndKeptOnScreen)
{
    QImage picture(70, 26, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // The logo must exist when the window opens so it is on screen; only afterwards is it replaced
    // by a folder, so both buttons below fail.
    ASSERT_TRUE(picture.save(path("logo.jpg"), "JPG"));
    openWindow();
    const QString chosen = path("nowe.jpg");
    ASSERT_TRUE(picture.save(chosen, "JPG"));
    QFile::remove(path("logo.jpg"));
    ASSERT_TRUE(QDir().mkdir(path("logo.jpg")));
    auto* logo = window->findChild<QLabel*>("logoPicture");

    prompts().chooseFile(chosen);
    click("loadLogoButton");
    EXPECT_EQ(prompts().lastMessage(),
              "Nie można zapisać pliku " + QDir::toNativeSeparators(path("logo.jpg")) + ".");
    click("clearLogoButton");
    EXPECT_EQ(prompts().lastMessage(),
              "Nie można usunąć pliku " + QDir::toNativeSeparators(path("logo.jpg")) + ".");
    // Neither failure clears the picture on screen.
    EXPECT_FALSE(logo->pixmap().isNull());
}

} // namespace

TEST_F(SettingsWindowTest, FirstRunUsesTheProgramAccountWithSslAndTheCompanyPage)
{
    EXPECT_EQ(window->windowTitle(), "Ustawienia");
    EXPECT_EQ(window->currentPage(), SettingsWindow::CompanyPage);
    EXPECT_TRUE(window->findChild<QAbstractButton*>("companyPageButton")->isChecked());
    EXPECT_EQ(window->findChild<QLabel*>("headingLabel")->text(), "Dane firmy");
    EXPECT_TRUE(useProgramAccount()->isChecked());
    EXPECT_EQ(encryption()->currentText(), "SSL");

    // These four inputs and the encryption box follow the program-account check box together.
    const char* serverInputs[] = {"mailboxEdit", "smtpServerEdit", "passwordEdit", "portEdit"};
    for (const char* name : serverInputs)
        EXPECT_FALSE(input(name)->isEnabled()) << name;
    EXPECT_FALSE(encryption()->isEnabled());

    // Text set while the input is disabled must survive being enabled and disabled again.
    input("smtpServerEdit")->setText("smtp.example.pl");
    useProgramAccount()->click();
    for (const char* name : serverInputs)
        EXPECT_TRUE(input(name)->isEnabled()) << name;
    EXPECT_TRUE(encryption()->isEnabled());
    useProgramAccount()->click();
    EXPECT_FALSE(input("smtpServerEdit")->isEnabled());
    EXPECT_EQ(input("smtpServerEdit")->text(), "smtp.example.pl");
}

TEST_F(SettingsWindowTest, PageButtonsShowTheirPageAndHeading)
{
    const struct
    {
        const char* button;
        SettingsWindow::Page page;
        QString heading;
    } cases[] = {
        {"mailPageButton", SettingsWindow::MailPage, "Ustawienia serwera e-mail, sygnaturka"},
        {"instrumentsPageButton", SettingsWindow::InstrumentsPage, "Przyrządy pomiarowe"},
        {"documentsPageButton", SettingsWindow::DocumentsPage,
         "Uprawnienia elektryczne, certyfikaty, zaświadczenia, dokumenty itp."},
        {"otherPageButton", SettingsWindow::OtherPage, "Pozostałe"},
        {"companyPageButton", SettingsWindow::CompanyPage, "Dane firmy"},
    };
    window->show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        click(c.button);
        EXPECT_EQ(window->currentPage(), c.page);
        EXPECT_EQ(window->findChild<QLabel*>("headingLabel")->text(), c.heading);
        // Only the clicked page's button is checked; every other one is unchecked.
        for (const auto& other : cases)
            EXPECT_EQ(window->findChild<QAbstractButton*>(other.button)->isChecked(), other.page == c.page);
    }
}

TEST_F(SettingsWindowTest, InputsApplyTheirCharacterRulesToTypedText)
{
    // Unchecking the program account enables the mail inputs, so they take the typed keys.
    useProgramAccount()->click();
    const struct
    {
        const char* input;
        QString typed;
        QString shown;
    } cases[] = {
        {"companyNameEdit", "elektro żak", "ELEKTRO ŻAK"},
        {"bankAccountEdit", "pl 12", "PL 12"},
        {"houseNumberEdit", "12a", "12a"},
        {"mailboxEdit", "Biuro@Żak.PL", "biuro@żak.pl"},
        {"smtpServerEdit", "SMTP.Example.PL", "smtp.example.pl"},
        {"signatureEmailEdit", "Jan@X.PL", "jan@x.pl"},
        {"portEdit", "5a8-7 ", "587"},
        {"signaturePhoneEdit", "+48 600-100", "48600100"},
        {"passwordEdit", "Hasło", "Hasło"},
    };
    // The port keeps only digits ("5a8-7 " becomes "587"), and so does the phone ("+48 600-100"
    // becomes "48600100"). Mail names are lower-cased, and the password is taken as typed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        type(c.input, c.typed);
        EXPECT_EQ(input(c.input)->text(), c.shown);
    }
    // The five characters of "Hasło" are masked as five asterisks.
    EXPECT_EQ(input("passwordEdit")->displayText(), "*****");
}

TEST_F(SettingsWindowTest, OkWritesTheSettingsAndTheNextStartShowsThem)
{
    type("companyNameEdit", "firma");
    type("streetEdit", "łąkowa");
    type("taxNumberEdit", "123");
    useProgramAccount()->click();
    type("mailboxEdit", "biuro@example.pl");
    type("passwordEdit", "Zażółć 1!");
    // The pasted line end is not kept: the saved and shown password below is the typed text alone.
    input("passwordEdit")->insert("\r\n"); // pasted with its line end
    type("portEdit", "587");
    // Index 0 is the "Auto" choice, written as Szyfrowanie "0" and shown again after the restart.
    encryption()->setCurrentIndex(0);
    type("signaturePersonEdit", "Jan Żak");
    type("instrument3Edit", "MIERNIK 3");
    type("pdfViewerEdit", "/usr/bin/viewer");
    click("okButton");
    EXPECT_EQ(window->result(), QDialog::Accepted);

    // What others read is what was confirmed.
    const ProgramSettings& run = ProgramSettings::current();
    EXPECT_EQ(run.company.street, "ŁĄKOWA");
    EXPECT_EQ(run.mailSettings().signature.person, "Jan Żak");
    EXPECT_EQ(run.instruments[2], "MIERNIK 3");

    const IniFile ini(path("data.ini"));
    EXPECT_EQ(ini.readString("DC", "Name"), "FIRMA");
    EXPECT_EQ(ini.readString("DC", "Szyfrowanie"), "0");
    // SetSystem "0" records that the program's own mail account was turned off.
    EXPECT_EQ(ini.readString("DC", "SetSystem"), "0");
    // The plain password never appears in data.ini.
    EXPECT_FALSE(fileBytes(path("data.ini")).contains("Zażółć"));
    EXPECT_EQ(input("passwordEdit")->text(), "Zażółć 1!"); // the inputs show what was saved
    EXPECT_EQ(run.mail.password, "Zażółć 1!");

    openWindow();
    EXPECT_EQ(input("companyNameEdit")->text(), "FIRMA");
    EXPECT_EQ(input("passwordEdit")->text(), "Zażółć 1!");
    EXPECT_EQ(input("portEdit")->text(), "587");
    EXPECT_EQ(encryption()->currentText(), "Auto");
    EXPECT_FALSE(useProgramAccount()->isChecked());
    EXPECT_TRUE(input("mailboxEdit")->isEnabled());
    EXPECT_EQ(input("signaturePersonEdit")->text(), "Jan Żak");
    EXPECT_EQ(input("instrument3Edit")->text(), "MIERNIK 3");
    EXPECT_EQ(input("pdfViewerEdit")->text(), "/usr/bin/viewer");
}

// The desktop's secret store answers late, refuses or never answers: "OK" closes the window at
// once, and the password stays in data.ini until the store has confirmed it, so mail still
// gets it after a restart.
TEST_F(SettingsWindowTest, OkDoesNotWaitForTheSecretStoreAndThePasswordIsNeverLost)
{
    // holdAnswers makes the vault queue each write until answer() is called, so the window is seen
    // not waiting for it.
    MemoryVault vault;
    vault.holdAnswers = true;
    ProgramSettings::setPasswordVault(&vault);
    const struct
    {
        QString password;
        std::optional<bool> answer; // none: the store never answers
        bool fileKeepsIt;
    } cases[] = {
        {"Hasło potwierdzone", true, false},
        {"Hasło odrzucone", false, true},
        {"Hasło bez odpowiedzi", std::nullopt, true},
    };
    // The window is built after the vault is set, so its OK sends the password there.
    openWindow();
    useProgramAccount()->click();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password.toStdString());
        window->show();
        type("passwordEdit", c.password);
        click("okButton");
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(window->result(), QDialog::Accepted);
        // Each case's OK queues exactly one write. ASSERT stops the case if not, since answer()
        // would then reply to the wrong write.
        ASSERT_EQ(vault.waitingWrites(), 1);
        const QString scrambled = PasswordScrambling::apply(c.password);
        // Until the vault answers, data.ini holds the scrambled password, and the run already uses
        // the plain one.
        EXPECT_EQ(IniFile(path("data.ini")).readString("DC", "PASSWORD"), scrambled);
        EXPECT_EQ(ProgramSettings::current().mailSettings().account.password, c.password);

        if (c.answer)
            vault.answer(*c.answer);
        // Only a confirmed write clears the file's copy; a refusal or a missing answer leaves it
        // in place.
        EXPECT_EQ(IniFile(path("data.ini")).readString("DC", "PASSWORD"), c.fileKeepsIt ? scrambled : "");
        openWindow(); // a restart
        // In the confirmed case data.ini no longer holds the password, so after the restart it can
        // come only from the vault.
        EXPECT_EQ(ProgramSettings::current().mailSettings().account.password, c.password);
        EXPECT_EQ(input("passwordEdit")->text(), c.password);
    }
}

TEST_F(SettingsWindowTest, CancelPutsTheSavedSettingsBackSoNoOneUsesTheChange)
{
    type("signaturePersonEdit", "Zapisany");
    // This OK saves "Zapisany", which Cancel must bring back later.
    click("okButton");

    type("signaturePersonEdit", "Porzucony");
    type("companyNameEdit", "inna");
    useProgramAccount()->click();
    click("cancelButton");
    EXPECT_EQ(window->result(), QDialog::Rejected);
    EXPECT_EQ(input("signaturePersonEdit")->text(), "Zapisany");
    // The company name was never confirmed, so Cancel restores the empty saved name.
    EXPECT_EQ(input("companyNameEdit")->text(), "");
    EXPECT_TRUE(useProgramAccount()->isChecked());
    EXPECT_FALSE(input("mailboxEdit")->isEnabled());
    EXPECT_EQ(ProgramSettings::current().mailSettings().signature.person, "Zapisany");
    EXPECT_TRUE(ProgramSettings::current().mail.useProgramMailSettings);

    // Esc is "Anuluj" too.
    window->show();
    type("signaturePersonEdit", "Znowu");
    QTest::keyClick(input("signaturePersonEdit"), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(input("signaturePersonEdit")->text(), "Zapisany");
}

TEST_F(SettingsWindowTest, TheLogoIsWrittenAndClearedAtOnce)
{
    QImage picture(70, 26, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString chosen = path("moje logo.jpg");
    ASSERT_TRUE(picture.save(chosen, "JPG"));

    prompts().chooseFile(chosen);
    click("loadLogoButton");
    EXPECT_EQ(fileBytes(path("logo.jpg")), fileBytes(chosen));
    EXPECT_FALSE(window->findChild<QLabel*>("logoPicture")->pixmap().isNull());
    // The logo file was already written by the button, and Cancel does not undo it.
    click("cancelButton"); // the logo does not wait for "OK"
    EXPECT_TRUE(QFileInfo::exists(path("logo.jpg")));

    openWindow();
    EXPECT_FALSE(window->findChild<QLabel*>("logoPicture")->pixmap().isNull());
    click("clearLogoButton");
    EXPECT_FALSE(QFileInfo::exists(path("logo.jpg")));
    EXPECT_TRUE(window->findChild<QLabel*>("logoPicture")->pixmap().isNull());
    // Clearing when logo.jpg is already gone shows no message.
    click("clearLogoButton"); // a missing file is no error
    EXPECT_TRUE(prompts().messages().isEmpty());

    // A camera-sized picture is taken as it is, and shown again when the window opens.
    {
        // The picture is written byte for byte as chosen, not rescaled, and still loads when the
        // window opens again.
        QImage large(6000, 6000, QImage::Format_RGB32);
        large.fill(Qt::blue);
        ASSERT_TRUE(large.save(chosen, "JPG"));
    }
    prompts().chooseFile(chosen);
    click("loadLogoButton");
    EXPECT_EQ(fileBytes(path("logo.jpg")), fileBytes(chosen));
    openWindow();
    EXPECT_FALSE(window->findChild<QLabel*>("logoPicture")->pixmap().isNull());
    EXPECT_TRUE(prompts().messages().isEmpty());
    click("clearLogoButton");

    // A file that is no picture is refused and nothing is written.
    const QString notAPicture = writePdf("zły.jpg", 100);
    prompts().chooseFile(notAPicture);
    click("loadLogoButton");
    EXPECT_TRUE(prompts().lastMessage().startsWith("Nie można odczytać obrazu"));
    EXPECT_FALSE(QFileInfo::exists(path("logo.jpg")));
}

TEST_F(SettingsWindowTest, AddedCertificateIsStoredUnderItsCapitalNameAndViewedWithOneArgument)
{
    // With an empty documents table, only adding is possible.
    EXPECT_FALSE(action("removeDocumentAction")->isEnabled());
    EXPECT_FALSE(action("renameDocumentAction")->isEnabled());
    EXPECT_FALSE(action("viewDocumentAction")->isEnabled());

    const QString pdf = writePdf("skan uprawnień.pdf", 5000);
    prompts().chooseFile(pdf);
    // The answer must be queued before the trigger, because the trigger only returns once the
    // dialog is closed.
    answerNameDialog("uprawnienia sep");
    action("addDocumentAction")->trigger();

    // The typed name is stored upper-cased with a .pdf ending inside dokumenty.
    const QString stored = path("dokumenty/UPRAWNIENIA SEP.pdf");
    EXPECT_EQ(fileBytes(stored), fileBytes(pdf));
    EXPECT_EQ(prompts().lastMessage(), "Kopiowanie pliku ukończone.");
    EXPECT_EQ(nameDialog.windowTitle(), "Nazwa dokumentu PDF");
    EXPECT_FALSE(CopyProgressWindow::shared().isVisible());
    // The progress window is hidden after the copy, but its label still names the source file.
    EXPECT_EQ(CopyProgressWindow::shared().label()->text(), "Plik " + pdf);
    EXPECT_EQ(window->findChild<QTableView*>("documentsGrid")->model()->index(0, 0).data().toString(),
              "UPRAWNIENIA SEP");
    DbfTable& table = documentsTable();
    ASSERT_EQ(table.recordCount(), 1);
    // The row stores the path relative to the app folder.
    EXPECT_EQ(table.text("_path"), "dokumenty/UPRAWNIENIA SEP.pdf");
    EXPECT_TRUE(action("viewDocumentAction")->isEnabled());

    // No viewer set: the user is told where to set it.
    action("viewDocumentAction")->trigger();
    EXPECT_EQ(prompts().lastMessage(),
              "Brak ustawionej przeglądarki plików AdobeReader w Ustawienia/Pozostałe");
    EXPECT_TRUE(prompts().programsRun().isEmpty());

    prompts().chooseFile("/opt/viewer/bin/pdf viewer");
    click("browseViewerButton");
    action("viewDocumentAction")->trigger();
    ASSERT_EQ(prompts().programsRun().size(), 1);
    EXPECT_EQ(prompts().programsRun().first().first, "/opt/viewer/bin/pdf viewer");
    // The viewer path with a space is run as one program, and the stored path with a space is
    // passed as one argument, not split.
    EXPECT_EQ(prompts().programsRun().first().second, QStringList{stored});
}

TEST_F(SettingsWindowTest, RefusedAndCancelledAddsChangeNothing)
{
    const QString pdf = writePdf("a.pdf", 10);
    const struct
    {
        QString typed;
        bool accept;
        QString message; // start of it; "" = none
    } cases[] = {
        {"x", false, ""},
        {"../poza", true, "Nieprawidłowa nazwa dokumentu"},
        {"..", true, "Nieprawidłowa nazwa dokumentu"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        prompts().reset();
        prompts().chooseFile(pdf);
        answerNameDialog(c.typed, c.accept);
        action("addDocumentAction")->trigger();
        // An empty expected message matches any start, so the next check tells "no message" apart
        // from "some message".
        EXPECT_EQ(prompts().lastMessage().left(c.message.size()), c.message);
        EXPECT_EQ(prompts().messages().isEmpty(), c.message.isEmpty());
    }
    // A cancelled file dialog does not even ask for the name.
    prompts().reset();
    // After reset no file is chosen, which acts as a cancelled file dialog.
    action("addDocumentAction")->trigger();
    EXPECT_TRUE(prompts().messages().isEmpty());

    EXPECT_TRUE(documentsTable().isEmpty());
    // Only the table's own file remains in dokumenty: no copy was left by any refused case.
    EXPECT_EQ(QDir(path("dokumenty")).entryList(QDir::Files), QStringList{"dokumenty.dbf"});
    EXPECT_FALSE(QFileInfo::exists(path("POZA.pdf")));
}

TEST_F(SettingsWindowTest, RenameAndDeleteAskAndActOnTheCurrentDocument)
{
    prompts().chooseFile(writePdf("a.pdf", 10));
    answerNameDialog("stara");
    action("addDocumentAction")->trigger();

    // The dialog offers the current name; its own name is taken by its own file.
    answerNameDialog("");
    action("renameDocumentAction")->trigger();
    EXPECT_EQ(nameDialog.windowTitle(), "Edycja nazwy dokumentu PDF");
    EXPECT_EQ(prompts().lastMessage(), "Plik o podanej nazwie już istnieje");

    answerNameDialog("nowa");
    action("renameDocumentAction")->trigger();
    EXPECT_FALSE(QFileInfo::exists(path("dokumenty/STARA.pdf")));
    EXPECT_TRUE(QFileInfo::exists(path("dokumenty/NOWA.pdf")));
    EXPECT_EQ(documentsTable().text("_nazwa_dok"), "NOWA");
    EXPECT_EQ(documentsTable().text("_path"), "dokumenty/NOWA.pdf");

    // A "no" answer leaves the row in place.
    prompts().answerNo();
    action("removeDocumentAction")->trigger();
    EXPECT_EQ(prompts().questions().last(), "Czy chcesz usunąć dokument NOWA?");
    EXPECT_EQ(documentsTable().recordCount(), 1);

    prompts().answerYes();
    action("removeDocumentAction")->trigger();
    EXPECT_TRUE(documentsTable().isEmpty());
    // Removing a document deletes its row only; the file stays in dokumenty.
    EXPECT_TRUE(QFileInfo::exists(path("dokumenty/NOWA.pdf")));
    // With no current row, viewing and renaming are turned off again.
    EXPECT_FALSE(action("viewDocumentAction")->isEnabled());
    EXPECT_FALSE(action("renameDocumentAction")->isEnabled());
}

// Enter typed in an input confirms the window with "OK", on every page, and no other button of
// the page (the logo's, the viewer's) takes it.
TEST_F(SettingsWindowTest, EnterInAnInputConfirmsWithOk)
{
    const struct
    {
        const char* page;
        const char* input;
    } cases[] = {{"companyPageButton", "companyNameEdit"},
                 {"companyPageButton", "streetEdit"},
                 {"otherPageButton", "pdfViewerEdit"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        prompts().reset();
        openWindow();
        window->show();
        // The window must be exposed so that focus and key events reach its inputs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        click(c.page);
        input(c.input)->setFocus();
        typeText(input(c.input), QStringLiteral("x"));
        QTest::keyClick(input(c.input), Qt::Key_Return);
        // The streamed text is evaluated only on failure, when shown() is not empty, so first() is
        // valid there.
        EXPECT_TRUE(prompts().shown().isEmpty()) << prompts().shown().first().kind.toStdString();
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(window->result(), QDialog::Accepted);
    }
}

/*
 * Drives the electrical-protocol windows built by Windows::createAll. The first test opens the
 * register through the main window's protocols action, starts a house protocol, and checks what
 * its OK stores: one row numbered for the current year, a counter ini file, and a folder for the
 * protocol holding rio.dbf. The second test copies the supplied seed texts from the build's bin
 * folder into the app folder. For each kind it then checks that the editor opens with the seed
 * text as its verdict and that a row is stored without any message. Handlers are nested in the
 * order the windows open and set up before the action is triggered.
 */
#include "app/MainWindow.h"
#include "app/Windows.h"
#include "catalogues/CatalogueTestSupport.h"
#include "installation/protocols/HouseProtocolEditor.h"
#include "installation/protocols/ProtocolRegisterWindow.h"
#include "installation/protocols/PvProtocolEditor.h"
#include "store/ProgramSettings.h"
#include "support/AppFolderFixture.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

class ProtocolsRoadTest : public AppFolderFixture
{
protected:
    void SetUp() override
    {
        AppFolderFixture::SetUp();
        ProgramSettings::forgetCurrent();
    }
};

// The windows as the program builds them: "Protokoły" opens the register, whose new house
// protocol opens the editor; its OK writes the row and the counter.
TEST_F(ProtocolsRoadTest, ProtocolsButtonOpensTheRegisterAndANewProtocolIsStored)
{
    Windows windows;
    windows.createAll();
    // A short opis.txt is placed in the folder before the register opens, so the house editor has
    // a supplied text to start its verdict from.
    QFile seed(path("opis.txt"));
    ASSERT_TRUE(seed.open(QIODevice::WriteOnly));
    seed.write("Sprawna.\n");
    seed.close();
    ASSERT_NE(windows.protocolRegister, nullptr);
    ASSERT_NE(windows.houseProtocolEditor, nullptr);
    ASSERT_NE(windows.pvProtocolEditor, nullptr);
    ASSERT_NE(windows.instrumentChooser, nullptr);
    QAction* protocols = windows.main->actions().protocols;
    ASSERT_NE(protocols, nullptr);
    EXPECT_TRUE(protocols->isEnabled());

    ProtocolRegisterWindow* reg = windows.protocolRegister;
    HouseProtocolEditor* editor = windows.houseProtocolEditor;
    whenShown(reg, [&] {
        EXPECT_EQ(reg->windowTitle(), "Protokoły elektryczne");
        whenShown(editor, [&] {
            typeText(editor->textInput(HeaderText::Owners), "Jan Kowalski");
            editor->okButton()->click();
        });
        reg->newAction(ProtocolKind::House)->trigger();
        reg->okButton()->click();
    });
    protocols->trigger();

    DbfTable t;
    t.open(path("protokoły"), "protokoły.dbf");
    ASSERT_EQ(t.recordCount(), 1);
    // The first protocol is numbered 1 followed by a dash and the current year. Its own folder
    // under protokoły is named by that number, as the last check shows.
    const QString number = "1-" + QString::number(QDate::currentDate().year());
    EXPECT_EQ(t.text("_numer"), number);
    EXPECT_EQ(t.text("_name"), "Jan Kowalski");
    EXPECT_TRUE(QFileInfo::exists(path("protokoły/pn.ini")));
    EXPECT_TRUE(QFileInfo::exists(path("protokoły/" + number + "/rio.dbf")));
}

// A fresh install holds only what the build puts beside the executable: both kinds of protocol
// are made on the first try, each starting its verdict with its own supplied text.
TEST_F(ProtocolsRoadTest, AFreshInstallMakesAHouseAndAPvProtocolFromTheSuppliedTexts)
{
    // The seed texts must already sit beside the built program; if either is missing the test
    // fails rather than skips.
    const QString bin = QStringLiteral(TARNIVO_BINARY_DIR "/bin/");
    for (const char* seed : {"opis.txt", "opis_pv.txt"}) {
        ASSERT_TRUE(QFileInfo::exists(bin + seed)) << seed << " is not beside the program";
        ASSERT_TRUE(QFile::copy(bin + seed, path(seed)));
    }
    Windows windows;
    windows.createAll();
    ProtocolRegisterWindow* reg = windows.protocolRegister;

    // Both editors are used through the common ProtocolEditor type, so one loop drives the house
    // and PV kinds, each with its own seed file and register table.
    struct Case
    {
        ProtocolKind kind;
        ProtocolEditor* editor;
        QString seed, registerFolder, registerFile;
    };
    for (const Case& c :
         {Case{ProtocolKind::House, windows.houseProtocolEditor, "opis.txt", "protokoły", "protokoły.dbf"},
          Case{ProtocolKind::Pv, windows.pvProtocolEditor, "opis_pv.txt", "protokoły_pv",
               "protokoły_pv.dbf"}}) {
        SCOPED_TRACE(c.seed.toStdString());
        QFile seed(path(c.seed));
        ASSERT_TRUE(seed.open(QIODevice::ReadOnly));
        // The verdict is compared against the trimmed file text, so a trailing newline in the seed
        // file does not count as a difference.
        const QString text = QString::fromUtf8(seed.readAll()).trimmed();
        EXPECT_TRUE(text.contains(QStringLiteral("nadaje się do eksploatacji")));
        QString shownVerdict;
        whenShown(reg, [&] {
            whenShown(c.editor, [&] {
                // The verdict is read before any typing, so it is exactly what the editor showed
                // when it opened.
                shownVerdict = c.editor->verdictInput()->toPlainText();
                typeText(c.editor->textInput(HeaderText::Owners), "Jan Kowalski");
                c.editor->okButton()->click();
            });
            reg->newAction(c.kind)->trigger();
            reg->okButton()->click();
        });
        // Each round sets up fresh handlers before this trigger, and the whole register-and-editor
        // flow for that kind runs inside the call.
        windows.main->actions().protocols->trigger();

        EXPECT_EQ(shownVerdict, text);
        // No message at all may be raised; a fresh install with only the supplied texts must
        // succeed at the first try.
        EXPECT_EQ(prompts().messages(), QStringList{});
        DbfTable t;
        t.open(path(c.registerFolder), c.registerFile);
        ASSERT_EQ(t.recordCount(), 1);
        EXPECT_EQ(t.text("_name"), "Jan Kowalski");
    }
}

#include "app/MainWindow.h"
#include "app/Windows.h"
#include "catalogues/CatalogueTestSupport.h"
#include "installation/protocols/HouseProtocolEditor.h"
#include "installation/protocols/ProtocolRegisterWindow.h"
#include "store/ProgramSettings.h"
#include "support/AppFolderFixture.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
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
    const QString number = "1-" + QString::number(QDate::currentDate().year());
    EXPECT_EQ(t.text("_numer"), number);
    EXPECT_EQ(t.text("_name"), "Jan Kowalski");
    EXPECT_TRUE(QFileInfo::exists(path("protokoły/pn.ini")));
    EXPECT_TRUE(QFileInfo::exists(path("protokoły/" + number + "/rio.dbf")));
}

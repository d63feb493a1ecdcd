#include "app/Windows.h"

#include "app/MainWindow.h"
#include "commerce/RegisterLinesWindow.h"
#include "common/ListWindow.h"
#include "store/DbfTable.h"
#include "store/ProgramSettings.h"
#include "store/TableLayouts.h"
#include "support/AppFolderFixture.h"
#include "support/DialogScript.h"
#include "support/OtherProgram.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

class WindowsTest : public AppFolderFixture
{
protected:
    void SetUp() override
    {
        AppFolderFixture::SetUp();
        ProgramSettings::forgetCurrent();
    }

    // The table a window lists in its (first) grid; none for a window of another kind.
    static DbfTable* listedTable(QWidget* window)
    {
        if (auto* list = qobject_cast<ListWindow*>(window))
            return list->table();
        if (auto* documents = qobject_cast<RegisterLinesWindow*>(window))
            return documents->registerTable();
        return nullptr;
    }
};

TEST_F(WindowsTest, EveryWindowIsMadeInAFreshFolder)
{
    Windows windows;
    windows.createAll();

    EXPECT_TRUE(prompts().messages().isEmpty()) << prompts().lastMessage().toStdString();
    ASSERT_NE(windows.main, nullptr);
    EXPECT_EQ(windows.main->windowTitle(), QStringLiteral("Tarnivo v2.1.0"));
    const void* made[] = {windows.nameDialog,
                          windows.warehouse,
                          windows.materialEditor,
                          windows.quantityDialog,
                          windows.jobRegister,
                          windows.services,
                          windows.clients,
                          windows.clientDialog,
                          windows.wholesalers,
                          windows.wholesalerDialog,
                          windows.serviceDialog,
                          windows.settings,
                          windows.about,
                          windows.copyProgress,
                          windows.dateDialog,
                          windows.notes,
                          windows.lineDialog,
                          windows.invoiceRegister,
                          windows.invoiceEditor,
                          windows.sendStatus,
                          windows.insulationPointDialog,
                          windows.shockProtectionPointDialog,
                          windows.zsRangeDialog,
                          windows.rcdPointDialog,
                          windows.earthingPointDialog,
                          windows.correctionFactorHelp,
                          windows.pvInverterDialog,
                          windows.dcInsulationPointDialog,
                          windows.dcFireSwitchDialog};
    for (const void* w : made)
        EXPECT_NE(w, nullptr);
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("notatki/notatki.dbf"))));
}

// A plain file where the first folder belongs stops the folder tree with the error box; the
// windows whose tables are missing fail the same way, and the main window still opens.
TEST_F(WindowsTest, AFileNamedDataShowsTheErrorBoxAndTheMainWindowStillOpens)
{
    QFile plain(path(QStringLiteral("data")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();

    Windows windows;
    windows.createAll();

    ASSERT_FALSE(prompts().messages().isEmpty());
    EXPECT_TRUE(prompts().messages().first().contains(QStringLiteral("data")))
        << prompts().messages().first().toStdString();
    ASSERT_NE(windows.main, nullptr);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("datafile"))));
    EXPECT_NE(windows.nameDialog, nullptr); // windows without tables are made as usual
}

// A notes table removed by another program, its memo file left with the texts: the program starts
// as usual, and once it has started one message says where the memo file was kept.
TEST_F(WindowsTest, AMemoFileKeptAtStartUpIsToldOnceAfterTheStart)
{
    makeStartupTables();
    {
        DbfTable notes;
        notes.open(path(QStringLiteral("notatki")), QStringLiteral("notatki.dbf"));
        notes.writeRow(DbfTable::RowChange::Append, [&] {
            notes.setText(NoteColumn::Text, QStringLiteral("Zadzwonić do klienta. ").repeated(40));
        });
    }
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("notatki/notatki.dbf"))));

    Windows windows;
    windows.createAll();
    ASSERT_NE(windows.main, nullptr);
    ASSERT_NE(windows.notes, nullptr);
    EXPECT_TRUE(prompts().messages().isEmpty()) << prompts().lastMessage().toStdString();

    windows.showMain();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_EQ(prompts().messages().size(), 1) << prompts().messages().join("\n").toStdString();
    const QString kept = QDir::toNativeSeparators(path(QStringLiteral("notatki/notatki_zachowany.dbt")));
    EXPECT_TRUE(prompts().lastMessage().contains(kept)) << prompts().lastMessage().toStdString();
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("notatki/notatki_zachowany.dbt"))).size() > 512);
}

// Another program appends a row to every table of the program before the user opens any window:
// a window that opens shows its file as it is now and says nothing, for the user has seen nothing
// of it change and changed nothing.
TEST_F(WindowsTest, AWindowThatOpensShowsItsFileAsItIsNowAndSaysNothing)
{
    Windows windows;
    windows.createAll();
    ASSERT_TRUE(prompts().messages().isEmpty()) << prompts().lastMessage().toStdString();

    QDirIterator tables(appDir(), {QStringLiteral("*.dbf")}, QDir::Files, QDirIterator::Subdirectories);
    int appended = 0;
    while (tables.hasNext()) {
        const QString file = tables.next();
        DbfTable table;
        table.open(QFileInfo(file).path(), QFileInfo(file).fileName());
        const QString column = table.fields().first().name;
        table.close();
        OtherProgram::appendRow(file, column, QStringLiteral("1"));
        ++appended;
    }
    ASSERT_GT(appended, 10);

    for (const char* name : {"warehouseAction", "wholesalersAction", "ordersAction", "quoteRequestsAction",
                             "protocolsAction", "documentationAction", "switchboardsAction", "offersAction",
                             "clientsAction", "servicesAction", "invoicesAction", "notesAction"}) {
        SCOPED_TRACE(name);
        auto* action = windows.main->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr);
        DialogScript script;
        script.then([](QWidget* window) {
            QCoreApplication::processEvents(); // what the window does once it is shown
            // The appended row is listed, and a click on it finds nothing new.
            if (DbfTable* listed = listedTable(window)) {
                DbfTable file;
                file.open(listed->folder(), listed->fileName());
                EXPECT_EQ(listed->recordCount(), file.recordCount());
                listed->last();
                QCoreApplication::processEvents();
            }
            qobject_cast<QDialog*>(window)->reject();
        });
        script.run([&] { action->trigger(); });
        QCoreApplication::processEvents();
        EXPECT_TRUE(prompts().messages().isEmpty()) << prompts().messages().join("\n").toStdString();
        prompts().reset();
    }

    // A file another program removed is no empty register: the window that opens on it says so, once.
    for (const auto& [name, file] : {std::pair{"invoicesAction", "datafile/faktury_m.dbf"},
                                     std::pair{"ordersAction", "zamówienia/zamówienia.dbf"},
                                     std::pair{"quoteRequestsAction", "wyceny/wyceny.dbf"},
                                     std::pair{"offersAction", "oferty/oferty.dbf"}}) {
        SCOPED_TRACE(name);
        const QString removed = path(QString::fromUtf8(file));
        ASSERT_TRUE(QFile::remove(removed));
        DialogScript script;
        script.then([](QWidget* window) {
            QCoreApplication::processEvents();
            qobject_cast<QDialog*>(window)->reject();
        });
        script.run([&] { windows.main->findChild<QAction*>(QString::fromLatin1(name))->trigger(); });
        QCoreApplication::processEvents();
        EXPECT_EQ(prompts().messages(),
                  QStringList{QStringLiteral("Brak pliku ") + removed + QStringLiteral(".")});
        prompts().reset();
    }
}

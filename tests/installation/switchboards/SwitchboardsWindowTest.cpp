#include "common/documents/rules/YearlyDocumentCounter.h"
#include "installation/switchboards/SwitchboardsWindowTestSupport.h"
#include "store/IniFile.h"
#include "store/SchemaUpgrade.h"
#include "support/GridTitles.h"
#include "support/OtherProgram.h"
#include "support/RowMoves.h"

#include <QFileInfo>
#include <QMenu>
#include <QTabWidget>

namespace {

class SwitchboardsWindowTest : public SwitchboardsWindowFixture
{
protected:
    void SetUp() override
    {
        SwitchboardsWindowFixture::SetUp();
        makeWindow();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    QString counter(const char* key)
    {
        IniFile ini;
        ini.load(path("tablice/tn.ini"));
        return ini.readString("TN", key, {});
    }

    // The commands of the description list, by their state: "+" enabled, "-" disabled.
    std::string lineStates()
    {
        std::string s;
        for (QAction* a :
             {window->addLineAction(), window->deleteLineAction(), window->editLineAction(),
              window->moveLineUpAction(), window->moveLineDownAction(), window->printAction(),
              window->sendAction(), window->descriptionItem("moveLineUpItem"),
              window->descriptionItem("moveLineDownItem"), window->descriptionItem("addSelectedLineItem"),
              window->descriptionItem("descriptionPdfMenu")})
            s += a->isEnabled() ? '+' : '-';
        return s;
    }
    // Per width: its pop-up items and its two "Drukuj" items all on ("+") or all off ("-").
    std::string moduleStates()
    {
        std::string s;
        for (int width = 1; width <= 4; ++width) {
            QList<QAction*> items{window->printWidthItem(width, false), window->printWidthItem(width, true)};
            for (QAction* a : window->moduleMenu(width)->actions())
                if (!a->isSeparator())
                    items.append(a);
            int on = 0;
            for (QAction* a : items)
                on += a->isEnabled();
            s += on == items.size() ? '+' : on == 0 ? '-' : '?';
        }
        return s;
    }
};

} // namespace

TEST_F(SwitchboardsWindowTest, EveryListShowsItsColumnTitlesWhole)
{
    EXPECT_EQ(cutColumnTitles(window->grid()), "");
    EXPECT_EQ(cutColumnTitles(window->descriptionGrid()), "");
    for (int width = 1; width <= 4; ++width)
        EXPECT_EQ(cutColumnTitles(window->moduleGrid(width)), "") << width;
}

TEST_F(SwitchboardsWindowTest, NewSwitchboardThroughTheClientPickerAndTwoNameDialogs)
{
    EXPECT_EQ(window->windowTitle(), "Rozdzielnice elektryczne");
    EXPECT_TRUE(window->newSwitchboardAction()->isEnabled());
    EXPECT_FALSE(window->deleteSwitchboardAction()->isEnabled());
    EXPECT_FALSE(window->editSwitchboardAction()->isEnabled());
    EXPECT_EQ(lineStates(), "-----------");

    // Cancelling the second name dialog makes nothing and keeps the number.
    answerNewSwitchboard("ANNA NOWAK", "dom", "");
    window->newSwitchboardAction()->trigger();
    EXPECT_EQ(captions, QStringList({"Nazwa roboty elektrycznej", "Nazwa rozdzielnicy elektrycznej"}));
    EXPECT_TRUE(registerColumn("_numer").isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path("tablice/tn.ini")));

    newSwitchboard("ANNA NOWAK", "dom", "rg-1 parter");
    const QString number = "TE1-" + year();
    EXPECT_EQ(registerColumn("_numer"), QStringList{number});
    EXPECT_EQ(registerColumn("_nazwa_inw"), QStringList{"ANNA NOWAK"});
    EXPECT_EQ(registerColumn("_mail"), QStringList{"anna@x.pl"});
    EXPECT_EQ(registerColumn("_naz_rob"), QStringList{"DOM"});
    EXPECT_EQ(registerColumn("_tab_el"), QStringList{"RG-1 PARTER"});
    EXPECT_EQ(registerColumn("_status"), QStringList{"Nie wysłana"});
    for (const QString& file : TableLayouts::switchboardTableFiles(number)) {
        DbfTable t;
        t.open(path("tablice/" + number), file);
        EXPECT_EQ(t.fields(), TableLayouts::moduleDescriptions()) << file.toStdString();
        EXPECT_TRUE(t.isEmpty());
    }
    EXPECT_EQ(counter("No"), "1");
    EXPECT_EQ(counter("NoY"), year());

    // The new switchboard is open: only "Dodaj opis" of its commands is usable.
    EXPECT_TRUE(window->isSwitchboardOpen());
    EXPECT_EQ(lineStates(), "+----------");
    EXPECT_EQ(moduleStates(), "----");
    EXPECT_TRUE(window->deleteSwitchboardAction()->isEnabled());

    // A folder of the next number left behind: refused with the message, counter untouched.
    QDir().mkpath(path("tablice/TE2-" + year()));
    newSwitchboard("JAN KOWALSKI", "sklep", "rg");
    EXPECT_EQ(prompts().lastMessage(), DocumentFolderTakenMessage(AppDir::file("tablice/TE2-" + year())));
    EXPECT_EQ(registerColumn("_numer"), QStringList{number});
    EXPECT_EQ(counter("No"), "1");
    EXPECT_TRUE(QDir(path("tablice/TE2-" + year())).isEmpty()); // nothing made in it
}

TEST_F(SwitchboardsWindowTest, SearchEditAndDelete)
{
    newSwitchboard("JAN KOWALSKI", "garaż", "rg1");
    newSwitchboard("ANNA NOWAK", "dom", "rg2");
    newSwitchboard("JAN KOWALSKI", "sklep", "rg3");

    // Search by investor: letter case counts; Esc shows every row again.
    window->columnChooser()->setCurrentIndex(0);
    typeText(window->searchField(), "KOW");
    EXPECT_EQ(window->model()->rowCount(), 2);
    window->searchField()->setText("Kow");
    EXPECT_EQ(window->model()->rowCount(), 0);
    window->searchField()->setText("KOW");
    EXPECT_FALSE(window->isSwitchboardOpen()); // the search moved the register off the open row

    // Renaming the job of the second shown row (RG3) with the search on writes that row.
    clickRow(1);
    ASSERT_EQ(window->currentValue("_tab_el"), "RG3");
    answerName("hala", {});
    window->editJobAction()->trigger();
    EXPECT_EQ(captions.last(), "Edycja nazwy roboty elektrycznej");
    EXPECT_EQ(names.text(), "HALA");
    answerName("rg3 nowa", {});
    window->editNameAction()->trigger();
    EXPECT_EQ(captions.last(), "Edycja nazwy rozdzielnicy elektrycznej");
    whenShown(clients.get(), [this] {
        clients->locate("_naz_klien", "ANNA NOWAK");
        QTest::mouseClick(clients->okButton(), Qt::LeftButton);
    });
    window->editInvestorAction()->trigger();
    EXPECT_EQ(registerColumn("_naz_rob"), QStringList({"GARAŻ", "DOM", "HALA"}));
    EXPECT_EQ(registerColumn("_tab_el"), QStringList({"RG1", "RG2", "RG3 NOWA"}));
    EXPECT_EQ(registerColumn("_nazwa_inw"), QStringList({"JAN KOWALSKI", "ANNA NOWAK", "ANNA NOWAK"}));
    EXPECT_EQ(registerColumn("_mail"), QStringList({"Jan@X.PL", "anna@x.pl", "anna@x.pl"}));
    EXPECT_TRUE(QFileInfo(path("tablice/TE3-" + year() + "/TE3-" + year() + ".dbf")).exists());

    QTest::keyClick(window->searchField(), Qt::Key_Escape);
    EXPECT_TRUE(window->searchField()->text().isEmpty());
    EXPECT_EQ(window->model()->rowCount(), 3);
    EXPECT_TRUE(window->isVisible()); // Esc emptied the search; it did not close the window

    // Delete: asked with the switchboard's name; without an open switchboard Yes does nothing.
    clickRow(0);
    prompts().answerYes();
    window->deleteSwitchboardAction()->trigger();
    EXPECT_EQ(prompts().questions().last(), "Czy chcesz usunąć rozdzielnicę elektryczną RG1?");
    EXPECT_EQ(registerColumn("_tab_el").size(), 3);

    // Open it, add a line and split, then delete: everything of it closes and disables.
    openRow(0);
    ASSERT_TRUE(window->isSwitchboardOpen());
    addLine({"F1", "1", "GNIAZDA", "3x2,5", "Moduł", "1"});
    window->descriptionItem("splitByWidthItem")->trigger();
    EXPECT_EQ(moduleStates(), "+---");
    prompts().answerNo();
    window->deleteSwitchboardAction()->trigger();
    EXPECT_EQ(registerColumn("_tab_el").size(), 3);
    EXPECT_TRUE(window->isSwitchboardOpen());
    prompts().answerYes();
    window->deleteSwitchboardAction()->trigger();
    EXPECT_EQ(registerColumn("_tab_el"), QStringList({"RG2", "RG3 NOWA"}));
    EXPECT_FALSE(window->isSwitchboardOpen());
    EXPECT_EQ(lineStates(), "-----------");
    EXPECT_EQ(moduleStates(), "----");
    EXPECT_FALSE(window->moduleList(1).isOpen());
    EXPECT_TRUE(QFileInfo::exists(path("tablice/TE1-" + year() + "/modul1x.dbf"))); // files stay

    // "Wyślij" refuses with no switchboard open, even when triggered.
    window->sendAction()->trigger();
    EXPECT_FALSE(memo.isVisible());
    EXPECT_EQ(registerColumn("_status"), QStringList({"Nie wysłana", "Nie wysłana"}));
}

// Another program changes the register while a switchboard's name is being typed: a change to that
// switchboard refuses the rename and says so once; a change to another one leaves it written.
TEST_F(SwitchboardsWindowTest, ARenameIsRefusedOnlyForAChangeToItsOwnRowAndSaidOnce)
{
    const QString file = path("tablice/tablice.dbf");
    const QString changed = "Plik " + file +
                            " został zmieniony przez inny program. Odczytano go ponownie; sprawdź dane i w "
                            "razie potrzeby powtórz ostatnią zmianę.";
    const struct
    {
        const char* name;
        const char* changedBoard;
        QStringList boards;
        bool refused;
    } cases[] = {
        {"its own row", "RG1", {"RG1 INNA", "RG2"}, true},
        {"another row", "RG2", {"RG1 NOWA", "RG2 INNA"}, false},
    };
    newSwitchboard("JAN KOWALSKI", "garaż", "rg1");
    newSwitchboard("ANNA NOWAK", "dom", "rg2");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window->table()->first(); // takes the file as the last case left it
        ASSERT_EQ(window->currentValue("_tab_el"), "RG1");
        QCoreApplication::processEvents();
        prompts().reset();
        answerName("rg1 nowa", [&] {
            OtherProgram::setText(file, "_tab_el", c.changedBoard, "_tab_el",
                                  QString(c.changedBoard) + " INNA");
        });
        window->editNameAction()->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(registerColumn("_tab_el"), c.boards);
        if (c.refused)
            EXPECT_EQ(prompts().messages(), QStringList{changed});
        else
            EXPECT_TRUE(prompts().messages().isEmpty()) << prompts().messages().join(" | ").toStdString();
        OtherProgram::setText(file, "_nazwa_inw", "JAN KOWALSKI", "_tab_el", "RG1");
        OtherProgram::setText(file, "_nazwa_inw", "ANNA NOWAK", "_tab_el", "RG2");
    }
}

// Another program changes the switchboard's description while a line's dialog is open. A change to
// another line neither stops the edit nor asks the user to repeat it; a change to the edited line
// itself refuses the edit, said once.
TEST_F(SwitchboardsWindowTest, ALineEditIsRefusedOnlyForAChangeToItsOwnLineAndSaidOnce)
{
    const struct
    {
        const char* name;
        const char* changedLine;
        QStringList lines;
        bool refused;
    } cases[] = {
        {"another line", "PRALKA", {"GNIAZDA SALON", "PRALKA INNA"}, false},
        {"the edited line", "GNIAZDA KUCHNIA", {"GNIAZDA KUCHNIA INNA", "PRALKA"}, true},
    };
    newSwitchboard("ANNA NOWAK", "dom", "rg");
    DbfTable& lines = window->descriptionList();
    const QString file = lines.filePath();
    const QString changed = "Plik " + file +
                            " został zmieniony przez inny program. Odczytano go ponownie; sprawdź dane i w "
                            "razie potrzeby powtórz ostatnią zmianę.";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        while (!lines.isEmpty()) {
            lines.first();
            lines.remove();
        }
        addLine({"F1", "1", "GNIAZDA KUCHNIA", "L1 N PE", "Moduł", "1"});
        addLine({"F2", "2", "PRALKA", "L1 N PE", "Moduł", "1"});
        window->descriptionGrid()->setCurrentIndex(window->descriptionGrid()->model()->index(0, 0));
        QCoreApplication::processEvents();
        prompts().reset();
        whenShown(&lineDialog, [&] {
            OtherProgram::setText(file, "_opis", c.changedLine, "_opis", QString(c.changedLine) + " INNA");
            lineDialog.descriptionField()->setText("GNIAZDA SALON");
            QTest::mouseClick(lineDialog.okButton(), Qt::LeftButton);
        });
        window->editLineAction()->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(columnValues(lines.folder(), lines.fileName(), "_opis"), c.lines);
        EXPECT_EQ(descriptions(), c.lines); // the grid's table holds the file as it is
        EXPECT_EQ(prompts().messages(), c.refused ? QStringList{changed} : QStringList{});
    }
}

TEST_F(SwitchboardsWindowTest, DescriptionLinesAndTheirButtons)
{
    newSwitchboard("ANNA NOWAK", "dom", "rg");

    // One line: current at the end; up changes nothing but the buttons.
    addLine({"F1", "1", "GNIAZDA KUCHNIA", "L1 N PE", "Moduł", "1"});
    EXPECT_EQ(descriptions(), QStringList{"GNIAZDA KUCHNIA"});
    EXPECT_EQ(lineStates(), "++++-+++-++");
    window->moveLineUpAction()->trigger();
    EXPECT_EQ(descriptions(), QStringList{"GNIAZDA KUCHNIA"});
    EXPECT_EQ(lineStates(), "+++-+++-+++");

    // The dialog: a "Moduł" without a count passes; "ZUG" clears and disables the count.
    whenShown(&lineDialog, [this] {
        EXPECT_EQ(lineDialog.windowTitle(), "Rozdzielnica elektryczna");
        EXPECT_TRUE(lineDialog.markingField()->text().isEmpty());
        EXPECT_FALSE(lineDialog.okButton()->isEnabled());
        EXPECT_FALSE(lineDialog.countList()->isEnabled());
        lineDialog.markingField()->setText(" ");
        lineDialog.circuitField()->setText("2");
        lineDialog.descriptionField()->setText("OŚWIETLENIE");
        lineDialog.parametersField()->setText("B10");
        EXPECT_FALSE(lineDialog.okButton()->isEnabled());
        lineDialog.typeList()->setCurrentIndex(0);
        EXPECT_TRUE(lineDialog.countList()->isEnabled());
        lineDialog.countList()->setCurrentIndex(1);
        lineDialog.typeList()->setCurrentIndex(1);
        EXPECT_EQ(lineDialog.countList()->currentIndex(), -1);
        EXPECT_FALSE(lineDialog.countList()->isEnabled());
        EXPECT_TRUE(lineDialog.okButton()->isEnabled());
        QTest::mouseClick(lineDialog.okButton(), Qt::LeftButton);
    });
    window->addLineAction()->trigger();
    addLine({"F3", "3", "PRALKA", "B16", "Moduł", ""});
    EXPECT_EQ(rowsOf(window->descriptionList()),
              QStringList({"F1|1|GNIAZDA KUCHNIA|L1 N PE|Moduł|1", "|2|OŚWIETLENIE|B10|ZUG|",
                           "F3|3|PRALKA|B16|Moduł|"}));

    // Three lines, the first current: up is refused once, then down exchanges with the second.
    window->descriptionGrid()->setCurrentIndex(window->descriptionGrid()->model()->index(0, 0));
    window->moveLineUpAction()->trigger();
    EXPECT_EQ(lineStates(), "+++-+++-+++");
    window->moveLineDownAction()->trigger();
    EXPECT_EQ(descriptions(), QStringList({"OŚWIETLENIE", "GNIAZDA KUCHNIA", "PRALKA"}));
    EXPECT_EQ(window->descriptionList().text("_opis"), "GNIAZDA KUCHNIA");
    window->descriptionItem("moveLineDownItem")->trigger();
    EXPECT_EQ(descriptions(), QStringList({"OŚWIETLENIE", "PRALKA", "GNIAZDA KUCHNIA"}));
    window->moveLineDownAction()->trigger(); // at the end: nothing moves, down disables itself
    EXPECT_EQ(lineStates(), "++++-+++-++");

    // Edit fills the dialog from the line and writes that line in place.
    whenShown(&lineDialog, [this] {
        EXPECT_EQ(lineDialog.descriptionField()->text(), "GNIAZDA KUCHNIA");
        EXPECT_EQ(lineDialog.typeList()->currentText(), "Moduł");
        EXPECT_EQ(lineDialog.countList()->currentText(), "1");
        lineDialog.countList()->setCurrentIndex(1);
        lineDialog.descriptionField()->setText("GNIAZDA SALON");
        QTest::mouseClick(lineDialog.okButton(), Qt::LeftButton);
    });
    window->editLineAction()->trigger();
    EXPECT_EQ(rowsOf(window->descriptionList()).last(), "F1|1|GNIAZDA SALON|L1 N PE|Moduł|2");

    // Delete asks with the description in quotation marks.
    prompts().answerNo();
    window->deleteLineAction()->trigger();
    EXPECT_EQ(prompts().questions().last(),
              "Czy chcesz usunąć wpis \"GNIAZDA SALON\" z rozdzielnicy elektrycznej?");
    EXPECT_EQ(descriptions().size(), 3);
    prompts().answerYes();
    window->deleteLineAction()->trigger();
    EXPECT_EQ(descriptions(), QStringList({"OŚWIETLENIE", "PRALKA"}));

    // The stored lines are as an independent dBase reader sees them.
    const QString out =
        runPython("import dbfread,sys\n"
                  "for r in dbfread.DBF(sys.argv[1], encoding='utf-8'): print(r['_opis'], r['_type'])",
                  {path("tablice/TE1-" + year() + "/TE1-" + year() + ".dbf")});
    EXPECT_EQ(out, "OŚWIETLENIE ZUG\nPRALKA Moduł\n");
}

TEST_F(SwitchboardsWindowTest, ModuleListsAndTheirPrintItems)
{
    newSwitchboard("ANNA NOWAK", "dom", "rg");
    addLine({"F1", "1", "A", "B16", "Moduł", "1"});
    addLine({"Z1", "-", "B", "-", "ZUG", ""});
    addLine({"F2", "2", "C", "B20", "Moduł", "3"});
    addLine({"F3", "3", "D", "B10", "Moduł", ""}); // no count: belongs to no list
    addLine({"F4", "4", "E", "B10", "Moduł", "1"});

    window->descriptionItem("splitByWidthItem")->trigger();
    EXPECT_TRUE(prompts().messages().isEmpty());
    EXPECT_EQ(moduleNames(1), QStringList({"A", "E"}));
    EXPECT_EQ(moduleNames(3), QStringList{"C"});
    EXPECT_EQ(moduleStates(), "+-+-");
    EXPECT_EQ(window->descriptionList().text("_opis"), "E");

    // "Dodaj wybrany" on the 3-module line shows its tab and copies it again; on ZUG nothing.
    window->moduleTabs()->setCurrentIndex(0);
    window->descriptionGrid()->setCurrentIndex(window->descriptionGrid()->model()->index(2, 0));
    ASSERT_EQ(window->descriptionList().text("_opis"), "C");
    window->descriptionItem("addSelectedLineItem")->trigger();
    EXPECT_EQ(window->moduleTabs()->currentIndex(), 2);
    EXPECT_EQ(moduleNames(3), QStringList({"C", "C"}));
    window->descriptionGrid()->setCurrentIndex(window->descriptionGrid()->model()->index(1, 0));
    window->descriptionItem("addSelectedLineItem")->trigger();
    EXPECT_EQ(window->moduleTabs()->currentIndex(), 2);
    window->descriptionGrid()->setCurrentIndex(window->descriptionGrid()->model()->index(0, 0));
    window->descriptionItem("addSelectedLineItem")->trigger();
    EXPECT_EQ(moduleNames(1), QStringList({"A", "E", "A"}));

    // Refill of width 1 gives back exactly its lines; "Usuń" and "Usuń wszystkie" ask nothing.
    window->descriptionItem("addModuleLinesItem1")->trigger();
    EXPECT_EQ(window->moduleTabs()->currentIndex(), 0);
    EXPECT_EQ(moduleNames(1), QStringList({"A", "E"}));
    EXPECT_EQ(moduleNames(3), QStringList({"C", "C"}));
    window->moduleList(1).first();
    window->moduleItem(1, "removeModuleLineItem")->trigger();
    EXPECT_EQ(moduleNames(1), QStringList{"E"});
    window->moduleItem(3, "removeAllModuleLinesItem")->trigger();
    EXPECT_TRUE(moduleNames(3).isEmpty());
    EXPECT_EQ(moduleStates(), "+---");
    EXPECT_TRUE(prompts().questions().isEmpty());

    // Editing a description line leaves its copy as it was.
    whenShown(&lineDialog, [this] {
        lineDialog.descriptionField()->setText("A NOWE");
        QTest::mouseClick(lineDialog.okButton(), Qt::LeftButton);
    });
    window->descriptionGrid()->setCurrentIndex(window->descriptionGrid()->model()->index(4, 0));
    window->editLineAction()->trigger();
    EXPECT_EQ(moduleNames(1), QStringList{"E"});

    // Choosing another register row closes the switchboard and disables all of it.
    newSwitchboard("JAN KOWALSKI", "sklep", "rg2");
    clickRow(0);
    EXPECT_FALSE(window->isSwitchboardOpen());
    EXPECT_EQ(lineStates(), "-----------");
    EXPECT_EQ(moduleStates(), "----");
    openRow(0);
    EXPECT_EQ(moduleNames(1), QStringList{"E"}); // the lists are kept in the files
    EXPECT_EQ(moduleStates(), "+---");
}

// Another program removes the description list, puts a folder in its place or cuts it inside its
// last line: splitting it by width or filling one module list from it ends with the one message
// that says so, and every module list stays as it was. Put back whole, the switchboard opened again
// fills them as before.
TEST_F(SwitchboardsWindowTest, ModuleListsAreNotFilledFromADescriptionListThatCannotBeRead)
{
    newSwitchboard("ANNA NOWAK", "dom", "rg");
    addLine({"F1", "1", "A", "B16", "Moduł", "1"});
    addLine({"F2", "2", "C", "B20", "Moduł", "3"});
    window->descriptionItem("splitByWidthItem")->trigger();
    addLine({"F4", "4", "E", "B10", "Moduł", "1"});
    const QString file = window->descriptionList().filePath();
    QStringList moduleFiles;
    for (int width = 1; width <= 4; ++width)
        moduleFiles << window->moduleList(width).filePath();
    const auto moduleBytes = [&] {
        QList<QByteArray> bytes;
        for (const QString& moduleFile : moduleFiles)
            bytes << OtherProgram::bytes(moduleFile).value_or(QByteArray());
        return bytes;
    };
    for (const char* item : {"splitByWidthItem", "addModuleLinesItem1"}) {
        for (const OtherProgram::Unreadable& way : OtherProgram::unreadableFiles()) {
            SCOPED_TRACE(std::string(item) + ", " + way.name);
            const QList<QByteArray> before = moduleBytes();
            const QByteArray whole = OtherProgram::bytes(file).value_or(QByteArray());
            const QString said = way.make(file);
            prompts().reset();
            ASSERT_TRUE(window->descriptionItem(item)->isEnabled());
            window->descriptionItem(item)->trigger();
            QCoreApplication::processEvents();
            EXPECT_EQ(prompts().messages(), QStringList{said})
                << prompts().messages().join('\n').toStdString();
            EXPECT_EQ(moduleBytes(), before);

            OtherProgram::putBack(file, whole);
            openRow(0);
            EXPECT_EQ(moduleNames(1), QStringList{"A"});
        }
    }
    window->descriptionItem("splitByWidthItem")->trigger();
    EXPECT_EQ(moduleNames(1), QStringList({"A", "E"}));
    EXPECT_EQ(moduleNames(3), QStringList{"C"});
}

using SwitchboardRegisterUpgradeTest = SwitchboardsWindowFixture;

TEST_F(SwitchboardRegisterUpgradeTest, AnOlderRegisterGetsItsSixColumnsWhenTheWindowIsMade)
{
    const QString folder = path("tablice");
    FieldList old = TableLayouts::switchboards();
    old.removeAt(2); // no _mail
    DbfTable::create(folder, "tablice.dbf", old);
    {
        DbfTable t;
        t.open(folder, "tablice.dbf");
        for (const char* name : {"RG1", "GONE", "RG2"}) {
            t.append();
            t.setText("_numer", QString("N-") + name);
            t.setText("_tab_el", name);
            t.setText("_status", "Wysłane");
            t.post();
        }
        t.locate("_tab_el", "GONE");
        t.remove();
    }
    makeWindow();
    DbfTable reread;
    reread.open(folder, "tablice.dbf");
    EXPECT_EQ(reread.fields(), TableLayouts::switchboards());
    EXPECT_EQ(registerColumn("_tab_el"), QStringList({"RG1", "RG2"}));
    EXPECT_EQ(registerColumn("_numer"), QStringList({"N-RG1", "N-RG2"}));
    EXPECT_EQ(registerColumn("_mail"), QStringList({"", ""}));
    EXPECT_EQ(registerColumn("_status"), QStringList({"Wysłane", "Wysłane"}));
    EXPECT_FALSE(QFileInfo::exists(folder + "/convert_tablice_tmp.dbf"));
    EXPECT_EQ(window->model()->rowCount(), 2);
    EXPECT_TRUE(prompts().messages().isEmpty());
}

// A row whose switchboard can never be opened - its number no folder name, or its folder gone -
// is deleted on "Tak" (the row only; no file is touched), as the other registers do.
TEST_F(SwitchboardsWindowTest, ARowThatCanNeverBeOpenedIsDeletedOnYes)
{
    makeWindow();
    newSwitchboard("JAN KOWALSKI", "dom", "rg1");
    QDir().mkpath(path("poza"));
    ASSERT_TRUE(QFile(path("poza/x.dbf")).open(QIODevice::WriteOnly));
    for (const auto& [number, board] :
         {std::pair{"../poza", "ZŁY NUMER"}, std::pair{"TE9-2020", "BEZ FOLDERU"}})
        window->table()->writeRow(DbfTable::RowChange::Append, [&] {
            window->table()->setText(SwitchboardColumn::Number, QString::fromUtf8(number));
            window->table()->setText(SwitchboardColumn::Board, QString::fromUtf8(board));
        });
    for (const char* board : {"ZŁY NUMER", "BEZ FOLDERU"}) {
        SCOPED_TRACE(board);
        openRow(1);
        EXPECT_FALSE(window->isSwitchboardOpen());
        prompts().answerYes();
        window->deleteSwitchboardAction()->trigger();
        EXPECT_EQ(
            prompts().questions().last(),
            QStringLiteral("Czy chcesz usunąć rozdzielnicę elektryczną %1?").arg(QString::fromUtf8(board)));
        EXPECT_FALSE(registerColumn("_tab_el").contains(QString::fromUtf8(board)));
    }
    EXPECT_EQ(registerColumn("_tab_el"), QStringList{"RG1"});
    EXPECT_TRUE(QFileInfo::exists(path("poza/x.dbf")));
    EXPECT_TRUE(QFileInfo::exists(path("tablice/TE1-" + year() + "/modul1x.dbf")));

    // A row that can be opened is still deleted only while open.
    clickRow(0);
    ASSERT_FALSE(window->isSwitchboardOpen());
    prompts().answerYes();
    window->deleteSwitchboardAction()->trigger();
    EXPECT_EQ(registerColumn("_tab_el"), QStringList{"RG1"});
}

// A greyed label printout tells in its hint (tool tip and status tip) what fills its list; once
// the list is filled the item is usable and the hint is gone.
TEST_F(SwitchboardsWindowTest, GreyedLabelPrintoutsSayWhatFillsTheirList)
{
    makeWindow();
    newSwitchboard("JAN KOWALSKI", "dom", "rg1");
    addLine({"F1", "1", "GNIAZDA", "3x2,5", "Moduł", "1"});
    const auto printItems = [&](int width) {
        QList<QAction*> items{window->printWidthItem(width, false), window->printWidthItem(width, true)};
        for (const char* name : {"previewGlassModuleListItem", "previewModuleListItem",
                                 "exportGlassModuleListItem", "exportModuleListItem"})
            items << window->moduleItem(width, name);
        return items;
    };
    ASSERT_EQ(printItems(1).size(), 6);
    for (QAction* a : printItems(1)) {
        SCOPED_TRACE(a->text().toStdString());
        EXPECT_FALSE(a->isEnabled());
        EXPECT_EQ(a->toolTip(),
                  "Lista 1-modułowa jest pusta. Wypełnij ją z menu podręcznego rozpiski: „Dodaj "
                  "1-modułowe” lub „Podziel rozpiskę rozdzielnicy według szerokości modułów”.");
        EXPECT_EQ(a->statusTip(), a->toolTip());
        for (QObject* shownIn : a->associatedObjects()) {
            if (auto* menu = qobject_cast<QMenu*>(shownIn)) {
                EXPECT_TRUE(menu->toolTipsVisible());
            }
        }
    }
    window->descriptionItem("splitByWidthItem")->trigger();
    for (QAction* a : printItems(1)) {
        SCOPED_TRACE(a->text().toStdString());
        EXPECT_TRUE(a->isEnabled());
        EXPECT_FALSE(a->statusTip().contains("pusta"));
        EXPECT_FALSE(a->toolTip().contains("pusta"));
    }
    EXPECT_TRUE(window->printWidthItem(2, false)->toolTip().startsWith("Lista 2-modułowa jest pusta."));
}

// The open switchboard is its row as the window's own commands left it: after "Edytuj inwestora"
// another program sorts the register and gives the row put at the old place the switchboard's
// number; "Usuń" deletes the open switchboard's own row, nothing else, without a word.
TEST_F(SwitchboardsWindowTest, TheOpenSwitchboardIsItsRowAsTheWindowsOwnEditsLeftIt)
{
    makeWindow();
    for (const char* name : {"rg0", "rg1", "rg2"})
        newSwitchboard("JAN KOWALSKI", "dom", name);
    openRow(1);
    ASSERT_TRUE(window->isSwitchboardOpen());
    whenShown(clients.get(), [&] {
        clients->locate("_naz_klien", "ANNA NOWAK");
        QTest::mouseClick(clients->okButton(), Qt::LeftButton);
    });
    window->editInvestorAction()->trigger();
    ASSERT_EQ(window->table()->text(SwitchboardColumn::Investor), "ANNA NOWAK");

    const QString file = path("tablice/tablice.dbf");
    const QString number = window->table()->text(SwitchboardColumn::Number);
    const RowMoves::Row row{file, "_tab_el", "RG1", "RG0", "RG2", "_numer", "_nazwa_inw"};
    QList<QByteArray> expected;
    prompts().answerYes([&] {
        OtherProgram::swapRows(file, "_tab_el", "RG1", "RG0");
        OtherProgram::setText(file, "_tab_el", "RG0", "_nazwa_inw", "INNY");
        OtherProgram::setText(file, "_tab_el", "RG0", "_numer", number);
        expected = RowMoves::afterDeleting(row, true);
    });
    window->deleteSwitchboardAction()->trigger();

    EXPECT_EQ(OtherProgram::recordsBesides(file, "_tab_el", QString()), expected);
    EXPECT_TRUE(prompts().messages().isEmpty()) << prompts().messages().join(" | ").toStdString();
}

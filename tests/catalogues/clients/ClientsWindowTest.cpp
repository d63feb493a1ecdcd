/*
 * Tests the client catalogue window and its add/edit dialog by driving them with Qt test events
 * against real dbf files in the fixture's folder. The window is built on a ClientDialog that it
 * shows modally for add and edit, so each test queues the dialog's actions with whenShown before
 * triggering the command. Results are checked by reading klienci.dbf afresh, so they reflect what
 * reached the file rather than what the window shows. Other tests cover upgrading an older
 * six-column table and edits raced by another program changing the same file.
 */
#include "catalogues/ClientsWindow.h"

#include "catalogues/CatalogueTestSupport.h"
#include "catalogues/ClientDialog.h"
#include "store/TableLayouts.h"
#include "support/AppFolderFixture.h"
#include "support/OtherProgram.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Each test starts from the fixture's folder with the startup tables made, which gives addClients
// and the window a klienci.dbf to open.
class ClientsWindowTest : public AppFolderFixture
{
protected:
    void SetUp() override
    {
        AppFolderFixture::SetUp();
        makeStartupTables();
    }

    // Each row lists name, NIP and e-mail in that order; QStringList::value returns an empty
    // string for a missing entry, so a one-item row fills only the name.
    void addClients(const QList<QStringList>& rows)
    {
        DbfTable t;
        t.open(path("datafile"), "klienci.dbf");
        for (const QStringList& row : rows) {
            t.append();
            t.setText("_naz_klien", row.value(0));
            t.setText("_nip", row.value(1));
            t.setText("_email", row.value(2));
            t.post();
        }
    }

    // Reads the file rather than the window, so an active search does not hide any rows; only
    // deleted rows are left out.
    QStringList names() { return columnValues(path("datafile"), "klienci.dbf", "_naz_klien"); }
};

} // namespace

TEST_F(ClientsWindowTest, SearchFindsCapitalsOnlyAndEmptyingShowsAll)
{
    addClients({{"KOWALSKI JAN"}, {"Kowalski"}, {"NOWAK ANNA", "123-45-67"}});
    ClientDialog dialog;
    ClientsWindow w(dialog);
    ASSERT_TRUE(w.hasRows());
    EXPECT_EQ(w.columnChooser()->currentText(), "Nazwa klienta/firmy");

    // The lower-case "kow" is shown as "KOW", and of the three rows only the upper-case one
    // matches; the mixed-case row, stored as given, is not found.
    QTest::keyClicks(w.searchField(), "kow");
    EXPECT_EQ(w.searchField()->text(), "KOW");
    EXPECT_EQ(w.table()->recordCount(), 1);
    EXPECT_EQ(w.currentValue("_naz_klien"), "KOWALSKI JAN");

    // "KOWX" matches nothing: OK, edit and delete turn off, while add stays on because it needs no
    // current row.
    QTest::keyClicks(w.searchField(), "X");
    EXPECT_FALSE(w.hasRows());
    EXPECT_FALSE(w.okButton()->isEnabled());
    EXPECT_FALSE(w.editRecordAction()->isEnabled());
    EXPECT_FALSE(w.deleteRecordAction()->isEnabled());
    EXPECT_TRUE(w.addRecordAction()->isEnabled());

    w.searchField()->clear();
    EXPECT_EQ(w.table()->recordCount(), 3);
    EXPECT_TRUE(w.okButton()->isEnabled());

    // "45" sits in the middle of the NIP "123-45-67", so the NIP search finds a value that does
    // not start with the typed text.
    w.columnChooser()->setCurrentIndex(0); // NIP
    QTest::keyClicks(w.searchField(), "45");
    EXPECT_EQ(w.currentValue("_naz_klien"), "NOWAK ANNA");
}

TEST_F(ClientsWindowTest, AddTakesTheSearchTextAsNameAndStoresAsTyped)
{
    ClientDialog dialog;
    ClientsWindow w(dialog);
    // The stale values show that add empties every input, apart from the name, before showing the
    // dialog.
    dialog.setValues({"OLD", "OLD", "OLD", "OLD", "OLD", "OLD", "OLD"});
    QTest::keyClicks(w.searchField(), "kowal");

    QStringList shown;
    whenShown(&dialog, [&] {
        shown = dialog.values();
        EXPECT_EQ(dialog.windowTitle(), "Dodawanie nowego klienta");
        QTest::keyClicks(dialog.input("_telefon"), "123-456-789ab");
        QTest::keyClicks(dialog.input("_email"), "jan@example.pl");
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    });
    w.addRecordAction()->trigger();
    // Values come in the dialog's column order (NIP first, name second), so "KOWAL", the
    // upper-cased search text, lands in the second slot.
    EXPECT_EQ(shown, QStringList({"", "KOWAL", "", "", "", "", ""}));

    DbfTable t;
    t.open(path("datafile"), "klienci.dbf");
    ASSERT_EQ(t.recordCount(), 1);
    t.first();
    EXPECT_EQ(t.text("_naz_klien"), "KOWAL");
    EXPECT_EQ(t.text("_telefon"), "123-456-7"); // cut to the column's 9 bytes
    // The e-mail typed in lower case is stored upper-case, like the name.
    EXPECT_EQ(t.text("_email"), "JAN@EXAMPLE.PL");
    EXPECT_EQ(w.searchField()->text(), "KOWAL"); // the search stays
}

TEST_F(ClientsWindowTest, DialogNeedsOneFilledInput)
{
    ClientDialog dialog;
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    // The columns in the dialog's order; any one of them filled on its own is enough to enable OK.
    for (const char* column : {"_nip", "_naz_klien", "_adres", "_kod", "_poczta", "_telefon", "_email"}) {
        SCOPED_TRACE(column);
        dialog.clearValues();
        EXPECT_FALSE(dialog.okButton()->isEnabled());
        QTest::keyClicks(dialog.input(column), "1");
        EXPECT_TRUE(dialog.okButton()->isEnabled());
    }
    dialog.clearValues();
    // The NIP input keeps only digits and hyphens: "a1-2b" becomes "1-2".
    QTest::keyClicks(dialog.input("_nip"), "a1-2b");
    EXPECT_EQ(dialog.input("_nip")->text(), "1-2");
}

TEST_F(ClientsWindowTest, EditReappliesTheSearchAndDeleteAsks)
{
    addClients({{"KOWALSKI JAN"}, {"KOWALCZYK EWA"}});
    ClientDialog dialog;
    ClientsWindow w(dialog);
    QTest::keyClicks(w.searchField(), "KOWAL");
    ASSERT_EQ(w.table()->recordCount(), 2);
    w.table()->first();

    whenShown(&dialog, [&] {
        EXPECT_EQ(dialog.windowTitle(), "Edycja istniejącego klienta");
        EXPECT_EQ(dialog.input("_naz_klien")->text(), "KOWALSKI JAN");
        dialog.input("_naz_klien")->setText("NOWAK JAN");
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    });
    w.editRecordAction()->trigger();
    EXPECT_EQ(w.table()->recordCount(), 1); // the edited row no longer matches
    // 5 is the length of "KOWAL": the search text and its cursor at the end survive the edit, and
    // the search is applied again.
    EXPECT_EQ(w.searchField()->cursorPosition(), 5);
    // The edited row keeps its place in the file; only its name changed.
    EXPECT_EQ(names(), QStringList({"NOWAK JAN", "KOWALCZYK EWA"}));

    // After the edit, the current row is the one client still matching the search, so the question
    // names it; answering No leaves both rows.
    prompts().answerNo();
    w.deleteRecordAction()->trigger();
    EXPECT_EQ(prompts().questions().value(0), "Czy chcesz usunąć KOWALCZYK EWA z bazy danych?");
    EXPECT_EQ(names().size(), 2);
    prompts().answerYes();
    w.deleteRecordAction()->trigger();
    EXPECT_EQ(names(), QStringList({"NOWAK JAN"}));
}

TEST_F(ClientsWindowTest, OlderSixColumnTableIsUpgradedAtCreation)
{
    FieldList old = TableLayouts::clients();
    old.removeLast(); // no _email
    ASSERT_EQ(old.size(), 6);
    // Removed first so that create writes a table in the older layout, not the startup one.
    QFile::remove(path("datafile/klienci.dbf"));
    DbfTable::create(path("datafile"), "klienci.dbf", old);
    {
        DbfTable t;
        t.open(path("datafile"), "klienci.dbf");
        for (const char* name : {"A", "B", "C"}) {
            t.append();
            t.setText("_naz_klien", name);
            t.setText("_telefon", "555");
            t.post();
        }
        // The second row, B, is deleted before the upgrade, so the upgrade must carry over only
        // visible rows.
        t.first();
        t.next();
        t.remove(); // B
    }

    ClientDialog dialog;
    ClientsWindow w(dialog);
    // Opening the window upgrades the table silently to seven fields and removes its temporary
    // table. A and C keep their phone numbers, and the new e-mail column is empty.
    EXPECT_EQ(w.table()->fieldCount(), 7);
    EXPECT_TRUE(prompts().messages().isEmpty());
    EXPECT_FALSE(QFile::exists(path("datafile/convert_klienci_tmp.dbf")));
    EXPECT_EQ(names(), QStringList({"A", "C"}));
    EXPECT_EQ(columnValues(path("datafile"), "klienci.dbf", "_email"), QStringList({"", ""}));
    EXPECT_EQ(columnValues(path("datafile"), "klienci.dbf", "_telefon"), QStringList({"555", "555"}));
}

TEST_F(ClientsWindowTest, TableLeftInTheOlderLayoutIsStillEdited)
{
    // The upgrade cannot write its temporary table: the six-column table stays in use.
    FieldList older = TableLayouts::clients();
    older.removeLast(); // no _email
    QFile::remove(path("datafile/klienci.dbf"));
    DbfTable::create(path("datafile"), "klienci.dbf", older);
    // A folder at the temporary table's path makes the upgrade fail, so one message is shown and
    // the six-field table stays in use.
    ASSERT_TRUE(QDir().mkpath(path("datafile/convert_klienci_tmp.dbf")));
    ClientDialog dialog;
    ClientsWindow w(dialog);
    ASSERT_EQ(prompts().messages().size(), 1);
    ASSERT_EQ(w.table()->fieldCount(), 6);
    // Cleared so that the later checks count only messages from add and edit.
    prompts().reset();

    whenShown(&dialog, [&] {
        dialog.input("_naz_klien")->setText("KOWALSKI");
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    });
    w.addRecordAction()->trigger();
    whenShown(&dialog, [&] {
        // The dialog still has an e-mail input, left empty because the table has no column to fill
        // it from.
        EXPECT_EQ(dialog.input("_email")->text(), "");
        dialog.input("_adres")->setText("POLNA 1");
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    });
    w.editRecordAction()->trigger();
    EXPECT_EQ(prompts().messages(), QStringList{});
    EXPECT_EQ(names(), QStringList{"KOWALSKI"});
    EXPECT_EQ(columnValues(path("datafile"), "klienci.dbf", "_adres"), QStringList{"POLNA 1"});

    // An address typed for the missing column cannot be kept: said so, and the row stays.
    whenShown(&dialog, [&] {
        // A non-empty e-mail has no column to go into: one message is shown, the table returns to
        // Browse, and the stored row is not changed.
        dialog.input("_email")->setText("a@b.pl");
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    });
    w.editRecordAction()->trigger();
    EXPECT_EQ(prompts().messages().size(), 1);
    EXPECT_EQ(w.table()->state(), DbfTable::State::Browse);
    EXPECT_EQ(columnValues(path("datafile"), "klienci.dbf", "_adres"), QStringList{"POLNA 1"});
}

// The name emptied and typed anew while the cursor moves (here the list's first row, as a filter
// switched off would put it): the edit goes into the client it started on.
TEST_F(ClientsWindowTest, EditWithASearchOnWritesTheClientItStartedOn)
{
    addClients({{"ADAM NOWAK"}, {"KOWALSKI JAN", "111"}, {"KOWALCZYK EWA", "222"}});
    ClientDialog dialog;
    ClientsWindow w(dialog);
    QTest::keyClicks(w.searchField(), "KOWAL");
    // Within the filtered list, the cursor goes to the third client (NIP 222).
    ASSERT_TRUE(w.locate("_nip", "222"));
    whenShown(&dialog, [&] {
        QLineEdit* name = dialog.input("_naz_klien");
        name->selectAll();
        QTest::keyClick(name, Qt::Key_Backspace);
        // Switching the filter off moves the cursor to the first row of the full list while the
        // dialog is still open.
        w.switchFilterOff();
        QTest::keyClicks(name, "NOWAK EWA");
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    });
    w.editRecordAction()->trigger();
    // The new name lands on the third row, which keeps NIP 222, and the first row is left
    // untouched.
    EXPECT_EQ(names(), QStringList({"ADAM NOWAK", "KOWALSKI JAN", "NOWAK EWA"}));
    EXPECT_EQ(columnValues(path("datafile"), "klienci.dbf", "_nip"), QStringList({"", "111", "222"}));
}

// The client dialog is refused only when another program changed the client being edited; a
// change to another client, an append or a touch of the file leaves OK writing what was typed.
TEST_F(ClientsWindowTest, AnEditIsRefusedOnlyForAChangeToItsOwnRow)
{
    const QString file = path("datafile/klienci.dbf");
    const struct
    {
        const char* name;
        std::function<void()> change;
        QStringList names;
    } cases[] = {
        {"the row itself",
         [&] { OtherProgram::setText(file, "_nip", "111", "_naz_klien", "KOWALSKI J."); },
         {"ADAM NOWAK", "KOWALSKI J.", "KOWALCZYK EWA"}},
        {"another row",
         [&] { OtherProgram::setText(file, "_nip", "222", "_naz_klien", "KOWALCZYK E."); },
         {"ADAM NOWAK", "KOWALSKI JERZY", "KOWALCZYK E."}},
        {"a row appended",
         [&] { OtherProgram::appendRow(file, "_naz_klien", "ZIÓŁKO"); },
         {"ADAM NOWAK", "KOWALSKI JERZY", "KOWALCZYK EWA", "ZIÓŁKO"}},
        {"only the time",
         [&] { OtherProgram::touch(file); },
         {"ADAM NOWAK", "KOWALSKI JERZY", "KOWALCZYK EWA"}},
    };
    // Every case runs twice, with a search on and with none.
    for (const char* search : {"KOWAL", ""}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", search \"" + search + "\"");
            // Every round starts from a table with the same three clients, so one round's write
            // cannot affect the next.
            DbfTable::create(path("datafile"), "klienci.dbf", TableLayouts::clients());
            addClients({{"ADAM NOWAK"}, {"KOWALSKI JAN", "111"}, {"KOWALCZYK EWA", "222"}});
            ClientDialog dialog;
            ClientsWindow w(dialog);
            QTest::keyClicks(w.searchField(), search);
            ASSERT_TRUE(w.locate("_nip", "111"));
            whenShown(&dialog, [&] {
                c.change();
                dialog.input("_naz_klien")->setText("KOWALSKI JERZY");
                QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
            });
            w.editRecordAction()->trigger();
            QCoreApplication::processEvents();
            // Only "the row itself" keeps the other program's name and drops the typed one. In
            // every other case, the second client becomes "KOWALSKI JERZY", along with the other
            // program's change.
            EXPECT_EQ(names(), c.names);
        }
    }
}

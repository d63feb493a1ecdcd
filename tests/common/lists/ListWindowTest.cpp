#include "common/ListWindow.h"

#include "store/DbfTable.h"
#include "support/AppFolderFixture.h"
#include "support/PaintWatch.h"
#include "support/Typing.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolBar>

namespace {

const FieldList PeopleLayout = {FieldDef::text("_klucz", 20), FieldDef::text("_nip", 20),
                                FieldDef::text("_naz_klien", 100)};

// A catalogue window as the real ones are made: its own table, titled columns, a chooser.
class PeopleWindow : public ListWindow
{
public:
    explicit PeopleWindow(const QString& folder)
    {
        setWindowTitle(QStringLiteral("Klienci"));
        table()->open(folder, QStringLiteral("ludzie.dbf"));
        setGridColumns({{QStringLiteral("_nip"), QStringLiteral("NIP")},
                        {QStringLiteral("_naz_klien"), QStringLiteral("Nazwa klienta/firmy")}});
        setSearchColumns({{QStringLiteral("NIP"), QStringLiteral("_nip")},
                          {QStringLiteral("Nazwa klienta/firmy"), QStringLiteral("_naz_klien")}},
                         1);
        deleteAction = new QAction(QStringLiteral("Usuń"), this);
        toolBar()->addAction(deleteAction);
        addRowAction(deleteAction);
    }
    void editCurrentRow() override { ++edits; }

    QAction* deleteAction = nullptr;
    int edits = 0;
};

class ListWindowTest : public AppFolderFixture
{
protected:
    void SetUp() override
    {
        AppFolderFixture::SetUp();
        folder = path(QStringLiteral("datafile"));
        QDir().mkpath(folder);
        DbfTable::create(folder, QStringLiteral("ludzie.dbf"), PeopleLayout);
        DbfTable t;
        t.open(folder, QStringLiteral("ludzie.dbf"));
        const QList<QStringList> rows = {{"K1", "111-222", "KOWALSKI JAN"},
                                         {"K2", "333-444", "Kowalski"},
                                         {"K3", "555-666", "NOWAK-KOWAL"},
                                         {"K4", "777-111", "ŻÓŁTY DOM"}};
        for (const QStringList& r : rows) {
            t.append();
            t.setText(QStringLiteral("_klucz"), r[0]);
            t.setText(QStringLiteral("_nip"), r[1]);
            t.setText(QStringLiteral("_naz_klien"), r[2]);
            t.post();
        }
    }

    static QStringList shownNames(ListWindow& w)
    {
        QStringList names;
        const int column = w.model()->columnOf(QStringLiteral("_naz_klien"));
        for (int row = 0; row < w.model()->rowCount(); ++row)
            names << w.model()->index(row, column).data().toString();
        return names;
    }

    // Runs `w` modally and presses `key` in `target` once it is shown.
    static int execPressing(QDialog& w, QWidget* target, Qt::Key key)
    {
        QTimer::singleShot(0, &w, [target, key] { QTest::keyClick(target, key); });
        return w.exec();
    }

    QString folder;
};

TEST_F(ListWindowTest, SearchAsTheUserTypesIt)
{
    PeopleWindow w(folder);
    w.show();
    const QStringList all = {"KOWALSKI JAN", "Kowalski", "NOWAK-KOWAL", "ŻÓŁTY DOM"};
    ASSERT_EQ(shownNames(w), all);

    struct Case
    {
        QString typed;
        QString fieldShows;
        QStringList rows;
    };
    const QList<Case> cases = {
        {"kow", "KOW", {"KOWALSKI JAN", "NOWAK-KOWAL"}}, // small letters in the column never match
        {"żół", "ŻÓŁ", {"ŻÓŁTY DOM"}},
        {"kowalski jan x", "KOWALSKI JAN X", {}},
        {"", "", all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        w.searchField()->selectAll();
        QTest::keyClick(w.searchField(), Qt::Key_Backspace);
        typeText(w.searchField(), c.typed);
        EXPECT_EQ(w.searchField()->text(), c.fieldShows);
        EXPECT_EQ(w.SearchText(), c.fieldShows);
        EXPECT_EQ(shownNames(w), c.rows);
        const bool rows = !c.rows.isEmpty();
        EXPECT_EQ(w.okButton()->isEnabled(), rows);
        EXPECT_EQ(w.deleteAction->isEnabled(), rows);
        EXPECT_EQ(w.table()->isFiltered(), !c.typed.isEmpty());
    }
}

TEST_F(ListWindowTest, ChooserSwitchesTheSearchedColumn)
{
    PeopleWindow w(folder);
    EXPECT_EQ(w.SearchMode(), 1);
    EXPECT_EQ(w.columnChooser()->currentText(), QStringLiteral("Nazwa klienta/firmy"));
    typeText(w.searchField(), QStringLiteral("111"));
    EXPECT_EQ(w.model()->rowCount(), 0);

    w.columnChooser()->setCurrentIndex(0);
    EXPECT_EQ(w.SearchMode(), 0);
    EXPECT_EQ(shownNames(w), (QStringList{"KOWALSKI JAN", "ŻÓŁTY DOM"}));
}

TEST_F(ListWindowTest, GridAndTableCursorMoveTogether)
{
    PeopleWindow w(folder);
    w.show();
    w.grid()->setCurrentIndex(w.model()->index(2, 0));
    EXPECT_EQ(w.currentValue(QStringLiteral("_klucz")), QStringLiteral("K3"));

    ASSERT_TRUE(w.locate(QStringLiteral("_klucz"), QStringLiteral("K2")));
    EXPECT_EQ(w.grid()->currentIndex().row(), 1);

    // A row appended elsewhere shows up at once and OK follows the row count.
    typeText(w.searchField(), QStringLiteral("NOWY"));
    EXPECT_FALSE(w.okButton()->isEnabled());
    w.table()->append();
    w.table()->setText(QStringLiteral("_naz_klien"), QStringLiteral("NOWY KLIENT"));
    w.table()->post();
    EXPECT_EQ(shownNames(w), QStringList{"NOWY KLIENT"});
    EXPECT_TRUE(w.okButton()->isEnabled());
}

TEST_F(ListWindowTest, PickerProtocol)
{
    PeopleWindow w(folder);
    typeText(w.searchField(), QStringLiteral("kow"));

    // Enter in the grid confirms; the caller reads the current row by column name.
    w.grid()->setCurrentIndex(w.model()->index(1, 0));
    ASSERT_EQ(execPressing(w, w.grid(), Qt::Key_Return), QDialog::Accepted);
    EXPECT_EQ(w.currentValue(QStringLiteral("_naz_klien")), QStringLiteral("NOWAK-KOWAL"));

    // A second showing keeps the search, the filter and the row; Esc cancels.
    EXPECT_EQ(w.searchField()->text(), QStringLiteral("KOW"));
    EXPECT_EQ(w.model()->rowCount(), 2);
    EXPECT_EQ(execPressing(w, w.grid(), Qt::Key_Escape), QDialog::Rejected);
    EXPECT_EQ(w.currentValue(QStringLiteral("_klucz")), QStringLiteral("K3"));

    // The caller empties the search and moves to a key hidden by the old filter.
    w.clearSearch();
    EXPECT_FALSE(w.table()->isFiltered());
    ASSERT_TRUE(w.locate(QStringLiteral("_klucz"), QStringLiteral("K4")));
    w.setWindowTitle(QStringLiteral("Wybierz klienta"));
    ASSERT_EQ(execPressing(w, w.searchField(), Qt::Key_Enter), QDialog::Accepted);
    EXPECT_EQ(w.currentValue(QStringLiteral("_naz_klien")), QStringLiteral("ŻÓŁTY DOM"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Wybierz klienta"));

    // With a search that finds nothing, Enter cannot confirm.
    typeText(w.searchField(), QStringLiteral("zzz"));
    EXPECT_EQ(w.currentValue(QStringLiteral("_naz_klien")), QString());
    QTimer::singleShot(0, &w, [&w] {
        QTest::keyClick(w.searchField(), Qt::Key_Return);
        EXPECT_TRUE(w.isVisible());
        w.reject();
    });
    EXPECT_EQ(w.exec(), QDialog::Rejected);

    // switchFilterOff shows every row while the search text stays.
    w.switchFilterOff();
    EXPECT_EQ(w.model()->rowCount(), 4);
    EXPECT_EQ(w.searchField()->text(), QStringLiteral("ZZZ"));
}

TEST_F(ListWindowTest, DoubleClickEditsOnlyARow)
{
    PeopleWindow w(folder);
    w.show();
    const auto doubleClickRow = [&w](int row) {
        const QRect cell = w.grid()->visualRect(w.model()->index(row, 0));
        QTest::mouseClick(w.grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(w.grid()->viewport(), Qt::LeftButton, {}, cell.center());
    };
    doubleClickRow(0);
    EXPECT_EQ(w.edits, 1);
    typeText(w.searchField(), QStringLiteral("zzz"));
    QTest::mouseClick(w.grid()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseDClick(w.grid()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(w.edits, 1);
}

// A search step draws the grid once, also when the rows go to none and come back, which moves the
// scroll bar and the row numbers and so refits the columns.
TEST_F(ListWindowTest, EachSearchStepDrawsTheGridOnce)
{
    {
        DbfTable t;
        t.open(folder, QStringLiteral("ludzie.dbf"));
        for (int i = 0; i < 150; ++i) {
            t.append();
            t.setText(QStringLiteral("_naz_klien"), QStringLiteral("FIRMA %1").arg(i));
            t.post();
        }
    }
    PeopleWindow w(folder);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTest::qWait(50);
    int paints = 0;
    const PaintWatch watch(w.grid()->viewport(), [&paints] { ++paints; });

    struct Case
    {
        const char* step;
        std::function<void()> act;
        int rows;
    };
    QLineEdit* field = w.searchField();
    const QList<Case> cases = {
        {"a key that matches", [field] { QTest::keyClick(field, '7'); }, 24},
        {"a key that matches nothing", [field] { QTest::keyClick(field, 'Q'); }, 0},
        {"Backspace back to a match", [field] { QTest::keyClick(field, Qt::Key_Backspace); }, 24},
        {"the key that matches nothing again", [field] { QTest::keyClick(field, 'Q'); }, 0},
        {"the field emptied",
         [field] {
             field->selectAll();
             QTest::keyClick(field, Qt::Key_Backspace);
         },
         154},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // With a large table the filtering outlasts the pause the window keeps between two
        // drawings: the next drawing is already due when the grid takes its new rows.
        w.update();
        QThread::msleep(20);
        paints = 0;
        c.act();
        QTest::qWait(100); // late drawings included
        EXPECT_EQ(w.model()->rowCount(), c.rows);
        EXPECT_EQ(paints, 1);
    }
}

// A table written by other software without the searched column: searching it finds nothing
// instead of ending the program; the other column is searched as usual.
TEST_F(ListWindowTest, SearchInAColumnTheTableLacksFindsNothing)
{
    QFile::remove(folder + QStringLiteral("/ludzie.dbf"));
    DbfTable::create(folder, QStringLiteral("ludzie.dbf"), {FieldDef::text("_naz_klien", 100)});
    {
        DbfTable t;
        t.open(folder, QStringLiteral("ludzie.dbf"));
        t.append();
        t.setText(QStringLiteral("_naz_klien"), QStringLiteral("KOWALSKI JAN"));
        t.post();
    }
    PeopleWindow w(folder);
    w.columnChooser()->setCurrentIndex(0); // "NIP"
    QTest::keyClicks(w.searchField(), QStringLiteral("1"));
    EXPECT_TRUE(shownNames(w).isEmpty());
    EXPECT_FALSE(w.okButton()->isEnabled());
    w.columnChooser()->setCurrentIndex(1);
    w.searchField()->clear();
    QTest::keyClicks(w.searchField(), QStringLiteral("kow"));
    EXPECT_EQ(shownNames(w), QStringList{"KOWALSKI JAN"});

    // A picker's caller reads the columns the row has; the missing one reads empty.
    EXPECT_EQ(w.currentValue(QStringLiteral("_naz_klien")), QStringLiteral("KOWALSKI JAN"));
    EXPECT_EQ(w.currentValue(QStringLiteral("_nip")), QString());
}

} // namespace

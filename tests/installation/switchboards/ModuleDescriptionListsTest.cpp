#include "installation/switchboards/rules/ModuleDescriptionLists.h"

#include "installation/switchboards/SwitchboardTestSupport.h"
#include "store/AppError.h"
#include "support/AppFolderFixture.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <memory>

namespace {

class ModuleDescriptionListsTest : public AppFolderFixture
{
protected:
    void SetUp() override
    {
        AppFolderFixture::SetUp();
        for (const QString& file : TableLayouts::switchboardTableFiles(QStringLiteral("TE1-2026")))
            DbfTable::create(appDir(), file, TableLayouts::moduleDescriptions());
        description.open(appDir(), QStringLiteral("TE1-2026.dbf"));
        for (int width = 1; width <= 4; ++width) {
            modules[width - 1] = std::make_unique<DbfTable>();
            modules[width - 1]->open(appDir(), TableLayouts::moduleListFile(width));
        }
    }

    ModuleDescriptionLists lists()
    {
        return ModuleDescriptionLists(
            description, {modules[0].get(), modules[1].get(), modules[2].get(), modules[3].get()});
    }
    QStringList names(int width) { return columnOf(*modules[width - 1], QStringLiteral("_opis")); }

    // A: 1 module, B: ZUG, C: 2 modules, D: 1 module, and lines that belong to no list.
    void addMixedLines()
    {
        appendLine(description, {"F1", "1", "A", "B16 1P", "Moduł", "1"});
        appendLine(description, {"Z1", "", "B", "", "ZUG", ""});
        appendLine(description, {"F2", "2", "C", "B20 2P", "Moduł", "2"});
        appendLine(description, {"F3", "3", "NO COUNT", "", "Moduł", ""});
        appendLine(description, {"F4", "4", "NOT A NUMBER", "", "Moduł", "dwa"});
        appendLine(description, {"F5", "5", "LOWER CASE", "", "moduł", "1"});
        appendLine(description, {"F6", "6", "TOO WIDE", "", "Moduł", "5"});
        appendLine(description, {"F7", "7", "D", "B10 1P", "Moduł", "1"});
    }

    DbfTable description;
    std::unique_ptr<DbfTable> modules[4];
};

} // namespace

TEST_F(ModuleDescriptionListsTest, WidthOfALine)
{
    struct Case
    {
        QString type, count;
        int width;
    };
    const Case cases[] = {{"Moduł", "1", 1}, {"Moduł", "4", 4}, {"Moduł", " 3", 3}, {"Moduł", "0", 0},
                          {"Moduł", "5", 0}, {"Moduł", "", 0},  {"Moduł", "2a", 0}, {"MODUŁ", "2", 0},
                          {"ZUG", "2", 0},   {"", "1", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(c.type + "/" + c.count).toStdString());
        EXPECT_EQ(ModuleDescriptionLists::widthOf(c.type, c.count), c.width);
    }
}

TEST_F(ModuleDescriptionListsTest, SplitPutsEachModuleLineIntoItsWidthAndSkipsTheRest)
{
    addMixedLines();
    appendLine(*modules[2], {"OLD", "", "OLD", "", "Moduł", "3"}); // emptied by the split

    lists().split();
    EXPECT_EQ(names(1), QStringList({"A", "D"}));
    EXPECT_EQ(names(2), QStringList{"C"});
    EXPECT_TRUE(names(3).isEmpty());
    EXPECT_TRUE(names(4).isEmpty());
    EXPECT_EQ(rowsOf(*modules[1]), QStringList{"F2|2|C|B20 2P|Moduł|2"});      // all six values copied
    EXPECT_EQ(description.text(QStringLiteral("_opis")), QStringLiteral("D")); // ends on the last line

    lists().split(); // again: the same lists, nothing doubled
    EXPECT_EQ(names(1), QStringList({"A", "D"}));
    EXPECT_EQ(names(2), QStringList{"C"});
}

TEST_F(ModuleDescriptionListsTest, RefillAddSelectedAndRemoveAll)
{
    addMixedLines();
    lists().split();

    // "Dodaj wybrany": the current line again into its list; a line of no width changes nothing.
    description.first(); // A
    EXPECT_EQ(lists().addCurrentLine(), 1);
    description.next(); // B, a ZUG field
    EXPECT_EQ(lists().addCurrentLine(), 0);
    description.next();
    description.next(); // a module without a count
    EXPECT_EQ(lists().addCurrentLine(), 0);
    EXPECT_EQ(names(1), QStringList({"A", "D", "A"}));

    // A refill of one width gives back exactly its lines, whatever row of it was current.
    modules[0]->first();
    appendLine(*modules[3], {"Q1", "", "KEEP", "", "Moduł", "4"});
    lists().refill(1);
    EXPECT_EQ(names(1), QStringList({"A", "D"}));
    EXPECT_EQ(names(2), QStringList{"C"});
    EXPECT_EQ(names(4), QStringList{"KEEP"}); // other widths untouched

    ModuleDescriptionLists::removeAll(*modules[0]);
    EXPECT_TRUE(modules[0]->isEmpty());
    EXPECT_EQ(names(2), QStringList{"C"});
}

TEST_F(ModuleDescriptionListsTest, MovingExchangesTheValuesOfTwoRows)
{
    appendLine(description, {"F1", "1", "A", "a", "Moduł", "1"});
    appendLine(description, {"F2", "2", "B", "b", "ZUG", ""});
    appendLine(description, {"F3", "3", "C", "c", "Moduł", "3"});
    const QList<DbfTable::Bookmark> records = description.visibleRecords();

    description.first();
    EXPECT_FALSE(MoveDescriptionLine(description, true)); // the first line cannot go up
    EXPECT_TRUE(description.bof());
    EXPECT_EQ(columnOf(description, "_opis"), QStringList({"A", "B", "C"}));

    EXPECT_TRUE(MoveDescriptionLine(description, false));
    EXPECT_EQ(rowsOf(description), QStringList({"F2|2|B|b|ZUG|", "F1|1|A|a|Moduł|1", "F3|3|C|c|Moduł|3"}));
    EXPECT_EQ(description.text(QStringLiteral("_opis")), QStringLiteral("A")); // the moved line stays current
    EXPECT_TRUE(MoveDescriptionLine(description, false));
    EXPECT_EQ(columnOf(description, "_opis"), QStringList({"B", "C", "A"}));
    EXPECT_FALSE(MoveDescriptionLine(description, false));
    EXPECT_TRUE(description.eof());

    // The rows stay where they are in the file: only their values changed places.
    EXPECT_EQ(description.visibleRecords(), records);
    EXPECT_EQ(description.recordCount(), 3);
}

// The rows a split or "Usuń wszystkie" takes away leave the file: however often the lists are
// refilled, each file holds its live rows only, and the lists stay open on their new files.
TEST_F(ModuleDescriptionListsTest, ListsWrittenAfreshHoldOnlyTheirLiveRows)
{
    // The record count in the file's header, deleted rows included.
    const auto rowsInFile = [&](int width) {
        QFile f(path(TableLayouts::moduleListFile(width)));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray header = f.read(8);
        return qFromLittleEndian<quint32>(header.constData() + 4);
    };
    addMixedLines();
    for (int i = 0; i < 5; ++i)
        lists().split();
    lists().refill(1);
    EXPECT_EQ(rowsInFile(1), 2u);
    EXPECT_EQ(rowsInFile(2), 1u);
    EXPECT_EQ(rowsInFile(3), 0u);
    EXPECT_EQ(names(1), QStringList({"A", "D"}));
    modules[1]->first();
    EXPECT_EQ(modules[1]->text(QStringLiteral("_opis")), QStringLiteral("C"));

    ModuleDescriptionLists::removeAll(*modules[0]);
    EXPECT_EQ(rowsInFile(1), 0u);
    EXPECT_TRUE(modules[0]->isOpen());
    EXPECT_EQ(QDir(appDir()).entryList({"nowa_*"}, QDir::Files), QStringList{});
}

// A list that cannot be written afresh stays as it was and open, and the command ends in an error.
TEST_F(ModuleDescriptionListsTest, AListThatCannotBeWrittenAfreshIsKeptWhole)
{
    addMixedLines();
    lists().split();
    // A folder standing where the new file would go: it cannot be made.
    ASSERT_TRUE(QDir().mkpath(path("nowa_") + TableLayouts::moduleListFile(1)));
    EXPECT_THROW(lists().refill(1), AppError);
    EXPECT_TRUE(modules[0]->isOpen());
    EXPECT_EQ(names(1), QStringList({"A", "D"}));
}

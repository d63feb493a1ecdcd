#include "common/TableModel.h"

#include "common/ErrorBox.h"
#include "store/AppError.h"
#include "store/DbfTable.h"
#include "support/AppFolderFixture.h"
#include "support/OtherProgram.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTableView>

namespace {

class TableModelTest : public AppFolderFixture
{
protected:
    void SetUp() override
    {
        AppFolderFixture::SetUp();
        folder = path(QStringLiteral("notatki"));
        QDir().mkpath(folder);
        DbfTable::create(folder, QStringLiteral("notatki.dbf"),
                         {FieldDef::text("_nazwa", 40), FieldDef::memo("_notatka")});
        table.open(folder, QStringLiteral("notatki.dbf"));
        for (const QString& title : {QStringLiteral("ZAKUPY"), QStringLiteral("POMIARY")}) {
            table.append();
            table.setText(QStringLiteral("_nazwa"), title);
            table.setText(QStringLiteral("_notatka"), QStringLiteral("Treść notatki ") + title);
            table.post();
        }
    }

    QString folder;
    DbfTable table;
};

// Qt reads the cells while painting, where an exception would end the program: a memo file
// damaged under an open grid leaves its cells empty and the other columns readable.
TEST_F(TableModelTest, CellsOfADamagedMemoFileReadEmpty)
{
    TableModel model(&table, {{QStringLiteral("_nazwa"), QStringLiteral("Tytuł")},
                              {QStringLiteral("_notatka"), QStringLiteral("Treść")}});
    QTableView grid;
    grid.resize(400, 200);
    model.attach(&grid);
    ASSERT_EQ(model.index(1, 1).data().toString(), QStringLiteral("Treść notatki POMIARY"));

    // Cut to its header: the notes' blocks are gone.
    QFile memo(DbfTable::memoFileFor(table.filePath()));
    ASSERT_TRUE(memo.resize(512));
    ASSERT_ANY_THROW(table.textAt(1, 1)); // the table itself reports the damage

    for (const bool editing : {false, true}) {
        SCOPED_TRACE(editing ? "row being edited" : "browsing");
        if (editing)
            table.edit(); // the current row shows its edit buffer
        EXPECT_NO_THROW(grid.grab());
        for (int row = 0; row < 2; ++row) {
            QVariant text;
            EXPECT_NO_THROW(text = model.index(row, 1).data());
            EXPECT_TRUE(text.toString().isEmpty());
        }
        EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("ZAKUPY"));
        EXPECT_EQ(model.index(1, 0).data().toString(), QStringLiteral("POMIARY"));
    }
    EXPECT_TRUE(prompts().messages().isEmpty()); // painting shows no error box
}

// A command that finds the file changed by another program (its grid reports that once the
// command is over) and then refuses its write for that change says it once: the refusal's box is
// the report. A command that ends with another error shows that error, then the report.
TEST_F(TableModelTest, AChangeAnotherProgramMadeIsSaidOncePerCommand)
{
    TableModel model(&table, {{QStringLiteral("_nazwa"), QStringLiteral("Tytuł")}});
    QTableView grid;
    model.attach(&grid);
    const QString changed =
        QStringLiteral("Plik ") + table.filePath() +
        QStringLiteral(" został zmieniony przez inny program. Odczytano go ponownie; sprawdź "
                       "dane i w razie potrzeby powtórz ostatnią zmianę.");
    const QString otherError = QStringLiteral("Brak miejsca na dysku.");
    const struct
    {
        const char* name;
        QString error;
        QStringList shown;
    } cases[] = {
        {"refused for the change", changed, {changed}},
        {"ended by another error", otherError, {otherError, changed}},
        {"done", QString(), {changed}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompts().reset();
        OtherProgram::setText(table.filePath(), QStringLiteral("_nazwa"), QStringLiteral("POMIARY"),
                              QStringLiteral("_nazwa"), QStringLiteral("POMIARY"));
        ErrorBox::guarded(&grid, [&] {
            table.last(); // finds the change
            if (!c.error.isEmpty())
                throw AppError(c.error);
        });
        QCoreApplication::processEvents();
        EXPECT_EQ(prompts().messages(), c.shown);
    }
}

} // namespace

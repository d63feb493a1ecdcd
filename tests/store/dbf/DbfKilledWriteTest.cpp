#include "DbfTestTable.h"
#include "store/AppError.h"
#include "store/RecordWriter.h"
#include "support/FilePermissionsEnforced.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <functional>

namespace {

// Thrown by a test hook: the program stops there, as a kill -9 would stop it.
struct Killed
{
};

constexpr qint64 kPage = 4096;

// A table of 1001-byte rows (161-byte header): row 3 (bytes 3164-4164) straddles the first page
// boundary, row 0 lies within the first page, and a ninth row would straddle the second.
constexpr int kRows = 8;
constexpr int kStraddling = 3;
constexpr int kWithinAPage = 0;

class DbfKilledWriteTest : public DbfTestTable
{
protected:
    void TearDown() override
    {
        RecordWriter::setTestHook({});
        DbfTable::setCreateStepHook({});
        DbfTestTable::TearDown();
    }

    QString widePath() const { return path(QStringLiteral("w.dbf")); }
    QString sideFile() const { return RecordWriter::sideFileFor(widePath()); }

    // The stored bytes of a wide row whose four columns hold `values`.
    static QByteArray wideRecord(const QStringList& values)
    {
        QByteArray record(1, ' ');
        for (const QString& value : values)
            record += value.toUtf8().leftJustified(250, ' ');
        return record;
    }
    static QByteArray oldRecord(int row)
    {
        return wideRecord({QStringLiteral("wiersz %1").arg(row), "", "", ""});
    }
    // The last column is full, so that the new row differs from the old one past the page boundary.
    static QStringList newValues() { return {"ZMIANA A", "ZMIANA B", "ZMIANA C", QString(250, 'D')}; }

    static qint64 recordOffset(int row) { return 161 + qint64(row) * 1001; }

    // Each write of w.dbf stops at the first page boundary inside it, and the program is killed at
    // the write after that one (a write with no boundary inside goes through whole).
    void killAtTheFirstPageBoundary()
    {
        RecordWriter::setTestHook(
            [this, writes = 0](const QString& file, qint64 offset, qint64 length) mutable {
                if (file != widePath())
                    return length;
                if (writes++ > 0)
                    throw Killed();
                const qint64 boundary = (offset / kPage + 1) * kPage;
                return boundary < offset + length ? boundary - offset : length;
            });
    }

    // Writes the new values into `row`, or appends a row of them, with the program killed as above.
    void writeKilled(DbfTable::RowChange change, int row = -1)
    {
        DbfTable table;
        table.open(appDir(), QStringLiteral("w.dbf"));
        table.gotoBookmark(row);
        killAtTheFirstPageBoundary();
        EXPECT_THROW(table.writeRow(change,
                                    [&] {
                                        for (int column = 0; column < 4; ++column)
                                            table.setText(column, newValues().at(column));
                                    }),
                     Killed);
        RecordWriter::setTestHook({});
    }

    QByteArray storedRecord(int row) const { return fileBytes(widePath()).mid(recordOffset(row), 1001); }

    void putRecord(int row, const QByteArray& record)
    {
        QByteArray bytes = fileBytes(widePath());
        bytes.replace(recordOffset(row), record.size(), record);
        writeBytes(widePath(), bytes);
    }

    // Every column of every visible row, as a fresh open reads them.
    QStringList rowsAsOpened()
    {
        DbfTable table;
        table.open(appDir(), QStringLiteral("w.dbf"));
        QStringList rows;
        for (DbfTable::Bookmark rec : table.visibleRecords()) {
            QStringList columns;
            for (int column = 0; column < 4; ++column)
                columns.append(table.textAt(rec, column));
            rows.append(columns.join(QLatin1Char('|')));
        }
        return rows;
    }

    static QStringList oldRows()
    {
        QStringList rows;
        for (int i = 0; i < kRows; ++i)
            rows.append(QStringLiteral("wiersz %1|||").arg(i));
        return rows;
    }
    static QStringList rowsWith(int row, const QStringList& values)
    {
        QStringList rows = oldRows();
        rows[row] = values.join(QLatin1Char('|'));
        return rows;
    }
};

// An edit of a row that straddles a page boundary, the write stopped at the boundary and the
// program killed there: the file holds the row new up to the boundary and old after it. The next
// open puts the old row back whole, leaves the file byte for byte as before the edit and removes
// the side file.
TEST_F(DbfKilledWriteTest, AnEditKilledAtAPageBoundaryLeavesTheOldRowAfterTheNextOpen)
{
    makeWideTable(QStringLiteral("w.dbf"), kRows);
    const QByteArray before = fileBytes(widePath());
    writeKilled(DbfTable::RowChange::Edit, kStraddling);

    const qint64 cut = kPage - recordOffset(kStraddling);
    const QByteArray torn = storedRecord(kStraddling);
    ASSERT_EQ(torn.left(cut), wideRecord(newValues()).left(cut));
    ASSERT_EQ(torn.mid(cut), oldRecord(kStraddling).mid(cut));
    ASSERT_TRUE(QFile::exists(sideFile()));

    EXPECT_EQ(rowsAsOpened(), oldRows());
    EXPECT_EQ(fileBytes(widePath()), before);
    EXPECT_FALSE(QFile::exists(sideFile()));
}

// What the next open does with a side file a killed edit left, by what the row holds then: only a
// row new up to a page boundary and old after it is put back; a whole version, or a row another
// program wrote since (also one new up to another place), is left as it is; a side file cut short
// (the program killed while writing it, before the row) is dropped.
TEST_F(DbfKilledWriteTest, TheNextOpenPutsBackOnlyARowLeftNewInPart)
{
    const QStringList otherValues = {"INNY PROGRAM", "", "", ""};
    const QStringList sameFirstColumn = {newValues().at(0), "", "", ""};
    const struct
    {
        const char* name;
        std::function<void()> afterTheKill;
        QStringList rows;
    } cases[] = {
        {"new up to the page boundary", [] {}, oldRows()},
        {"new whole (killed before the side file went)",
         [&] { putRecord(kStraddling, wideRecord(newValues())); }, rowsWith(kStraddling, newValues())},
        {"old whole (killed before the row was written)",
         [&] { putRecord(kStraddling, oldRecord(kStraddling)); }, oldRows()},
        {"written by another program since", [&] { putRecord(kStraddling, wideRecord(otherValues)); },
         rowsWith(kStraddling, otherValues)},
        // Killed before the row was written; another program then set one column to the edit's value.
        {"one column set by another program to the new value",
         [&] { putRecord(kStraddling, wideRecord(sameFirstColumn)); },
         rowsWith(kStraddling, sameFirstColumn)},
        {"new a byte past the page boundary",
         [&] {
             const qint64 cut = kPage - recordOffset(kStraddling) + 1;
             putRecord(kStraddling, wideRecord(newValues()).left(cut) + oldRecord(kStraddling).mid(cut));
         },
         rowsWith(kStraddling, {"ZMIANA A", "ZMIANA B", "ZMIANA C",
                                QString(kPage - recordOffset(kStraddling) - 750, 'D')})},
        {"a side file cut short",
         [&] {
             putRecord(kStraddling, oldRecord(kStraddling));
             writeBytes(sideFile(), fileBytes(sideFile()).chopped(100));
         },
         oldRows()},
        // Nothing tells what the row held before: it is read as it is.
        {"a side file that is no side file", [&] { writeBytes(sideFile(), QByteArray(40, 'x')); },
         rowsWith(kStraddling, {"ZMIANA A", "ZMIANA B", "ZMIANA C",
                                QString(kPage - recordOffset(kStraddling) - 751, 'D')})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeWideTable(QStringLiteral("w.dbf"), kRows);
        writeKilled(DbfTable::RowChange::Edit, kStraddling);
        ASSERT_TRUE(QFile::exists(sideFile()));
        c.afterTheKill();
        EXPECT_EQ(rowsAsOpened(), c.rows);
        EXPECT_FALSE(QFile::exists(sideFile()));
    }
}

// A write the disk stops part way with the program running on puts the old row back at once and
// says it failed; edits that go through, within a page or across one, leave no side file.
TEST_F(DbfKilledWriteTest, AnEditThatEndsLeavesNoSideFile)
{
    makeWideTable(QStringLiteral("w.dbf"), kRows);
    DbfTable table;
    table.open(appDir(), QStringLiteral("w.dbf"));
    table.gotoBookmark(kStraddling);
    RecordWriter::setTestHook([this, cut = false](const QString& file, qint64 offset, qint64 length) mutable {
        if (file != widePath() || cut)
            return length;
        cut = true;
        return kPage - offset % kPage;
    });
    EXPECT_THROW(table.writeRow(DbfTable::RowChange::Edit, [&] { table.setText(0, QStringLiteral("NIE")); }),
                 AppError);
    RecordWriter::setTestHook({});
    EXPECT_EQ(storedRecord(kStraddling), oldRecord(kStraddling));
    EXPECT_FALSE(QFile::exists(sideFile()));

    QStringList rows = oldRows();
    for (const int row : {kWithinAPage, kStraddling}) {
        SCOPED_TRACE(row);
        table.reloadQuietlyIfChanged();
        table.gotoBookmark(row);
        table.writeRow(DbfTable::RowChange::Edit, [&] {
            for (int column = 0; column < 4; ++column)
                table.setText(column, newValues().at(column));
        });
        EXPECT_EQ(storedRecord(row), wideRecord(newValues()));
        EXPECT_EQ(QDir(appDir()).entryList({QStringLiteral("*.undo")}, QDir::Files), QStringList());
        rows[row] = newValues().join(QLatin1Char('|'));
    }
    EXPECT_EQ(rowsAsOpened(), rows);
}

// A write the disk stops at the page boundary, whose old bytes cannot be put back either, leaves
// the side file: the next open puts the old row back.
TEST_F(DbfKilledWriteTest, AnEditWhoseOldRowCannotBePutBackLeavesItToTheNextOpen)
{
    makeWideTable(QStringLiteral("w.dbf"), kRows);
    const QByteArray before = fileBytes(widePath());
    {
        DbfTable table;
        table.open(appDir(), QStringLiteral("w.dbf"));
        table.gotoBookmark(kStraddling);
        RecordWriter::setTestHook(
            [this, writes = 0](const QString& file, qint64 offset, qint64 length) mutable {
                if (file != widePath())
                    return length;
                return writes++ == 0 ? kPage - offset % kPage : 0;
            });
        EXPECT_THROW(table.writeRow(DbfTable::RowChange::Edit,
                                    [&] {
                                        for (int column = 0; column < 4; ++column)
                                            table.setText(column, newValues().at(column));
                                    }),
                     AppError);
        RecordWriter::setTestHook({});
    }
    ASSERT_NE(fileBytes(widePath()), before);
    ASSERT_TRUE(QFile::exists(sideFile()));

    EXPECT_EQ(rowsAsOpened(), oldRows());
    EXPECT_EQ(fileBytes(widePath()), before);
    EXPECT_FALSE(QFile::exists(sideFile()));
}

// An edit whose side file cannot be written is refused before the row is touched, and the message
// names the file that could not be written.
TEST_F(DbfKilledWriteTest, AnEditIsRefusedWhenItsSideFileCannotBeWritten)
{
    const QFile::Permissions folderReadOnly = QFile::ReadOwner | QFile::ExeOwner;
    const auto unblock = [&] {
        QFile::setPermissions(appDir(), folderReadOnly | QFile::WriteOwner);
        QDir(appDir()).rmdir(QFileInfo(sideFile()).fileName());
    };
    const auto restore = qScopeGuard(unblock);
    const struct
    {
        const char* name;
        std::function<bool()> block; // false: these rights ignore file permissions
        const char* reason;
    } cases[] = {
        {"a folder of its name", [&] { return QDir(appDir()).mkdir(QFileInfo(sideFile()).fileName()); },
         "to jest folder"},
        {"a folder that takes no new file",
         [&] {
             QFile::setPermissions(appDir(), folderReadOnly);
             return !QFile(path(QStringLiteral("x"))).open(QIODevice::WriteOnly);
         },
         "brak uprawnień"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeWideTable(QStringLiteral("w.dbf"), kRows);
        const QByteArray before = fileBytes(widePath());
        DbfTable table;
        table.open(appDir(), QStringLiteral("w.dbf"));
        table.gotoBookmark(kStraddling);
        const FilePermissionsEnforced enforced;
        if (!c.block())
            GTEST_SKIP() << "running with rights that ignore file permissions";
        try {
            table.writeRow(DbfTable::RowChange::Edit, [&] { table.setText(0, QStringLiteral("NIE")); });
            ADD_FAILURE() << "the edit was written";
        } catch (const AppError& e) {
            EXPECT_EQ(e.message(),
                      QStringLiteral("Nie można zapisać pliku %1 (%2).")
                          .arg(QDir::toNativeSeparators(sideFile()), QString::fromUtf8(c.reason)))
                << e.message().toStdString();
        }
        unblock();
        EXPECT_EQ(fileBytes(widePath()), before);
        EXPECT_EQ(rowsAsOpened(), oldRows());
    }
}

// A new row killed part way is not counted: the table reads as before and takes the next row.
TEST_F(DbfKilledWriteTest, AnAppendKilledPartWayLeavesNoHalfRowCounted)
{
    makeWideTable(QStringLiteral("w.dbf"), kRows);
    ASSERT_NE(recordOffset(kRows) / kPage, (recordOffset(kRows) + 1000) / kPage);
    writeKilled(DbfTable::RowChange::Append);

    EXPECT_EQ(rowsAsOpened(), oldRows());
    DbfTable table;
    table.open(appDir(), QStringLiteral("w.dbf"));
    table.writeRow(DbfTable::RowChange::Append, [&] { table.setText(0, QStringLiteral("NASTĘPNY")); });
    EXPECT_EQ(rowsAsOpened(), oldRows() << QStringLiteral("NASTĘPNY|||"));
}

// An edit whose row is written is not reported as failed when only the header's date of the last
// change cannot be written after it: the row is in the file. A new row is not in the table until
// the header counts it, so there the failure stands and the file is as it was.
TEST_F(DbfKilledWriteTest, APostFailsOnlyWhenItsRowIsNotInTheFile)
{
    for (const auto change : {DbfTable::RowChange::Edit, DbfTable::RowChange::Append}) {
        const bool edit = change == DbfTable::RowChange::Edit;
        SCOPED_TRACE(edit ? "edit" : "append");
        makeTable({QStringLiteral("A"), QStringLiteral("B")});
        const QByteArray before = fileBytes(tablePath());
        DbfTable table;
        table.open(appDir(), QStringLiteral("t.dbf"));
        table.last();
        RecordWriter::setTestHook(
            [](const QString&, qint64 offset, qint64 length) { return offset < 32 ? 0 : length; });
        const auto write = [&] {
            table.writeRow(change, [&] { table.setText(QStringLiteral("_naz"), "C"); });
        };
        if (edit)
            EXPECT_NO_THROW(write());
        else
            EXPECT_THROW(write(), AppError);
        RecordWriter::setTestHook({});

        DbfTable reread;
        reread.open(appDir(), QStringLiteral("t.dbf"));
        EXPECT_EQ(visibleNames(reread), edit ? QStringList({"A", "C"}) : QStringList({"A", "B"}));
        EXPECT_EQ(visibleNames(table), visibleNames(reread));
        EXPECT_EQ(table.state(), DbfTable::State::Browse);
        if (!edit) {
            EXPECT_EQ(fileBytes(tablePath()), before);
        }
    }
}

// A create killed after any step leaves no table, or a whole one; a create after it makes the
// whole table over the temporary files the killed one left, and nothing else stays in the folder.
// A memo file left in place is the empty one create writes; as any memo file, no create replaces
// it, and the start that makes the table anew removes it first.
TEST_F(DbfKilledWriteTest, ACreateKilledAtAnyStepLeavesNoTable)
{
    const QString memoPath = path(QStringLiteral("t.dbt"));
    for (const char* step : {"table written", "memo written", "memo in place"}) {
        SCOPED_TRACE(step);
        QFile::remove(tablePath());
        QFile::remove(memoPath);
        DbfTable::setCreateStepHook([step](const QString&, const char* done) {
            if (qstrcmp(done, step) == 0)
                throw Killed();
        });
        EXPECT_THROW(DbfTable::create(appDir(), QStringLiteral("t.dbf"), layout()), Killed);
        DbfTable::setCreateStepHook({});
        EXPECT_FALSE(QFile::exists(tablePath()));
        if (QFile::exists(memoPath)) {
            EXPECT_EQ(fileBytes(memoPath), DbfTable::newMemoFile(QStringLiteral("t.dbf")));
            EXPECT_THROW(DbfTable::create(appDir(), QStringLiteral("t.dbf"), layout()), AppError);
            EXPECT_EQ(fileBytes(memoPath), DbfTable::newMemoFile(QStringLiteral("t.dbf")));
            ASSERT_TRUE(QFile::remove(memoPath));
        }

        DbfTable::create(appDir(), QStringLiteral("t.dbf"), layout());
        DbfTable table;
        table.open(appDir(), QStringLiteral("t.dbf"));
        table.writeRow(DbfTable::RowChange::Append,
                       [&] { table.setText(QStringLiteral("_opis"), "notatka"); });
        EXPECT_EQ(table.text(QStringLiteral("_opis")), QStringLiteral("notatka"));
        EXPECT_EQ(QDir(appDir()).entryList({QStringLiteral("t.*")}, QDir::Files),
                  QStringList({"t.dbf", "t.dbt"}));
    }
}

// A create that fails removes the temporary files it wrote and names the file it could not make.
TEST_F(DbfKilledWriteTest, AFailedCreateRemovesItsTemporaryFiles)
{
    for (const QString& name : {QStringLiteral("t.dbf"), QStringLiteral("t.dbt")}) {
        SCOPED_TRACE(name.toStdString());
        QFile::remove(tablePath());
        QFile::remove(path(QStringLiteral("t.dbt")));
        ASSERT_TRUE(QDir(appDir()).mkdir(name));
        try {
            DbfTable::create(appDir(), QStringLiteral("t.dbf"), layout());
            ADD_FAILURE() << "the table was made";
        } catch (const AppError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Nie można zapisać pliku %1 (to jest folder).")
                                       .arg(QDir::toNativeSeparators(path(name))));
        }
        EXPECT_EQ(QDir(appDir()).entryList({QStringLiteral("*.new")}, QDir::AllEntries), QStringList());
        ASSERT_TRUE(QDir(appDir()).rmdir(name));
    }
}

} // namespace

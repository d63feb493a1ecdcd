#include "DbfTestTable.h"
#include "store/AppError.h"
#include "store/RecordWriter.h"
#include "support/FilePermissionsEnforced.h"
#include "support/FileSizeLimit.h"

#include <QDateTime>
#include <QDir>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtEndian>
#include <cerrno>
#include <cstring>
#include <functional>

namespace {

class DbfWriteFailureTest : public DbfTestTable
{
};

// A post that failed (a full disk) and was cancelled never reaches the file later: the bytes
// of the failed write are not kept back to go out with the next successful post.
TEST_F(DbfWriteFailureTest, FailedPostIsNotWrittenByTheNextOne)
{
    makeTable({QStringLiteral("A"), QStringLiteral("B")});
    DbfTable table;
    table.open(appDir(), QStringLiteral("t.dbf"));
    ASSERT_TRUE(table.locate(QStringLiteral("_naz"), QStringLiteral("A")));
    table.edit();
    table.setText(QStringLiteral("_naz"), QStringLiteral("NIEZAPISANE"));
    {
        const FileSizeLimit fullDisk(1);
        EXPECT_THROW(table.post(), AppError);
    }
    table.cancel();

    ASSERT_TRUE(table.locate(QStringLiteral("_naz"), QStringLiteral("B")));
    table.edit();
    table.setText(QStringLiteral("_naz"), QStringLiteral("C"));
    table.post();

    DbfTable reread;
    reread.open(appDir(), QStringLiteral("t.dbf"));
    EXPECT_EQ(visibleNames(reread), (QStringList{"A", "C"}));
}

// A new row that the disk takes only in part is cut off again: the file ends after the counted
// rows with its end mark, exactly as before, and the table goes on taking rows.
TEST_F(DbfWriteFailureTest, AFailedAppendLeavesTheFileAsItWas)
{
    makeTable({QStringLiteral("A"), QStringLiteral("B")});
    const QByteArray before = fileBytes(tablePath());
    ASSERT_EQ(before.back(), '\x1A');

    DbfTable table;
    table.open(appDir(), QStringLiteral("t.dbf"));
    for (const qint64 room : {0, 5}) {
        SCOPED_TRACE(room);
        table.append();
        table.setText(QStringLiteral("_naz"), QStringLiteral("NOWY"));
        try {
            const FileSizeLimit fullDisk(before.size() + room);
            table.post();
            ADD_FAILURE() << "the post reported success";
        } catch (const AppError& e) {
            // The system's reason in Polish, never its English text.
            EXPECT_FALSE(e.message().contains(QString::fromLocal8Bit(strerror(EFBIG))))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("plik jest za duży")))
                << e.message().toStdString();
        }
        table.cancel();
        EXPECT_EQ(fileBytes(tablePath()), before);
    }

    table.append();
    table.setText(QStringLiteral("_naz"), QStringLiteral("C"));
    table.post();
    DbfTable reread;
    reread.open(appDir(), QStringLiteral("t.dbf"));
    EXPECT_EQ(visibleNames(reread), (QStringList{"A", "B", "C"}));
    const int recordLength = qFromLittleEndian<quint16>(before.constData() + 10);
    EXPECT_EQ(fileBytes(tablePath()).size(), before.size() + recordLength);
}

// A write of ours that failed changed the file's time, and perhaps its bytes back to what they
// were: that is not another program's change. The next write goes through and nothing reports the
// file as changed (a box asking the user to check the data and repeat a change that was refused).
TEST_F(DbfWriteFailureTest, AFailedWriteIsNotTakenForAnotherProgramsChange)
{
    const struct
    {
        const char* write;
        std::function<void(DbfTable&)> fail;
    } cases[] = {
        {"an append on a full disk",
         [&](DbfTable& table) {
             const FileSizeLimit fullDisk(fileBytes(tablePath()).size());
             table.writeRow(DbfTable::RowChange::Append,
                            [&] { table.setText(QStringLiteral("_naz"), QStringLiteral("NOWY")); });
         }},
        // The disk takes half of the record and refuses the rest; the old bytes go back at once.
        {"an edit whose record write fails part way",
         [&](DbfTable& table) {
             RecordWriter::setTestHook([&, cut = false](const QString& file, qint64, qint64 length) mutable {
                 if (file != tablePath() || cut)
                     return length;
                 cut = true;
                 return length / 2;
             });
             const auto noHook = qScopeGuard([] { RecordWriter::setTestHook({}); });
             ASSERT_TRUE(table.locate(QStringLiteral("_naz"), QStringLiteral("A")));
             table.writeRow(DbfTable::RowChange::Edit,
                            [&] { table.setText(QStringLiteral("_naz"), QStringLiteral("NIEZAPISANE")); });
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.write);
        makeTable({QStringLiteral("A"), QStringLiteral("B")});
        // The file as it was a while ago: whatever the failed write does to its time shows.
        {
            QFile file(tablePath());
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
        }
        DbfTable table;
        table.open(appDir(), QStringLiteral("t.dbf"));
        QSignalSpy reports(&table, &DbfTable::fileChanged);
        EXPECT_THROW(c.fail(table), AppError);

        ASSERT_TRUE(table.locate(QStringLiteral("_naz"), QStringLiteral("B")));
        EXPECT_NO_THROW(table.writeRow(DbfTable::RowChange::Edit,
                                       [&] { table.setText(QStringLiteral("_naz"), QStringLiteral("C")); }));
        table.first();
        EXPECT_EQ(reports.count(), 0);
        DbfTable reread;
        reread.open(appDir(), QStringLiteral("t.dbf"));
        EXPECT_EQ(visibleNames(reread), (QStringList{"A", "C"}));
    }
}

// A table on a folder that cannot be written (a read-only disk or share) opens for reading; each
// write it refuses says why, as an ini file's save does, and leaves both files as they were.
TEST_F(DbfWriteFailureTest, EveryRefusedWriteOfAReadOnlyTableSaysWhy)
{
    makeTable({QStringLiteral("A")});
    const QString memoPath = path(QStringLiteral("t.dbt"));
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const QFile::Permissions folderReadOnly = readOnly | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    const auto restore = qScopeGuard([&] {
        QFile::setPermissions(appDir(), folderReadOnly | QFile::WriteOwner);
        QFile::setPermissions(tablePath(), readOnly | QFile::WriteOwner);
        QFile::setPermissions(memoPath, readOnly | QFile::WriteOwner);
    });
    ASSERT_TRUE(QFile::setPermissions(tablePath(), readOnly));
    ASSERT_TRUE(QFile::setPermissions(memoPath, readOnly));
    ASSERT_TRUE(QFile::setPermissions(appDir(), folderReadOnly));
    const FilePermissionsEnforced enforced;
    if (QFile(tablePath()).open(QIODevice::ReadWrite))
        GTEST_SKIP() << "running with rights that ignore file permissions";
    const QByteArray tableBefore = fileBytes(tablePath());
    const QByteArray memoBefore = fileBytes(memoPath);

    DbfTable table;
    table.open(appDir(), QStringLiteral("t.dbf"));
    const struct
    {
        const char* write;
        QString file;
        std::function<void()> run;
    } cases[] = {
        {"append", tablePath(),
         [&] {
             table.writeRow(DbfTable::RowChange::Append,
                            [&] { table.setText(QStringLiteral("_naz"), QStringLiteral("NOWY")); });
         }},
        {"edit", tablePath(),
         [&] {
             table.writeRow(DbfTable::RowChange::Edit,
                            [&] { table.setText(QStringLiteral("_naz"), QStringLiteral("ZMIENIONY")); });
         }},
        {"memo", memoPath,
         [&] {
             table.writeRow(DbfTable::RowChange::Edit,
                            [&] { table.setText(QStringLiteral("_opis"), QStringLiteral("notatka")); });
         }},
        {"delete", tablePath(), [&] { table.remove(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.write);
        table.first();
        try {
            c.run();
            ADD_FAILURE() << "the write reported success";
        } catch (const AppError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Nie można zapisać pliku ") +
                                       QDir::toNativeSeparators(c.file) +
                                       QStringLiteral(" (brak uprawnień)."));
        }
        EXPECT_EQ(fileBytes(tablePath()), tableBefore);
        EXPECT_EQ(fileBytes(memoPath), memoBefore);
    }
}

// A "next free block" past the memo file's end is damage: the memo write is refused with the
// damaged-file message and neither file changes (trusted, it grew the file by the gap).
TEST_F(DbfWriteFailureTest, ADamagedMemoHeaderRefusesTheWriteAndChangesNothing)
{
    makeTable({QStringLiteral("A")});
    QByteArray memo = fileBytes(path(QStringLiteral("t.dbt")));
    qToLittleEndian<quint32>(0x7FFFFFF0u, memo.data());
    writeBytes(path(QStringLiteral("t.dbt")), memo);
    const QByteArray table0 = fileBytes(tablePath());

    DbfTable table;
    table.open(appDir(), QStringLiteral("t.dbf"));
    try {
        table.writeRow(DbfTable::RowChange::Edit,
                       [&] { table.setText(QStringLiteral("_opis"), QStringLiteral("notatka")); });
        ADD_FAILURE() << "the memo was written";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Plik ") + path(QStringLiteral("t.dbt")) +
                                           QStringLiteral(" jest uszkodzony")))
            << e.message().toStdString();
    }
    EXPECT_EQ(fileBytes(path(QStringLiteral("t.dbt"))), memo);
    EXPECT_EQ(fileBytes(tablePath()), table0);
    EXPECT_EQ(table.text(QStringLiteral("_opis")), QString());
}

} // namespace

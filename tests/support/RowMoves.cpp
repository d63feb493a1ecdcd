#include "support/RowMoves.h"

#include "common/mail/DocumentMail.h"
#include "store/DbfTable.h"
#include "support/OtherProgram.h"
#include "support/ScriptedPrompts.h"
#include "support/SilentMailServer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace RowMoves {

namespace {

// What another program writes into the other row it gives the row's key, so that the two differ.
const QString anotherDocument = QStringLiteral("INNY");

QString textOf(const Row& row, const QString& column)
{
    DbfTable t;
    t.open(QFileInfo(row.file).path(), QFileInfo(row.file).fileName());
    EXPECT_TRUE(t.locate(row.column, row.value)) << row.value.toStdString();
    return t.text(column);
}

// Another document given the row's key: `holder` (a row next to it) takes the row's place in the
// file, and then its key.
void putAnotherDocumentWithItsKeyAtItsPlace(const Row& r, const QString& holder)
{
    const QString key = textOf(r, r.keyColumn);
    OtherProgram::swapRows(r.file, r.column, r.value, holder);
    OtherProgram::setText(r.file, r.column, holder, r.otherColumn, anotherDocument);
    OtherProgram::setText(r.file, r.column, holder, r.keyColumn, key);
}

// The record number of the row under test in the file now; -1 when it is not there.
int recordOf(const Row& row)
{
    DbfTable t;
    t.open(QFileInfo(row.file).path(), QFileInfo(row.file).fileName());
    return locate(t, row) ? t.currentRecord() : -1;
}

} // namespace

const QList<Case>& cases()
{
    static const QList<Case> list{
        {"a row before it deleted and the file packed", true,
         [](const Row& r) {
             OtherProgram::deleteRow(r.file, r.column, r.before);
             OtherProgram::pack(r.file);
         }},
        {"the row swapped with the next", true,
         [](const Row& r) { OtherProgram::swapRows(r.file, r.column, r.value, r.next); }},
        // A sort puts the row before it (or the one after it) at its old place, and another
        // document is given its key there: the row then stands before that document (or after it).
        {"another row with the same key put at the old place", true,
         [](const Row& r) { putAnotherDocumentWithItsKeyAtItsPlace(r, r.before); }},
        {"another row with the same key put at the old place, the row after it", true,
         [](const Row& r) { putAnotherDocumentWithItsKeyAtItsPlace(r, r.next); }},
        {"its key changed", false,
         [](const Row& r) { OtherProgram::setText(r.file, r.column, r.value, r.keyColumn, "ZMIENIONY 99"); }},
        {"the row deleted", false, [](const Row& r) { OtherProgram::deleteRow(r.file, r.column, r.value); }},
        {"the row deleted and the file packed", false,
         [](const Row& r) {
             OtherProgram::deleteRow(r.file, r.column, r.value);
             OtherProgram::pack(r.file);
         }},
    };
    return list;
}

bool locate(DbfTable& table, const Row& row)
{
    const int column = table.fieldIndex(row.column);
    const int other = table.fieldIndex(row.otherColumn);
    for (const DbfTable::Bookmark record : table.visibleRecords()) {
        if (table.textAt(record, column) == row.value && table.textAt(record, other) != anotherDocument) {
            table.gotoBookmark(record);
            return true;
        }
    }
    return false;
}

QList<QByteArray> recordsBesides(const Row& row, bool kept)
{
    QList<QByteArray> all = OtherProgram::recordsBesides(row.file, row.column, QString());
    const int record = kept ? recordOf(row) : -1;
    if (record >= 0 && record < all.size())
        all.removeAt(record);
    return all;
}

QList<QByteArray> afterDeleting(const Row& row, bool kept)
{
    QList<QByteArray> all = OtherProgram::recordsBesides(row.file, row.column, QString());
    const int record = kept ? recordOf(row) : -1;
    EXPECT_EQ(record >= 0, kept) << "the row " << row.value.toStdString() << " is not in the file";
    if (record >= 0 && record < all.size())
        all[record][0] = '*';
    return all;
}

void expectSendsStatusInItsOwnRow(SilentMailServer& server, const Row& row, const Case& c,
                                  const QString& statusColumn, const QString& notSent,
                                  const std::function<void()>& send)
{
    // What happened to the mail first, then why its status is in no row; nothing follows it.
    const QString refusedUnstored = mailLoginFailedText + QStringLiteral("\nStanu wysyłki „") + notSent +
                                    QStringLiteral("” nie zapisano. Wiersz dokumentu nie jest już dostępny.");
    QList<QByteArray> others;
    server.duringWait([&] {
        c.move(row);
        others = recordsBesides(row, c.kept);
    });
    send();
    QCoreApplication::processEvents();

    EXPECT_EQ(recordsBesides(row, c.kept), others);
    const QStringList shown = ScriptedPrompts::current().messages();
    if (c.kept)
        EXPECT_EQ(shown.value(0), mailLoginFailedText);
    else
        EXPECT_EQ(shown, QStringList{refusedUnstored});
    if (c.kept) {
        DbfTable t;
        t.open(QFileInfo(row.file).path(), QFileInfo(row.file).fileName());
        ASSERT_TRUE(locate(t, row));
        EXPECT_EQ(t.text(statusColumn), notSent);
    }
}

} // namespace RowMoves

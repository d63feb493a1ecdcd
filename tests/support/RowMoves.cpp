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

QString textOf(const Row& row, const QString& column)
{
    DbfTable t;
    t.open(QFileInfo(row.file).path(), QFileInfo(row.file).fileName());
    EXPECT_TRUE(t.locate(row.column, row.value)) << row.value.toStdString();
    return t.text(column);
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
        // A sort puts the row before it at its old place, and another document is given its key
        // there.
        {"another row with the same key put at the old place", true,
         [](const Row& r) {
             const QString key = textOf(r, r.keyColumn);
             OtherProgram::swapRows(r.file, r.column, r.value, r.before);
             OtherProgram::setText(r.file, r.column, r.before, r.otherColumn, QStringLiteral("INNY"));
             OtherProgram::setText(r.file, r.column, r.before, r.keyColumn, key);
         }},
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

QList<QByteArray> afterDeleting(const Row& row, bool kept)
{
    QList<QByteArray> all = OtherProgram::recordsBesides(row.file, row.column, QString());
    if (!kept)
        return all;
    // The row is where the file's records and the records besides it first differ.
    const QList<QByteArray> besides = OtherProgram::recordsBesides(row.file, row.column, row.value);
    qsizetype at = 0;
    while (at < besides.size() && besides.at(at) == all.at(at))
        ++at;
    all[at][0] = '*';
    return all;
}

void expectSendsStatusInItsOwnRow(SilentMailServer& server, const Row& row, const Case& c,
                                  const QString& statusColumn, const QString& notSent,
                                  const std::function<void()>& send)
{
    const QString gone =
        QStringLiteral("Nie można zapisać stanu wysyłki: wiersz dokumentu nie jest już dostępny.");
    const QString kept = c.kept ? row.value : QString();
    QList<QByteArray> others;
    server.duringWait([&] {
        c.move(row);
        others = OtherProgram::recordsBesides(row.file, row.column, kept);
    });
    send();
    QCoreApplication::processEvents();

    EXPECT_EQ(OtherProgram::recordsBesides(row.file, row.column, kept), others);
    const QStringList shown = ScriptedPrompts::current().messages();
    EXPECT_EQ(shown.value(0), mailLoginFailedText);
    EXPECT_EQ(shown.contains(gone), !c.kept) << shown.join(" | ").toStdString();
    if (c.kept) {
        DbfTable t;
        t.open(QFileInfo(row.file).path(), QFileInfo(row.file).fileName());
        ASSERT_TRUE(t.locate(row.column, row.value));
        EXPECT_EQ(t.text(statusColumn), notSent);
    }
}

} // namespace RowMoves

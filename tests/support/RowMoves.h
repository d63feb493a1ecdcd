#pragma once

#include <QList>
#include <QString>
#include <functional>

class DbfTable;
class SilentMailServer;

// Another program moving or removing the row a command comes back to after a dialog or a wait:
// one list of cases for every such command, each test program playing it over its own commands.
namespace RowMoves {

// The row under test in a dBase file, found by `column` holding `value`; `before` and `next` are
// the values of the rows just before and just after it. `keyColumn` is what tells the row from
// the others for the command (its key or its document's number); `otherColumn` is a text column
// outside that, in which another document given the same key differs from it (a wholesaler, an
// address).
struct Row
{
    QString file;
    QString column;
    QString value;
    QString before;
    QString next;
    QString keyColumn;
    QString otherColumn;
};

struct Case
{
    const char* name;
    bool kept; // the row is still in the file: the command acts on it; else it is refused
    std::function<void(const Row&)> move;
};

const QList<Case>& cases();

// Puts `table` (open on the row's file) on the row under test as the file holds it now: the row
// holding its value in `column` that is not the other row a case gave its key. False when there is
// none.
bool locate(DbfTable& table, const Row& row);

// Every record of the file (deleted ones included, in order) but the row under test when it is
// still in the file (`kept`). For "no other row changed".
QList<QByteArray> recordsBesides(const Row& row, bool kept);

// What the file is to hold after a command that deletes the row, read at the moment the command
// comes back to it: every record as it is now, with the row marked deleted when it is still in
// the file (`kept`), else none changed. For "no other row deleted or changed".
QList<QByteArray> afterDeleting(const Row& row, bool kept);

// A mail send waiting for `server` (a server that never answers, already given to the window),
// with `c` moving `row` during the wait; `send` starts it and answers its question and dialogs.
// Then no other row of the file has changed, the outcome's message is the first shown, and the
// row still in the file holds `notSent` in `statusColumn`; a row gone got the status's own message.
void expectSendsStatusInItsOwnRow(SilentMailServer& server, const Row& row, const Case& c,
                                  const QString& statusColumn, const QString& notSent,
                                  const std::function<void()>& send);

} // namespace RowMoves

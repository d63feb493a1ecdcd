#pragma once

#include <QList>
#include <QString>
#include <functional>

// Another program moving or removing the row a command comes back to after a dialog or a wait:
// one list of cases for every such command, each test program playing it over its own commands.
namespace RowMoves {

// The row under test in a dBase file, found by `column` holding `value`; `before` and `next` are
// the values of the rows just before and just after it. `keyColumn` is what tells the row from
// the others for the command (its key or its document's number).
struct Row
{
    QString file;
    QString column;
    QString value;
    QString before;
    QString next;
    QString keyColumn;
};

struct Case
{
    const char* name;
    bool kept; // the row is still in the file: the command acts on it; else it is refused
    std::function<void(const Row&)> move;
};

const QList<Case>& cases();

} // namespace RowMoves

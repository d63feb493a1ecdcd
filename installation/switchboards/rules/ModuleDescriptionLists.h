#pragma once

#include <QString>
#include <array>
#include <functional>

class DbfTable;

// The rules of a switchboard's lists, on its open tables and without a window: the description
// list (one line per module or field) and the four module lists that its "Moduł" lines are copied
// into by width, for the labels of each width.
//
//     ModuleDescriptionLists lists(description, {&modul1x, &modul2x, &modul3x, &modul4x});
//     lists.split();            // every list refilled from the description list
//     lists.refill(2);          // the 2-module list only
//     int width = lists.addCurrentLine(); // the current line appended to its list, 0 = none
class ModuleDescriptionLists
{
public:
    static const QString moduleType; // "Moduł"

    ModuleDescriptionLists(DbfTable& description, const std::array<DbfTable*, 4>& modules);

    // The module list (1 to 4) a line of type `type` taking `count` widths goes to, or 0 for
    // none: a "ZUG" line, a line of no type, a type differing in letter case, a count outside
    // 1 to 4, and a "Moduł" line whose count is empty or not a whole number (the description
    // dialog lets such a line through; it is skipped rather than stopping the command).
    static int widthOf(const QString& type, const QString& count);
    static int widthOfCurrent(const DbfTable& line);

    // Empties all four lists, then copies every line of the description list into the list of
    // its width, in list order. The description list ends on its last line. Each list is
    // written afresh (see rewrite()), so its file holds its live rows only.
    void split();
    // The same for the list of one width; the other three are left alone.
    void refill(int width);
    // Copies the current description line into the list of its width (again if it is there
    // already) and returns that width; 0 and nothing copied for a line of no width.
    int addCurrentLine();

    // Deletes every row of a list, leaving an empty file.
    static void removeAll(DbfTable& list);
    // Writes an open list afresh with the rows `fill` appends to it: into a new file beside the
    // list, which then takes the list's name in one rename and is opened in its place. A kill at
    // any moment leaves the old list or the new one whole, never a list of deleted rows.
    static void rewrite(DbfTable& list, const std::function<void(DbfTable&)>& fill);
    // Appends a copy of the current row of `from` (the six columns) to `to` and posts it.
    static void copyCurrentLine(const DbfTable& from, DbfTable& to);

private:
    DbfTable& list(int width) const { return *m_modules[size_t(width - 1)]; }
    void copyAllOfWidth(int width, DbfTable& to);

    DbfTable& m_description;
    std::array<DbfTable*, 4> m_modules;
};

// Moves the current line of a description list one place up or down by exchanging the values
// of the two lines, each written and posted on its own (rows are never deleted or inserted, so
// the list keeps its file order). The moved values stay current at their new place. At the
// beginning (end) of the list nothing changes and false comes back; the table then reports its
// beginning (end).
bool MoveDescriptionLine(DbfTable& list, bool up);

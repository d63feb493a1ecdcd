#pragma once

#include <QString>

// What the program does with its folder before any window but the main one exists: every
// folder and start-up table that is missing is made, in a fixed order; existence is the only
// test and nothing that exists is touched or opened, except the files a killed table upgrade left,
// which are put right first (RecoverInterruptedSchemaUpgrade), the temporary files of interrupted
// ini saves, which are removed, and the memo file of a missing table, which is kept whole under a
// new name beside it (or, the empty one a killed start made, made anew).
namespace Startup {

// Makes the missing folders and tables below AppDir. Returns what the user is to be told once the
// program has started (the memo files kept under another name and how to put them back), or an
// empty text. The first folder or table that cannot be made ends the sequence with an AppError
// (the caller shows it in the error box), which then tells what was kept as well.
QString makeFoldersAndTables();

// What Qt itself needs before the first window: Polish as the default locale and Qt's own Polish
// texts (file and print dialogs, standard buttons, input menus) whatever the machine's language,
// and the accessible names of combo boxes (ComboBoxAccessible). The program's stored numbers and
// dates keep their own fixed format (PolishFormat) and never depend on a locale.
void prepareQt();

// The tool bar's layout rule by the screen's width in pixels.
struct ToolBarLayout
{
    bool showCaptions;
    int buttonHeight;
};
ToolBarLayout toolBarLayoutForScreenWidth(int screenWidth);

} // namespace Startup

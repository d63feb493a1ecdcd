#pragma once

class QString;
class QToolBar;

// Makes a tool bar usable without a mouse: its buttons become Tab stops (a tool bar's buttons
// take no focus by default), and Enter on a focused button runs its command (or opens its menu)
// rather than the window's default button. Buttons added to the bar later are covered once they
// are polished; calling attach again takes the buttons the bar has now at once.
//
//     ToolBarKeys::attach(toolBar);
namespace ToolBarKeys {

void attach(QToolBar* toolBar);

// Names the bar for a screen reader by what its commands work on: "Polecenia: Magazyn". A bar
// without a name is announced as a bare "tool bar".
void name(QToolBar* toolBar, const QString& subject);

// Names the bar after its window's title, now and whenever the title changes: a window whose
// title says what its commands work on ("Magazyn", "Podgląd - Wykaz materiałów w magazynie").
void nameAfterTitle(QToolBar* toolBar);

} // namespace ToolBarKeys

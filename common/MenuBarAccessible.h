#pragma once

// The accessible items of a menu bar's titles ("Roboty", "Bazy danych"). Qt's own open a title's
// drop-down on a screen reader's "show menu" at any time, also while a command waits for a peer;
// these open nothing while the CommandGate is closed, as a click or a key would not. Otherwise
// they say and do what Qt's do. Installed once at start-up, before anything is asked of a title.
namespace MenuBarAccessible {

void install();

} // namespace MenuBarAccessible

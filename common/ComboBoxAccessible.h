#pragma once

// A combo box's accessible interface that speaks its label. Qt names a combo box on Linux by its
// current value and leaves the label to a relation that not every screen reader follows, so
// "Rodzaj faktury" would be heard as "Faktura VAT". Installed once at start-up: a combo box with
// an accessible name (tieLabel gives it its label's text) is announced by that name, its value
// is its current text, its list and editor are its children and "show menu" opens the list (not
// on a disabled box, nor while a command waits or a dialog blocks it: CommandGate).
namespace ComboBoxAccessible {

void install();

} // namespace ComboBoxAccessible

#pragma once

class QAction;
class QMenu;
class QToolBar;

// Gives a tool-bar command its drop-down menu. The button is a split button: a button whose
// press opens the menu at once offers a screen reader no action at all, while a split button
// offers "press", and a press (by mouse, key or screen reader) opens the menu as its arrow does.
// The button and the menu carry the command's name.
//
//     setToolButtonMenu(toolBar(), m_statusAction, statusMenu);
void setToolButtonMenu(QToolBar* toolBar, QAction* action, QMenu* menu);

#pragma once

#include <QString>
#include <QStyle>
#include <functional>

class DbfTable;
class QAction;
class QDialog;
class QDialogButtonBox;
class QPushButton;
class QToolBar;
class QWidget;

// Small pieces the catalogue windows share.
namespace CatalogueActions {

// A tool-bar command with caption, hint (tool tip and status tip), object name and icon.
QAction* addToolAction(QWidget* owner, QToolBar* toolBar, const QString& text, const QString& hint,
                       const QString& objectName, QStyle::StandardPixmap icon);

// The dialog's OK (default) and cancel buttons, wired to accept() and reject() and named
// "okButton" and "cancelButton". Returns the box for the caller's layout.
QDialogButtonBox* okCancelButtons(QDialog* dialog, const QString& okText, const QString& cancelText,
                                  QPushButton** ok, QPushButton** cancel);

// Appends (append true) or edits the current row, lets `fill` write the columns and posts.
// When anything fails the pending edit is cancelled before the error goes on.
void writeRow(DbfTable& table, bool append, const std::function<void()>& fill);

// "Czy chcesz usunąć <name> z bazy danych?" and, on Yes, marks the current row deleted.
void askAndDelete(QWidget* parent, DbfTable& table, const QString& name);

} // namespace CatalogueActions

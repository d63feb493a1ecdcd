#pragma once

#include <QString>

class QBoxLayout;
class QDialog;
class QDialogButtonBox;
class QPushButton;
class QWidget;

// The "OK" and "Anuluj" row of a dialog, made once: "OK" is the default button (Enter) and
// accepts, "Anuluj" rejects (as Esc does). Object names "okButton" and "cancelButton", so that
// tests find them.
//
//     const DialogButtons buttons = addDialogButtons(this, layout);
//     m_okButton = buttons.ok;
struct DialogButtons
{
    QDialogButtonBox* box = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};

DialogButtons addDialogButtons(QDialog* dialog, QBoxLayout* layout,
                               const QString& okText = QStringLiteral("OK"),
                               const QString& cancelText = QStringLiteral("Anuluj"));

// An input with its unit ("zł", "%") on its right, as one field of a form row; without a unit
// the input stands alone in the box.
QWidget* withUnit(QWidget* parent, QWidget* input, const QString& unit);

/*
 * Builds a dialog's "OK" and "Anuluj" row: the two buttons get object names for tests, "OK" is the
 * only default button, and the box's accepted and rejected signals reach the dialog's accept and
 * reject through Command::connectGuarded. withUnit puts an input and an optional unit label in one
 * row without margins.
 */
#include "common/DialogButtons.h"

#include "common/Command.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

DialogButtons addDialogButtons(QDialog* dialog, QBoxLayout* layout, const QString& okText,
                               const QString& cancelText)
{
    DialogButtons buttons;
    buttons.box = new QDialogButtonBox(dialog);
    // The role decides the signal: an AcceptRole press makes the box emit accepted, a RejectRole
    // press makes it emit rejected.
    buttons.ok = buttons.box->addButton(okText, QDialogButtonBox::AcceptRole);
    buttons.ok->setObjectName(QStringLiteral("okButton"));
    buttons.cancel = buttons.box->addButton(cancelText, QDialogButtonBox::RejectRole);
    buttons.cancel->setObjectName(QStringLiteral("cancelButton"));
    buttons.ok->setDefault(true);
    // Only "OK" takes Enter, wherever the focus is.
    buttons.cancel->setAutoDefault(false);
    // Guarded like every command: a dialog never goes away under a command that waits.
    Command::connectGuarded(buttons.box, &QDialogButtonBox::accepted, dialog, [dialog] { dialog->accept(); });
    // The sender is a QDialogButtonBox, which isPress counts as a press, so these signals are also
    // dropped while another modal dialog blocks this one.
    Command::connectGuarded(buttons.box, &QDialogButtonBox::rejected, dialog, [dialog] { dialog->reject(); });
    layout->addWidget(buttons.box);
    return buttons;
}

QWidget* withUnit(QWidget* parent, QWidget* input, const QString& unit)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    // No margins, so the box lines up with the plain inputs of the same form.
    row->setContentsMargins(0, 0, 0, 0);
    // Stretch 1 gives the input all the extra width; the unit label keeps its natural size.
    row->addWidget(input, 1);
    if (!unit.isEmpty())
        row->addWidget(new QLabel(unit, box));
    return box;
}

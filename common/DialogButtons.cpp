#include "common/DialogButtons.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

DialogButtons addDialogButtons(QDialog* dialog, QBoxLayout* layout, const QString& okText,
                               const QString& cancelText)
{
    DialogButtons buttons;
    buttons.box = new QDialogButtonBox(dialog);
    buttons.ok = buttons.box->addButton(okText, QDialogButtonBox::AcceptRole);
    buttons.ok->setObjectName(QStringLiteral("okButton"));
    buttons.cancel = buttons.box->addButton(cancelText, QDialogButtonBox::RejectRole);
    buttons.cancel->setObjectName(QStringLiteral("cancelButton"));
    buttons.ok->setDefault(true);
    // Only "OK" takes Enter, wherever the focus is.
    buttons.cancel->setAutoDefault(false);
    QObject::connect(buttons.box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons.box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons.box);
    return buttons;
}

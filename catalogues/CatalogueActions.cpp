#include "catalogues/CatalogueActions.h"

#include "common/Prompts.h"
#include "store/DbfTable.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QToolBar>

namespace CatalogueActions {

QAction* addToolAction(QWidget* owner, QToolBar* toolBar, const QString& text, const QString& hint,
                       const QString& objectName, QStyle::StandardPixmap icon)
{
    auto* action = new QAction(owner->style()->standardIcon(icon), text, owner);
    action->setObjectName(objectName);
    action->setToolTip(hint);
    action->setStatusTip(hint);
    toolBar->addAction(action);
    return action;
}

QDialogButtonBox* okCancelButtons(QDialog* dialog, const QString& okText, const QString& cancelText,
                                  QPushButton** ok, QPushButton** cancel)
{
    auto* buttons = new QDialogButtonBox(dialog);
    *ok = buttons->addButton(okText, QDialogButtonBox::AcceptRole);
    (*ok)->setObjectName(QStringLiteral("okButton"));
    (*ok)->setDefault(true);
    *cancel = buttons->addButton(cancelText, QDialogButtonBox::RejectRole);
    (*cancel)->setObjectName(QStringLiteral("cancelButton"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

void writeRow(DbfTable& table, bool append, const std::function<void()>& fill)
{
    try {
        if (append)
            table.append();
        else
            table.edit();
        fill();
        table.post();
    } catch (...) {
        if (table.state() == DbfTable::State::Edit || table.state() == DbfTable::State::Insert)
            table.cancel();
        throw;
    }
}

void askAndDelete(QWidget* parent, DbfTable& table, const QString& name)
{
    if (Prompts::ask(parent, QStringLiteral("Czy chcesz usunąć ") + name + QStringLiteral(" z bazy danych?")))
        table.remove();
}

} // namespace CatalogueActions

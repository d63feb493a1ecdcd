/*
 * Installs, once, a factory that gives every QComboBox the NamedComboBox accessible interface in
 * place of Qt's own. That interface reads its name, value, children and state straight from the
 * combo box each time it is asked. Its one working action opens the list only when the box is
 * enabled and CommandGate leaves the box open.
 */
#include "common/ComboBoxAccessible.h"

#include "common/CommandGate.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>

namespace {

class NamedComboBox : public QAccessibleWidget
{
public:
    explicit NamedComboBox(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return combo()->isEditable() ? combo()->lineEdit()->text() : combo()->currentText();
        // With no accessible name the value stands in: an unnamed box showing "Faktura VAT" is
        // announced as "Faktura VAT".
        if (t == QAccessible::Name)
            return combo()->accessibleName().isEmpty() ? text(QAccessible::Value) : combo()->accessibleName();
        return QAccessibleWidget::text(t);
    }

    // The list view is always child 0; child 1 exists only while the box has a line edit, that is,
    // while it is editable. indexOfChild follows the same numbering.
    int childCount() const override { return combo()->lineEdit() ? 2 : 1; }

    QAccessibleInterface* child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(combo()->view());
        if (index == 1 && combo()->lineEdit())
            return QAccessible::queryAccessibleInterface(combo()->lineEdit());
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        if (child->object() == combo()->view())
            return 0;
        if (combo()->lineEdit() && child->object() == combo()->lineEdit())
            return 1;
        return -1;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        // Expanded follows whether the popup's view is visible at this moment, so it is never
        // stale.
        s.expanded = combo()->view()->isVisible();
        s.editable = combo()->isEditable();
        return s;
    }

    // Both names lead to the same showPopup call in doAction.
    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }

    void doAction(const QString& actionName) override
    {
        // The list is a window: while a command waits or a dialog blocks the box, nothing opens;
        // nor on a disabled box, whose choice is held (an invoice's kind, once it has lines).
        if (!combo()->isEnabled() || CommandGate::isClosedFor(combo()))
            return;
        if (actionName == showMenuAction() || actionName == pressAction())
            combo()->showPopup();
    }

private:
    QComboBox* combo() const { return static_cast<QComboBox*>(widget()); }
};

// Any object that is not a combo box gets nullptr, so Qt goes on to its own interface for it.
QAccessibleInterface* comboBoxFactory(const QString&, QObject* object)
{
    if (auto* combo = qobject_cast<QComboBox*>(object))
        return new NamedComboBox(combo);
    return nullptr;
}

} // namespace

void ComboBoxAccessible::install()
{
    // The function-local flag turns a second install call into a no-op, so the factory is
    // registered only once.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(comboBoxFactory);
}

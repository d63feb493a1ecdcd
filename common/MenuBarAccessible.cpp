/*
 * Gives each menu-bar title that owns a drop-down menu its own accessible interface, built by a
 * factory that Qt's accessibility layer asks for each object. The factory answers only for an
 * action with a menu that belongs to a QMenuBar. For anything else it returns null, and the usual
 * interfaces apply. MenuBarTitle reads its name, accelerator, screen rectangle and state from the
 * bar and the action, and offers the drop-down as its one child. Its single action opens or closes
 * the drop-down, and does nothing while CommandGate reports the bar closed. install() must run
 * before any title is queried.
 */
#include "common/MenuBarAccessible.h"

#include "common/CommandGate.h"
#include "common/LabelledInput.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWindow>

namespace {

class MenuBarTitle : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    // Both pointers are QPointers, so a destroyed bar or action makes isValid() false instead of
    // leaving dangling pointers.
    MenuBarTitle(QMenuBar* bar, QAction* title) : m_bar(bar), m_title(title) {}

    bool isValid() const override { return m_bar && m_title; }
    QObject* object() const override { return m_title; }
    // windowHandle() is null for a window without a native handle yet, and then null is returned.
    QWindow* window() const override { return m_bar ? m_bar->window()->windowHandle() : nullptr; }

    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_bar); }
    // The drop-down menu is the only possible child, at index 0.
    int childCount() const override { return menu() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 && menu() ? QAccessible::queryAccessibleInterface(menu()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && menu() && child->object() == menu() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        QAccessibleInterface* dropDown = child(0);
        // The point is in screen coordinates, as is rect(); a hidden drop-down is never hit.
        return dropDown && menu()->isVisible() && dropDown->rect().contains(x, y) ? dropDown : nullptr;
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (!m_title)
            return {};
        switch (t) {
        case QAccessible::Name:
            return accessibleLabelText(m_title->text());
        case QAccessible::Accelerator:
            // For a title "&Roboty" this gives Alt+R in the platform's own spelling; with no '&'
            // it is empty.
            return QKeySequence::mnemonic(m_title->text()).toString(QKeySequence::NativeText);
        case QAccessible::Description:
            return m_title->whatsThis();
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        if (!isValid())
            return {};
        // actionGeometry() is in the bar's coordinates, and accessibility wants screen ones, so
        // the top-left corner is mapped to global.
        const QRect area = m_bar->actionGeometry(m_title);
        return {m_bar->mapToGlobal(area.topLeft()), area.size()};
    }
    QAccessible::Role role() const override { return QAccessible::MenuItem; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid())
            return s;
        s.invisible = !m_title->isVisible() || !m_bar->isVisible();
        s.disabled = !m_title->isEnabled();
        s.focusable = true;
        // Only the bar's active title is hot-tracked, and it reports focus only while the bar
        // itself holds keyboard focus.
        if (m_bar->activeAction() == m_title) {
            s.hotTracked = true;
            s.focused = m_bar->hasFocus();
        }
        s.hasPopup = true;
        s.expandable = true;
        s.expanded = menu() && menu()->isVisible();
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return {showMenuAction()}; }
    void doAction(const QString& actionName) override
    {
        if (actionName != showMenuAction() || !isValid() || !menu() || !m_title->isEnabled())
            return;
        // A drop-down is a window: while a command waits or a dialog blocks the bar, nothing opens.
        if (CommandGate::isClosedFor(m_bar))
            return;
        // Toggles: a shown drop-down is hidden; otherwise the title becomes the bar's active
        // action, which opens its drop-down.
        if (menu()->isVisible())
            menu()->hide();
        else
            m_bar->setActiveAction(m_title);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QMenu* menu() const { return m_title ? m_title->menu<QMenu*>() : nullptr; }

    QPointer<QMenuBar> m_bar;
    QPointer<QAction> m_title;
};

// The class-name argument is ignored; only the object's type decides.
QAccessibleInterface* menuBarTitleFactory(const QString&, QObject* object)
{
    auto* title = qobject_cast<QAction*>(object);
    if (!title || !title->menu<QMenu*>())
        return nullptr;
    // The first QMenuBar among the action's owners is used; an action that is only in menus gets
    // no interface here.
    for (QObject* owner : title->associatedObjects())
        if (auto* bar = qobject_cast<QMenuBar*>(owner))
            return new MenuBarTitle(bar, title);
    return nullptr;
}

} // namespace

void MenuBarAccessible::install()
{
    // Once: a factory installed twice is asked twice.
    static const bool installed = [] {
        QAccessible::installFactory(menuBarTitleFactory);
        return true;
    }();
    // Silences the unused-variable warning; the static's initializer is what runs the
    // installation.
    Q_UNUSED(installed);
}

/*
 * Keeps a button's enabled state equal to a caller's predicate: each watched field's textChanged
 * reruns reevaluate(), which calls the predicate and sets the button.
 */
#include "common/OkRule.h"

#include <QAbstractButton>
#include <QLineEdit>

// The button is the parent, so the rule is destroyed with it.
OkRule::OkRule(QAbstractButton* okButton, std::function<bool()> enabledWhen,
               std::initializer_list<QLineEdit*> watched)
    : QObject(okButton), m_okButton(okButton), m_enabledWhen(std::move(enabledWhen))
{
    for (QLineEdit* input : watched)
        watch(input);
    // Evaluated at once so the button starts correct.
    reevaluate();
}

void OkRule::watch(QLineEdit* input)
{
    connect(input, &QLineEdit::textChanged, this, &OkRule::reevaluate);
}

void OkRule::reevaluate()
{
    if (!m_okButton)
        return;
    bool enabled = false;
    try {
        enabled = m_enabledWhen();
    } catch (...) {
        enabled = false; // a text the rule cannot read is no reason to confirm
    }
    m_okButton->setEnabled(enabled);
}

#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <initializer_list>

class QAbstractButton;
class QLineEdit;

// The enabling rule of a dialog's "OK" button, re-evaluated on every change of the inputs it
// watches, whether the user types or a caller sets the text. The button keeps its state between
// showings; the rule is evaluated once when it is made, so the button starts in the state the
// inputs give it (disabled for empty inputs). A rule that throws leaves the button disabled.
//
//     new OkRule(okButton, [this] { return !nameEdit->text().isEmpty(); }, {nameEdit});
class OkRule : public QObject
{
public:
    OkRule(QAbstractButton* okButton, std::function<bool()> enabledWhen,
           std::initializer_list<QLineEdit*> watched = {});

    void watch(QLineEdit* input);
    // Any other signal that should re-evaluate the rule (a combo box, a table's row count).
    template <typename Sender, typename Signal> void watch(Sender* sender, Signal signal)
    {
        connect(sender, signal, this, &OkRule::reevaluate);
    }

    void reevaluate();

private:
    QPointer<QAbstractButton> m_okButton;
    std::function<bool()> m_enabledWhen;
};

#include "common/InputRules.h"

#include "common/ErrorBox.h"
#include "common/Prompts.h"
#include "common/rules/Money.h"
#include "store/PolishFormat.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QValidator>
#include <algorithm>
#include <optional>

namespace InputRules {

namespace {

template <typename Rule> Rule* ruleOf(QLineEdit* input)
{
    for (QObject* child : input->children()) {
        if (auto* rule = dynamic_cast<Rule*>(child))
            return rule;
    }
    return nullptr;
}

// The character rules of one input: a key filter and/or capitals. Typed keys are handled as they
// arrive, so a refused key never reaches the input; text that arrives otherwise (paste, drop, input
// method) is cleaned by the validator, which touches only the part that was just inserted.
class TypedTextRule : public QValidator
{
public:
    static TypedTextRule* of(QLineEdit* input)
    {
        if (auto* rule = ruleOf<TypedTextRule>(input))
            return rule;
        return new TypedTextRule(input);
    }

    enum class LetterCase
    {
        AsTyped,
        Capitals,
        Small
    };

    std::optional<KeyFilter> filter;
    LetterCase letters = LetterCase::AsTyped;
    std::optional<int> byteLimit;

    State validate(QString& text, int& pos) const override
    {
        // QLineEdit::setText() clears the modified flag before it validates: a text set by the program
        // is left as it is.
        if (!m_input->isModified() || text == m_lastText)
            return Acceptable;
        const auto [prefix, end] = insertedRange(m_lastText, text);
        const QString inserted = text.mid(prefix, end - prefix);
        QString kept = clean(inserted);
        if (byteLimit)
            kept = fitted(kept, *byteLimit - utf8Size(text.left(prefix)) - utf8Size(text.mid(end)));
        if (kept == inserted)
            return Acceptable;
        if (pos >= end)
            pos += int(kept.size() - inserted.size());
        else if (pos > prefix)
            pos = int(prefix + clean(inserted.left(pos - prefix)).size());
        text = text.left(prefix) + kept + text.mid(end);
        return Acceptable;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const QString typed = key->text();
        if (typed.isEmpty() || !std::all_of(typed.begin(), typed.end(), [](QChar c) { return c.isPrint(); }))
            return false; // Backspace, Delete, navigation
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier) ||
            modifiers.testFlag(Qt::MetaModifier))
            return false; // shortcuts such as Ctrl+V, whose result the validator cleans
        if (filter &&
            !std::all_of(typed.begin(), typed.end(), [this](QChar c) { return allows(*filter, c); }))
            return true;
        // A key of the other letter case is typed again as its counterpart, so undo still works.
        const QString cased = withCase(typed);
        if (byteLimit && !fitsWhenTyped(cased))
            return true;
        if (cased != typed) {
            QKeyEvent recased(QEvent::KeyPress, key->key(), key->modifiers(), cased, key->isAutoRepeat(),
                              key->count());
            QCoreApplication::sendEvent(watched, &recased);
            return true;
        }
        return false;
    }

private:
    explicit TypedTextRule(QLineEdit* input) : QValidator(input), m_input(input), m_lastText(input->text())
    {
        input->setValidator(this);
        input->installEventFilter(this);
        connect(input, &QLineEdit::textChanged, this, [this](const QString& text) { m_lastText = text; });
    }

    QString clean(const QString& inserted) const
    {
        QString kept = inserted;
        if (filter)
            kept.removeIf([this](QChar c) { return !allows(*filter, c); });
        return withCase(kept);
    }

    // Whether `typed`, replacing the selection, keeps the text within the byte limit.
    bool fitsWhenTyped(const QString& typed) const
    {
        QString after = m_input->text();
        if (m_input->hasSelectedText())
            after.remove(m_input->selectionStart(), m_input->selectedText().size());
        return utf8Size(after) + utf8Size(typed) <= *byteLimit;
    }

    QString withCase(const QString& text) const
    {
        switch (letters) {
        case LetterCase::Capitals:
            return text.toUpper();
        case LetterCase::Small:
            return text.toLower();
        case LetterCase::AsTyped:
            break;
        }
        return text;
    }

    QLineEdit* m_input;
    QString m_lastText;
};

void attachKeyFilter(QLineEdit* input, KeyFilter filter)
{
    TypedTextRule::of(input)->filter = filter;
}

// While one input takes the focus back, the input that had just received it is not "left".
bool takingFocusBack = false;

// The change and exit reactions of a numeric input: refill when emptied, the comma check and the
// "0.00" rewrite of amounts, and the input's own recomputation.
class InputReaction : public QObject
{
public:
    // One reaction per input: the last attached replaces an earlier one.
    static void attach(QLineEdit* input, const QString& defaultText, bool isAmount,
                       std::function<void()> onChange)
    {
        delete ruleOf<InputReaction>(input);
        new InputReaction(input, defaultText, isAmount, std::move(onChange));
    }

    // Empties the input without the refill and without its change reaction.
    static void clearFigure(QLineEdit* input)
    {
        auto* reaction = ruleOf<InputReaction>(input);
        if (reaction)
            reaction->m_holdingEmpty = true;
        input->clear();
        if (reaction)
            reaction->m_holdingEmpty = false;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut) {
            // Focus taken away by another window, a menu or a message box is no leaving.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                reason != Qt::MenuBarFocusReason && !takingFocusBack && m_input->isVisible())
                left();
        }
        return false;
    }

private:
    InputReaction(QLineEdit* input, const QString& defaultText, bool isAmount, std::function<void()> onChange)
        : QObject(input), m_input(input), m_defaultText(defaultText), m_isAmount(isAmount),
          m_onChange(std::move(onChange))
    {
        connect(input, &QLineEdit::textChanged, this, &InputReaction::textChanged);
        if (isAmount)
            input->installEventFilter(this);
    }

    void textChanged(const QString& text)
    {
        if (m_holdingEmpty)
            return;
        if (m_isAmount && CountChar(text, PolishFormat::decimalSeparator) >= 2) {
            Prompts::warn(m_input->window(), amountFormatMessage);
            return;
        }
        if (text.isEmpty() && !m_defaultText.isEmpty()) {
            // The refill is a change of its own and runs the reaction.
            m_input->setText(m_defaultText);
            m_input->selectAll();
            return;
        }
        if (m_onChange)
            ErrorBox::guarded(m_input->window(), m_onChange);
    }

    void left()
    {
        const QString text = m_input->text();
        if (text.isEmpty())
            return; // a figure the program emptied: nothing to rewrite
        if (CountChar(text, PolishFormat::decimalSeparator) >= 2) {
            Prompts::warn(m_input->window(), amountFormatMessage);
            takeFocusBack();
            return;
        }
        if (!ErrorBox::guarded(m_input->window(),
                               [&] { setTextIfDifferent(m_input, RoundAmountText(text)); }))
            takeFocusBack();
    }

    // Deferred: the focus is still on its way to the next widget while its FocusOut is delivered.
    void takeFocusBack()
    {
        QTimer::singleShot(0, m_input, [input = QPointer<QLineEdit>(m_input)] {
            if (!input)
                return;
            takingFocusBack = true;
            input->setFocus(Qt::OtherFocusReason);
            takingFocusBack = false;
        });
    }

    QLineEdit* m_input;
    QString m_defaultText;
    bool m_isAmount;
    std::function<void()> m_onChange;
    bool m_holdingEmpty = false;
};

} // namespace

int utf8Size(QStringView text)
{
    return int(text.toUtf8().size());
}

Insertion insertedRange(const QString& before, const QString& after)
{
    const qsizetype shorter = qMin(after.size(), before.size());
    qsizetype prefix = 0;
    while (prefix < shorter && after[prefix] == before[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix &&
           after[after.size() - 1 - suffix] == before[before.size() - 1 - suffix])
        ++suffix;
    return {prefix, after.size() - suffix};
}

QString fitted(const QString& text, int bytes)
{
    int used = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        // A surrogate pair is one character of four bytes: it is kept or left whole.
        const qsizetype length = text[end].isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
        const int size = utf8Size(QStringView(text).mid(end, length));
        if (used + size > bytes)
            break;
        used += size;
        end += length;
    }
    return text.left(end);
}

bool allows(KeyFilter filter, QChar c)
{
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return true;
    switch (filter) {
    case KeyFilter::Decimal:
        return c == PolishFormat::decimalSeparator;
    case KeyFilter::DigitDash:
        return c == QLatin1Char('-');
    case KeyFilter::Digit:
        break;
    }
    return false;
}

void DecimalKeyFilter(QLineEdit* input)
{
    attachKeyFilter(input, KeyFilter::Decimal);
}

void DigitKeyFilter(QLineEdit* input)
{
    attachKeyFilter(input, KeyFilter::Digit);
}

void DigitDashKeyFilter(QLineEdit* input)
{
    attachKeyFilter(input, KeyFilter::DigitDash);
}

void capitals(QLineEdit* input)
{
    TypedTextRule::of(input)->letters = TypedTextRule::LetterCase::Capitals;
}

void smallLetters(QLineEdit* input)
{
    TypedTextRule::of(input)->letters = TypedTextRule::LetterCase::Small;
}

void byteLimit(QLineEdit* input, int bytes)
{
    TypedTextRule::of(input)->byteLimit = bytes;
    input->setProperty(byteLimitProperty, bytes);
}

int columnBytes(const FieldList& layout, const QString& column)
{
    return textColumn(layout, column).width;
}

void fitColumn(QLineEdit* input, const FieldList& layout, const QString& column)
{
    const FieldDef& field = textColumn(layout, column);
    byteLimit(input, field.width);
    input->setProperty(columnProperty, field.name);
}

void decimal(QLineEdit* input, const QString& defaultText, std::function<void()> onChange)
{
    DecimalKeyFilter(input);
    InputReaction::attach(input, defaultText, false, std::move(onChange));
}

void digits(QLineEdit* input, const QString& defaultText, std::function<void()> onChange)
{
    DigitKeyFilter(input);
    InputReaction::attach(input, defaultText, false, std::move(onChange));
}

void CheckAmountFormat(QLineEdit* input, std::function<void()> onChange)
{
    InputReaction::attach(input, defaultAmount, true, std::move(onChange));
}

void amount(QLineEdit* input, std::function<void()> onChange)
{
    DecimalKeyFilter(input);
    CheckAmountFormat(input, std::move(onChange));
}

int CountChar(const QString& text, QChar c)
{
    return int(text.count(c));
}

void clearFigure(QLineEdit* input)
{
    InputReaction::clearFigure(input);
}

bool setTextIfDifferent(QLineEdit* input, const QString& text)
{
    if (input->text() == text)
        return false;
    input->setText(text);
    return true;
}

} // namespace InputRules

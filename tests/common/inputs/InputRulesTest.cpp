/*
 * Tests the InputRules helpers and OkRule by driving line edits the way a user would, through key
 * clicks, typed text and Ctrl+V pastes. The fixture builds a shown, active window with two inputs
 * so focus can leave one input for the other. ScriptedPrompts is reset before each test, so
 * messages() lists only the error boxes that test raised. Many tests are table-driven: each case
 * gets a fresh QLineEdit and a SCOPED_TRACE name, so a failure names its case.
 */
#include "common/InputRules.h"

#include "common/OkRule.h"
#include "store/AppError.h"
#include "support/ScriptedPrompts.h"
#include "support/Typing.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

// Goes through the real clipboard and the Ctrl+V shortcut, so the pasted text takes the same path
// as a user's paste. It overwrites whatever the clipboard held.
void pasteText(QLineEdit* input, const QString& text)
{
    QApplication::clipboard()->setText(text);
    QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
}

// A window with two inputs, shown and active, so that focus moves as it does for a person.
class InputRulesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without this reset, boxes recorded by an earlier test would show up in messages().
        ScriptedPrompts::current().reset();
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        // Both inputs are children of the window, so destroying the unique_ptr at teardown also
        // deletes them.
        input = new QLineEdit(window.get());
        next = new QLineEdit(window.get());
        layout->addWidget(input);
        layout->addWidget(next);
        window->show();
        window->activateWindow();
        // Focus moves and the handling of leaving an input, which the amount tests rely on, only
        // behave as they do for a person once the window is really active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        input->setFocus();
        ASSERT_TRUE(input->hasFocus());
    }

    QStringList messages() const { return ScriptedPrompts::current().messages(); }

    std::unique_ptr<QWidget> window;
    QLineEdit* input = nullptr;
    QLineEdit* next = nullptr;
};

using Attach = void (*)(QLineEdit*);

// Every filter gets the same keys "a.-1 ,5ż", and only its own characters may pass. Decimal keeps
// the digits and the comma but not the dot. Digit keeps only digits, and digit-dash also keeps the
// minus.
TEST_F(InputRulesTest, KeyFiltersDropRefusedKeysWithoutAnyChange)
{
    const struct
    {
        const char* name;
        Attach attach;
        const char* expected;
    } cases[] = {
        {"decimal", InputRules::DecimalKeyFilter, "1,5"},
        {"digit", InputRules::DigitKeyFilter, "15"},
        {"digit-dash", InputRules::DigitDashKeyFilter, "-15"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A bare, unshown QLineEdit is enough here, because key filtering does not depend on focus
        // moving.
        QLineEdit edit;
        c.attach(&edit);
        QSignalSpy changes(&edit, &QLineEdit::textChanged);
        typeText(&edit, QStringLiteral("a.-1 ,5ż"));
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.expected));
        // With decimal, three keys pass (1, comma, 5), so exactly three textChanged signals are
        // expected. A refused key must not emit even an unchanged text.
        EXPECT_EQ(changes.count(), edit.text().size()); // one change per key that passed, none else
        QTest::keyClick(&edit, Qt::Key_Backspace);
        // Backspace must still pass the filter, otherwise the user could not correct the text.
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.expected).chopped(1));
        EXPECT_TRUE(messages().isEmpty());
    }
}

TEST_F(InputRulesTest, PastedTextObeysTheKeyFilterButProgramTextIsShownAsStored)
{
    InputRules::DigitKeyFilter(input);
    // The filter applies to each pasted character, so "-5" loses its minus.
    pasteText(input, QStringLiteral("-5"));
    EXPECT_EQ(input->text(), QStringLiteral("5"));

    // A stored value keeps its sign; what the user adds later is filtered, the stored part is not.
    input->setText(QStringLiteral("-3"));
    EXPECT_EQ(input->text(), QStringLiteral("-3"));
    QTest::keyClicks(input, QStringLiteral("5"));
    EXPECT_EQ(input->text(), QStringLiteral("-35"));
    input->setCursorPosition(1);
    // With the cursor after the stored minus, only the 7 of "x-7y" survives. It lands at position
    // 1, and the cursor ends right after it, at 2.
    pasteText(input, QStringLiteral("x-7y"));
    EXPECT_EQ(input->text(), QStringLiteral("-735"));
    EXPECT_EQ(input->cursorPosition(), 2);

    // The selection is replaced even though nothing of the paste survives the filter, which leaves
    // the input empty.
    input->selectAll();
    pasteText(input, QStringLiteral("abc"));
    EXPECT_EQ(input->text(), QString());
}

TEST_F(InputRulesTest, CapitalsTurnTypedAndPastedLettersIntoCapitalsKeepingTheCursor)
{
    InputRules::capitals(input);
    typeText(input, QStringLiteral("dom żółty"));
    EXPECT_EQ(input->text(), QStringLiteral("DOM ŻÓŁTY"));
    // Nine characters were typed, and upper-casing must not move the cursor away from the end.
    EXPECT_EQ(input->cursorPosition(), 9);

    input->setText(QStringLiteral("Ab"));
    input->setCursorPosition(1);
    typeText(input, QStringLiteral("ś"));
    EXPECT_EQ(input->text(), QStringLiteral("AŚb"));
    EXPECT_EQ(input->cursorPosition(), 2);
    // A single undo removes the Ś, so upper-casing a typed letter does not add a separate step to
    // the history.
    QTest::keyClick(input, Qt::Key_Z, Qt::ControlModifier); // typed capitals keep the undo history
    EXPECT_EQ(input->text(), QStringLiteral("Ab"));

    input->setCursorPosition(1);
    pasteText(input, QStringLiteral("ąę"));
    EXPECT_EQ(input->text(), QStringLiteral("AĄĘb"));
    // Two letters pasted at position 1 leave the cursor at 1 + 2 = 3.
    EXPECT_EQ(input->cursorPosition(), 3);

    InputRules::smallLetters(next);
    typeText(next, QStringLiteral("Biuro@Firma.PL Ż"));
    EXPECT_EQ(next->text(), QStringLiteral("biuro@firma.pl ż"));
}

// A column holds bytes, not letters: a Polish letter takes two of them, and a paste is cut after
// its last whole character that fits.
TEST_F(InputRulesTest, ByteLimitStopsTypedAndPastedTextWhereTheColumnEnds)
{
    // In UTF-8, 49 'A' take 49 bytes and 25 'Ł' take 50, so a49 + l25 is 99 bytes. At a limit of
    // 100, a further Ł (2 bytes) is refused, while one 'A' (1 byte) still fits.
    const QString a49 = QString(49, QLatin1Char('A'));
    const QString l25 = QString(25, QChar(0x0141));
    const struct
    {
        const char* name;
        int limit;
        QString stored; // set by the program first
        int cursor;     // -1: at the end
        QString typed;
        QString pasted;
        QString expected;
    } cases[] = {
        {"ascii typed", 10, {}, -1, QStringLiteral("ABCDEFGHIJKL"), {}, QStringLiteral("ABCDEFGHIJ")},
        {"polish letters at the boundary",
         100,
         {},
         -1,
         a49 + l25 + QChar(0x0141) + QStringLiteral("Ż"),
         {},
         a49 + l25},
        {"one byte left takes an ascii letter",
         100,
         a49 + l25,
         -1,
         QStringLiteral("ŁA"),
         {},
         a49 + l25 + QStringLiteral("A")},
        {"paste of a too long text", 6, {}, -1, {}, QStringLiteral("12-3456789"), QStringLiteral("12-345")},
        {"paste between kept text",
         6,
         QStringLiteral("1234"),
         2,
         {},
         QStringLiteral("ŻŻ"),
         QStringLiteral("12Ż34")},
        {"a character beyond the basic plane is kept whole or left",
         5,
         QStringLiteral("ab"),
         -1,
         {},
         QStringLiteral("c\U0001F600"),
         QStringLiteral("abC")},
        {"stored text longer than the column is shown whole",
         3,
         QStringLiteral("ABCDE"),
         -1,
         QStringLiteral("F"),
         {},
         QStringLiteral("ABCDE")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QLineEdit edit;
        // capitals is attached too, which is why the pasted 'c' in the supplementary-plane case
        // comes out as 'C'.
        InputRules::capitals(&edit);
        InputRules::byteLimit(&edit, c.limit);
        edit.setText(c.stored);
        // A cursor of -1 leaves the cursor where setText put it, at the end.
        if (c.cursor >= 0)
            edit.setCursorPosition(c.cursor);
        typeText(&edit, c.typed);
        if (!c.pasted.isEmpty())
            pasteText(&edit, c.pasted);
        EXPECT_EQ(edit.text(), c.expected);
        EXPECT_TRUE(messages().isEmpty());
    }

    // Typing over a selection frees its bytes first.
    InputRules::byteLimit(input, 4);
    typeText(input, QStringLiteral("ŁŁ"));
    input->setSelection(0, 1);
    typeText(input, QStringLiteral("ab"));
    EXPECT_EQ(input->text(), QStringLiteral("abŁ"));
}

TEST_F(InputRulesTest, SecondCommaInAnAmountIsRefusedAtOnceAndAgainOnLeaving)
{
    QStringList seen;
    InputRules::amount(input, [&] { seen << input->text(); });
    input->setText(QStringLiteral("1"));
    // Program text also runs the reaction; clearing here keeps only the reactions to the typed
    // keys.
    seen.clear();

    // The second comma is kept in the input rather than dropped, but it raises the format box at
    // once, and the reaction is not run for the malformed text.
    QTest::keyClicks(input, QStringLiteral(",2,"));
    EXPECT_EQ(input->text(), QStringLiteral("1,2,"));
    EXPECT_EQ(messages(), QStringList{InputRules::amountFormatMessage});
    EXPECT_EQ(seen, (QStringList{QStringLiteral("1,"), QStringLiteral("1,2")})); // nothing computed for 1,2,

    QTest::keyClick(input, Qt::Key_Tab);
    EXPECT_EQ(messages(), QStringList(2, InputRules::amountFormatMessage));
    // Polled with qWaitFor, since focus may return to the input only after the Tab click has been
    // handled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return input->hasFocus(); }));
    EXPECT_EQ(input->text(), QStringLiteral("1,2,"));

    // Removing the trailing comma leaves "1,2", which is valid. Leaving then pads it to two
    // decimals, and the reaction sees that padded text without any new box.
    QTest::keyClick(input, Qt::Key_Backspace);
    QTest::keyClick(input, Qt::Key_Tab);
    EXPECT_TRUE(next->hasFocus());
    EXPECT_EQ(input->text(), QStringLiteral("1,20"));
    EXPECT_EQ(seen.last(), QStringLiteral("1,20"));
    EXPECT_EQ(messages().size(), 2);
}

TEST_F(InputRulesTest, AmountIsRewrittenOnLeavingFromItsExactValue)
{
    InputRules::amount(input);
    const struct
    {
        const char* typed;
        const char* left;
    } cases[] = {{"12", "12,00"}, {"3,456", "3,46"}, {"2,675", "2,68"}, {"1,005", "1,01"}, {",5", "0,50"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        input->setFocus();
        input->selectAll();
        QTest::keyClicks(input, QString::fromUtf8(c.typed));
        // Moving focus to the other input is what triggers the rewrite on leaving.
        next->setFocus();
        EXPECT_EQ(input->text(), QString::fromUtf8(c.left));
    }
    EXPECT_TRUE(messages().isEmpty());

    // A lone comma is no number: the error box, and the user is kept on the input.
    input->setFocus();
    input->selectAll();
    QTest::keyClicks(input, QStringLiteral(","));
    next->setFocus();
    EXPECT_EQ(messages().size(), 1);
    EXPECT_EQ(input->text(), QStringLiteral(","));
    ASSERT_TRUE(QTest::qWaitFor([&] { return input->hasFocus(); }));
}

TEST_F(InputRulesTest, EmptiedNumericInputsAreRefilledWithTheirDefaultSelected)
{
    const struct
    {
        const char* name;
        std::function<void(QLineEdit*)> attach;
        const char* text;
        const char* defaultText;
        const char* typedAfter;
    } cases[] = {
        {"amount", [](QLineEdit* e) { InputRules::amount(e); }, "12,50", "0,00", "7"},
        {"vat rate", [](QLineEdit* e) { InputRules::digits(e, QStringLiteral("23")); }, "8", "23", "5"},
        {"quantity", [](QLineEdit* e) { InputRules::decimal(e, QStringLiteral("1")); }, "2,5", "1", "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QLineEdit edit;
        c.attach(&edit);
        edit.setText(QString::fromUtf8(c.text));
        // Backspace over the whole text empties the input, which refills at once with its default.
        // The default is left selected, so the next key replaces it instead of appending.
        edit.selectAll();
        QTest::keyClick(&edit, Qt::Key_Backspace);
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.defaultText));
        EXPECT_EQ(edit.selectedText(), edit.text());
        QTest::keyClicks(&edit, QString::fromUtf8(c.typedAfter));
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.typedAfter));

        edit.clear(); // a caller emptying the input gets the same
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.defaultText));
    }
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(InputRulesTest, ChangeReactionSeesOnlySettledTextsAndItsErrorsAreShown)
{
    QStringList seen;
    InputRules::digits(input, QStringLiteral("23"), [&] {
        seen << input->text();
        // An AppError thrown from the reaction must not escape setText; its text appears as a box
        // instead.
        if (input->text() == QStringLiteral("99"))
            throw AppError(QStringLiteral("stawka"));
    });
    input->setText(QStringLiteral("5"));
    // Clearing refills the default "23", and the reaction sees only that settled text, never the
    // empty one in between.
    input->clear();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("5"), QStringLiteral("23")}));
    input->setText(QStringLiteral("99"));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("stawka")});
}

TEST_F(InputRulesTest, ProgramTextFiresTheChangeReactionOnlyWhenItDiffers)
{
    int reactions = 0;
    InputRules::decimal(input, QStringLiteral("1"), [&] { ++reactions; });
    input->setText(QStringLiteral("2,5"));
    input->setSelection(0, 1);
    // Attaching the rule and the setup's setText may already have run the reaction, so the count
    // starts from zero here.
    reactions = 0;

    // An equal text returns false, runs no reaction and does not touch the user's selection.
    EXPECT_FALSE(InputRules::setTextIfDifferent(input, QStringLiteral("2,5")));
    EXPECT_EQ(reactions, 0);
    EXPECT_EQ(input->selectedText(), QStringLiteral("2")); // the user's selection is left alone
    EXPECT_TRUE(InputRules::setTextIfDifferent(input, QStringLiteral("3")));
    EXPECT_EQ(reactions, 1);
    EXPECT_EQ(input->text(), QStringLiteral("3"));
}

TEST_F(InputRulesTest, OkRuleFollowsEveryChangeOfTheWatchedInputs)
{
    QPushButton ok;
    bool failing = false;
    new OkRule(&ok,
               [&] {
                   if (failing)
                       throw std::runtime_error("nieczytelne");
                   return !input->text().isEmpty() || !next->text().isEmpty();
               },
               {input, next});
    // The condition is already evaluated at construction, so the button starts disabled while both
    // inputs are empty.
    EXPECT_FALSE(ok.isEnabled());
    QTest::keyClicks(next, QStringLiteral("x"));
    EXPECT_TRUE(ok.isEnabled());
    QTest::keyClick(next, Qt::Key_Backspace);
    EXPECT_FALSE(ok.isEnabled());
    input->setText(QStringLiteral("Jan")); // a caller's text counts as a change too
    EXPECT_TRUE(ok.isEnabled());
    failing = true;
    input->setText(QStringLiteral("Jana"));
    // When the condition throws, the button is disabled rather than the exception reaching the
    // caller of setText.
    EXPECT_FALSE(ok.isEnabled());
}

} // namespace

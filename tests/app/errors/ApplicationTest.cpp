/*
 * Checks that a throw from a slot the event loop delivers is shown as a critical "Błąd" message
 * and that later events still run. Three throws are tried: the program's own error, whose text is
 * shown, a standard exception and a bare value, each with its own fixed text.
 */
#include "app/Application.h"

#include "store/AppError.h"
#include "support/ScriptedPrompts.h"

#include <QCoreApplication>
#include <QObject>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

// A slot connected straight to its signal (not through the error box) that throws while the event
// loop delivers it: the program shows the error box and goes on with the next event.
TEST(ApplicationTest, AnExceptionEscapingASlotIsShownAndTheProgramGoesOn)
{
    ASSERT_NE(dynamic_cast<Application*>(QCoreApplication::instance()), nullptr);
    struct Case
    {
        std::function<void()> fault;
        QString shown;
    };
    const Case cases[] = {
        {[] { throw AppError(QStringLiteral("Nie można zapisać pliku oferty.")); },
         QStringLiteral("Nie można zapisać pliku oferty.")},
        {[] { throw std::runtime_error("vector::at"); }, QStringLiteral("Nieoczekiwany błąd programu.")},
        {[] { throw 7; }, QStringLiteral("Nieznany błąd.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        ScriptedPrompts& prompts = ScriptedPrompts::current();
        // Clears the previous case's prompts, so the count of two belongs to this case alone.
        prompts.reset();
        QObject sender;
        QObject receiver;
        int after = 0;
        // Both slots are queued on one signal, the throwing one first, so counting the second
        // proves delivery went on past the throw.
        QObject::connect(&sender, &QObject::objectNameChanged, &receiver, c.fault, Qt::QueuedConnection);
        QObject::connect(
            &sender, &QObject::objectNameChanged, &receiver, [&] { ++after; }, Qt::QueuedConnection);

        sender.setObjectName(QStringLiteral("first"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return after == 1; }));
        // A second emission shows that a throw leaves the loop able to fail again: two boxes come.
        sender.setObjectName(QStringLiteral("second"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return after == 2; }));

        ASSERT_EQ(prompts.shown().size(), 2);
        for (const ScriptedPrompts::Shown& shown : prompts.shown()) {
            EXPECT_EQ(shown.kind, QStringLiteral("message"));
            EXPECT_EQ(shown.title, QStringLiteral("Błąd"));
            EXPECT_EQ(shown.text, c.shown);
            EXPECT_EQ(shown.icon, Prompts::Icon::Critical);
        }
    }
}

#include "common/Prompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Asks the real question box and lets `answer` end it once it is shown.
Prompts::Answer askDesktop(const std::function<void(QMessageBox*)>& answer)
{
    DesktopPrompts prompts;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            box && box->isVisible()) {
            timer.stop();
            answer(box);
        }
    });
    timer.start();
    return prompts.question(nullptr, QStringLiteral("Tarnivo"), QStringLiteral("Czy?"),
                            Prompts::Icon::Information);
}

QAbstractButton* buttonTitled(QMessageBox* box, const QString& text)
{
    for (QAbstractButton* button : box->buttons())
        if (button->text() == text)
            return button;
    return nullptr;
}

} // namespace

TEST(DesktopPromptsTest, EscAndCloseAreNeitherYesNorNo)
{
    EXPECT_EQ(askDesktop([](QMessageBox* box) { buttonTitled(box, QStringLiteral("Tak"))->click(); }),
              Prompts::Answer::Yes);
    EXPECT_EQ(askDesktop([](QMessageBox* box) { buttonTitled(box, QStringLiteral("Nie"))->click(); }),
              Prompts::Answer::No);
    EXPECT_EQ(askDesktop([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }),
              Prompts::Answer::Dismissed);
    EXPECT_EQ(askDesktop([](QMessageBox* box) { box->close(); }), Prompts::Answer::Dismissed);
    // Only two buttons are offered.
    askDesktop([](QMessageBox* box) {
        int visible = 0;
        for (QAbstractButton* button : box->buttons())
            visible += button->isVisible() ? 1 : 0;
        EXPECT_EQ(visible, 2);
        box->close();
    });
}

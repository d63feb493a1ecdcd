#include "ScriptedPrompts.h"

#include <QApplication>
#include <gtest/gtest.h>

// Every test program runs with a QApplication on the offscreen platform and with scripted
// prompts, so no test ever waits for a person.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnivo"));
    ::testing::InitGoogleTest(&argc, argv);
    ScriptedPrompts prompts;
    Prompts::install(&prompts);
    const int rc = RUN_ALL_TESTS();
    Prompts::install(nullptr);
    return rc;
}

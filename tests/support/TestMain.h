#pragma once

#include "ScriptedPrompts.h"

#include <gtest/gtest.h>

// Every test program runs with an application object of type `App` on the offscreen platform and
// with scripted prompts, so no test ever waits for a person. Most programs take a plain
// QApplication (TestMain.cpp); the program's own application class is tested under itself.
template <class App> int runTests(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    App::setApplicationName(QStringLiteral("Tarnivo"));
    ::testing::InitGoogleTest(&argc, argv);
    ScriptedPrompts prompts;
    Prompts::install(&prompts);
    const int rc = RUN_ALL_TESTS();
    Prompts::install(nullptr);
    return rc;
}

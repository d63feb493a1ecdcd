#pragma once

#include "common/report/ReportPreviewWindow.h"
#include "support/ScriptedPrompts.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// Acts on the print preview that the next command opens, then closes it. When the command opens
// no preview nothing is done, and the test's own checks see what was not captured.
inline void whenPreviewOpens(std::function<void(ReportPreviewWindow&)> act)
{
    QTimer::singleShot(0, [act = std::move(act)] {
        if (auto* preview = qobject_cast<ReportPreviewWindow*>(QApplication::activeModalWidget())) {
            act(*preview);
            preview->reject();
        }
    });
}

// Runs `command` and ends at once every modal window it opens above the one on top before it, a
// dialog as its OK would (a preview closes); returns their captions in order. For a command that
// must end before it opens any, and would go on past them if it did not.
inline QStringList modalWindowsOpenedBy(const std::function<void()>& command)
{
    QStringList opened;
    QWidget* const before = QApplication::activeModalWidget();
    QTimer closer;
    closer.setInterval(5);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == before)
            return;
        opened << modal->windowTitle();
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->accept();
        else
            modal->close();
    });
    closer.start();
    command();
    closer.stop();
    return opened;
}

// Runs a printout, PDF or send that must end with `said` as its one message, with every answer it
// could want ready (Yes, `pdf` to save to): nothing asked, no window opened, no PDF written.
inline void expectEndsWithOnly(const QString& said, const QString& pdf, const std::function<void()>& command)
{
    ScriptedPrompts& prompts = ScriptedPrompts::current();
    QFile::remove(pdf);
    prompts.reset();
    prompts.chooseFile(pdf);
    prompts.answerYes();
    const QStringList opened = modalWindowsOpenedBy(command);
    QCoreApplication::processEvents(); // what the command left to show after it
    EXPECT_EQ(prompts.messages(), QStringList{said}) << prompts.messages().join('\n').toStdString();
    EXPECT_TRUE(prompts.questions().isEmpty()) << prompts.questions().join('\n').toStdString();
    EXPECT_TRUE(opened.isEmpty()) << opened.join(QStringLiteral(", ")).toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
}

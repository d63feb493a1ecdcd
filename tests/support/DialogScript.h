#pragma once

#include <QApplication>
#include <QQueue>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

// Plays the modal dialogs that a command opens, one step per dialog, in order: each step gets
// the modal window on top and ends it.
class DialogScript
{
public:
    using Step = std::function<void(QWidget*)>;

    void then(Step step) { m_steps.enqueue(std::move(step)); }

    // Runs `command` (which opens the dialogs) and fails when a step was left unplayed.
    void run(const std::function<void()>& command)
    {
        QTimer timer;
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || m_steps.isEmpty() || m_busy)
                return;
            m_busy = true;
            m_steps.dequeue()(modal);
            m_busy = false;
        });
        timer.start();
        command();
        timer.stop();
        EXPECT_TRUE(m_steps.isEmpty()) << m_steps.size() << " dialog step(s) not played";
        m_steps.clear();
    }

private:
    QQueue<Step> m_steps;
    bool m_busy = false;
};

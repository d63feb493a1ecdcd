#pragma once

#include "common/report/ReportPreviewWindow.h"

#include <QApplication>
#include <QTimer>
#include <functional>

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

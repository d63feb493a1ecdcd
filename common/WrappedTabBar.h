#pragma once

#include <QTabBar>

// A tab bar whose long captions wrap onto up to three lines, so that a window with many long
// tab captions shows every tab without scroll arrows. The captions themselves stay as set
// (tabText() returns them unchanged).
class WrappedTabBar : public QTabBar
{
    Q_OBJECT
public:
    explicit WrappedTabBar(int maxTextWidth, QWidget* parent = nullptr);

    // The next tab from the current one, `step` (1 or -1) at a time, that is shown and enabled;
    // -1 when there is none. A hidden tab is reachable by no key and no wheel.
    int reachableTab(int step, bool wrap) const;

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QRect textRect(int index) const;

    int m_maxTextWidth;
};

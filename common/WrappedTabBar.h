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

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }
    void paintEvent(QPaintEvent* event) override;

private:
    QRect textRect(int index) const;

    int m_maxTextWidth;
};

/*
 * Checks that ToolBarKeys, attached to a dialog's toolbar, makes Return and Enter on a focused
 * tool button trigger that button's action and leaves the dialog open and not accepted. Tool
 * buttons must also take tab focus, including a button whose action is added after attach.
 */
#include "common/ToolBarKeys.h"

#include "common/DialogButtons.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

TEST(ToolBarKeysTest, EnterOnAFocusedToolButtonRunsItsCommandNotTheDialogsOk)
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* bar = new QToolBar(&dialog);
    layout->addWidget(bar);
    addDialogButtons(&dialog, layout);
    ToolBarKeys::attach(bar);
    int runs = 0;
    QObject::connect(bar->addAction(QStringLiteral("Dodaj")), &QAction::triggered, [&] { ++runs; });
    dialog.show(); // the button added after attach is covered too

    QWidget* button = bar->widgetForAction(bar->actions().constFirst());
    EXPECT_TRUE(button->focusPolicy() & Qt::TabFocus);
    button->setFocus();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(button, key);
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

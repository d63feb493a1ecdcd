#include "app/Windows.h"
#include "common/TableModel.h"
#include "store/ProgramSettings.h"
#include "support/AppFolderFixture.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QMainWindow>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>

namespace {

// A 1366 × 768 screen with a task bar below.
constexpr int screenWidth = 1366;
constexpr int screenHeight = 768 - 40;

class GridColumnsTest : public AppFolderFixture
{
protected:
    void SetUp() override
    {
        AppFolderFixture::SetUp();
        ProgramSettings::forgetCurrent();
    }
};

// Brings the page holding `grid` to the front of every stack above it (tab pages, wizard pages).
void bringForward(QTableView* grid)
{
    for (QWidget* w = grid; w && !w->isWindow(); w = w->parentWidget())
        if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget()))
            stack->setCurrentWidget(w);
}

// A quantity or money column (right-aligned) or the column naming the row's thing or person.
bool mustShow(const TableModel::Column& c)
{
    return (c.alignment & Qt::AlignRight) || c.title.startsWith(QStringLiteral("Nazwa")) ||
           c.title.startsWith(QStringLiteral("Imię"));
}

// What of `grid` a user cannot see at once: the titles cut, and the columns that stand past the
// grid's right edge (all of them, or only those that must show).
std::string hidden(const QTableView* grid, bool all)
{
    const auto* model = qobject_cast<const TableModel*>(grid->model());
    const QHeaderView* header = grid->horizontalHeader();
    const int right = grid->viewport()->width();
    QStringList found;
    for (int i = 0; i < model->columnCount(); ++i) {
        const TableModel::Column& c = model->columns().at(i);
        if (header->sectionSize(i) < header->sectionSizeHint(i))
            found << QStringLiteral("title cut: ") + c.title;
        if (all && header->sectionSize(i) < static_cast<const QAbstractItemView*>(grid)->sizeHintForColumn(i))
            found << QStringLiteral("value cut: ") + c.title;
        if ((all || mustShow(c)) && (header->sectionViewportPosition(i) < 0 ||
                                     header->sectionViewportPosition(i) + header->sectionSize(i) > right))
            found << QStringLiteral("past the edge: ") + c.title;
    }
    if (!found.isEmpty())
        found << QStringLiteral("(columns %1 px in %2 px)").arg(header->length()).arg(right);
    return found.join(QStringLiteral(" | ")).toStdString();
}

} // namespace

// Every grid of the program, in its window as the program builds it: at the window's own size its
// titles show whole and its name, quantity and money columns lie inside the grid; with the window
// maximised on a 1366 × 768 screen every column does, with a client's long name and e-mail whole.
TEST_F(GridColumnsTest, EveryGridShowsItsColumnsOnA1366x768Screen)
{
    makeStartupTables();
    addClients({{QStringLiteral("Przedsiębiorstwo Usług Elektrycznych ABC Sp. z o.o."),
                 QStringLiteral("biuro.zamowienia@przedsiebiorstwo-abc.com.pl")}});
    Windows windows;
    windows.createAll();
    ASSERT_TRUE(prompts().messages().isEmpty()) << prompts().lastMessage().toStdString();

    int grids = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!qobject_cast<QDialog*>(window) && !qobject_cast<QMainWindow*>(window))
            continue;
        for (QTableView* grid : window->findChildren<QTableView*>()) {
            if (grid->window() != window || !qobject_cast<TableModel*>(grid->model()))
                continue;
            ++grids;
            SCOPED_TRACE(QStringLiteral("%1/%2 (%3)")
                             .arg(window->objectName(), grid->objectName(), window->windowTitle())
                             .toStdString());
            window->show();
            if (window == windows.main) // shown maximised
                window->resize(window->size() + QSize(screenWidth, screenHeight) -
                               window->frameGeometry().size());
            bringForward(grid);
            QTest::qWait(20);
            if (!grid->isVisible()) // the job's materials, with no job open
                continue;
            EXPECT_LE(window->frameGeometry().width(), screenWidth);
            EXPECT_LE(window->frameGeometry().height(), screenHeight);
            EXPECT_EQ(hidden(grid, false), "")
                << "at the window's own size " << window->width() << "×" << window->height();
            const QSize own = window->size();
            window->resize(window->size() + QSize(screenWidth, screenHeight) -
                           window->frameGeometry().size());
            QTest::qWait(20);
            EXPECT_EQ(hidden(grid, true), "") << "maximised";
            window->resize(own);
            window->hide();
        }
    }
    EXPECT_GE(grids, 20);
}

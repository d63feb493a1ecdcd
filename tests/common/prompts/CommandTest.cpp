#include "common/Command.h"

#include "store/AppError.h"
#include "support/AppFolderFixture.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QWidget>

namespace {

using CommandTest = AppFolderFixture;

const QString failure = QStringLiteral("Nie można zapisać pliku.");

} // namespace

// A command declared once carries what the menu, the tool bar and the tests read, and a failing
// run ends in the error box instead of leaving through Qt's event loop.
TEST_F(CommandTest, ACommandIsFoundByNameAndItsFailureIsShown)
{
    QWidget owner;
    QMenu menu;
    int runs = 0;
    QAction* made = Command::addTo(&menu, &owner,
                                   {"saveAction", QStringLiteral("Zapisz"), QStringLiteral("Zapisz dokument"),
                                    QStyle::SP_DialogSaveButton, QKeySequence(Qt::CTRL | Qt::Key_S),
                                    QStringLiteral("Zapisz plik")},
                                   [&] {
                                       ++runs;
                                       throw AppError(failure);
                                   });
    ASSERT_EQ(owner.findChild<QAction*>("saveAction"), made);
    EXPECT_TRUE(menu.actions().contains(made));
    EXPECT_EQ(made->text(), QStringLiteral("Zapisz"));
    EXPECT_EQ(made->iconText(), QStringLiteral("Zapisz plik"));
    EXPECT_EQ(made->toolTip(), QStringLiteral("Zapisz dokument"));
    EXPECT_EQ(made->statusTip(), QStringLiteral("Zapisz dokument"));
    EXPECT_EQ(made->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_FALSE(made->icon().isNull());

    made->trigger();
    made->trigger();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(prompts().messages(), QStringList({failure, failure}));
}

// A guarded connection hands the signal's arguments to a body that takes them, calls one that
// takes none without them, and shows what either throws.
TEST_F(CommandTest, AGuardedConnectionShowsWhatItsBodyThrows)
{
    QWidget owner;
    QLineEdit input(&owner);
    QStringList seen;
    Command::connectGuarded(&input, &QLineEdit::textChanged, &owner, [&](const QString& text) {
        seen << text;
        if (text == QLatin1String("AB"))
            throw AppError(failure);
    });
    int bare = 0;
    Command::connectGuarded(&input, &QLineEdit::textChanged, &owner, [&] { ++bare; });

    input.setText(QStringLiteral("A"));
    input.setText(QStringLiteral("AB"));
    input.setText(QStringLiteral("ABC"));
    EXPECT_EQ(seen, QStringList({"A", "AB", "ABC"}));
    EXPECT_EQ(bare, 3);
    EXPECT_EQ(prompts().messages(), QStringList({failure}));
}

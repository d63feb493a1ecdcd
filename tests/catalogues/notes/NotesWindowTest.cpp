#include "catalogues/NotesWindow.h"

#include "common/TableModel.h"
#include "store/DbfTable.h"
#include "support/AppFolderFixture.h"
#include "support/Typing.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

const QString Title = QStringLiteral("_nazwa");
const QString Text = QStringLiteral("_notatka");

class NotesWindowTest : public AppFolderFixture
{
protected:
    void SetUp() override
    {
        AppFolderFixture::SetUp();
        makeStartupTables();
    }

    // Shows the window modally, lets `typing` act in it, then presses its OK button.
    static int runAndConfirm(NotesWindow& w, const std::function<void()>& typing)
    {
        QTimer::singleShot(0, &w, [&w, typing] {
            typing();
            QTest::mouseClick(w.okButton(), Qt::LeftButton);
        });
        return w.exec();
    }

    // The notes as a freshly opened table holds them: title and text per row.
    QList<QPair<QString, QString>> storedNotes()
    {
        DbfTable t;
        t.open(path(QStringLiteral("notatki")), QStringLiteral("notatki.dbf"));
        QList<QPair<QString, QString>> notes;
        for (const DbfTable::Bookmark row : t.visibleRecords())
            notes.append({t.textAt(row, t.fieldIndex(Title)), t.textAt(row, t.fieldIndex(Text))});
        return notes;
    }

    // Notes "PIERWSZA" and "DRUGA" ("treść " + title), then the memo file cut to its first `blocks`
    // 512-byte blocks, as a crash or a copy leaves it; the header's next free block follows suit.
    void storeTwoNotesAndCutTheMemoFile(int blocks)
    {
        {
            DbfTable t;
            t.open(path(QStringLiteral("notatki")), QStringLiteral("notatki.dbf"));
            for (const char* title : {"PIERWSZA", "DRUGA"}) {
                t.append();
                t.setText(Title, QString::fromUtf8(title));
                t.setText(Text, QStringLiteral("treść ") + QString::fromUtf8(title));
                t.post();
            }
        }
        QFile memo(path(QStringLiteral("notatki/notatki.dbt")));
        ASSERT_TRUE(memo.open(QIODevice::ReadWrite));
        ASSERT_TRUE(memo.resize(qint64(blocks) * 512));
        ASSERT_TRUE(memo.seek(0));
        const char nextFree[4] = {char(blocks), 0, 0, 0};
        ASSERT_EQ(memo.write(nextFree, 4), 4);
    }

    static QString longText()
    {
        QString text;
        for (int i = 1; i <= 60; ++i) // several 512-byte memo blocks, Polish letters, line breaks
            text += QStringLiteral("Wiersz %1: zażółć gęślą jaźń\n").arg(i);
        return text;
    }
};

TEST_F(NotesWindowTest, NewNoteConfirmedWithOkIsStored)
{
    const QString text = longText();
    {
        NotesWindow w;
        EXPECT_FALSE(w.deleteNoteAction()->isEnabled());
        const int result = runAndConfirm(w, [&] {
            w.newNoteAction()->trigger();
            auto* titleEditor = w.grid()->viewport()->findChild<QLineEdit*>();
            ASSERT_NE(titleEditor, nullptr);
            typeText(titleEditor, QStringLiteral("Zakupy na budowę"));
            w.noteText()->setFocus();
            for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                typeText(w.noteText(), line);
                QTest::keyClick(w.noteText(), Qt::Key_Return);
            }
        });
        EXPECT_EQ(result, QDialog::Accepted);
        EXPECT_EQ(w.table()->state(), DbfTable::State::Browse);
    }

    const QList<QPair<QString, QString>> expected = {{QStringLiteral("Zakupy na budowę"), text}};
    EXPECT_EQ(storedNotes(), expected);

    // Another dBase reader sees the same title and full text.
    const QString out =
        runPython(QStringLiteral("import sys, dbfread\n"
                                 "for r in dbfread.DBF(sys.argv[1], encoding='utf-8'):\n"
                                 "    r = {k.lower(): v for k, v in r.items()}\n"
                                 "    sys.stdout.write(r['_nazwa'] + '|' + r['_notatka'] + '#')\n"),
                  {path(QStringLiteral("notatki/notatki.dbf"))});
    EXPECT_EQ(out.toStdString(),
              QString(QStringLiteral("Zakupy na budowę|") + text + QStringLiteral("#")).toStdString());

    // After a restart the window shows it again.
    NotesWindow reopened;
    ASSERT_EQ(reopened.grid()->model()->rowCount(), 1);
    EXPECT_EQ(reopened.grid()->model()->index(0, 0).data().toString(), QStringLiteral("Zakupy na budowę"));
    EXPECT_EQ(reopened.noteText()->toPlainText(), text);
}

TEST_F(NotesWindowTest, EditedTextIsPostedByOkAndByMovingToAnotherNote)
{
    {
        DbfTable t;
        t.open(path(QStringLiteral("notatki")), QStringLiteral("notatki.dbf"));
        for (const char* title : {"PIERWSZA", "DRUGA"}) {
            t.append();
            t.setText(Title, QString::fromUtf8(title));
            t.setText(Text, QStringLiteral("stara treść"));
            t.post();
        }
    }
    NotesWindow w;
    w.show();
    EXPECT_TRUE(w.deleteNoteAction()->isEnabled());
    EXPECT_EQ(w.noteText()->toPlainText(), QStringLiteral("stara treść"));

    // Moving to the next note posts the first one's change.
    w.noteText()->moveCursor(QTextCursor::End);
    typeText(w.noteText(), QStringLiteral(" i nowa"));
    w.grid()->setCurrentIndex(w.grid()->model()->index(1, 0));
    EXPECT_EQ(storedNotes().value(0).second, QStringLiteral("stara treść i nowa"));

    // OK posts the second one's change without any move.
    runAndConfirm(w, [&] {
        w.noteText()->selectAll();
        typeText(w.noteText(), QStringLiteral("całkiem nowa"));
    });
    const QList<QPair<QString, QString>> expected = {{"PIERWSZA", "stara treść i nowa"},
                                                     {"DRUGA", "całkiem nowa"}};
    EXPECT_EQ(storedNotes(), expected);
}

TEST_F(NotesWindowTest, DeleteAsksWithTheTitle)
{
    {
        DbfTable t;
        t.open(path(QStringLiteral("notatki")), QStringLiteral("notatki.dbf"));
        t.append();
        t.setText(Title, QStringLiteral("NA JUTRO"));
        t.post();
    }
    NotesWindow w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.grid()->setFocus();

    // Del in the grid is the pop-up menu's "Usuń notatkę".
    prompts().answerNo();
    QTest::keyClick(w.grid(), Qt::Key_Delete);
    EXPECT_EQ(prompts().questions(), QStringList{"Czy chcesz usunąć notatkę NA JUTRO z bazy danych?"});
    EXPECT_EQ(storedNotes().size(), 1);

    prompts().answerYes();
    w.deleteNoteAction()->trigger();
    EXPECT_TRUE(storedNotes().isEmpty());
    EXPECT_FALSE(w.deleteNoteAction()->isEnabled());
    EXPECT_EQ(w.noteText()->toPlainText(), QString());

    // Ins in the grid starts a new note with its title editor open.
    w.grid()->setFocus();
    QTest::keyClick(w.grid(), Qt::Key_Insert);
    EXPECT_EQ(w.table()->state(), DbfTable::State::Insert);
    EXPECT_NE(w.grid()->viewport()->findChild<QLineEdit*>(), nullptr);
}

// A memo file cut short by a crash or a copy: the note whose text is gone shows the error and
// an empty text, never the text of the note shown before it, and can be written afresh.
TEST_F(NotesWindowTest, NoteWithUnreadableTextDoesNotTakeAnotherNotesText)
{
    storeTwoNotesAndCutTheMemoFile(2); // the header block and the first note's block stay

    NotesWindow w;
    w.show();
    EXPECT_EQ(w.noteText()->toPlainText(), QStringLiteral("treść PIERWSZA"));
    w.grid()->setFocus();
    QTest::keyClick(w.grid(), Qt::Key_Down);
    EXPECT_EQ(w.table()->text(Title), QStringLiteral("DRUGA"));
    ASSERT_EQ(prompts().messages().size(), 1);
    EXPECT_TRUE(prompts().lastMessage().contains(QStringLiteral("notatki.dbt")))
        << prompts().lastMessage().toStdString();
    EXPECT_EQ(w.noteText()->toPlainText(), QString());

    runAndConfirm(w, [&] { typeText(w.noteText(), QStringLiteral("nowa")); });
    const QList<QPair<QString, QString>> expected = {{"PIERWSZA", "treść PIERWSZA"}, {"DRUGA", "nowa"}};
    EXPECT_EQ(storedNotes(), expected);
}

// A damaged note is reported once at start-up, not once for every change of the table that asks
// for its text; another damaged note is reported when it is reached.
TEST_F(NotesWindowTest, DamagedNoteShowsOneErrorBox)
{
    storeTwoNotesAndCutTheMemoFile(1); // only the header block stays

    NotesWindow w;
    w.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(prompts().messages().size(), 1) << prompts().messages().join(" | ").toStdString();
    w.grid()->setFocus();
    QTest::keyClick(w.grid(), Qt::Key_Down);
    EXPECT_EQ(prompts().messages().size(), 2);
}

} // namespace

// A note typed and left with "Anuluj" stays pending, as the window keeps it for the run; when the
// program ends it is written, not dropped with the table.
TEST_F(NotesWindowTest, NoteLeftWithCancelIsWrittenWhenTheProgramEnds)
{
    {
        NotesWindow w;
        QTimer::singleShot(0, &w, [&w] {
            w.newNoteAction()->trigger();
            auto* titleEditor = w.grid()->viewport()->findChild<QLineEdit*>();
            ASSERT_NE(titleEditor, nullptr);
            typeText(titleEditor, QStringLiteral("ZAKUPY"));
            w.noteText()->setFocus();
            typeText(w.noteText(), QStringLiteral("kupić kabel"));
            w.reject();
        });
        EXPECT_EQ(w.exec(), QDialog::Rejected);
        EXPECT_TRUE(storedNotes().isEmpty());
        w.keepPendingNote();
        EXPECT_EQ(w.table()->state(), DbfTable::State::Browse);
    }
    const QList<QPair<QString, QString>> expected = {
        {QStringLiteral("ZAKUPY"), QStringLiteral("kupić kabel")}};
    EXPECT_EQ(storedNotes(), expected);
}

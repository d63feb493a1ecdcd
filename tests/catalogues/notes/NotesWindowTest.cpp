#include "catalogues/NotesWindow.h"

#include "common/TableModel.h"
#include "store/DbfTable.h"
#include "store/TableLayouts.h"
#include "support/AppFolderFixture.h"
#include "support/OtherProgram.h"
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

    // Stores the notes (title, text) in order; a note titled "USUNIĘTA" is stored deleted.
    void storeNotes(const QList<QPair<QString, QString>>& notes)
    {
        DbfTable t;
        t.open(path(QStringLiteral("notatki")), QStringLiteral("notatki.dbf"));
        for (const auto& [title, text] : notes) {
            t.writeRow(DbfTable::RowChange::Append, [&] {
                t.setText(Title, title);
                t.setText(Text, text);
            });
            if (title == QStringLiteral("USUNIĘTA"))
                t.remove();
        }
    }

    // The notes file made afresh with "NOTA A" and "NOTA B" ("treść notatki " + letter); no message yet.
    void layNotesAAndB()
    {
        prompts().reset();
        makeTableAfresh(path(QStringLiteral("notatki")), QStringLiteral("notatki.dbf"),
                        TableLayouts::notes());
        storeNotes({{"NOTA A", "treść notatki A"}, {"NOTA B", "treść notatki B"}});
    }

    // Shows `w` on note B and types " DOPISEK" at the end of its text, not yet posted.
    static void typeIntoNoteB(NotesWindow& w)
    {
        w.show();
        w.grid()->setCurrentIndex(w.grid()->model()->index(1, 0));
        ASSERT_EQ(w.noteText()->toPlainText(), QStringLiteral("treść notatki B"));
        w.noteText()->moveCursor(QTextCursor::End);
        typeText(w.noteText(), QStringLiteral(" DOPISEK"));
    }

    QString notesFile() { return path(QStringLiteral("notatki/notatki.dbf")); }

    QString changedText()
    {
        return QStringLiteral("Plik ") + notesFile() +
               QStringLiteral(" został zmieniony przez inny program. Odczytano go ponownie; sprawdź dane i "
                              "w razie potrzeby powtórz ostatnią zmianę.");
    }

    QAction* saveAction(NotesWindow& w) { return w.findChild<QAction*>(QStringLiteral("postNoteAction")); }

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

// Another program rewrites the text of the note being typed in, in the note's own blocks of the memo
// file (the .dbf untouched) or in new ones: the text is part of the note, so the save is refused once,
// whichever road posts it, the typed text goes and the other program's stays, on screen as in the file.
TEST_F(NotesWindowTest, ANoteWhoseTextAnotherProgramRewroteIsNotWrittenOver)
{
    const QString theirs = QStringLiteral("tekst innego programu");
    // A road is "ok", "move" (a click on another note) or the navigator's button of that name; the
    // note typed in is the last one, so that "Następna" and "Ostatnia" post without a move.
    const struct
    {
        const char* name;
        bool newBlocks;
        const char* road;
    } cases[] = {{"own blocks, Zapisz", false, "postNoteAction"},
                 {"own blocks, OK", false, "ok"},
                 {"own blocks, another note", false, "move"},
                 {"own blocks, Pierwsza", false, "firstNoteAction"},
                 {"own blocks, Poprzednia", false, "priorNoteAction"},
                 {"own blocks, Następna", false, "nextNoteAction"},
                 {"own blocks, Ostatnia", false, "lastNoteAction"},
                 {"new blocks, Zapisz", true, "postNoteAction"},
                 {"new blocks, another note", true, "move"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        layNotesAAndB();
        NotesWindow w;
        typeIntoNoteB(w);

        if (c.newBlocks) {
            DbfTable other;
            other.open(path(QStringLiteral("notatki")), QStringLiteral("notatki.dbf"));
            ASSERT_TRUE(other.locate(Title, QStringLiteral("NOTA B")));
            other.writeRow(DbfTable::RowChange::Edit, [&] { other.setText(Text, theirs); });
            OtherProgram::touch(notesFile()); // by another program, not by this one's other table
        } else {
            OtherProgram::rewriteMemoInPlace(notesFile(), Title, QStringLiteral("NOTA B"), Text,
                                             theirs.toUtf8());
        }
        if (QByteArray(c.road) == "ok")
            w.okButton()->click();
        else if (QByteArray(c.road) == "move")
            w.grid()->setCurrentIndex(w.grid()->model()->index(0, 0));
        else {
            QAction* button = w.findChild<QAction*>(QString::fromUtf8(c.road));
            ASSERT_NE(button, nullptr) << c.road;
            button->trigger();
        }

        EXPECT_EQ(prompts().messages(), QStringList{changedText()});
        EXPECT_EQ(w.table()->state(), DbfTable::State::Browse);
        EXPECT_EQ(w.table()->text(Title), QStringLiteral("NOTA B"));
        EXPECT_EQ(w.noteText()->toPlainText(), theirs);
        saveAction(w)->trigger(); // nothing is left to write
        const QList<QPair<QString, QString>> expected = {{"NOTA A", "treść notatki A"}, {"NOTA B", theirs}};
        EXPECT_EQ(storedNotes(), expected);
        EXPECT_EQ(prompts().messages().size(), 1);
    }
}

// Another program removes the memo file, or cuts it before the blocks of the note being typed in:
// its text can no longer be compared with what was shown, so the save is refused once, naming the
// memo file, and neither file is written.
TEST_F(NotesWindowTest, ANoteWhoseMemoFileCannotBeReadAnyMoreIsNotWrittenOver)
{
    const QString memo = path(QStringLiteral("notatki/notatki.dbt"));
    const struct
    {
        const char* name;
        bool removed; // else cut to the header block and the first note's block
        QString message;
    } cases[] = {
        {"memo file removed", true, QStringLiteral("Brak pliku memo ") + memo + QStringLiteral(".")},
        {"memo file cut", false,
         QStringLiteral("Plik ") + memo +
             QStringLiteral(" jest uszkodzony (wskaźnik notatki poza końcem pliku).")},
    };
    const auto bytesOf = [](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        layNotesAAndB();
        NotesWindow w;
        typeIntoNoteB(w);

        if (c.removed)
            ASSERT_TRUE(QFile::remove(memo));
        else
            ASSERT_TRUE(QFile::resize(memo, 2 * 512));
        const QByteArray table = bytesOf(notesFile());
        const QByteArray memoLeft = bytesOf(memo);
        saveAction(w)->trigger();

        EXPECT_EQ(prompts().messages(), QStringList{c.message})
            << prompts().messages().join(" | ").toStdString();
        EXPECT_EQ(w.table()->state(), DbfTable::State::Browse);
        EXPECT_EQ(w.table()->text(Title), QStringLiteral("NOTA B"));
        saveAction(w)->trigger(); // nothing is left to write
        EXPECT_EQ(bytesOf(notesFile()), table);
        EXPECT_EQ(QFile::exists(memo), !c.removed);
        EXPECT_EQ(bytesOf(memo), memoLeft);
        EXPECT_EQ(prompts().messages().size(), 1);
    }
}

// Another program packs the table while a note is typed in or its deletion is asked about: the note
// moved, and it is written or deleted where it stands now, without a message; the others stay.
TEST_F(NotesWindowTest, ANoteMovedByAnotherProgramsPackIsWrittenOrDeletedWhereItStands)
{
    storeNotes({{"USUNIĘTA", "stara"}, {"NOTA A", "treść A"}, {"NOTA B", "treść B"}, {"NOTA C", "treść C"}});
    NotesWindow w;
    w.show();
    w.grid()->setCurrentIndex(w.grid()->model()->index(1, 0));
    w.noteText()->moveCursor(QTextCursor::End);
    typeText(w.noteText(), QStringLiteral(" DOPISEK"));
    OtherProgram::pack(notesFile());
    saveAction(w)->trigger();
    EXPECT_TRUE(prompts().messages().isEmpty()) << prompts().messages().join(" | ").toStdString();
    QList<QPair<QString, QString>> expected = {
        {"NOTA A", "treść A"}, {"NOTA B", "treść B DOPISEK"}, {"NOTA C", "treść C"}};
    EXPECT_EQ(storedNotes(), expected);

    // The note asked about is moved by a sort while the question is up.
    ASSERT_EQ(w.table()->text(Title), QStringLiteral("NOTA B"));
    prompts().answerYes([&] {
        OtherProgram::swapRows(notesFile(), Title, QStringLiteral("NOTA A"), QStringLiteral("NOTA B"));
    });
    w.deleteNoteAction()->trigger();
    EXPECT_TRUE(prompts().messages().isEmpty()) << prompts().messages().join(" | ").toStdString();
    expected = {{"NOTA A", "treść A"}, {"NOTA C", "treść C"}};
    EXPECT_EQ(storedNotes(), expected);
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

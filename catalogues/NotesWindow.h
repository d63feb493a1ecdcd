#pragma once

#include "common/rules/EditedRecord.h"

#include <QDialog>
#include <optional>

class DbfTable;
class QAction;
class QPlainTextEdit;
class QPushButton;
class QStyledItemDelegate;
class QTableView;
class QToolBar;
class TableModel;

// "Notatki": the free list of titled notes in notatki/notatki.dbf. A navigator bar, the grid
// of titles ("Tytuł notatki", editable), the note's text beside it, "OK" and "Anuluj".
// The grid's pop-up menu holds "Nowa notatka" (Ins) and "Usuń notatkę" (Del).
//
// Needs AppDir set and the start-up tables made; opens the table at construction and keeps it
// open (an error opening it is shown in the error box and leaves the window empty).
// Edits go into the table's edit buffer and are posted when another row becomes current, with
// the navigator's post, and by "OK". "Anuluj" only closes: a pending edit stays pending.
// A post writes the note the edit started on, wherever it stands in the file then, and only while
// it holds what was shown, its text included; else the edit is dropped with the table's report.
// Show it with exec().
class NotesWindow : public QDialog
{
    Q_OBJECT
public:
    explicit NotesWindow(QWidget* parent = nullptr);
    ~NotesWindow() override;

    DbfTable* table() const { return m_table; }
    QTableView* grid() const { return m_grid; }
    QPlainTextEdit* noteText() const { return m_noteText; }
    QAction* newNoteAction() const { return m_newNoteAction; }
    QAction* deleteNoteAction() const { return m_deleteNoteAction; }
    QPushButton* okButton() const { return m_okButton; }

    void newNote();
    void deleteNote();
    // Writes a note typed but not yet posted (the window left with "Anuluj" keeps it pending);
    // the program calls it when it ends, so such a note is not lost.
    void keepPendingNote();

protected:
    void accept() override;

private:
    void buildNavigator(QToolBar* bar);
    void loadNoteText();
    void onNoteTextEdited();
    void commitTitleEditor();
    void postPending();
    void postEditedNote();
    void updateActions();

    DbfTable* m_table = nullptr;
    TableModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    QStyledItemDelegate* m_titleDelegate = nullptr;
    QPlainTextEdit* m_noteText = nullptr;
    QAction* m_newNoteAction = nullptr;
    QAction* m_deleteNoteAction = nullptr;
    QList<QAction*> m_navigatorActions;
    QPushButton* m_okButton = nullptr;
    // The note on screen as it was shown: what a pending edit of it is checked against.
    std::optional<EditedRecord> m_shown;
    bool m_loadingText = false;
    int m_unreadableNoteShown = -2; // the record whose unreadable text was last reported
};

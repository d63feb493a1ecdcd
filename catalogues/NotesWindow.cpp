#include "catalogues/NotesWindow.h"

#include "common/Command.h"
#include "common/DialogButtons.h"
#include "common/ErrorBox.h"
#include "common/Prompts.h"
#include "common/TableModel.h"
#include "store/AppDir.h"
#include "store/AppError.h"
#include "store/DbfTable.h"
#include "store/TableLayouts.h"

#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>
#include <functional>

namespace {

// Remembers the open title editor, so that posting can take its text without a focus change.
class TitleDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        m_editor = editor;
        return editor;
    }

    void commitOpenEditor()
    {
        if (!m_editor)
            return;
        QWidget* editor = m_editor;
        m_editor = nullptr;
        Q_EMIT commitData(editor);
        Q_EMIT closeEditor(editor);
    }

private:
    mutable QPointer<QWidget> m_editor;
};

} // namespace

NotesWindow::NotesWindow(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Notatki"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_table = new DbfTable(this);

    auto* layout = new QVBoxLayout(this);
    auto* navigator = new QToolBar(this);
    navigator->setObjectName(QStringLiteral("navigator"));
    navigator->setAccessibleName(QStringLiteral("Nawigacja notatek"));
    layout->addWidget(navigator);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    m_grid = new QTableView(splitter);
    m_grid->setObjectName(QStringLiteral("notesGrid"));
    m_grid->setAccessibleName(QStringLiteral("Notatki"));
    m_grid->setTabKeyNavigation(false);
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    m_noteText = new QPlainTextEdit(splitter);
    m_noteText->setObjectName(QStringLiteral("noteText"));
    m_noteText->setAccessibleName(QStringLiteral("Treść notatki"));
    m_noteText->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_noteText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_noteText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_noteText->setTabChangesFocus(true);
    splitter->addWidget(m_grid);
    splitter->addWidget(m_noteText);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);

    m_okButton = addDialogButtons(this, layout).ok;

    // The grid's pop-up menu; its keys work while the grid has the focus.
    m_newNoteAction = Command::addTo(
        m_grid, this,
        {"newNoteAction", QStringLiteral("Nowa notatka"), {}, QStyle::SP_CustomBase, Qt::Key_Insert},
        [this] { newNote(); });
    m_deleteNoteAction = Command::addTo(
        m_grid, this,
        {"deleteNoteAction", QStringLiteral("Usuń notatkę"), {}, QStyle::SP_CustomBase, Qt::Key_Delete},
        [this] { deleteNote(); });
    for (QAction* onGrid : {m_newNoteAction, m_deleteNoteAction})
        onGrid->setShortcutContext(Qt::WidgetShortcut);
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);

    m_model = new TableModel(
        m_table,
        {{NoteColumn::Name, QStringLiteral("Tytuł notatki"), Qt::AlignLeft | Qt::AlignVCenter, 0, true}},
        this);
    m_model->attach(m_grid);
    m_titleDelegate = new TitleDelegate(m_grid);
    m_grid->setItemDelegate(m_titleDelegate);
    // The grid tells of a move to another note before the model moves the table, whose move would
    // post a pending edit unchecked: the edit is posted here first, checked as "Zapisz" posts it.
    // The post puts the grid back on the note it wrote, so the move to the note chosen is made here.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                const DbfTable::State state = m_table->state();
                if (!current.isValid() || current.row() == m_model->currentRow() ||
                    (state != DbfTable::State::Edit && state != DbfTable::State::Insert))
                    return;
                const DbfTable::Bookmark chosen = m_model->recordAt(current.row());
                ErrorBox::guarded(this, [&] {
                    postPending();
                    if (chosen >= 0)
                        m_table->gotoBookmark(chosen);
                });
            });
    buildNavigator(navigator);

    auto showNote = [this] {
        loadNoteText();
        updateActions();
    };
    Command::connectGuarded(m_table, &DbfTable::rowsChanged, this, showNote);
    Command::connectGuarded(m_table, &DbfTable::currentRowChanged, this, showNote);
    connect(m_noteText, &QPlainTextEdit::textChanged, this, &NotesWindow::onNoteTextEdited);

    ErrorBox::guarded(this, [this] {
        m_table->open(AppDir::file(QStringLiteral("notatki")), QStringLiteral("notatki.dbf"));
    });
    resize(800, 500);
    loadNoteText();
    updateActions();
}

NotesWindow::~NotesWindow() = default;

void NotesWindow::buildNavigator(QToolBar* bar)
{
    struct NavigatorCommand
    {
        const char* name;
        QString text;
        QStyle::StandardPixmap icon;
        std::function<void()> run;
    };
    // A move posts a pending edit first, checked, so that the table's own move has none to post.
    const auto move = [this](void (DbfTable::*step)()) {
        return [this, step] {
            postPending();
            (m_table->*step)();
        };
    };
    const QList<NavigatorCommand> commands = {
        {"firstNoteAction", QStringLiteral("Pierwsza"), QStyle::SP_MediaSkipBackward, move(&DbfTable::first)},
        {"priorNoteAction", QStringLiteral("Poprzednia"), QStyle::SP_MediaSeekBackward,
         move(&DbfTable::prior)},
        {"nextNoteAction", QStringLiteral("Następna"), QStyle::SP_MediaSeekForward, move(&DbfTable::next)},
        {"lastNoteAction", QStringLiteral("Ostatnia"), QStyle::SP_MediaSkipForward, move(&DbfTable::last)},
        {"insertNoteAction", QStringLiteral("Wstaw"), QStyle::SP_FileIcon, [this] { newNote(); }},
        {"removeNoteAction", QStringLiteral("Usuń"), QStyle::SP_TrashIcon, [this] { deleteNote(); }},
        {"editNoteAction", QStringLiteral("Edytuj"), QStyle::SP_FileDialogContentsView,
         [this] {
             m_table->edit();
             m_grid->edit(m_model->index(m_model->currentRow(), 0));
         }},
        {"postNoteAction", QStringLiteral("Zapisz"), QStyle::SP_DialogSaveButton, [this] { postPending(); }},
        {"cancelNoteAction", QStringLiteral("Anuluj zmiany"), QStyle::SP_DialogCancelButton,
         [this] { m_table->cancel(); }},
        {"refreshNoteAction", QStringLiteral("Odśwież"), QStyle::SP_BrowserReload,
         [this] {
             m_model->refresh();
             loadNoteText();
         }},
    };
    for (const NavigatorCommand& command : commands) {
        // A title being typed is taken first, as leaving its cell would take it.
        QAction* action = Command::addTo(bar, this, {command.name, command.text, command.text, command.icon},
                                         [this, run = command.run] {
                                             commitTitleEditor();
                                             run();
                                         });
        m_navigatorActions.append(action);
    }
}

void NotesWindow::newNote()
{
    ErrorBox::guarded(this, [this] {
        if (!m_table->isOpen())
            return;
        postPending();
        m_table->insert();
        m_grid->setFocus();
        const QModelIndex title = m_model->index(m_model->currentRow(), 0);
        if (title.isValid())
            m_grid->edit(title);
    });
}

void NotesWindow::deleteNote()
{
    ErrorBox::guarded(this, [this] {
        if (!m_table->isOpen() || m_table->isEmpty())
            return;
        if (m_table->state() == DbfTable::State::Insert) {
            m_table->cancel(); // an unposted new note is dropped, not asked about
            return;
        }
        const QString question = QStringLiteral("Czy chcesz usunąć notatkę ") +
                                 m_table->text(NoteColumn::Name) + QStringLiteral(" z bazy danych?");
        // The note asked about, wherever another program moved it while the question was up.
        EditedRecord asked(*m_table);
        if (!Prompts::ask(this, question))
            return;
        m_table->cancel(); // its pending change goes with it
        asked.remove();
    });
}

void NotesWindow::accept()
{
    // A note typed and confirmed before it was posted would otherwise be lost.
    if (!ErrorBox::guarded(this, [this] { postPending(); }))
        return;
    QDialog::accept();
}

void NotesWindow::keepPendingNote()
{
    ErrorBox::guarded(this, [this] { postPending(); });
}

void NotesWindow::postPending()
{
    if (!m_table->isOpen())
        return;
    commitTitleEditor();
    const DbfTable::State state = m_table->state();
    if (state == DbfTable::State::Edit && m_shown)
        postEditedNote();
    else if (state == DbfTable::State::Edit || state == DbfTable::State::Insert)
        m_table->post();
}

void NotesWindow::postEditedNote()
{
    // The edit buffer was filled from the row as this table last read it, which says nothing of
    // the note's text (another program may rewrite it in its own blocks) nor of where the row
    // stands now. The values typed are written anew onto the note as shown, found where it stands
    // now and only while it holds what was shown; else the edit is dropped and the note shows as
    // the file holds it.
    const QByteArray title = m_table->blob(NoteColumn::Name);
    std::optional<QByteArray> text; // a text that cannot be read, and was not typed, stays as stored
    try {
        text = m_table->blob(NoteColumn::Text);
    } catch (const AppError&) {
    }
    try {
        const QScopedValueRollback quiet(m_loadingText, true);
        m_table->cancel();
        m_shown->write([&] {
            m_table->setBlob(NoteColumn::Name, title);
            if (text)
                m_table->setBlob(NoteColumn::Text, *text);
        });
    } catch (...) {
        // The refusal is the one message: a text that cannot be read again is not reported besides.
        m_unreadableNoteShown = m_table->currentRecord();
        loadNoteText();
        updateActions();
        throw;
    }
    loadNoteText();
    updateActions();
}

void NotesWindow::commitTitleEditor()
{
    static_cast<TitleDelegate*>(m_titleDelegate)->commitOpenEditor();
}

void NotesWindow::loadNoteText()
{
    if (m_loadingText)
        return;
    const bool open = m_table->isOpen();
    const bool onRow = open && (m_table->state() == DbfTable::State::Insert || !m_table->isEmpty());
    QString text;
    // A note whose text cannot be read (a damaged memo file) shows empty, so the text of the
    // note before it is not taken for its own and written into it; the titles stay usable.
    // Each damaged note is reported once, however many changes of the table ask for its text
    // (opening, the first row, the grid's refresh): again only after another note was read.
    if (!onRow || m_table->state() == DbfTable::State::Insert)
        m_shown.reset();
    if (onRow) {
        const DbfTable::Bookmark record = m_table->currentRecord();
        // Taken before the text is read: a change in between is refused, never written over.
        if (m_table->state() == DbfTable::State::Browse && record >= 0)
            m_shown.emplace(*m_table);
        try {
            text = m_table->text(NoteColumn::Text);
            m_unreadableNoteShown = -2;
        } catch (const AppError& e) {
            if (record != m_unreadableNoteShown) {
                m_unreadableNoteShown = record;
                ErrorBox::show(this, e.message());
            }
        }
    }
    if (text == m_noteText->toPlainText())
        return;
    m_loadingText = true;
    m_noteText->setPlainText(text);
    m_loadingText = false;
}

void NotesWindow::onNoteTextEdited()
{
    if (m_loadingText || !m_table->isOpen())
        return;
    ErrorBox::guarded(this, [this] {
        m_loadingText = true;
        // Typing with no note at all starts one, as a data-aware memo does.
        if (m_table->state() == DbfTable::State::Browse && m_table->isEmpty())
            m_table->insert();
        m_table->setText(NoteColumn::Text, m_noteText->toPlainText());
        m_loadingText = false;
    });
    m_loadingText = false;
}

void NotesWindow::updateActions()
{
    const bool open = m_table->isOpen();
    const bool hasRow = open && !m_table->isEmpty();
    m_deleteNoteAction->setEnabled(hasRow);
    m_newNoteAction->setEnabled(open);
    for (QAction* action : std::as_const(m_navigatorActions))
        action->setEnabled(open);
    m_noteText->setReadOnly(!open);
}

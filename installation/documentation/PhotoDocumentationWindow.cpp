/*
 * Shows the photo documentation of jobs: a register over dokumentacja.dbf (the inherited grid),
 * the open entry's photos in a second DbfTable, and a PhotoViewer. Both tables are held by
 * PhotoDocumentation, which does the entry and photo work. A double-click on the register opens an
 * entry through editCurrentRow, and a row change in the register closes it again. A row change in
 * the photo list clears the viewer. Each tool checks m_busy, which setBusy raises while files are
 * copied. Zooming and choosing a printer recompute whether the shown picture fits the printable
 * page, and that decides whether Drukuj is enabled.
 */
#include "installation/documentation/PhotoDocumentationWindow.h"

#include "common/Collaborators.h"
#include "common/Command.h"
#include "common/CommandGate.h"
#include "common/CopyProgressWindow.h"
#include "common/ErrorBox.h"
#include "common/InputRules.h"
#include "common/NameDialog.h"
#include "common/Prompts.h"
#include "common/TableModel.h"
#include "common/rules/EditedRecord.h"
#include "installation/documentation/FolderChooser.h"
#include "installation/documentation/PhotoViewer.h"
#include "store/AppDir.h"
#include "store/DocumentationLayouts.h"
#include "store/TableLayouts.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The busy pointer over one control for the length of an operation.
class BusyPointer
{
public:
    explicit BusyPointer(QWidget* widget) : m_widget(widget)
    {
        if (m_widget)
            m_widget->setCursor(Qt::BusyCursor);
        // Lets the changed cursor appear before the blocking work starts.
        CommandGate::letWindowsDraw();
    }
    ~BusyPointer()
    {
        // A null widget, such as an action with no tool button, gets no cursor, but the window is
        // still redrawn.
        if (m_widget)
            m_widget->unsetCursor();
    }

private:
    QWidget* m_widget;
};

} // namespace

// m_photos is declared before m_documentation, so the photo table exists when PhotoDocumentation
// is bound to it. table() is the register inherited from ListWindow.
PhotoDocumentationWindow::PhotoDocumentationWindow(const Collaborators& shared, FolderChooser& folderChooser,
                                                   QWidget* parent)
    : ListWindow(parent), m_photos(new DbfTable(this)), m_documentation(*table(), *m_photos),
      m_shared(shared), m_folderChooser(folderChooser)
{
    setObjectName(QStringLiteral("photoDocumentationWindow"));
    setWindowTitle(caption);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    // The window is worked through its tools rather than closed with a choice, so ListWindow's OK
    // and Cancel are hidden.
    okButton()->hide();
    cancelButton()->hide();

    auto add = [this](const QString& text, const QString& hint, const char* name, QStyle::StandardPixmap icon,
                      void (PhotoDocumentationWindow::*command)()) {
        // The m_busy check sits inside the action itself, so the command is refused during a copy
        // whatever triggers it.
        QAction* action = Command::make(this, {name, text, hint, icon}, [this, command] {
            if (!m_busy)
                (this->*command)();
        });
        toolBar()->addAction(action);
        return action;
    };
    newEntryAction =
        add(QStringLiteral("Nowa robota"), QStringLiteral("Nowa robota (dokumentacja)"), "newEntryAction",
            QStyle::SP_FileDialogNewFolder, &PhotoDocumentationWindow::newEntry);
    deleteEntryAction =
        add(QStringLiteral("Usuń robotę"), QStringLiteral("Usuń robotę (dokumentację)"), "deleteEntryAction",
            QStyle::SP_TrashIcon, &PhotoDocumentationWindow::deleteEntry);
    toolBar()->addSeparator();
    addPhotoAction =
        add(QStringLiteral("Dodaj dokument"), QStringLiteral("Dodaj nowy dokument (Tylko pliki jpg)"),
            "addPhotoAction", QStyle::SP_FileIcon, &PhotoDocumentationWindow::addPhoto);
    addFolderAction =
        add(QStringLiteral("Dodaj dokumenty"),
            QStringLiteral("Dodaj do dokumentów całą zawartość folderu (Tylko pliki jpg)"), "addFolderAction",
            QStyle::SP_DirOpenIcon, &PhotoDocumentationWindow::addFolderPhotos);
    deletePhotoAction =
        add(QStringLiteral("Usuń dokument"), QStringLiteral("Usuń dokument"), "deletePhotoAction",
            QStyle::SP_DialogDiscardButton, &PhotoDocumentationWindow::deletePhoto);
    renamePhotoAction =
        add(QStringLiteral("Edycja dokumentu"), QStringLiteral("Edytuj dokument"), "renamePhotoAction",
            QStyle::SP_FileDialogDetailedView, &PhotoDocumentationWindow::renamePhoto);
    toolBar()->addSeparator();
    printAction = add(QStringLiteral("Drukuj"),
                      QStringLiteral("Drukuj dokument (Przed wydrukiem odpowiednio pomniejsz lub powiększ "
                                     "wyświetlony obraz)"),
                      "printAction", QStyle::SP_FileDialogListView, &PhotoDocumentationWindow::printPhoto);
    printerSetupAction =
        add(QStringLiteral("Ustawienia drukarki"), QStringLiteral("Ustawienia drukarki"),
            "printerSetupAction", QStyle::SP_FileDialogInfoView, &PhotoDocumentationWindow::choosePrinter);
    zoomInAction = add(QStringLiteral("Powiększ"), {}, "zoomInAction", QStyle::SP_ArrowUp,
                       &PhotoDocumentationWindow::zoomIn);
    zoomOutAction = add(QStringLiteral("Zmniejsz"), {}, "zoomOutAction", QStyle::SP_ArrowDown,
                        &PhotoDocumentationWindow::zoomOut);
    toolBar()->addSeparator();
    fullViewAction =
        add(QStringLiteral("Pełny widok"), QStringLiteral("Powiększ zdjęcie do pełnego formularza"),
            "fullViewAction", QStyle::SP_TitleBarMaxButton, &PhotoDocumentationWindow::enterFullView);
    addRowAction(deleteEntryAction);
    // Only the entry tools start enabled. The photo tools wait for an open entry
    // (updatePhotoActions), and the viewer tools wait for a loaded picture (photoLoaded,
    // updatePrintAction).
    for (QAction* action : {addPhotoAction, addFolderAction, deletePhotoAction, renamePhotoAction,
                            printAction, printerSetupAction, zoomInAction, zoomOutAction})
        action->setEnabled(false);

    // Left: the register over the open entry's photos; right: the viewer.
    m_leftPanel = new QWidget(this);
    m_leftPanel->setObjectName(QStringLiteral("leftPanel"));
    auto* leftLayout = new QVBoxLayout(m_leftPanel);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto* listSplitter = new QSplitter(Qt::Vertical, m_leftPanel);
    auto* registerPart = new QWidget(listSplitter);
    auto* registerLayout = new QVBoxLayout(registerPart);
    registerLayout->setContentsMargins(0, 0, 0, 0);
    auto* registerHeading = new QLabel(QStringLiteral("Lista robót elektrycznych"), registerPart);
    registerLayout->addWidget(registerHeading);
    registerLayout->addWidget(grid());
    registerHeading->setBuddy(grid());
    auto* photoPart = new QWidget(listSplitter);
    auto* photoLayout = new QVBoxLayout(photoPart);
    photoLayout->setContentsMargins(0, 0, 0, 0);
    auto* photoHeading = new QLabel(QStringLiteral("Zawartość dokumentów roboty elektrycznej"), photoPart);
    photoLayout->addWidget(photoHeading);
    m_photoGrid = new QTableView(photoPart);
    m_photoGrid->setObjectName(QStringLiteral("photoGrid"));
    m_photoGrid->setAccessibleName(QStringLiteral("Zawartość dokumentów roboty elektrycznej"));
    m_photoGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_photoGrid->setTabKeyNavigation(false);
    photoHeading->setBuddy(m_photoGrid);
    photoLayout->addWidget(m_photoGrid);
    listSplitter->addWidget(registerPart);
    listSplitter->addWidget(photoPart);
    leftLayout->addWidget(listSplitter);
    m_leftPanel->setMinimumWidth(200);
    m_leftPanel->resize(456, m_leftPanel->height());

    m_viewer = new PhotoViewer(this);
    gridSplitter()->insertWidget(0, m_leftPanel);
    gridSplitter()->addWidget(m_viewer);
    // When the window grows, only the viewer takes the extra width and the left panel keeps its
    // size.
    gridSplitter()->setStretchFactor(0, 0);
    gridSplitter()->setStretchFactor(1, 1);
    // 456 + 642 = 1098, the smallest width the window opens with (see the resize at the end).
    gridSplitter()->setSizes({456, 642});

    auto* popup = new QMenu(this);
    Command::addTo(popup, this, {"fullViewItem", QStringLiteral("Pełny widok / Normalny widok")},
                   [this] { toggleFullView(); });
    m_viewer->setContextMenuPolicy(Qt::CustomContextMenu);
    // The picture widget gets the same policy. The menu is mapped from whichever widget asked, so
    // it opens under the pointer in either one.
    m_viewer->picture()->setContextMenuPolicy(Qt::CustomContextMenu);
    auto showPopup = [this, popup](QWidget* source, const QPoint& at) {
        popup->popup(source->mapToGlobal(at));
    };
    connect(m_viewer, &QWidget::customContextMenuRequested, this,
            [this, showPopup](const QPoint& at) { showPopup(m_viewer, at); });
    connect(m_viewer->picture(), &QWidget::customContextMenuRequested, this,
            [this, showPopup](const QPoint& at) { showPopup(m_viewer->picture(), at); });
    connect(m_viewer, &PhotoViewer::doubleClicked, this, &PhotoDocumentationWindow::toggleFullView);
    // The viewer reports the end of its background read here, with ok false when the file could
    // not be read.
    Command::connectGuarded(m_viewer, &PhotoViewer::loaded, this, [this](bool ok) { photoLoaded(ok); });

    ErrorBox::guarded(this, [this] {
        table()->open(AppDir::file(QStringLiteral("dokumentacja")), QStringLiteral("dokumentacja.dbf"));
    });
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    setGridColumns(
        {{DocumentationColumn::Investor, QStringLiteral("Nazwa (imię i nazwisko) inwestora"), left, 224},
         {DocumentationColumn::Job, QStringLiteral("Nazwa roboty"), left, 200}});
    setSearchColumns({{QStringLiteral("Nazwa inwestora"), DocumentationColumn::Investor},
                      {QStringLiteral("Nazwa roboty"), DocumentationColumn::Job}},
                     1);

    auto* photoModel = new TableModel(
        m_photos, {{DocumentationPhotoColumn::Photo, QStringLiteral("Nazwa dokumentu"), left, 400}}, this);
    photoModel->attach(m_photoGrid);

    // Any new selection in the register closes the open entry; in the photo list, clears the viewer.
    Command::connectGuarded(table(), &DbfTable::currentRowChanged, this, [this] { closeOpenEntry(); });
    Command::connectGuarded(table(), &DbfTable::rowsChanged, this, [this] { closeOpenEntry(); });
    connect(m_photos, &DbfTable::currentRowChanged, this, &PhotoDocumentationWindow::clearViewer);
    connect(m_photos, &DbfTable::rowsChanged, this, &PhotoDocumentationWindow::clearViewer);
    // The photo tools follow the photo list as well. For example, deleting the last photo makes
    // hasPhotos false and disables "Usuń dokument" and "Edycja dokumentu".
    connect(m_photos, &DbfTable::currentRowChanged, this, &PhotoDocumentationWindow::updatePhotoActions);
    connect(m_photos, &DbfTable::rowsChanged, this, &PhotoDocumentationWindow::updatePhotoActions);
    // A double-click on a photo loads it into the viewer, except while a copy runs.
    Command::connectGuarded(m_photoGrid, &QTableView::doubleClicked, this, [this] {
        if (!m_busy)
            showPhoto();
    });
    // Watched in eventFilter for the Esc key.
    searchField()->installEventFilter(this);

    // The size the window was drawn with, wider where this system's font needs more room for the
    // tools, so that none of them hides behind the tool bar's overflow arrow.
    const QMargins margins = layout()->contentsMargins();
    // For example, a tool bar hint of 1150 with margins of 9 on each side gives a width of 1168,
    // while a hint of 1000 gives 1098.
    resize(qMax(1098, toolBar()->sizeHint().width() + margins.left() + margins.right()), 550);
}

PhotoDocumentationWindow::~PhotoDocumentationWindow() = default;

void PhotoDocumentationWindow::setPrinter(std::unique_ptr<QPrinter> printer)
{
    m_printer = std::move(printer);
}

void PhotoDocumentationWindow::setPrinterDialog(std::function<bool(QPrinter&)> dialog)
{
    m_printerDialog = std::move(dialog);
}

QPrinter& PhotoDocumentationWindow::printer()
{
    // Created on first use at high resolution unless a test has set one. After that,
    // printablePage, the printer dialog and printing all use this single object, so its settings
    // last between calls.
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

void PhotoDocumentationWindow::releasePicture()
{
    m_viewer->releaseOriginal();
}

// --- the register ---------------------------------------------------------------------------

void PhotoDocumentationWindow::newEntry()
{
    ListWindow& jobs = Collaborators::need(m_shared.jobs);
    // The job register is shown as a modal picker. Only an accepted choice creates an entry, taken
    // from its client and job name columns.
    if (jobs.exec() != QDialog::Accepted)
        return;
    const QString investor = jobs.currentValue(JobColumn::Client);
    const QString job = jobs.currentValue(JobColumn::Name);
    clearSearch(); // ends the filter, so the new row is shown and becomes the current one
    m_documentation.createEntry(investor, job);
    grid()->setFocus();
    // Brings the photo tools in line with whatever entry state createEntry left.
    updatePhotoActions();
}

void PhotoDocumentationWindow::editCurrentRow()
{
    // During a copy a double-click on the register opens nothing.
    if (m_busy)
        return;
    ErrorBox::guarded(this, [this] {
        // An entry that is already open is closed first, which also clears the viewer, and then
        // the current row's entry is opened.
        closeOpenEntry();
        m_documentation.openCurrentEntry();
        updatePhotoActions();
    });
}

void PhotoDocumentationWindow::closeOpenEntry()
{
    // With no entry open, moving in the register leaves the viewer and the tools as they are.
    if (!m_documentation.isEntryOpen())
        return;
    m_documentation.closeEntry();
    clearViewer();
    updatePhotoActions();
}

void PhotoDocumentationWindow::deleteEntry()
{
    // An empty register has no entry to delete and asks nothing.
    if (!hasRows())
        return;
    const QString text = QStringLiteral("Czy chcesz usunąć dokumentację dla ") +
                         currentValue(DocumentationColumn::Investor) + QLatin1Char(' ') +
                         currentValue(DocumentationColumn::Job) + QLatin1Char('?');
    // When the user declines, or deleteCurrentEntry reports false, the viewer and the tools are
    // left untouched.
    if (!Prompts::ask(this, text) || !m_documentation.deleteCurrentEntry())
        return;
    clearViewer();
    updatePhotoActions();
}

// --- the photos -----------------------------------------------------------------------------

void PhotoDocumentationWindow::updatePhotoActions()
{
    // The add tools need an open entry, delete and rename also need at least one photo, and all of
    // them are off while busy. For example, an open entry with no photos enables only the two add
    // tools.
    const bool open = m_documentation.isEntryOpen();
    const bool photos = open && m_documentation.hasPhotos();
    addPhotoAction->setEnabled(open && !m_busy);
    addFolderAction->setEnabled(open && !m_busy);
    deletePhotoAction->setEnabled(photos && !m_busy);
    renamePhotoAction->setEnabled(photos && !m_busy);
}

void PhotoDocumentationWindow::setBusy(bool busy)
{
    m_busy = busy;
    // While a copy runs, the window redraws but takes no second command.
    toolBar()->setEnabled(!busy);
    // The left panel holds both grids, so while it is disabled the user cannot move a row and
    // close the entry in the middle of a copy.
    m_leftPanel->setEnabled(!busy);
    search()->searchField()->setEnabled(!busy);
    search()->chooser()->setEnabled(!busy);
    // Reapplies m_busy to the photo tools, so their state is right again after setBusy(false).
    updatePhotoActions();
}

void PhotoDocumentationWindow::addPhoto()
{
    if (!m_documentation.isEntryOpen())
        return;
    const QString source = Prompts::instance().openFileName(this, QStringLiteral("Dodaj dokument"), {},
                                                            QStringLiteral("JPG (*.jpg)"));
    // An empty result ends the command before the name is asked for.
    if (source.isEmpty())
        return;
    NameDialog* dialog = &Collaborators::need(m_shared.nameDialog);
    // The name dialog is fitted to the photo column of the documentation photo layout. When the
    // dialog is declined, the command ends before anything is copied.
    if (!dialog->ask(QStringLiteral("Nazwa dokumentu"), {}, TableLayouts::documentationPhotos(),
                     DocumentationPhotoColumn::Photo))
        return;
    const QString name = dialog->text();
    CopyProgressWindow& progress = CopyProgressWindow::shared();
    setBusy(true);
    try {
        // PhotoDocumentation decides the source and target paths and calls back here to copy the
        // file.
        m_documentation.addPhoto(source, name, [&](const QString& from, const QString& to) {
            progress.label()->setText(QStringLiteral("Kopiowanie pliku..."));
            CommandGate::letWindowsDraw();
            CopyFileWithProgress(from, to);
        });
    } catch (...) {
        // On any exception, the progress window is closed and the busy state is lifted before
        // rethrowing, so a failed copy leaves no window stuck busy.
        progress.close();
        setBusy(false);
        throw;
    }
    progress.close();
    setBusy(false);
    // Reached only when addPhoto did not throw.
    Prompts::info(this, QStringLiteral("Kopiowanie pliku ukończone."));
}

void PhotoDocumentationWindow::addFolderPhotos()
{
    if (!m_documentation.isEntryOpen())
        return;
    // Emptied before each showing, so the field, the list and OK start fresh.
    m_folderChooser.reset();
    if (m_folderChooser.exec() != QDialog::Accepted)
        return;
    const QString folder = m_folderChooser.folder();
    // The folder is listed again here, so the count reflects the files present when copying
    // starts.
    const QStringList files = PhotoDocumentation::folderPhotos(folder);

    CopyProgressWindow& progress = CopyProgressWindow::shared();
    // The bar's maximum is the file count, and it moves only for copied files. For example, with 5
    // files of which one fails, it ends at 4 of 5.
    progress.progressBar()->setMaximum(int(files.size()));
    progress.progressBar()->setValue(0);
    progress.label()->setText(QStringLiteral("Kopiowanie plików..."));
    progress.show();
    CommandGate::letWindowsDraw();
    setBusy(true);
    for (const QString& file : files) {
        try {
            m_documentation.addFolderPhoto(folder, file);
            progress.progressBar()->setValue(progress.progressBar()->value() + 1);
        } catch (const AppError& error) {
            // Each file that is not copied is said, and the others go on.
            Prompts::info(this, error.message());
        }
        // The window is redrawn after each file, whether it was copied or not.
        CommandGate::letWindowsDraw();
    }
    progress.close();
    setBusy(false);
    // Shown once every file has been tried, failures included.
    Prompts::info(this, QStringLiteral("Kopiowanie plików ukończone. Możesz usunąć folder źródłowy"));
}

void PhotoDocumentationWindow::renamePhoto()
{
    if (!m_documentation.hasPhotos())
        return;
    NameDialog* dialog = &Collaborators::need(m_shared.nameDialog);
    InputRules::fitColumn(dialog->nameField(), TableLayouts::documentationPhotos(),
                          DocumentationPhotoColumn::Photo);
    // With no current photo row there is nothing to rename, and the dialog is not shown.
    if (m_photos->currentRecord() < 0)
        return;
    // Records the row the rename began on, before the dialog runs.
    EditedRecord started(*m_photos);
    dialog->setText(m_documentation.currentPhotoName());
    if (dialog->exec() != QDialog::Accepted)
        return;
    // The rename goes to the photo it started on.
    if (!started.returnToUnchangedRow())
        return;
    m_documentation.renameCurrentPhoto(dialog->text());
}

void PhotoDocumentationWindow::deletePhoto()
{
    if (!m_documentation.hasPhotos())
        return;
    // The photo is deleted only after the user confirms the question.
    if (Prompts::ask(this, QStringLiteral("Czy chcesz usunąć dokument ") +
                               m_documentation.currentPhotoName() + QLatin1Char('?')))
        m_documentation.deleteCurrentPhoto();
}

// --- the viewer -----------------------------------------------------------------------------

void PhotoDocumentationWindow::clearViewer()
{
    m_viewer->clear();
    // With no picture shown there is nothing to print or zoom, so these tools are disabled.
    for (QAction* action : {printAction, printerSetupAction, zoomInAction, zoomOutAction})
        action->setEnabled(false);
}

void PhotoDocumentationWindow::showPhoto()
{
    // With no photos in the open entry, a double-click loads nothing.
    if (!m_documentation.hasPhotos())
        return;
    // The viewer reads the photo in the background; the window stays usable meanwhile.
    m_viewer->load(m_documentation.currentPhotoPath());
}

void PhotoDocumentationWindow::photoLoaded(bool ok)
{
    if (!ok) {
        // The viewer tools stay disabled, since clearViewer turned them off.
        Prompts::info(this, QStringLiteral("Nie można otworzyć pliku."));
        return;
    }
    // Drukuj is not enabled here. It waits for updatePrintAction, which runs after a zoom step or
    // a printer choice.
    for (QAction* action : {printerSetupAction, zoomInAction, zoomOutAction})
        action->setEnabled(true);
}

void PhotoDocumentationWindow::zoomIn()
{
    zoomStep(PhotoZoom::zoomInStep, zoomInAction);
}

void PhotoDocumentationWindow::zoomOut()
{
    zoomStep(PhotoZoom::zoomOutStep, zoomOutAction);
}

void PhotoDocumentationWindow::zoomStep(long double k, QAction* button)
{
    // With no picture loaded, the zoom tools do nothing.
    if (!m_viewer->hasPicture())
        return;
    // The busy pointer is shown over the clicked tool button for the length of the zoom.
    const BusyPointer busy(toolBar()->widgetForAction(button));
    m_viewer->zoomStep(k);
    // A zoom changes the shown size, so whether the picture fits the page is checked again.
    updatePrintAction();
}

QSize PhotoDocumentationWindow::printablePage()
{
    QPrinter& current = printer();
    // A printer that writes to a file always has its page. Otherwise Qt reports an A4 page even
    // without a printer, and with no default printer it quietly turns to PDF output with no file:
    // only a printer that is installed counts.
    if (current.outputFileName().isEmpty() &&
        (current.outputFormat() != QPrinter::NativeFormat || QPrinterInfo::availablePrinters().isEmpty() ||
         current.printerName().isEmpty()))
        return {};
    // paintRectPixels at the printer's resolution gives the printable area in device pixels, the
    // same units printPhoto draws in.
    return current.pageLayout().paintRectPixels(current.resolution()).size();
}

void PhotoDocumentationWindow::updatePrintAction()
{
    // A scale below 1, meaning the shown picture does not fit the page, keeps Drukuj disabled.
    printAction->setEnabled(PhotoZoom::printScale(printablePage(), m_viewer->shownSize()) >= 1);
}

void PhotoDocumentationWindow::choosePrinter()
{
    QPrinter& chosen = printer();
    // A dialog set through setPrinterDialog takes the place of QPrintDialog. Either one edits the
    // same printer object.
    const bool accepted = m_printerDialog ? m_printerDialog(chosen) : [&] {
        QPrintDialog dialog(&chosen, this);
        return dialog.exec() == QDialog::Accepted;
    }();
    // A cancelled dialog leaves Drukuj as it was.
    if (accepted)
        updatePrintAction();
}

void PhotoDocumentationWindow::printPhoto()
{
    const QSize shown = m_viewer->shownSize();
    // Computed again at print time, because the printer or the page may have changed since the
    // tool was enabled.
    const int scale = PhotoZoom::printScale(printablePage(), shown);
    if (scale < 1) {
        printAction->setEnabled(false);
        return; // a picture that does not fit would print an empty page
    }
    QPainter painter;
    // A painter that cannot start on the printer ends the command with an AppError.
    if (!painter.begin(&printer()))
        throw AppError(QStringLiteral("Nie można rozpocząć drukowania."));
    // At the top-left corner of the printable area, no margin, no centring.
    m_viewer->paintShown(painter, QRect(0, 0, shown.width() * scale, shown.height() * scale));
    painter.end();
}

void PhotoDocumentationWindow::toggleFullView()
{
    // The double-click and the popup menu come here. The caption then follows the new state of the
    // left panel.
    switchFullView(false);
}

void PhotoDocumentationWindow::enterFullView()
{
    // The tool bar's "Pełny widok" comes here. It flips the same parts, and the full-view caption
    // is always used.
    switchFullView(true);
}

void PhotoDocumentationWindow::switchFullView(bool fromToolBar)
{
    // Each call flips the tool bar, the left panel and the search strip. isVisibleTo(this) reads
    // their state within this window, so the flip works even while the window itself is hidden.
    toolBar()->setVisible(!toolBar()->isVisibleTo(this));
    m_leftPanel->setVisible(!m_leftPanel->isVisibleTo(this));
    QWidget* searchStrip = searchPanel();
    searchStrip->setVisible(!searchStrip->isVisibleTo(this));
    setWindowTitle(fromToolBar || !m_leftPanel->isVisibleTo(this) ? fullViewCaption : caption);
}

bool PhotoDocumentationWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Esc in the search field empties it, which ends the filter.
    if (watched == searchField() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        searchField()->clear();
        // The Esc is consumed, so ListWindow's own handling never receives it.
        return true;
    }
    return ListWindow::eventFilter(watched, event);
}

/*
 * Drives the photo documentation window through its commands as a user would, against table files
 * in a fixture's app folder, and checks the tables, folders, files, messages and command states
 * that result. Each fixture test starts with two jobs in the job register and a shown window that
 * shares the job register window and a name dialog through Collaborators. Dialogs are answered
 * before the command that opens them, through whenShown and the fixture's prompts, and then the
 * command's action is triggered. Entries are numbered DE<n>-<year> and live in folders of that
 * name under dokumentacja, each holding a photo table of the same name.
 */
#include "installation/documentation/PhotoDocumentationWindow.h"

#include "catalogues/CatalogueTestSupport.h"
#include "catalogues/JobRegisterWindow.h"
#include "common/Collaborators.h"
#include "common/Command.h"
#include "common/CopyProgressWindow.h"
#include "common/NameDialog.h"
#include "common/documents/rules/YearlyDocumentCounter.h"
#include "installation/documentation/FolderChooser.h"
#include "installation/documentation/PhotoViewer.h"
#include "store/IniFile.h"
#include "store/TableLayouts.h"
#include "support/AppFolderFixture.h"
#include "support/OtherProgram.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolBar>

namespace {

// Read once when the file loads; every expected entry number and folder pairs the entry's count
// with this year, the year dn.ini stores under NoY.
const QString year = QString::number(QDate::currentDate().year());

class PhotoDocumentationWindowTest : public AppFolderFixture
{
protected:
    void SetUp() override
    {
        AppFolderFixture::SetUp();
        makeStartupTables();
        // Appended in this order, so the job register's row 0 is KOWALSKI JAN and row 1 NOWAK
        // ANNA; newEntry picks jobs by these rows.
        addJob(QStringLiteral("KOWALSKI JAN"), QStringLiteral("ŁAZIENKA"));
        addJob(QStringLiteral("NOWAK ANNA"), QStringLiteral("GARAŻ"));
        jobs = std::make_unique<JobRegisterWindow>(shared, nullptr);
        names = std::make_unique<NameDialog>();
        chooser = std::make_unique<FolderChooser>();
        // The collaborators are filled in before the window is built from them.
        shared.jobs = jobs.get();
        shared.nameDialog = names.get();
        window = std::make_unique<PhotoDocumentationWindow>(shared, *chooser);
        window->show(); // the grids lay their rows out, so a double-click lands on one
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        // The window goes first, before the chooser and dialogs it was built with, then the
        // fixture's own teardown.
        window.reset();
        chooser.reset();
        names.reset();
        jobs.reset();
        AppFolderFixture::TearDown();
    }

    void addJob(const QString& client, const QString& job)
    {
        DbfTable t;
        t.open(path(QStringLiteral("datafile")), QStringLiteral("roboty.dbf"));
        // One appended row per call, carrying only the client and the job name.
        t.writeRow(DbfTable::RowChange::Append, [&] {
            t.setText(QStringLiteral("_naz_klien"), client);
            t.setText(QStringLiteral("_naz_rob"), job);
        });
    }

    // "Nowa robota" with the job register's row `jobRow` picked.
    void newEntry(int jobRow)
    {
        // The picker's answer is arranged before the trigger, because the picker is shown from
        // inside the command.
        whenShown(jobs.get(), [this, jobRow] {
            jobs->grid()->setCurrentIndex(jobs->grid()->model()->index(jobRow, 0));
            jobs->okButton()->click();
        });
        window->newEntryAction->trigger();
    }

    static void doubleClickRow(QTableView* grid, int row)
    {
        const QRect cell = grid->visualRect(grid->model()->index(row, 0));
        // A plain click makes the row current before the double-click on the same point.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

    void openEntry(int row) { doubleClickRow(window->grid(), row); }

    // "Dodaj dokument" with `source` chosen and `typed` typed into the name dialog.
    void addPhoto(const QString& source, const QString& typed)
    {
        // The file dialog's answer goes to the prompts and the name dialog's to whenShown; both
        // are set before the trigger opens them. Typed names are stored in capitals: "plan piętra"
        // becomes PLAN PIĘTRA.jpg.
        prompts().chooseFile(source);
        whenShown(names.get(), [this, typed] {
            typeText(names->nameField(), typed);
            names->okButton()->click();
        });
        window->addPhotoAction->trigger();
    }

    QString makePhoto(const QString& name, QSize size, QColor colour = Qt::red)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString file = sources.filePath(name);
        // Saved as JPEG at quality 95 into the test's own temporary folder; a second call with the
        // same name overwrites the first file.
        EXPECT_TRUE(image.save(file, "JPG", 95));
        return file;
    }

    // Double-clicks the photo and waits until the viewer has read it.
    void showPhoto(int row)
    {
        doubleClickRow(window->photoGrid(), row);
        // Fails the test if isLoading has not cleared within qWaitFor's time.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->viewer()->isLoading(); }));
    }

    // For example, n 1 gives <app folder>/dokumentacja/DE1-<year>.
    QString entryFolder(int n) const { return path(QStringLiteral("dokumentacja/DE%1-%2").arg(n).arg(year)); }

    Collaborators shared;
    std::unique_ptr<JobRegisterWindow> jobs;
    std::unique_ptr<NameDialog> names;
    std::unique_ptr<FolderChooser> chooser;
    std::unique_ptr<PhotoDocumentationWindow> window;
    QTemporaryDir sources;
};

QByteArray bytesOf(const QString& file)
{
    QFile f(file);
    // A missing or unreadable file gives an empty array, so a stored copy that was never written
    // differs from a non-empty source.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(PhotoDocumentationWindowTest, NewEntryMakesFolderTableRowAndCounterAndOpensIt)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Dokumentacja robót elektrycznych"));
    // Before any entry is open, deleting an entry and adding photos are off.
    EXPECT_FALSE(window->deleteEntryAction->isEnabled());
    EXPECT_FALSE(window->addPhotoAction->isEnabled());

    // A search on: the new entry empties it and becomes the current row.
    typeText(window->searchField(), QStringLiteral("X"));
    newEntry(0);
    // The first entry of the year gets number 1.
    const QString number = QStringLiteral("DE1-") + year;
    EXPECT_TRUE(window->searchField()->text().isEmpty());
    EXPECT_EQ(window->currentValue(QStringLiteral("_numer")), number);
    // One row in dokumentacja.dbf, holding the client from job row 0.
    EXPECT_EQ(columnValues(path(QStringLiteral("dokumentacja")), QStringLiteral("dokumentacja.dbf"),
                           QStringLiteral("_nazwa_inw")),
              QStringList{QStringLiteral("KOWALSKI JAN")});
    EXPECT_TRUE(QFileInfo::exists(entryFolder(1) + QLatin1Char('/') + number + QStringLiteral(".dbf")));
    // The counter keeps the last number used and its year.
    const IniFile counter(path(QStringLiteral("dokumentacja/dn.ini")));
    EXPECT_EQ(counter.readString(QStringLiteral("DN"), QStringLiteral("No")), QStringLiteral("1"));
    EXPECT_EQ(counter.readString(QStringLiteral("DN"), QStringLiteral("NoY")), year);
    EXPECT_TRUE(window->addPhotoAction->isEnabled());
    EXPECT_TRUE(window->addFolderAction->isEnabled());
    // Commands that need a current photo stay off while the new entry has none.
    EXPECT_FALSE(window->deletePhotoAction->isEnabled());
    EXPECT_FALSE(window->renamePhotoAction->isEnabled());
    EXPECT_TRUE(window->deleteEntryAction->isEnabled());

    // The same job again: a second entry with the next number.
    newEntry(0);
    EXPECT_EQ(window->currentValue(QStringLiteral("_numer")), QStringLiteral("DE2-") + year);

    // Cancel in the picker makes nothing.
    whenShown(jobs.get(), [this] { jobs->cancelButton()->click(); });
    window->newEntryAction->trigger();
    EXPECT_EQ(window->table()->recordCount(), 2);
}

TEST_F(PhotoDocumentationWindowTest, AStandingFolderOfTheNextNumberIsNamedAndNothingIsMade)
{
    // A folder for DE1 made by hand before the first entry.
    QDir().mkpath(entryFolder(1));
    newEntry(0);
    EXPECT_EQ(prompts().lastMessage(), DocumentFolderTakenMessage(entryFolder(1)));
    EXPECT_EQ(window->table()->recordCount(), 0);
    // No counter file means number 1 is still the next one.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("dokumentacja/dn.ini"))));
}

TEST_F(PhotoDocumentationWindowTest, PhotosAreCopiedRenamedAndDeletedWithTheirRows)
{
    newEntry(0);
    const QString source = makePhoto(QStringLiteral("źródło.jpg"), {64, 48});
    addPhoto(source, QStringLiteral("plan piętra"));
    // Typed lower case, stored in capitals with .jpg.
    const QString stored = entryFolder(1) + QStringLiteral("/PLAN PIĘTRA.jpg");
    // Byte for byte the source: copied, not saved again as a new image.
    EXPECT_EQ(bytesOf(stored), bytesOf(source));
    EXPECT_EQ(prompts().lastMessage(), QStringLiteral("Kopiowanie pliku ukończone."));
    EXPECT_EQ(window->documentation().currentPhotoName(), QStringLiteral("PLAN PIĘTRA"));
    EXPECT_TRUE(window->renamePhotoAction->isEnabled());

    // A taken name: the message, no row, no file.
    addPhoto(source, QStringLiteral("plan piętra"));
    EXPECT_EQ(prompts().lastMessage(), QStringLiteral("Plik o podanej nazwie już istnieje"));
    EXPECT_EQ(window->photoTable()->recordCount(), 1);

    // Names that would leave the folder are refused before anything is written.
    for (const QString& bad : {QStringLiteral("a/b"), QStringLiteral("..")}) {
        addPhoto(source, bad);
        EXPECT_TRUE(prompts().lastMessage().startsWith(QStringLiteral("Nieprawidłowa nazwa dokumentu")))
            << bad.toStdString();
    }
    EXPECT_EQ(QDir(entryFolder(1)).entryList(QDir::Files).size(), 2); // the table and one photo

    // Rename: the file follows the row.
    whenShown(names.get(), [this] {
        // selectAll so the typed name replaces the current one instead of joining it.
        names->nameField()->selectAll();
        typeText(names->nameField(), QStringLiteral("schemat"));
        names->okButton()->click();
    });
    window->renamePhotoAction->trigger();
    EXPECT_EQ(window->documentation().currentPhotoName(), QStringLiteral("SCHEMAT"));
    EXPECT_TRUE(QFileInfo::exists(entryFolder(1) + QStringLiteral("/SCHEMAT.jpg")));
    EXPECT_FALSE(QFileInfo::exists(stored));

    // A file that cannot be renamed (gone from the folder): said, and the row keeps its name.
    QFile::rename(entryFolder(1) + QStringLiteral("/SCHEMAT.jpg"), entryFolder(1) + QStringLiteral("/x"));
    whenShown(names.get(), [this] {
        names->nameField()->selectAll();
        typeText(names->nameField(), QStringLiteral("inny"));
        names->okButton()->click();
    });
    window->renamePhotoAction->trigger();
    EXPECT_TRUE(prompts().lastMessage().startsWith(QStringLiteral("Nie można zmienić nazwy pliku")));
    EXPECT_EQ(window->documentation().currentPhotoName(), QStringLiteral("SCHEMAT"));
    // Moved back so the delete below finds the file.
    QFile::rename(entryFolder(1) + QStringLiteral("/x"), entryFolder(1) + QStringLiteral("/SCHEMAT.jpg"));

    // Delete: the row goes, the file stays and keeps its name taken.
    prompts().answerYes();
    window->deletePhotoAction->trigger();
    EXPECT_EQ(prompts().questions().last(), QStringLiteral("Czy chcesz usunąć dokument SCHEMAT?"));
    EXPECT_EQ(window->photoTable()->recordCount(), 0);
    EXPECT_TRUE(QFileInfo::exists(entryFolder(1) + QStringLiteral("/SCHEMAT.jpg")));
    // With the last row gone there is no current photo.
    EXPECT_FALSE(window->deletePhotoAction->isEnabled());
    addPhoto(source, QStringLiteral("schemat"));
    EXPECT_EQ(prompts().lastMessage(), QStringLiteral("Plik o podanej nazwie już istnieje"));
}

// Another program changes another photo's row while a rename's name is being typed: the rename goes
// through and asks nothing to be repeated; the other change is kept.
TEST_F(PhotoDocumentationWindowTest, ARenameGoesThroughAnotherPhotosChangeAndSaysNothing)
{
    newEntry(0);
    const QString source = makePhoto(QStringLiteral("źródło.jpg"), {16, 16});
    addPhoto(source, QStringLiteral("plan"));
    addPhoto(source, QStringLiteral("szkic"));
    DbfTable& photos = *window->photoTable();
    const QString file = photos.filePath();
    // PLAN, added first, is made current so the rename acts on it while the other program changes
    // SZKIC.
    window->photoGrid()->setCurrentIndex(window->photoGrid()->model()->index(0, 0));
    ASSERT_EQ(window->documentation().currentPhotoName(), QStringLiteral("PLAN"));
    // Pending events from the selection are let through before prompts().reset(), so only what the
    // rename says is counted.
    QCoreApplication::processEvents();
    prompts().reset();
    whenShown(names.get(), [&] {
        // The other program's change lands while the name dialog is open, between the rename's
        // start and its write.
        OtherProgram::setText(file, "_doc_name", "SZKIC", "_doc_name", "RZUT");
        names->nameField()->selectAll();
        typeText(names->nameField(), QStringLiteral("schemat"));
        names->okButton()->click();
    });
    window->renamePhotoAction->trigger();
    QCoreApplication::processEvents();
    // Read back from the file on disk, not from the window's table: both changes are there.
    EXPECT_EQ(columnValues(photos.folder(), photos.fileName(), "_doc_name"),
              (QStringList{"SCHEMAT", "RZUT"}));
    EXPECT_TRUE(QFileInfo::exists(entryFolder(1) + QStringLiteral("/SCHEMAT.jpg")));
    EXPECT_TRUE(prompts().messages().isEmpty()) << prompts().messages().join(" | ").toStdString();
}

TEST_F(PhotoDocumentationWindowTest, AFailedCopyLeavesNoRowNoFileAndNoProgressWindow)
{
    newEntry(0);
    // brak.jpg is never made, so the copy has no source.
    addPhoto(sources.filePath(QStringLiteral("brak.jpg")), QStringLiteral("zdjęcie"));
    EXPECT_EQ(window->photoTable()->recordCount(), 0);
    EXPECT_FALSE(QFileInfo::exists(entryFolder(1) + QStringLiteral("/ZDJĘCIE.jpg")));
    EXPECT_FALSE(CopyProgressWindow::shared().isVisible());
    EXPECT_NE(prompts().lastMessage(), QStringLiteral("Kopiowanie pliku ukończone."));
    // The toolbar is left enabled after the failure.
    EXPECT_TRUE(window->toolBar()->isEnabled());
}

TEST_F(PhotoDocumentationWindowTest, AFolderBringsItsLowerCaseJpgFilesAndSaysWhatItSkipped)
{
    newEntry(0);
    QTemporaryDir folder;
    // Each photo is made as x.jpg, copied under its name, then x.jpg is removed, so one source
    // path serves all four.
    for (const char* name : {"a.jpg", "b.JPG", "c.jpeg", "d.jpg"})
        QFile::copy(makePhoto(QStringLiteral("x.jpg"), {8, 8}), folder.filePath(QString::fromLatin1(name))),
            QFile::remove(sources.filePath(QStringLiteral("x.jpg")));
    // d.jpg is already in the entry folder, so its copy meets a taken name.
    QFile::copy(folder.filePath(QStringLiteral("d.jpg")), entryFolder(1) + QStringLiteral("/d.jpg"));

    whenShown(chooser.get(), [&] {
        // OK stays off with no folder and with one that does not exist.
        EXPECT_FALSE(chooser->okButton()->isEnabled());
        chooser->folderField()->setText(folder.path() + QStringLiteral("/nie-ma"));
        EXPECT_FALSE(chooser->okButton()->isEnabled());
        chooser->folderField()->setText(folder.path());
        // Only a.jpg and d.jpg are listed: b.JPG and c.jpeg do not end in lower-case .jpg.
        EXPECT_EQ(chooser->fileList()->count(), 2);
        chooser->okButton()->click();
    });
    window->addFolderAction->trigger();
    // The progress bar's range is the two listed files.
    EXPECT_EQ(CopyProgressWindow::shared().progressBar()->maximum(), 2);
    // Only a is stored, under its file name as it stands in lower case, unlike typed names.
    EXPECT_EQ(columnValues(entryFolder(1), QStringLiteral("DE1-") + year + QStringLiteral(".dbf"),
                           QStringLiteral("_doc_name")),
              QStringList{QStringLiteral("a")});
    // The taken name first, then the closing message.
    EXPECT_EQ(prompts().messages(),
              (QStringList{QStringLiteral("Plik o podanej nazwie już istnieje"),
                           QStringLiteral("Kopiowanie plików ukończone. Możesz usunąć folder źródłowy")}));
    EXPECT_FALSE(CopyProgressWindow::shared().isVisible());
}

// A queued click or a screen reader's press that comes in one of the event passes of a folder copy
// starts no command: the loop holds the gate while the windows draw. Once it is over, one runs.
TEST_F(PhotoDocumentationWindowTest, NoCommandStartsWhileAFolderIsCopied)
{
    newEntry(0);
    QTemporaryDir folder;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        QFile::rename(makePhoto(QString::fromLatin1(name), {8, 8}),
                      folder.filePath(QString::fromLatin1(name)));
    bool ran = false;
    // A probe action; ran shows whether its body ever runs.
    QAction* command =
        Command::make(window.get(), {"probeAction", QStringLiteral("Próba")}, [&] { ran = true; });
    int requests = 0;
    // Asked again at every photo copied, so each event pass of the loop gets a request.
    QObject::connect(CopyProgressWindow::shared().progressBar(), &QProgressBar::valueChanged, command, [&] {
        // Queued, so the trigger arrives in a later event pass of the copy's loop, not from inside
        // the bar's signal.
        QMetaObject::invokeMethod(
            command,
            [&] {
                ++requests;
                command->trigger();
            },
            Qt::QueuedConnection);
    });
    whenShown(chooser.get(), [&] {
        chooser->folderField()->setText(folder.path());
        chooser->okButton()->click();
    });
    window->addFolderAction->trigger();
    EXPECT_EQ(window->photoTable()->recordCount(), 3);
    // At least one request per photo copied.
    EXPECT_GE(requests, 3);
    // None of those requests ran the probe.
    EXPECT_FALSE(ran);

    command->trigger();
    EXPECT_TRUE(ran);
}

TEST_F(PhotoDocumentationWindowTest, ANewSelectionInTheRegisterClosesTheEntryAndClearsTheViewer)
{
    newEntry(0);
    // Entry DE1 gets one photo, stored as P.jpg; the next entry is made for NOWAK ANNA from job
    // row 1.
    addPhoto(makePhoto(QStringLiteral("p.jpg"), {40, 30}), QStringLiteral("p"));
    newEntry(1);
    // Row 0 of the grid is DE1, KOWALSKI JAN.
    openEntry(0);
    ASSERT_TRUE(window->documentation().isEntryOpen());
    showPhoto(0);
    EXPECT_TRUE(window->viewer()->hasPicture());
    EXPECT_TRUE(window->zoomInAction->isEnabled());

    // Only the current row moves, with no click, and that alone closes the entry.
    window->grid()->setCurrentIndex(window->grid()->model()->index(1, 0));
    EXPECT_FALSE(window->documentation().isEntryOpen());
    EXPECT_FALSE(window->viewer()->hasPicture());
    // Every command tied to an open entry or a shown picture goes off.
    for (QAction* a : {window->addPhotoAction, window->addFolderAction, window->deletePhotoAction,
                       window->renamePhotoAction, window->printAction, window->printerSetupAction,
                       window->zoomInAction, window->zoomOutAction})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();

    // Deleting while no entry is open: asked, and Yes changes nothing.
    prompts().answerYes();
    window->deleteEntryAction->trigger();
    EXPECT_EQ(window->table()->recordCount(), 2);

    // Typing a search closes an open entry; KOW finds the capitals only; Esc shows all again.
    window->columnChooser()->setCurrentIndex(0);
    openEntry(0);
    ASSERT_TRUE(window->documentation().isEntryOpen());
    QTest::keyClicks(window->searchField(), QStringLiteral("kow"));
    EXPECT_FALSE(window->documentation().isEntryOpen());
    EXPECT_EQ(window->table()->recordCount(), 1);
    QTest::keyClick(window->searchField(), Qt::Key_Escape);
    EXPECT_EQ(window->table()->recordCount(), 2);
    EXPECT_TRUE(window->isVisible()); // Esc there empties the search, it does not close the window

    // Delete the open entry: its exact question; the folder and photos stay.
    openEntry(0);
    prompts().answerYes();
    window->deleteEntryAction->trigger();
    EXPECT_EQ(prompts().questions().last(),
              QStringLiteral("Czy chcesz usunąć dokumentację dla KOWALSKI JAN ŁAZIENKA?"));
    EXPECT_EQ(window->table()->recordCount(), 1);
    // Typed p was stored as P.jpg.
    EXPECT_TRUE(QFileInfo::exists(entryFolder(1) + QStringLiteral("/P.jpg")));
    EXPECT_FALSE(window->addPhotoAction->isEnabled());
}

TEST_F(PhotoDocumentationWindowTest, ViewerZoomsFromTheOriginalAndKeepsItsPictureWhenALoadFails)
{
    newEntry(0);
    // 1000 x 800 so the zoom steps give whole sizes.
    addPhoto(makePhoto(QStringLiteral("p.jpg"), {1000, 800}), QStringLiteral("p"));
    // A file with a .jpg name but text inside, added to the photo table by hand as row 1.
    QFile broken(entryFolder(1) + QStringLiteral("/ZEPSUTE.jpg"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("to nie jest zdjęcie");
    broken.close();
    window->photoTable()->writeRow(DbfTable::RowChange::Append, [&] {
        window->photoTable()->setText(QStringLiteral("_numer"), QStringLiteral("DE1-") + year);
        window->photoTable()->setText(QStringLiteral("_doc_name"), QStringLiteral("ZEPSUTE"));
    });

    showPhoto(0);
    // Shown at the file's own size before any zoom.
    EXPECT_EQ(window->viewer()->shownSize(), QSize(1000, 800));
    EXPECT_FALSE(window->printAction->isEnabled()); // showing never enables printing
    window->zoomOutAction->trigger();
    // One zoom-out gives 0.9 of the original: 900 x 720.
    EXPECT_EQ(window->viewer()->shownSize(), QSize(900, 720));
    // The picture itself is rescaled, not only its reported size.
    EXPECT_EQ(window->viewer()->picture()->size(), QSize(900, 720));
    window->zoomInAction->trigger();
    // Zoom-in multiplies the factor by 1.1: 1000 x 0.98999995 truncates to 989, and 800 x
    // 0.98999995 to 791.
    EXPECT_EQ(window->viewer()->shownSize(), QSize(989, 791)); // 0.98999995, not back to 1

    // The broken file: the message; the picture, its zoom and the commands stay as they were.
    window->photoGrid()->setCurrentIndex(window->photoGrid()->model()->index(0, 0));
    // Shown again, then zoomed out, so the viewer has a picture and a changed zoom before the bad
    // load.
    showPhoto(0);
    window->zoomOutAction->trigger();
    showPhoto(1);
    EXPECT_EQ(prompts().lastMessage(), QStringLiteral("Nie można otworzyć pliku."));
    EXPECT_FALSE(window->viewer()->hasPicture()); // the click on the row cleared it first
    // With no picture the zoom commands are off.
    EXPECT_FALSE(window->zoomInAction->isEnabled());
}

TEST_F(PhotoDocumentationWindowTest, LargeCameraPhotosAreShownPastQtsDefaultLimit)
{
    newEntry(0);
    // 1200 x 1000 at 4 bytes a pixel needs about 4.8 MB, above the 1 MB limit set below.
    addPhoto(makePhoto(QStringLiteral("duże.jpg"), {1200, 1000}), QStringLiteral("duże"));
    const int oldLimit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(1); // 1 MB stands for the default limit a camera photo passes
    showPhoto(0);
    // Restored at once so later tests read under the usual limit.
    QImageReader::setAllocationLimit(oldLimit);
    EXPECT_TRUE(window->viewer()->hasPicture());
    EXPECT_EQ(window->viewer()->shownSize(), QSize(1200, 1000));
    EXPECT_EQ(prompts().messages().size(), 1); // only "Kopiowanie pliku ukończone."
}

TEST_F(PhotoDocumentationWindowTest, PrintsAtTheLargestWholeScaleInTheTopLeftCorner)
{
    newEntry(0);
    addPhoto(makePhoto(QStringLiteral("p.jpg"), {1100, 1500}), QStringLiteral("p"));
    const QString pdf = sources.filePath(QStringLiteral("wydruk.pdf"));
    auto printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdf);
    // At 72 dpi printer units equal points: a 4800 x 6800 point page with no margins.
    printer->setResolution(72);
    printer->setPageSize(QPageSize(QSizeF(4800, 6800), QPageSize::Point, {}, QPageSize::ExactMatch));
    printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    window->setPrinter(std::move(printer));
    bool asked = false;
    // The assignment sets asked and returns true, as if the dialog was accepted.
    window->setPrinterDialog([&](QPrinter&) { return asked = true; });

    showPhoto(0);
    EXPECT_FALSE(window->printAction->isEnabled());
    window->printerSetupAction->trigger();
    EXPECT_TRUE(asked);
    // The printable page is the whole page, since the margins are zero.
    EXPECT_EQ(window->printablePage(), QSize(4800, 6800));
    ASSERT_TRUE(window->printAction->isEnabled());
    window->printAction->trigger();

    // Rendered at a tenth: the red picture covers 440 x 600 from the top-left corner.
    const QString png = sources.filePath(QStringLiteral("strona"));
    // At 7.2 dpi a point is a tenth of a pixel: the page is 480 x 680, and the photo at scale 4
    // (4800 / 1100 and 6800 / 1500 both floor to 4, so 4400 x 6000 points) is 440 x 600.
    ASSERT_EQ(QProcess::execute(QStringLiteral("pdftoppm"),
                                {QStringLiteral("-r"), QStringLiteral("7.2"), QStringLiteral("-png"),
                                 QStringLiteral("-singlefile"), pdf, png}),
              0);
    const QImage page(png + QStringLiteral(".png"));
    ASSERT_EQ(page.size(), QSize(480, 680));
    auto red = [&](int x, int y) {
        const QColor c = page.pixelColor(x, y);
        return c.red() > 200 && c.green() < 80 && c.blue() < 80;
    };
    EXPECT_TRUE(red(2, 2));
    // Just inside the picture's far corner; 443 is past its right edge and 603 below it.
    EXPECT_TRUE(red(437, 597));
    EXPECT_FALSE(red(443, 300));
    EXPECT_FALSE(red(200, 603));

    // Zoomed past the page: "Drukuj" goes off, and back on once it fits again.
    window->zoomInAction->trigger(); // 1210 x 1650: 3 x 4 fits 4800 x 6800 -> scale 3
    EXPECT_TRUE(window->printAction->isEnabled());
    // Sixteen zoom-ins give about 4.6 times the original, over 5000 points wide: no whole scale
    // fits and printing goes off.
    for (int i = 0; i < 15; ++i)
        window->zoomInAction->trigger();
    EXPECT_FALSE(window->printAction->isEnabled());
}

// With no printer installed Qt quietly gives the printer PDF output with no file: "Drukuj" stays
// off whatever the zoom, until the printer dialog chooses a file to print to.
TEST_F(PhotoDocumentationWindowTest, DrukujStaysOffWithNoPrinterInstalled)
{
    // The test needs a machine without printers; with one it is skipped.
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "a printer is installed on this machine";
    newEntry(0);
    addPhoto(makePhoto(QStringLiteral("p.jpg"), {100, 80}), QStringLiteral("p"));
    const QString pdf = sources.filePath(QStringLiteral("wydruk.pdf"));
    bool toFile = false;
    // Accepts the dialog each time; only once toFile is set does it give the printer a file.
    window->setPrinterDialog([&](QPrinter& printer) {
        if (toFile)
            printer.setOutputFileName(pdf);
        return true;
    });

    showPhoto(0);
    window->zoomInAction->trigger();
    window->zoomOutAction->trigger();
    EXPECT_FALSE(window->printAction->isEnabled());
    window->printerSetupAction->trigger();
    // No output file: the printable page is empty.
    EXPECT_TRUE(window->printablePage().isEmpty());
    EXPECT_FALSE(window->printAction->isEnabled());
    window->printAction->trigger();
    EXPECT_EQ(prompts().messages().size(), 1) << prompts().lastMessage().toStdString(); // the copy's

    toFile = true;
    window->printerSetupAction->trigger();
    ASSERT_TRUE(window->printAction->isEnabled());
    window->printAction->trigger();
    // The PDF was written and is not empty.
    EXPECT_GT(QFileInfo(pdf).size(), 0);
}

TEST_F(PhotoDocumentationWindowTest, EveryToolShowsOnTheToolBarWithoutTheOverflowArrow)
{
    for (QAction* action : window->toolBar()->actions()) {
        if (action->isSeparator())
            continue;
        // A tool pushed into the overflow menu has a hidden widget.
        EXPECT_TRUE(window->toolBar()->widgetForAction(action)->isVisible()) << action->text().toStdString();
    }
}

TEST_F(PhotoDocumentationWindowTest, FullViewHidesEverythingButTheViewer)
{
    // Each doubleClicked toggles full view.
    window->viewer()->doubleClicked();
    // isVisibleTo the window, since the window itself stays shown.
    EXPECT_FALSE(window->toolBar()->isVisibleTo(window.get()));
    EXPECT_FALSE(window->leftPanel()->isVisibleTo(window.get()));
    EXPECT_EQ(window->windowTitle(), PhotoDocumentationWindow::fullViewCaption);
    window->viewer()->doubleClicked();
    EXPECT_TRUE(window->toolBar()->isVisibleTo(window.get()));
    EXPECT_TRUE(window->leftPanel()->isVisibleTo(window.get()));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Dokumentacja robót elektrycznych"));
    // The action enters full view as the double-click does.
    window->fullViewAction->trigger();
    EXPECT_EQ(window->windowTitle(), PhotoDocumentationWindow::fullViewCaption);
}

} // namespace

TEST_F(PhotoDocumentationWindowTest, AStoredNameThatLeavesTheEntryFolderIsNeitherShownNorRenamed)
{
    newEntry(0);
    // poza.jpg sits in the app folder, two levels above the entry folder dokumentacja/DE1-<year>.
    const QString outside = path(QStringLiteral("poza.jpg"));
    ASSERT_TRUE(QFile::copy(makePhoto(QStringLiteral("p.jpg"), {8, 8}), outside));
    // A photo table written by other software, naming a file two folders up.
    window->photoTable()->writeRow(DbfTable::RowChange::Append, [&] {
        window->photoTable()->setText(QStringLiteral("_numer"), QStringLiteral("DE1-") + year);
        window->photoTable()->setText(QStringLiteral("_doc_name"), QStringLiteral("../../poza"));
    });

    showPhoto(0);
    // Showing the row refuses the name and loads nothing.
    EXPECT_TRUE(prompts().lastMessage().startsWith(QStringLiteral("Nieprawidłowa nazwa dokumentu")));
    EXPECT_FALSE(window->viewer()->hasPicture());

    whenShown(names.get(), [this] {
        names->nameField()->selectAll();
        typeText(names->nameField(), QStringLiteral("wciągnięte"));
        names->okButton()->click();
    });
    window->renamePhotoAction->trigger();
    EXPECT_TRUE(prompts().lastMessage().startsWith(QStringLiteral("Nieprawidłowa nazwa dokumentu")));
    // The rename neither moves the outside file nor makes one in the entry folder, and the row
    // keeps its stored name.
    EXPECT_TRUE(QFileInfo::exists(outside));
    EXPECT_FALSE(QFileInfo::exists(entryFolder(1) + QStringLiteral("/WCIĄGNIĘTE.jpg")));
    EXPECT_EQ(window->documentation().currentPhotoName(), QStringLiteral("../../poza"));
}

TEST(ReadWholePicture, AHeaderClaimingMoreThanAnyCameraIsRefusedUnread)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("zepsute.jpg"));
    QImage small(16, 16, QImage::Format_RGB32);
    small.fill(Qt::blue);
    // A real 16 x 16 JPEG, so only its declared size is false.
    ASSERT_TRUE(small.save(file, "JPG"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    // The frame header's height and width say 17000 x 17000: over 1 GiB of pixels.
    const qsizetype sof = bytes.indexOf(QByteArray("\xff\xc0", 2));
    ASSERT_GT(sof, 0);
    for (qsizetype at : {sof + 5, sof + 7}) {
        // 17000 splits into the bytes 66 and 104.
        bytes[at] = char(17000 >> 8);
        bytes[at + 1] = char(17000 & 0xff);
    }
    f.seek(0);
    f.write(bytes);
    f.close();
    // The reader reports the claimed size from the header alone.
    ASSERT_EQ(QImageReader(file).size(), QSize(17000, 17000));

    const int limit = QImageReader::allocationLimit();
    // 17000 x 17000 x 4 bytes is about 1.16e9, over 1 GiB: refused with a null image.
    EXPECT_TRUE(ReadWholePicture(file).isNull());
    // Whatever limit ReadWholePicture sets while reading, the global one is the same afterwards.
    EXPECT_EQ(QImageReader::allocationLimit(), limit);
}

// A row whose entry can never be opened - its number no folder name, or its folder gone - is
// deleted on "Tak" (the row only; no file is touched); an entry that can be opened still only
// while it is open.
TEST_F(PhotoDocumentationWindowTest, ARowThatCanNeverBeOpenedIsDeletedOnYes)
{
    newEntry(0);
    // A real folder poza beside dokumentacja holds a .dbf, so ../poza climbs from dokumentacja to
    // a folder that exists.
    QDir().mkpath(path(QStringLiteral("poza")));
    ASSERT_TRUE(QFile(path(QStringLiteral("poza/x.dbf"))).open(QIODevice::WriteOnly));
    // Rows 1 and 2 of the entry table: a number that leaves dokumentacja, and one whose folder was
    // never made.
    for (const char* number : {"../poza", "DE9-2020"})
        window->table()->writeRow(DbfTable::RowChange::Append, [&] {
            window->table()->setText(DocumentationColumn::Number, QString::fromUtf8(number));
            window->table()->setText(DocumentationColumn::Job, QString::fromUtf8(number));
        });
    // Row 1 each time: after the first delete, the second bad row moves up to it.
    for (int i = 0; i < 2; ++i) {
        openEntry(1);
        // Neither row can be opened.
        EXPECT_FALSE(window->documentation().isEntryOpen());
        prompts().answerYes();
        window->deleteEntryAction->trigger();
    }
    // Only DE1 is left.
    EXPECT_EQ(window->table()->recordCount(), 1);
    // The deletes touched no file.
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("poza/x.dbf"))));
    EXPECT_TRUE(QFileInfo::exists(entryFolder(1)));

    // Selecting DE1 does not open it, and with it closed Yes deletes nothing.
    window->grid()->setCurrentIndex(window->grid()->model()->index(0, 0));
    ASSERT_FALSE(window->documentation().isEntryOpen());
    prompts().answerYes();
    window->deleteEntryAction->trigger();
    EXPECT_EQ(window->table()->recordCount(), 1);
}

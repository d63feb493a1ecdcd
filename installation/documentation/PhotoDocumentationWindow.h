#pragma once

#include "common/ListWindow.h"
#include "installation/documentation/rules/PhotoDocumentation.h"

#include <functional>
#include <memory>

struct Collaborators;
class FolderChooser;
class PhotoViewer;
class QAction;
class QLabel;
class QPrinter;
class QTableView;
class QWidget;

// "Dokumentacja robót elektrycznych": the register of the jobs' photo documentation (left, with
// the search below), the open entry's photos under it, and the viewer on the right with zoom,
// drag, full view and printing. A double-click on a register row opens its entry; any new
// selection in the register closes it again. Rules live in PhotoDocumentation and PhotoZoom.
//
// "Nowa robota" picks from the shared job register and names go through the shared name dialog;
// the folder chooser of "Dodaj dokumenty" is its own.
class PhotoDocumentationWindow : public ListWindow
{
    Q_OBJECT
public:
    static inline const QString caption = QStringLiteral("Dokumentacja robót elektrycznych");
    static inline const QString fullViewCaption = QStringLiteral(
        "Dokumentacja robót elektrycznych (kliknij podwójnie, żeby powrócić do normalnego widoku)");

    PhotoDocumentationWindow(const Collaborators& shared, FolderChooser& folderChooser,
                             QWidget* parent = nullptr);
    ~PhotoDocumentationWindow() override;

    // The printer "Drukuj" uses and "Ustawienia drukarki" changes (tests give a file printer), and
    // the printer dialog (tests answer it). Without a printer installed the printable page is empty.
    void setPrinter(std::unique_ptr<QPrinter> printer);
    void setPrinterDialog(std::function<bool(QPrinter&)> dialog);

    // Frees the photo held for the viewer (the program's end).
    void releasePicture();

    PhotoDocumentation& documentation() { return m_documentation; }
    DbfTable* photoTable() const { return m_photos; }
    QTableView* photoGrid() const { return m_photoGrid; }
    PhotoViewer* viewer() const { return m_viewer; }
    QWidget* leftPanel() const { return m_leftPanel; }

    // Commands (also reached through the actions).
    void newEntry();
    void deleteEntry();
    void addPhoto();
    void addFolderPhotos();
    void renamePhoto();
    void deletePhoto();
    void showPhoto();
    void zoomIn();
    void zoomOut();
    void choosePrinter();
    void printPhoto();
    void toggleFullView();
    void enterFullView();

    // The printable page of the current printer in its pixels; empty when there is no printer.
    QSize printablePage();

    QAction* newEntryAction = nullptr;
    QAction* deleteEntryAction = nullptr;
    QAction* addPhotoAction = nullptr;
    QAction* addFolderAction = nullptr;
    QAction* deletePhotoAction = nullptr;
    QAction* renamePhotoAction = nullptr;
    QAction* printAction = nullptr;
    QAction* printerSetupAction = nullptr;
    QAction* zoomInAction = nullptr;
    QAction* zoomOutAction = nullptr;
    QAction* fullViewAction = nullptr;

protected:
    void editCurrentRow() override; // a double-click on the register opens the entry
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void closeOpenEntry(); // a new selection in the register
    void clearViewer();    // a new selection in the photo list
    void photoLoaded(bool ok);
    void updatePhotoActions();
    void updatePrintAction(); // "Drukuj" from the print scale of the shown picture
    void zoomStep(long double k, QAction* button);
    void setBusy(bool busy); // while a copy runs, no second command starts
    void switchFullView(bool forceFull);
    QPrinter& printer();

    DbfTable* m_photos = nullptr;
    PhotoDocumentation m_documentation;
    QTableView* m_photoGrid = nullptr;
    QWidget* m_leftPanel = nullptr;
    PhotoViewer* m_viewer = nullptr;
    const Collaborators& m_shared;
    FolderChooser& m_folderChooser;
    std::unique_ptr<QPrinter> m_printer;
    std::function<bool(QPrinter&)> m_printerDialog;
    bool m_busy = false;
};

#pragma once

#include "catalogues/CatalogueWindow.h"
#include "catalogues/JobRegister.h"

class OpenJobHost;
class QAction;
struct Collaborators;

// The job register (caption "Roboty", datafile/roboty.dbf): creates, renames (also to another
// client), finishes and deletes jobs, and is the job picker of the main window and the photo
// documentation (callers read `_naz_klien`, `_naz_rob`, `_status`, ...). It has no search.
//
// Created once at start-up. Of the shared pieces it uses the name dialog ("Nowa robota",
// "Edycja roboty"), the date dialog (start and end dates) and the clients picker (the job's
// client). `openJobHost` (the main window) is told when the job open there is deleted, renamed
// or finished; without a host no job counts as open.
class JobRegisterWindow : public CatalogueWindow
{
    Q_OBJECT
public:
    JobRegisterWindow(const Collaborators& shared, OpenJobHost* openJobHost, QWidget* parent = nullptr);

    // The register's operations on its table (the main window's own "new job" appends through
    // the table too).
    JobRegister& jobRegister() { return m_register; }

    QAction* finishJobAction() const { return m_finishAction; }

protected:
    void updateActions() override;
    void addRecord() override;    // a new job
    void deleteRecord() override; // its register row
    void editRecord() override;   // rename, also to another client

private:
    void finishJob();
    static JobRegister::Client pickedClient(const ListWindow& clients);

    const Collaborators& m_shared;
    JobRegister m_register;
    QAction* m_finishAction = nullptr;
};

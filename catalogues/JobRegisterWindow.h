#pragma once

#include "catalogues/CatalogueWindow.h"
#include "catalogues/JobRegister.h"

#include <QPointer>

class DateDialog;
class NameDialog;
class OpenJobHost;
class QAction;

// The job register (caption "Roboty", datafile/roboty.dbf): creates, renames (also to another
// client), finishes and deletes jobs, and is the job picker of the main window and the photo
// documentation (callers read `_naz_klien`, `_naz_rob`, `_status`, ...). It has no search.
//
// Created once at start-up. Wire it with:
//   setNameDialog()    the shared NameDialog ("Nowa robota", "Edycja roboty")
//   setDateDialog()    the shared DateDialog (start and end dates)
//   setClientsPicker() the ClientsWindow, shown to pick the job's client
//   setOpenJobHost()   the main window, told when the job open there is deleted, renamed or
//                      finished
// Missing dialogs are made by the window itself; without a host no job counts as open.
class JobRegisterWindow : public CatalogueWindow
{
    Q_OBJECT
public:
    explicit JobRegisterWindow(QWidget* parent = nullptr);

    void setNameDialog(NameDialog* dialog);
    void setDateDialog(DateDialog* dialog);
    void setClientsPicker(ListWindow* clients);
    void setOpenJobHost(OpenJobHost* host);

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
    NameDialog* nameDialog();
    DateDialog* dateDialog();
    ListWindow* clientsPicker();
    JobRegister::Client pickedClient() const;

    JobRegister m_register;
    QPointer<NameDialog> m_nameDialog;
    QPointer<DateDialog> m_dateDialog;
    QPointer<ListWindow> m_clients;
    QAction* m_finishAction = nullptr;
};

#pragma once

#include "catalogues/CatalogueWindow.h"

#include <QPointer>

class ClientDialog;

// The clients catalogue (caption "Klienci", datafile/klienci.dbf), searched by NIP or name,
// and the client picker of the job register, job workspace, invoices, offers and switchboards
// (ListWindow's picker protocol; callers read `_naz_klien`, `_email`, ...).
//
// Created once at start-up: opens the table and brings an older 6-column table up to the
// current layout. Uses a ClientDialog: hand the shared one to setClientDialog() (otherwise the
// window makes its own).
class ClientsWindow : public CatalogueWindow
{
    Q_OBJECT
public:
    explicit ClientsWindow(QWidget* parent = nullptr);

    void setClientDialog(ClientDialog* dialog);
    ClientDialog* clientDialog();

protected:
    void addRecord() override;
    void deleteRecord() override;
    void editRecord() override;

private:
    QPointer<ClientDialog> m_dialog;
};

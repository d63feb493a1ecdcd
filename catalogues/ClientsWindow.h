#pragma once

#include "catalogues/CatalogueWindow.h"

class ClientDialog;

// The clients catalogue (caption "Klienci", datafile/klienci.dbf), searched by NIP or name,
// and the client picker of the job register, job workspace, invoices, offers and switchboards
// (ListWindow's picker protocol; callers read `_naz_klien`, `_email`, ...).
//
// Created once at start-up: opens the table and brings an older 6-column table up to the
// current layout. Adds and edits clients through `dialog`, made before it.
class ClientsWindow : public CatalogueWindow
{
    Q_OBJECT
public:
    explicit ClientsWindow(ClientDialog& dialog, QWidget* parent = nullptr);

protected:
    void addRecord() override;
    void deleteRecord() override;
    void editRecord() override;

private:
    ClientDialog& m_dialog;
};

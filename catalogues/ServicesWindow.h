#pragma once

#include "catalogues/CatalogueWindow.h"

class ServiceDialog;

// The services catalogue (caption "Usługi", datafile/service.dbf), searched by name, and the
// service picker of the line dialog (callers read `_service`, `_vat`, `_cena_nett`). The search
// is emptied every time the window is shown. Adds and edits services through `dialog`, made
// before it.
class ServicesWindow : public CatalogueWindow
{
    Q_OBJECT
public:
    explicit ServicesWindow(ServiceDialog& dialog, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void addRecord() override;
    void deleteRecord() override;
    void editRecord() override;

private:
    void fillService(); // the dialog's values into the row being written

    ServiceDialog& m_dialog;
};

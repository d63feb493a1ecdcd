#pragma once

#include "catalogues/CatalogueWindow.h"

#include <QPointer>

class ServiceDialog;

// The services catalogue (caption "Usługi", datafile/service.dbf), searched by name, and the
// service picker of the line dialog (callers read `_service`, `_vat`, `_cena_nett`). The search
// is emptied every time the window is shown. Uses a ServiceDialog: hand the shared one to
// setServiceDialog() (otherwise the window makes its own).
class ServicesWindow : public CatalogueWindow
{
    Q_OBJECT
public:
    explicit ServicesWindow(QWidget* parent = nullptr);

    void setServiceDialog(ServiceDialog* dialog);
    ServiceDialog* serviceDialog();

protected:
    void showEvent(QShowEvent* event) override;
    void addRecord() override;
    void deleteRecord() override;
    void editRecord() override;

private:
    void fillService(); // the dialog's values into the row being written

    QPointer<ServiceDialog> m_dialog;
};

#pragma once

#include "catalogues/CatalogueWindow.h"

#include <QPointer>

class WholesalerDialog;

// The wholesalers catalogue (caption "Hurtownie elektryczne", datafile/hurtownie.dbf), without a
// search, and the wholesaler picker of orders and quote requests (callers read `_naz_hurt`,
// `_naz_hand`, `_mail_hand`). Uses a WholesalerDialog: hand the shared one to
// setWholesalerDialog() (otherwise the window makes its own).
class WholesalersWindow : public CatalogueWindow
{
    Q_OBJECT
public:
    explicit WholesalersWindow(QWidget* parent = nullptr);

    void setWholesalerDialog(WholesalerDialog* dialog);
    WholesalerDialog* wholesalerDialog();

protected:
    void addRecord() override;
    void deleteRecord() override;
    void editRecord() override;

private:
    QPointer<WholesalerDialog> m_dialog;
};

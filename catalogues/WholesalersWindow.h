#pragma once

#include "catalogues/CatalogueWindow.h"

class WholesalerDialog;

// The wholesalers catalogue (caption "Hurtownie elektryczne", datafile/hurtownie.dbf), without a
// search, and the wholesaler picker of orders and quote requests (callers read `_naz_hurt`,
// `_naz_hand`, `_mail_hand`). Adds and edits wholesalers through `dialog`, made before it.
class WholesalersWindow : public CatalogueWindow
{
    Q_OBJECT
public:
    explicit WholesalersWindow(WholesalerDialog& dialog, QWidget* parent = nullptr);

protected:
    void addRecord() override;
    void deleteRecord() override;
    void editRecord() override;

private:
    WholesalerDialog& m_dialog;
};

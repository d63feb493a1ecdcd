#pragma once

#include "catalogues/RecordDialog.h"

// The wholesaler dialog (caption "Hurtownia" until a caller sets it): the wholesaler's data
// and its salesperson's, nine columns in two groups. Used by WholesalersWindow.
class WholesalerDialog : public RecordDialog
{
    Q_OBJECT
public:
    explicit WholesalerDialog(QWidget* parent = nullptr);
};

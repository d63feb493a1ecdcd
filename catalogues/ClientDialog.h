#pragma once

#include "catalogues/RecordDialog.h"

// The client dialog (caption "Klient" until a caller sets it): the seven columns of a client,
// NIP, postcode and telephone taking only digits and "-". Used by ClientsWindow.
class ClientDialog : public RecordDialog
{
    Q_OBJECT
public:
    explicit ClientDialog(QWidget* parent = nullptr);
};

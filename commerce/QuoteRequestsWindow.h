#pragma once

#include "commerce/WholesalerDocumentWindow.h"

// Price-quote requests to wholesalers (caption "Wyceny towarów do hurtowni", wyceny/wyceny.dbf,
// numbers W7-2025): built and mailed as orders are; neither printed nor booked.
class QuoteRequestsWindow : public WholesalerDocumentWindow
{
    Q_OBJECT
public:
    explicit QuoteRequestsWindow(const Collaborators& shared, QWidget* parent = nullptr);
};

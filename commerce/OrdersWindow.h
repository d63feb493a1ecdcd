#pragma once

#include "commerce/WholesalerDocumentWindow.h"
#include "common/report/Report.h"

class QMenu;

// Orders of materials to wholesalers (caption "Zamówienia do hurtowni", zamówienia/zamówienia.dbf,
// numbers Z7-2025): besides what every wholesaler document does, the order is printed
// (lrfs/zamówienie.lrf) and, once it was sent and the goods came, its lines are booked into the
// warehouse stock, one line or the whole order.
class OrdersWindow : public WholesalerDocumentWindow
{
    Q_OBJECT
public:
    explicit OrdersWindow(const Collaborators& shared, QWidget* parent = nullptr);

    QAction* printAction() const { return m_print; }
    QAction* bookAction() const { return m_book; }           // "Dodaj do magazynu", opens its menu
    QAction* bookLineAction() const { return m_bookLine; }   // "Pojedynczo (zaznaczone)"
    QAction* bookOrderAction() const { return m_bookOrder; } // "Wszystko (całe zamówienie)"
    QMenu* bookMenu() const { return m_bookMenu; }

protected:
    void updateLineActions() override;

private:
    void print();
    void bookLine();
    void bookOrder();
    bool orderWasSent();

    Report m_report;
    QAction* m_print = nullptr;
    QAction* m_book = nullptr;
    QAction* m_bookLine = nullptr;
    QAction* m_bookOrder = nullptr;
    QMenu* m_bookMenu = nullptr;
};

#pragma once

#include "commerce/rules/MonthlyInvoiceCounter.h"
#include "common/ListWindow.h"

class InvoiceEditor;
class QAction;

// The invoice register (caption "Faktury", datafile/faktury_m.dbf): lists and searches the
// invoice headers, makes new invoices with their monthly numbers, opens an invoice in the
// InvoiceEditor and stores its header, deletes an invoice with its lines, sets the payment status.
//
// Made once at start-up: opens the table (widening an older table's number and e-mail columns)
// and keeps it open. Shows each invoice in `editor`, made before it.
class InvoiceRegisterWindow : public ListWindow
{
    Q_OBJECT
public:
    explicit InvoiceRegisterWindow(InvoiceEditor& editor, QWidget* parent = nullptr);

    // The commands (run inside the error box by the buttons).
    void newInvoice();
    void ShowInvoiceDetails();
    void deleteInvoice();
    void setPaymentStatus(const QString& status);

    bool NewInvoiceMode() const { return m_newInvoiceMode; }
    const PreparedInvoiceNumbers& preparedNumbers() const { return m_numbers; }

    QAction* newInvoiceAction() const { return m_newAction; }
    QAction* deleteInvoiceAction() const { return m_deleteAction; }
    QAction* detailsAction() const { return m_detailsAction; }
    QAction* statusAction() const { return m_statusAction; }

protected:
    void editCurrentRow() override;

private:
    bool numberTaken(const QString& number) const;

    QAction* m_newAction = nullptr;
    QAction* m_deleteAction = nullptr;
    QAction* m_detailsAction = nullptr;
    QAction* m_statusAction = nullptr;
    InvoiceEditor& m_editor;
    bool m_newInvoiceMode = false;
    PreparedInvoiceNumbers m_numbers;
};

#pragma once

#include "commerce/RegisterLinesWindow.h"
#include "commerce/rules/VatRateTotals.h"
#include "common/mail/DocumentMail.h"
#include "common/report/Report.h"
#include "store/MailAccount.h"

#include <functional>

struct Collaborators;
struct OfferClient;
class LineDialog;
class ListWindow;
class QLabel;
class QMenu;

// Price offers for clients (caption "Wyceny dla klienta", oferty/oferty.dbf, numbers O7-2025):
// each offer names its client and holds material lines taken from the warehouse and service
// lines made in the line dialog, with the totals of the open offer shown below the lines. The
// offer is printed (lrfs/oferta.lrf) and mailed to the client. Offers never change the stock.
//
// Service lines are made in `lineDialog`, made before it; of the shared pieces it uses the name,
// quantity and memo dialogs, the clients and warehouse pickers and the mail settings.
class OffersWindow : public RegisterLinesWindow
{
    Q_OBJECT
public:
    OffersWindow(const Collaborators& shared, LineDialog& lineDialog, QWidget* parent = nullptr);
    ~OffersWindow() override;

    void setMailTransport(const MailTransport& transport) { m_transport = transport; }

    QAction* newOfferAction() const { return m_new; }
    QAction* deleteOfferAction() const { return m_delete; }
    QAction* editOfferAction() const { return m_edit; }
    QAction* remarksAction() const { return m_remarks; }
    QAction* printAction() const { return m_print; }
    QAction* sendAction() const { return m_send; }
    QAction* addLineAction() const { return m_addLine; } // opens its menu
    QAction* addMaterialAction() const { return m_addMaterial; }
    QAction* addServiceAction() const { return m_addService; }
    QAction* removeLineAction() const { return m_removeLine; }
    QAction* editLineAction() const { return m_editLine; }
    QMenu* addLineMenu() const { return m_addMenu; }

    // The totals as shown (Netto, VAT, Brutto).
    QLabel* netTotalLabel() const { return m_netTotal; }
    QLabel* vatTotalLabel() const { return m_vatTotal; }
    QLabel* grossTotalLabel() const { return m_grossTotal; }
    const VatRateTotals& offerTotals() const { return OfferTotals; }

    // The mail body of the current offer as the send builds it.
    QString BuildOfferMailHtml(const MailSettings& settings) const;

protected:
    void updateRegisterActions() override;
    void updateLineActions() override;
    void linesOpenedOrClosed() override;
    void editCurrentLine() override;

private:
    void newOffer();
    void deleteOffer();
    void editOffer();
    void editRemarks();
    void print();
    void send();
    void addMaterial();
    void addService();
    void removeLine();
    bool pickMaterialAndQuantity(const QString& key, QString* quantity);
    void writeMaterialLine(DbfTable::RowChange change, const QString& quantity);
    void writeServiceLine(DbfTable::RowChange change);
    OfferClient pickedClient(const ListWindow& clients) const; // the clients list's current row
    void RecalcTotals();
    // Sums the open lines into OfferTotals and shows them; throws AppError when a line cannot be
    // summed (the totals then show zero).
    void sumLines();
    // Before a printout or a mail: the lines read anew when the file changed, and summed.
    bool readLinesForDocument();
    QString reportValue(const QString& name) const;

    const Collaborators& m_shared;
    LineDialog& m_lineDialog;
    MailTransport m_transport;
    VatRateTotals OfferTotals;
    Report m_report;

    QAction* m_new = nullptr;
    QAction* m_delete = nullptr;
    QAction* m_edit = nullptr;
    QAction* m_remarks = nullptr;
    QAction* m_print = nullptr;
    QAction* m_send = nullptr;
    QAction* m_addLine = nullptr;
    QAction* m_addMaterial = nullptr;
    QAction* m_addService = nullptr;
    QAction* m_removeLine = nullptr;
    QAction* m_editLine = nullptr;
    QMenu* m_addMenu = nullptr;
    QLabel* m_netTotal = nullptr;
    QLabel* m_vatTotal = nullptr;
    QLabel* m_grossTotal = nullptr;
};

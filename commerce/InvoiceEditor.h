#pragma once

#include "commerce/LineDialog.h"
#include "commerce/SendStatusWindow.h"
#include "commerce/rules/InvoiceHeader.h"
#include "commerce/rules/InvoiceKind.h"
#include "commerce/rules/MonthlyInvoiceCounter.h"
#include "commerce/rules/VatRateTotals.h"
#include "common/ListWindow.h"
#include "common/mail/DocumentMail.h"
#include "common/report/ReportActions.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <functional>

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;
struct Collaborators;
struct CompanyData;

// The invoice editor (caption "Nowa faktura" or "Szczegóły faktury"): one invoice's header inputs
// and its lines. The lines live in datafile/faktury_d.dbf of all invoices, shown by the exact
// invoice number, and every line action stores at once; the header is the register's to store
// (InvoiceRegisterWindow fills the editor, shows it and reads header() back).
//
// Made once at start-up; opens faktury_d.dbf (widening an older table's number column) and keeps
// it open. Lines are made in `lineDialog` and a send shows its progress in `sendStatus`, both
// made before it; of the shared pieces it uses the clients picker, the memo dialog and the mail
// settings.
class InvoiceEditor : public QDialog
{
    Q_OBJECT
public:
    InvoiceEditor(const Collaborators& shared, LineDialog& lineDialog, SendStatusWindow& sendStatus,
                  QWidget* parent = nullptr);
    ~InvoiceEditor() override;

    void setMailTransport(const MailTransport& transport) { m_mailTransport = transport; }

    // The register's side. prepareNew() and loadInvoice() switch the payment date check off; the
    // register switches it on just before showing the editor. A new invoice starts on the first
    // kind whose counter has a number left; AppError when no kind has one.
    void prepareNew(const PreparedInvoiceNumbers& numbers, const CompanyData& company);
    void loadInvoice(const InvoiceHeader& header);
    void setDateCheckActive(bool active) { m_dateCheckActive = active; }
    // Shows the lines of `number` (exactly that number; none for an empty one).
    void setNumber(const QString& number);
    // Deletes the lines shown, that is the lines of the number set; nothing for an empty number.
    void deleteShownLines();
    // The header as the inputs show it, with ClientEmail, SendStatus and the three totals.
    InvoiceHeader header() const;
    // Recomputes InvoiceTotals and the three total labels from the lines shown (while a kind is
    // chosen). A line that cannot be summed is reported and the labels keep their texts; false then.
    bool RecalcTotals();
    void resetTotals(); // the three labels "0,00"

    // Whether the invoice's lines were added, edited or deleted since loadInvoice(): here, or by
    // another program as read while the details are open, as long as it left lines to sum. Lines
    // found as they are when the details open (a line file made anew, empty) and lines another
    // program took away are no change: the header's stored totals stand, never the sums of no lines.
    bool linesChanged() const { return m_ownLinesChanged || (m_linesChanged && lineCount() > 0); }

    int lineCount() const;
    const QString& SendStatus() const { return m_sendStatusText; }
    const QString& ClientEmail() const { return m_clientEmail; }
    DbfTable* lineTable() const { return m_lines; }

    // The commands (run inside the error box by the buttons).
    void addLine();
    void editLine();
    void deleteLine();
    void pickClient();
    void printInvoice();
    void exportPdf(InvoiceKind::Printout printout); // Original or Copy, through the save dialog
    void sendInvoice();
    // Writes the invoice with the templates of `printout` to `path` (relative: in AppDir). False,
    // and nothing written, when no line is left to print.
    bool writeInvoicePdf(InvoiceKind::Printout printout, const QString& path);

    QComboBox* kindChooser() const { return m_kind; }
    QLineEdit* numberInput() const { return m_number; }
    QLineEdit* placeInput() const { return m_place; }
    QDateEdit* saleDateInput() const { return m_saleDate; }
    QDateEdit* issueDateInput() const { return m_issueDate; }
    QLineEdit* buyerNameInput() const { return m_buyerName; }
    QLineEdit* addressInput() const { return m_address; }
    QLineEdit* postcodeInput() const { return m_postcode; }
    QLineEdit* postTownInput() const { return m_postTown; }
    QLineEdit* taxNumberInput() const { return m_taxNumber; }
    QComboBox* paymentChooser() const { return m_payment; }
    QLineEdit* termInput() const { return m_term; }
    QDateEdit* dueDateInput() const { return m_dueDate; }
    QLineEdit* bankNameInput() const { return m_bankName; }
    QLineEdit* accountInput() const { return m_account; }
    QLabel* netTotalLabel() const { return m_netTotal; }
    QLabel* vatTotalLabel() const { return m_vatTotal; }
    QLabel* grossTotalLabel() const { return m_grossTotal; }
    QComboBox* paymentStatusChooser() const { return m_paymentStatus; }
    QTableView* linesGrid() const { return m_grid; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    PdfSaveDialog& pdfDialog() { return m_pdfDialog; }

    // Reads the lines anew when another program changed them, so that the totals read back come
    // from the lines the file holds.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The labels from InvoiceTotals, as the chosen kind carries them.
    void showTotals();
    // Another program's change to the lines, read quietly by a command that sums them.
    void reportLinesChanged();
    // Shows a stored date; a text that is no date keeps its place in the header (m_keptDates).
    void loadDate(QDateEdit* input, const QString& text);
    void buildReport();
    void applyNumberFilter();
    void updateLineActions();
    void applyPaymentMethod();
    void onKindChosen();
    // Before an invoice is shown, the lines as the file holds them now, not as the last look found
    // them: another program's change while the editor was closed is no news to report, and a file
    // that cannot be read any more (or again) is taken as such.
    void readLinesAnew();
    // Says once that a new invoice's number opened on lines kept from an unfinished one.
    void tellOfKeptLines();
    void onTermChanged();
    void CheckPaymentDate();
    bool okAllowed() const;
    bool runReport(InvoiceKind::Printout printout,
                   const std::function<void(const QString& templatePath)>& output);
    void fillLineDialog(const QString& caption);
    void writeLineColumns(const LineValues& line);

    QComboBox* m_kind = nullptr;
    QLineEdit* m_number = nullptr;
    QLineEdit* m_place = nullptr;
    QDateEdit* m_saleDate = nullptr;
    QDateEdit* m_issueDate = nullptr;
    QLineEdit* m_buyerName = nullptr;
    QLineEdit* m_address = nullptr;
    QLineEdit* m_postcode = nullptr;
    QLineEdit* m_postTown = nullptr;
    QLineEdit* m_taxNumber = nullptr;
    QToolButton* m_pickClient = nullptr;
    QComboBox* m_payment = nullptr;
    QLineEdit* m_term = nullptr;
    QDateEdit* m_dueDate = nullptr;
    QLineEdit* m_bankName = nullptr;
    QLineEdit* m_account = nullptr;
    QTableView* m_grid = nullptr;
    QLabel* m_netTotal = nullptr;
    QLabel* m_vatTotal = nullptr;
    QLabel* m_grossTotal = nullptr;
    QComboBox* m_paymentStatus = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QAction* m_addAction = nullptr;
    QAction* m_deleteAction = nullptr;
    QAction* m_editAction = nullptr;
    QAction* m_printAction = nullptr;
    QAction* m_sendAction = nullptr;
    QAction* m_pdfAction = nullptr;
    class OkRule* m_okRule = nullptr;

    DbfTable* m_lines = nullptr;
    class TableModel* m_model = nullptr;
    Report m_report;
    PdfSaveDialog m_pdfDialog;

    // Private state.
    VatRateTotals InvoiceTotals;
    QString m_clientEmail;
    QString m_sendStatusText;
    bool m_dateCheckActive = false;
    QString m_lineFilterNumber;
    bool m_newInvoiceMode = false;
    PreparedInvoiceNumbers m_numbers;
    int m_numberedKind = 0; // the kind item whose prepared number the editor shows
    // Stored date texts the date inputs cannot show (another date format): the header keeps
    // them until the user picks another date in that input.
    QHash<const QDateEdit*, QString> m_keptDates;
    bool m_loading = false;
    bool m_linesChanged = false;    // read anew or written since loadInvoice()
    bool m_ownLinesChanged = false; // added, edited or deleted in these details

    const Collaborators& m_shared;
    LineDialog& m_lineDialog;
    SendStatusWindow& m_sendStatus;
    MailTransport m_mailTransport;
};

#pragma once

#include "app/StoredDocuments.h"
#include "store/DbfTable.h"
#include "store/ProgramSettings.h"

#include <QDialog>
#include <array>
#include <optional>

class QAbstractButton;
class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTableView;
class TableModel;
struct Collaborators;

// "Ustawienia": the company's data and logo, the mail account and signature, the measuring
// instruments, the stored certificates and the PDF viewer. The inputs show the settings of the
// run (ProgramSettings::current()); "OK" writes data.ini and makes the inputs the settings of the
// run, "Anuluj" puts the saved settings back into the inputs. The logo and the stored documents
// change at once, whichever button closes the window. Of the shared pieces it uses the name
// dialog, for the names of documents.
class SettingsWindow : public QDialog
{
    Q_OBJECT
public:
    // The pages in the order of their buttons.
    enum Page
    {
        CompanyPage,
        MailPage,
        InstrumentsPage,
        DocumentsPage,
        OtherPage
    };

    explicit SettingsWindow(const Collaborators& shared, QWidget* parent = nullptr);
    ~SettingsWindow() override;

    void showPage(Page page);
    Page currentPage() const;

    // What the inputs hold now.
    ProgramSettings settingsFromInputs() const;

    void accept() override; // "OK"
    void reject() override; // "Anuluj", Esc and the title bar's close

private:
    QWidget* buildCompanyPage();
    QWidget* buildMailPage();
    QWidget* buildInstrumentsPage();
    QWidget* buildDocumentsPage();
    QWidget* buildOtherPage();

    void showSettings(const ProgramSettings& settings);
    void updateMailServerInputs();
    void updateDocumentActions();
    void showLogo();

    void loadLogo();
    void clearLogo();
    void browseForViewer();
    void addDocument();
    void removeDocument();
    void renameDocument();
    void viewDocument();
    std::optional<QString> askDocumentName(const QString& caption, const QString& text);

    struct PageInfo
    {
        QAbstractButton* button = nullptr;
        QString heading;
    };
    const Collaborators& m_shared;
    std::array<PageInfo, 5> m_pages;
    QButtonGroup* m_pageButtons = nullptr;
    QLabel* m_heading = nullptr;
    QStackedWidget* m_stack = nullptr;

    // Company page.
    QLineEdit* m_companyName = nullptr;
    QLineEdit* m_street = nullptr;
    QLineEdit* m_houseNumber = nullptr;
    QLineEdit* m_postcode = nullptr;
    QLineEdit* m_postTown = nullptr;
    QLineEdit* m_taxNumber = nullptr;
    QLineEdit* m_statisticalNumber = nullptr;
    QLineEdit* m_bankName = nullptr;
    QLineEdit* m_bankAccount = nullptr;
    QLabel* m_logo = nullptr;

    // Mail page.
    QLineEdit* m_mailbox = nullptr;
    QLineEdit* m_smtpServer = nullptr;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_port = nullptr;
    QComboBox* m_encryption = nullptr;
    QCheckBox* m_useProgramMailSettings = nullptr;
    QLineEdit* m_signatureCompany = nullptr;
    QLineEdit* m_signaturePerson = nullptr;
    QLineEdit* m_signaturePhone = nullptr;
    QLineEdit* m_signatureEmail = nullptr;

    std::array<QLineEdit*, ProgramSettings::instrumentCount> m_instruments{};

    // Documents page.
    DbfTable m_documentsTable;
    StoredDocuments m_documents{m_documentsTable};
    TableModel* m_documentsModel = nullptr;
    QTableView* m_documentsGrid = nullptr;
    QAction* m_addDocument = nullptr;
    QAction* m_removeDocument = nullptr;
    QAction* m_renameDocument = nullptr;
    QAction* m_viewDocument = nullptr;

    // Other page.
    QLineEdit* m_pdfViewer = nullptr;
};

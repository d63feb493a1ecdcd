#pragma once

#include "app/JobWorkspace.h"
#include "catalogues/OpenJobHost.h"
#include "common/report/ReportActions.h"
#include "store/MailAccount.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>

class DateDialog;
class ListWindow;
class NameDialog;
class QAction;
class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QTableView;
class QToolBar;
class QuantityDialog;
class SearchFilter;
class TableModel;

// The main window: the open job's materials in a grid with their totals in the status bar, the
// tool bar and menu that start every action on the job, and the entries that open the other
// windows. The rules of the job live in JobWorkspace; this class wires widgets to it.
//
// Every command is one QAction placed in the tool bar and the menu (object names such as
// "newJobAction"). The other windows are handed over through the setters after they are
// created; the entry of a window not handed over stays disabled.
class MainWindow : public QMainWindow, public OpenJobHost
{
    Q_OBJECT
public:
    static QString baseCaption(); // "Tarnivo v2.1.0"

    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The pickers and dialogs the job commands use.
    void setWarehouse(ListWindow* warehouse);
    void setClients(ListWindow* clients);
    void setJobRegister(ListWindow* jobRegister);
    void setNameDialog(NameDialog* dialog);
    void setQuantityDialog(QuantityDialog* dialog);
    void setDateDialog(DateDialog* dialog);
    // Windows that are only shown.
    void setWholesalers(QDialog* window);
    void setServices(QDialog* window);
    void setNotes(QDialog* window);
    void setAbout(QDialog* window);
    void setSettings(QDialog* window);
    void setInvoiceRegister(QDialog* window);
    void setOrders(QDialog* window);
    void setQuoteRequests(QDialog* window);
    void setOffers(QDialog* window);
    void setProtocolRegister(QDialog* window);
    void setSwitchboards(QDialog* window);
    void setPhotoDocumentation(QDialog* window);
    // Where "Wyślij" takes the mail account and signature from at the moment of sending.
    void setMailSettings(std::function<MailSettings()> source);

    // Captions and button height of the tool bar for a screen of that width.
    void layOutToolBar(int screenWidth);

    JobWorkspace& workspace() { return m_workspace; }
    QAction* action(const QString& objectName) const;
    QTableView* grid() const { return m_grid; }
    QLineEdit* searchField() const { return m_searchField; }
    QComboBox* columnChooser() const { return m_columnChooser; }
    QWidget* searchPanel() const { return m_searchPanel; }
    QLabel* statusPanel(int index) const;

    // Job commands (also reached through the actions).
    void createNewJob();
    void openJob();
    void closeJob();
    void addMaterial();
    void editMaterialQuantity();
    void deleteMaterial();
    void printJobList();
    void exportJobListPdf();
    void sendJobList();

    // OpenJobHost: the job register acting on the job open here.
    QString openJobTableName() const override;
    void closeOpenJob() override;
    void reopenJob(const QString& clientName, const QString& jobName) override;
    void openJobFinished() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* makeAction(const char* objectName, const QString& menuText, const QString& buttonText,
                        const QString& hint, int iconId);
    void buildActions();
    void buildMenus();
    void buildToolBars();
    void buildCentralArea();
    void buildStatusBar();
    void connectJobTable();
    void bindWindow(const char* actionName, QDialog* window);

    void run(const std::function<void()>& command);
    void clearSearch();
    void editFromGrid();
    void onSearchTextChanged();
    void onSearchToggled(bool shown);
    void showTotals();
    void clearTotals();
    void updateActions();
    void showWarehouse();
    void showClients();

    JobWorkspace m_workspace;
    QHash<QString, QAction*> m_actions;
    QToolBar* m_jobBar = nullptr;
    QToolBar* m_windowBar = nullptr;
    QTableView* m_grid = nullptr;
    TableModel* m_model = nullptr;
    QWidget* m_searchPanel = nullptr;
    QLineEdit* m_searchField = nullptr;
    QComboBox* m_columnChooser = nullptr;
    SearchFilter* m_search = nullptr;
    QList<QLabel*> m_panels;

    QPointer<ListWindow> m_warehouse;
    QPointer<ListWindow> m_clients;
    QPointer<ListWindow> m_jobRegister;
    QPointer<NameDialog> m_nameDialog;
    QPointer<QuantityDialog> m_quantityDialog;
    QPointer<DateDialog> m_dateDialog;
    QHash<QString, QPointer<QDialog>> m_shownWindows; // by action name
    std::function<MailSettings()> m_mailSettings;
    bool m_searchWaitsForChange = false;
    Report m_report;
    PdfSaveDialog m_pdfDialog;
};

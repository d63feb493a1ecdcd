#pragma once

#include "app/JobWorkspace.h"
#include "catalogues/OpenJobHost.h"
#include "common/mail/DocumentMail.h"
#include "common/report/ReportActions.h"

#include <QMainWindow>
#include <array>
#include <functional>

class QAction;
class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QTableView;
class QToolBar;
class SearchFilter;
class TableModel;
struct Collaborators;

// The main window: the open job's materials in a grid with their totals in the status bar, the
// tool bar and menu that start every action on the job, and the entries that open the other
// windows. The rules of the job live in JobWorkspace; this class wires widgets to it.
//
// Every command is one QAction, made once and held in `Actions`, placed in the tool bar and the
// menu (object names such as "newJobAction" name them for tests and accessibility only).
//
// It is made first, before every window it opens: start-up fills in the shared pieces and the
// other windows as it makes them, and each command reads the one it needs when it runs (a
// window that could not be made ends its command with the error box).
class MainWindow : public QMainWindow, public OpenJobHost
{
    Q_OBJECT
public:
    static QString baseCaption(); // "Tarnivo v2.1.0"

    // The commands, grouped as the menus group them.
    struct Actions
    {
        // "Roboty"
        QAction* newJob = nullptr;
        QAction* openJob = nullptr;
        QAction* exportPdf = nullptr;
        QAction* closeJob = nullptr;
        QAction* exit = nullptr;
        // "Rekord" (and "Wyślij", only in the tool bar)
        QAction* first = nullptr;
        QAction* prior = nullptr;
        QAction* next = nullptr;
        QAction* last = nullptr;
        QAction* add = nullptr;
        QAction* remove = nullptr;
        QAction* edit = nullptr;
        QAction* search = nullptr;
        QAction* print = nullptr;
        QAction* send = nullptr;
        // "Bazy danych"
        QAction* warehouse = nullptr;
        QAction* wholesalers = nullptr;
        QAction* orders = nullptr;
        QAction* quoteRequests = nullptr;
        QAction* protocols = nullptr;
        QAction* documentation = nullptr;
        QAction* switchboards = nullptr;
        QAction* offers = nullptr;
        QAction* clients = nullptr;
        QAction* services = nullptr;
        QAction* invoices = nullptr;
        // "Dodatki" and "O programie"
        QAction* notes = nullptr;
        QAction* settings = nullptr;
        QAction* about = nullptr;
    };

    // The status bar's panels, left to right.
    enum class StatusPanel
    {
        Leading,
        FilterNote, // "Tablica przefiltrowana... Naciśnij Esc." while the search is on
        NetCaption,
        NetTotal,
        GrossCaption,
        GrossTotal,
        Trailing,
        Count
    };

    // The windows its entries only show, beside the shared pickers (warehouse, clients,
    // wholesalers, services) that the entries show too.
    struct OtherWindows
    {
        QDialog* orders = nullptr;
        QDialog* quoteRequests = nullptr;
        QDialog* protocols = nullptr;
        QDialog* documentation = nullptr;
        QDialog* switchboards = nullptr;
        QDialog* offers = nullptr;
        QDialog* invoices = nullptr;
        QDialog* notes = nullptr;
        QDialog* settings = nullptr;
        QDialog* about = nullptr;
    };

    // The job commands use the shared name, quantity and date dialogs, the warehouse, clients
    // and job pickers and the mail settings ("Wyślij").
    MainWindow(const Collaborators& shared, const OtherWindows& others, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Captions and button height of the tool bar for a screen of that width.
    void layOutToolBar(int screenWidth);

    JobWorkspace& workspace() { return m_workspace; }
    const Actions& actions() const { return m_actions; }
    QTableView* grid() const { return m_grid; }
    QLineEdit* searchField() const { return m_searchField; }
    QComboBox* columnChooser() const { return m_columnChooser; }
    QWidget* searchPanel() const { return m_searchPanel; }
    QLabel* statusPanel(StatusPanel panel) const { return m_panels[std::size_t(panel)]; }
    // The connection's technical settings for "Wyślij" (tests: a short time-out).
    void setMailTransport(const MailTransport& transport) { m_mailTransport = transport; }

    // Job commands (also reached through the actions).
    void createNewJob();
    void openJob();
    void closeJob();
    void addMaterial();
    void editMaterialQuantity();
    void deleteMaterial();
    bool readJobListAnew();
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
    void buildActions();
    void buildMenus();
    void buildToolBars();
    void buildCentralArea();
    void buildStatusBar();
    void connectJobTable();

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

    const Collaborators& m_shared;
    const OtherWindows& m_others;
    JobWorkspace m_workspace;
    Actions m_actions;
    QToolBar* m_jobBar = nullptr;
    QToolBar* m_windowBar = nullptr;
    QTableView* m_grid = nullptr;
    TableModel* m_model = nullptr;
    QWidget* m_searchPanel = nullptr;
    QLineEdit* m_searchField = nullptr;
    QComboBox* m_columnChooser = nullptr;
    SearchFilter* m_search = nullptr;
    std::array<QLabel*, std::size_t(StatusPanel::Count)> m_panels{};

    bool m_searchWaitsForChange = false;
    MailTransport m_mailTransport;
    Report m_report;
    PdfSaveDialog m_pdfDialog;
};

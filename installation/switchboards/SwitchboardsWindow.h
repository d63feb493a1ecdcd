#pragma once

#include "common/ListWindow.h"
#include "common/mail/DocumentMail.h"
#include "common/report/ReportActions.h"
#include "store/MailAccount.h"
#include "store/RowIdentity.h"

#include <array>
#include <functional>
#include <optional>

struct Collaborators;
class QAction;
class QMenu;
class QTabWidget;
class QToolButton;
class SwitchboardDialog;

// The switchboards window (caption "Rozdzielnice elektryczne", tablice/tablice.dbf): the
// register of switchboards with its search, and the open switchboard's description list and
// four module lists with their printouts, PDF files and mail. Also the picker of the circuit
// import: after exec() returns Accepted the caller reads openDescriptionList().
//
// A switchboard is opened by a double click on its register row (or by making a new one) and
// closed again as soon as the register's current row is another one, by the user, a search or a
// deletion; every command of the open switchboard is disabled while none is open.
//
// Created once at start-up (it upgrades an older register to six columns). Its commands read the
// clients picker, the name and memo dialogs and the mail settings from the shared pieces; the
// description dialog is its own.
class SwitchboardsWindow : public ListWindow
{
    Q_OBJECT
public:
    SwitchboardsWindow(const Collaborators& shared, SwitchboardDialog& lineDialog, QWidget* parent = nullptr);
    ~SwitchboardsWindow() override;

    void setMailTransport(const MailTransport& transport) { m_transport = transport; }

    // The open switchboard's description list, or null when none is open.
    DbfTable* openDescriptionList();
    bool isSwitchboardOpen() const;
    DbfTable& descriptionList() { return *m_description; }
    DbfTable& moduleList(int width) { return *m_modules[size_t(width - 1)]; }

    // Commands, by what they do (tests and the main window's wiring find them here too).
    QAction* newSwitchboardAction() const { return m_newAction; }
    QAction* deleteSwitchboardAction() const { return m_deleteAction; }
    QAction* editSwitchboardAction() const { return m_editAction; }
    QAction* editInvestorAction() const { return m_editInvestorAction; }
    QAction* editJobAction() const { return m_editJobAction; }
    QAction* editNameAction() const { return m_editNameAction; }
    QAction* printAction() const { return m_printAction; }
    QAction* sendAction() const { return m_sendAction; }
    QAction* addLineAction() const { return m_addLineAction; }
    QAction* deleteLineAction() const { return m_deleteLineAction; }
    QAction* editLineAction() const { return m_editLineAction; }
    QAction* moveLineDownAction() const { return m_moveDownAction; }
    QAction* moveLineUpAction() const { return m_moveUpAction; }

    QMenu* descriptionMenu() const { return m_descriptionMenu; }
    QMenu* printMenu() const { return m_printMenu; }
    QMenu* moduleMenu(int width) const { return m_moduleMenus[size_t(width - 1)]; }
    // The items of the pop-up menus, by object name: descriptionItem("moveLineUpItem"),
    // moduleItem(2, "removeModuleLineItem") for the item named "removeModuleLineItem2".
    QAction* descriptionItem(const char* objectName) const;
    QAction* moduleItem(int width, const char* objectName) const;
    // "Drukuj" ▸ "Opisy modułów" (glass false) or "Opisy modułów za szybkę" (glass true) ▸ width.
    QAction* printWidthItem(int width, bool glass) const;
    QTableView* descriptionGrid() const { return m_descriptionGrid; }
    QTableView* moduleGrid(int width) const { return m_moduleGrids[size_t(width - 1)]; }
    QTabWidget* moduleTabs() const { return m_moduleTabs; }

    // The value of a report variable as the printouts ask for it ("TABLICA").
    QString reportVariable(const QString& name) const;

protected:
    void updateActions() override;
    void editCurrentRow() override; // a double click opens the switchboard
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTools();
    void buildLists();
    void buildMenus();
    void upgradeRegister();
    void openSwitchboard(const QString& number);
    void closeSwitchboard();
    // Whether a register row of that number can be opened at all: a plain folder name, its folder
    // and its five tables on disk.
    static bool canOpenSwitchboard(const QString& number);
    void onRegisterMoved();
    void updateLineActions();
    void updateModuleActions(int width);

    void newSwitchboard();
    void deleteSwitchboard();
    void editInvestor();
    void editRegisterText(const QString& caption, const QString& column);
    void addLine();
    void editLine();
    void deleteLine();
    void moveLine(bool up);
    void refillModules(int width);
    void addSelectedLine();
    void splitByWidth();
    // Reads the description and module lists anew where another program changed them, so that a
    // printout lists what the files hold; a list that cannot be read ends it with its message.
    // False when the list printed (0: the description list, else the module list of that width)
    // has no line left.
    bool readListsAnew(int printed);
    void previewPrintout(int printed, const QString& templatePath, const QString& title);
    void exportPrintout(int printed, const QString& templatePath);
    // The description list as the file holds it now, for the send: another program's change is
    // told at once, before the next question rather than on top of it; a list that cannot be read
    // ends the send with its message. False when no line is left to send.
    bool readDescriptionForSend();
    void send();
    void sendSwitchboardMail(const QString& address, const QString& name, const QString& memoText);

    // The register's cursor onto the open switchboard's row, found by its number wherever it stands
    // now; false when no switchboard is open or the register does not show it. AppError when the
    // row is gone from the file or not unique.
    bool atOpenRecord();

    DbfTable* m_description = nullptr;
    std::array<DbfTable*, 4> m_modules{};
    DbfTable::Bookmark m_openRecord = -1;
    std::optional<RowIdentity> m_openRow; // what the open switchboard's row is

    Report m_report;
    PdfSaveDialog m_pdfDialog;
    MailTransport m_transport;

    const Collaborators& m_shared;
    SwitchboardDialog& m_lineDialog;

    QAction* m_newAction = nullptr;
    QAction* m_deleteAction = nullptr;
    QAction* m_editAction = nullptr;
    QAction* m_editInvestorAction = nullptr;
    QAction* m_editJobAction = nullptr;
    QAction* m_editNameAction = nullptr;
    QAction* m_printAction = nullptr;
    QAction* m_sendAction = nullptr;
    QAction* m_addLineAction = nullptr;
    QAction* m_deleteLineAction = nullptr;
    QAction* m_editLineAction = nullptr;
    QAction* m_moveDownAction = nullptr;
    QAction* m_moveUpAction = nullptr;
    QMenu* m_printMenu = nullptr;
    QMenu* m_descriptionMenu = nullptr;
    std::array<QMenu*, 4> m_moduleMenus{};
    std::array<QAction*, 4> m_printWidthItems{};
    // Per width: every item that prints or writes that module list (tool-bar menu and pop-up).
    std::array<QList<QAction*>, 4> m_modulePrintItems{};
    std::array<QAction*, 4> m_printGlassWidthItems{};
    QList<QAction*> m_descriptionListItems; // enabled while the description list has lines
    QTableView* m_descriptionGrid = nullptr;
    std::array<QTableView*, 4> m_moduleGrids{};
    QTabWidget* m_moduleTabs = nullptr;
};

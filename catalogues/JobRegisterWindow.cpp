/*
 * The job register window collects each job operation's answers from the shared name, clients and
 * date dialogs and passes them to JobRegister, which changes roboty.dbf. Each action runs its
 * dialogs in a fixed order and returns at the first one cancelled, so the register is changed only
 * after every answer is in. Rename and finish take an EditedRecord of the current row before their
 * dialogs and call restore() once they are answered. The finish command is enabled only while the
 * current row's job is running.
 */
#include "catalogues/JobRegisterWindow.h"

#include "catalogues/CatalogueActions.h"
#include "catalogues/ClientsWindow.h"
#include "catalogues/rules/JobNaming.h"
#include "common/Collaborators.h"
#include "common/Command.h"
#include "common/DateDialog.h"
#include "common/ErrorBox.h"
#include "common/InputRules.h"
#include "common/NameDialog.h"
#include "common/Prompts.h"
#include "common/rules/EditedRecord.h"
#include "store/TableLayouts.h"

#include <QAction>
#include <QLineEdit>
#include <QTableView>
#include <QToolBar>

JobRegisterWindow::JobRegisterWindow(const Collaborators& shared, OpenJobHost* openJobHost, QWidget* parent)
    : CatalogueWindow({QStringLiteral("Dodaj nową robotę"), "newJobAction"},
                      {QStringLiteral("Usuń robotę"), "deleteJobAction"},
                      {QStringLiteral("Edytuj nazwę roboty"), "renameJobAction"}, parent),
      m_shared(shared), m_register(*table())
{
    // The host may be null; JobRegister then treats no job as open.
    m_register.setOpenJobHost(openJobHost);
    setObjectName(QStringLiteral("jobRegisterWindow"));
    setWindowTitle(QStringLiteral("Roboty"));
    grid()->setAccessibleName(QStringLiteral("Roboty"));
    searchPanel()->hide(); // the register has no search
    m_finishAction = Command::make(this,
                                   {"finishJobAction", QStringLiteral("Zakończ robotę"),
                                    QStringLiteral("Zakończ robotę"), QStyle::SP_DialogApplyButton},
                                   [this] { finishJob(); });
    toolBar()->addAction(m_finishAction);

    setGridColumns({{JobColumn::StartDate, QStringLiteral("Data rozp. roboty")},
                    {JobColumn::EndDate, QStringLiteral("Data zak. roboty")},
                    {JobColumn::Status, QStringLiteral("Status roboty")},
                    {JobColumn::Client, QStringLiteral("Nazwa (imię i nazwisko)")},
                    {JobColumn::Name, QStringLiteral("Nazwa roboty")},
                    {JobColumn::ClientEmail, QStringLiteral("E-mail")},
                    {JobColumn::SendStatus, QStringLiteral("Status wysyłki")}});

    // Opened last, after the grid columns are defined.
    openDataTable(QStringLiteral("roboty.dbf"));
}

// Reads the clients picker's current row, so it is called only after the picker was accepted.
JobRegister::Client JobRegisterWindow::pickedClient(const ListWindow& clients)
{
    return {clients.currentValue(ClientColumn::Name), clients.currentValue(ClientColumn::Email)};
}

void JobRegisterWindow::updateActions()
{
    ListWindow::updateActions();
    // The null check covers calls that come before the constructor has created the finish command.
    if (m_finishAction)
        m_finishAction->setEnabled(m_register.currentIsRunning());
}

void JobRegisterWindow::addRecord()
{
    // Without the register table no job row could be appended, so no dialog is shown.
    if (!table()->isOpen())
        return; // no register to keep the job in
    NameDialog& names = Collaborators::need(m_shared.nameDialog);
    ListWindow& clients = Collaborators::need(m_shared.clients);
    DateDialog& dates = Collaborators::need(m_shared.dateDialog);
    if (!names.ask(QStringLiteral("Nowa robota"), {}, TableLayouts::jobs(), JobColumn::Name))
        return;
    // The folder is made as soon as a name is accepted, before the client is picked.
    JobNaming::ensureFolder();
    if (clients.exec() != QDialog::Accepted)
        return;
    const JobRegister::Client client = pickedClient(clients);
    // Throws AppError when the client and name cannot make a job table; nothing has been written
    // by then.
    const QString jobName = JobRegister::acceptedJobName(client.name, names.text());
    // Checked before the date dialog, so no start date is asked for a job that exists already.
    if (JobNaming::tableExists(client.name, jobName))
        return; // that job exists already: nothing to do
    dates.setWindowTitle(QStringLiteral("Data rozpoczęcia roboty"));
    if (dates.exec() != QDialog::Accepted)
        return;
    m_register.create(client, jobName, dates.dateText());
}

void JobRegisterWindow::deleteRecord()
{
    if (Prompts::ask(this, QStringLiteral("Czy chcesz usunąć ") + table()->text(JobColumn::Name) +
                               QStringLiteral(" z bazy danych?")))
        m_register.deleteCurrent();
}

void JobRegisterWindow::editRecord()
{
    // Only a running job may be renamed or moved to another client.
    if (!m_register.currentIsRunning()) {
        Prompts::info(this, QStringLiteral("Nie można edytować zakończonej roboty"));
        return;
    }
    NameDialog& names = Collaborators::need(m_shared.nameDialog);
    ListWindow& clients = Collaborators::need(m_shared.clients);
    // Taken before the dialogs, as in finishJob, so the row can be checked once the user has
    // answered.
    EditedRecord edited(*table(), JobColumn::identity());
    if (!names.ask(QStringLiteral("Edycja roboty"), table()->text(JobColumn::Name), TableLayouts::jobs(),
                   JobColumn::Name))
        return;
    if (clients.exec() != QDialog::Accepted)
        return;
    // The row is brought back to the snapshot and checked against it before the rename, so the
    // rename goes to the job the user started editing.
    edited.restore();
    edited.requireUnchanged();
    // A false result means the job's table is missing and nothing was changed; it is not reported
    // here.
    m_register.renameCurrent(pickedClient(clients), names.text());
}

void JobRegisterWindow::finishJob()
{
    // The command is already disabled for a job that is not running; the check repeats it for a
    // trigger from elsewhere.
    if (!m_register.currentIsRunning())
        return;
    DateDialog& dates = Collaborators::need(m_shared.dateDialog);
    // Taken before the question: another program may pack or sort the register while it is up.
    EditedRecord edited(*table(), JobColumn::identity());
    if (!Prompts::ask(this,
                      QStringLiteral("Czy chcesz zakończyć i zamknąć robotę? Nie będzie możliwa jakakolwiek "
                                     "edycja dokumentu.")))
        return;
    dates.setWindowTitle(QStringLiteral("Data zakończenia roboty"));
    if (dates.exec() != QDialog::Accepted)
        return;
    edited.restore();
    m_register.finishCurrent(dates.dateText());
}

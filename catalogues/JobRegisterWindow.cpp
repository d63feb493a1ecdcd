#include "catalogues/JobRegisterWindow.h"

#include "catalogues/CatalogueActions.h"
#include "catalogues/ClientsWindow.h"
#include "catalogues/JobNaming.h"
#include "common/DateDialog.h"
#include "common/EditedRecord.h"
#include "common/ErrorBox.h"
#include "common/InputRules.h"
#include "common/NameDialog.h"
#include "common/Prompts.h"
#include "store/TableLayouts.h"

#include <QAction>
#include <QLineEdit>
#include <QTableView>

JobRegisterWindow::JobRegisterWindow(QWidget* parent)
    : CatalogueWindow({QStringLiteral("Dodaj nową robotę"), QStringLiteral("newJobAction")},
                      {QStringLiteral("Usuń robotę"), QStringLiteral("deleteJobAction")},
                      {QStringLiteral("Edytuj nazwę roboty"), QStringLiteral("renameJobAction")}, parent),
      m_register(*table())
{
    setObjectName(QStringLiteral("jobRegisterWindow"));
    setWindowTitle(QStringLiteral("Roboty"));
    grid()->setAccessibleName(QStringLiteral("Roboty"));
    searchField()->parentWidget()->hide(); // the register has no search
    m_finishAction = CatalogueActions::addToolAction(
        this, toolBar(), QStringLiteral("Zakończ robotę"), QStringLiteral("Zakończ robotę"),
        QStringLiteral("finishJobAction"), QStyle::SP_DialogApplyButton);
    connect(m_finishAction, &QAction::triggered, this,
            [this] { ErrorBox::guarded(this, [this] { finishJob(); }); });

    setGridColumns({{JobColumn::StartDate, QStringLiteral("Data rozp. roboty")},
                    {JobColumn::EndDate, QStringLiteral("Data zak. roboty")},
                    {JobColumn::Status, QStringLiteral("Status roboty")},
                    {JobColumn::Client, QStringLiteral("Nazwa (imię i nazwisko)")},
                    {JobColumn::Name, QStringLiteral("Nazwa roboty")},
                    {JobColumn::ClientEmail, QStringLiteral("E-mail")},
                    {JobColumn::SendStatus, QStringLiteral("Status wysyłki")}});
    fitColumnTitles();

    openDataTable(QStringLiteral("roboty.dbf"));
}

void JobRegisterWindow::setNameDialog(NameDialog* dialog)
{
    m_nameDialog = dialog;
}
void JobRegisterWindow::setDateDialog(DateDialog* dialog)
{
    m_dateDialog = dialog;
}
void JobRegisterWindow::setClientsPicker(ListWindow* clients)
{
    m_clients = clients;
}
void JobRegisterWindow::setOpenJobHost(OpenJobHost* host)
{
    m_register.setOpenJobHost(host);
}

NameDialog* JobRegisterWindow::nameDialog()
{
    if (!m_nameDialog)
        m_nameDialog = new NameDialog(this);
    return m_nameDialog;
}

DateDialog* JobRegisterWindow::dateDialog()
{
    if (!m_dateDialog)
        m_dateDialog = new DateDialog(this);
    return m_dateDialog;
}

ListWindow* JobRegisterWindow::clientsPicker()
{
    if (!m_clients)
        m_clients = new ClientsWindow(this);
    return m_clients;
}

JobRegister::Client JobRegisterWindow::pickedClient() const
{
    return {m_clients->currentValue(ClientColumn::Name), m_clients->currentValue(ClientColumn::Email)};
}

void JobRegisterWindow::updateActions()
{
    ListWindow::updateActions();
    if (m_finishAction)
        m_finishAction->setEnabled(m_register.currentIsRunning());
}

void JobRegisterWindow::addRecord()
{
    if (!table()->isOpen())
        return; // no register to keep the job in
    NameDialog* names = nameDialog();
    names->setWindowTitle(QStringLiteral("Nowa robota"));
    InputRules::fitColumn(names->nameField(), TableLayouts::jobs(), JobColumn::Name);
    names->setText({});
    if (names->exec() != QDialog::Accepted)
        return;
    JobNaming::ensureFolder();
    if (clientsPicker()->exec() != QDialog::Accepted)
        return;
    const JobRegister::Client client = pickedClient();
    const QString jobName = JobRegister::acceptedJobName(client.name, names->text());
    if (JobNaming::tableExists(client.name, jobName))
        return; // that job exists already: nothing to do
    DateDialog* dates = dateDialog();
    dates->setWindowTitle(QStringLiteral("Data rozpoczęcia roboty"));
    if (dates->exec() != QDialog::Accepted)
        return;
    m_register.create(client, jobName, dates->dateText());
}

void JobRegisterWindow::deleteRecord()
{
    if (Prompts::ask(this, QStringLiteral("Czy chcesz usunąć ") + table()->text(JobColumn::Name) +
                               QStringLiteral(" z bazy danych?")))
        m_register.deleteCurrent();
}

void JobRegisterWindow::editRecord()
{
    if (!m_register.currentIsRunning()) {
        Prompts::info(this, QStringLiteral("Nie można edytować zakończonej roboty"));
        return;
    }
    EditedRecord edited(*table());
    NameDialog* names = nameDialog();
    names->setWindowTitle(QStringLiteral("Edycja roboty"));
    InputRules::fitColumn(names->nameField(), TableLayouts::jobs(), JobColumn::Name);
    names->setText(table()->text(JobColumn::Name));
    if (names->exec() != QDialog::Accepted)
        return;
    if (clientsPicker()->exec() != QDialog::Accepted)
        return;
    edited.restore();
    m_register.renameCurrent(pickedClient(), names->text());
}

void JobRegisterWindow::finishJob()
{
    if (!m_register.currentIsRunning())
        return;
    if (!Prompts::ask(this,
                      QStringLiteral("Czy chcesz zakończyć i zamknąć robotę? Nie będzie możliwa jakakolwiek "
                                     "edycja dokumentu.")))
        return;
    EditedRecord edited(*table());
    DateDialog* dates = dateDialog();
    dates->setWindowTitle(QStringLiteral("Data zakończenia roboty"));
    if (dates->exec() != QDialog::Accepted)
        return;
    edited.restore();
    m_register.finishCurrent(dates->dateText());
}

#include "catalogues/ClientsWindow.h"

#include "catalogues/ClientDialog.h"
#include "store/SchemaUpgrade.h"
#include "store/TableLayouts.h"

#include <QLineEdit>
#include <QTableView>

ClientsWindow::ClientsWindow(QWidget* parent)
    : CatalogueWindow({QStringLiteral("Dodaj nowego klienta"), QStringLiteral("addClientAction")},
                      {QStringLiteral("Usuń klienta"), QStringLiteral("deleteClientAction")},
                      {QStringLiteral("Edytuj klienta"), QStringLiteral("editClientAction")}, parent)
{
    setObjectName(QStringLiteral("clientsWindow"));
    setWindowTitle(QStringLiteral("Klienci"));
    grid()->setAccessibleName(QStringLiteral("Klienci"));
    setGridColumns({{QStringLiteral("_nip"), QStringLiteral("NIP")},
                    {QStringLiteral("_naz_klien"), QStringLiteral("Nazwa firmy/klienta")},
                    {QStringLiteral("_adres"), QStringLiteral("Adres/ulica")},
                    {QStringLiteral("_kod"), QStringLiteral("Kod pocztowy")},
                    {QStringLiteral("_poczta"), QStringLiteral("Poczta")},
                    {QStringLiteral("_telefon"), QStringLiteral("Telefon")},
                    {QStringLiteral("_email"), QStringLiteral("E-mail")}});
    fitColumnTitles();
    setSearchColumns({{QStringLiteral("NIP"), QStringLiteral("_nip")},
                      {QStringLiteral("Nazwa klienta/firmy"), QStringLiteral("_naz_klien")}},
                     1);
    openDataTable(QStringLiteral("klienci.dbf"), [this] {
        SchemaUpgrade(*table(), 7, QStringLiteral("convert_klienci_tmp.dbf"), TableLayouts::clients());
    });
}

void ClientsWindow::setClientDialog(ClientDialog* dialog)
{
    m_dialog = dialog;
}

ClientDialog* ClientsWindow::clientDialog()
{
    if (!m_dialog)
        m_dialog = new ClientDialog(this);
    return m_dialog;
}

void ClientsWindow::addRecord()
{
    if (!table()->isOpen())
        return;
    ClientDialog* dialog = clientDialog();
    dialog->clearValues();
    dialog->input(QStringLiteral("_naz_klien"))->setText(searchField()->text());
    dialog->execAndWrite(*table(), QStringLiteral("Dodawanie nowego klienta"), true);
}

void ClientsWindow::editRecord()
{
    ClientDialog* dialog = clientDialog();
    dialog->loadFrom(*table());
    if (dialog->execAndWrite(*table(), QStringLiteral("Edycja istniejącego klienta"), false) &&
        !searchField()->text().isEmpty()) {
        ApplySearchFilter();
        searchField()->end(false);
    }
}

void ClientsWindow::deleteRecord()
{
    askAndDeleteCurrent(QStringLiteral("_naz_klien"));
}

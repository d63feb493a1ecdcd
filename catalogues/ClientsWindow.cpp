#include "catalogues/ClientsWindow.h"

#include "catalogues/ClientDialog.h"
#include "store/SchemaUpgrade.h"
#include "store/TableLayouts.h"

#include <QLineEdit>
#include <QTableView>

ClientsWindow::ClientsWindow(ClientDialog& dialog, QWidget* parent)
    : CatalogueWindow({QStringLiteral("Dodaj nowego klienta"), "addClientAction"},
                      {QStringLiteral("Usuń klienta"), "deleteClientAction"},
                      {QStringLiteral("Edytuj klienta"), "editClientAction"}, parent),
      m_dialog(dialog)
{
    setObjectName(QStringLiteral("clientsWindow"));
    setWindowTitle(QStringLiteral("Klienci"));
    grid()->setAccessibleName(QStringLiteral("Klienci"));
    setGridColumns({{ClientColumn::Nip, QStringLiteral("NIP")},
                    {ClientColumn::Name, QStringLiteral("Nazwa firmy/klienta")},
                    {ClientColumn::Address, QStringLiteral("Adres/ulica")},
                    {ClientColumn::PostCode, QStringLiteral("Kod pocztowy")},
                    {ClientColumn::PostOffice, QStringLiteral("Poczta")},
                    {ClientColumn::Phone, QStringLiteral("Telefon")},
                    {ClientColumn::Email, QStringLiteral("E-mail")}});
    setSearchColumns({{QStringLiteral("NIP"), ClientColumn::Nip},
                      {QStringLiteral("Nazwa klienta/firmy"), ClientColumn::Name}},
                     1);
    openDataTable(QStringLiteral("klienci.dbf"), [this] {
        SchemaUpgrade(*table(), 7, QStringLiteral("convert_klienci_tmp.dbf"), TableLayouts::clients());
    });
}

void ClientsWindow::addRecord()
{
    if (!table()->isOpen())
        return;
    m_dialog.clearValues();
    m_dialog.input(ClientColumn::Name)->setText(searchField()->text());
    m_dialog.execAndWrite(*table(), QStringLiteral("Dodawanie nowego klienta"), true);
}

void ClientsWindow::editRecord()
{
    m_dialog.loadFrom(*table());
    if (m_dialog.execAndWrite(*table(), QStringLiteral("Edycja istniejącego klienta"), false) &&
        !searchField()->text().isEmpty()) {
        ApplySearchFilter();
        searchField()->end(false);
    }
}

void ClientsWindow::deleteRecord()
{
    askAndDeleteCurrent(ClientColumn::Name);
}

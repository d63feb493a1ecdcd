/*
 * Sets up the clients catalogue: the three commands with their hints, seven grid columns matching
 * the dialog's inputs, two search columns and klienci.dbf, which is opened and then passed through
 * SchemaUpgrade. Adding and editing both use the shared ClientDialog. Adding clears it and seeds
 * the name from the search text, while editing loads the current row and filters again afterwards.
 * Deleting asks about the client by name.
 */
#include "catalogues/ClientsWindow.h"

#include "catalogues/ClientDialog.h"
#include "common/GridColumns.h"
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
    // The dialog turns every letter into a capital.
    using Holds = TableModel::Column::Holds;
    // The columns appear in the same order as the dialog's inputs, and the e-mail column is sized
    // to 20 characters.
    setGridColumns(
        {{.field = ClientColumn::Nip, .title = QStringLiteral("NIP"), .holds = Holds::Digits},
         {.field = ClientColumn::Name,
          .title = QStringLiteral("Nazwa firmy/klienta"),
          .holds = Holds::Capitals},
         {.field = ClientColumn::Address, .title = QStringLiteral("Adres/ulica"), .holds = Holds::Capitals},
         {.field = ClientColumn::PostCode, .title = QStringLiteral("Kod pocztowy"), .holds = Holds::Digits},
         {.field = ClientColumn::PostOffice, .title = QStringLiteral("Poczta"), .holds = Holds::Capitals},
         {.field = ClientColumn::Phone, .title = QStringLiteral("Telefon"), .holds = Holds::Digits},
         {.field = ClientColumn::Email,
          .title = QStringLiteral("E-mail"),
          .holds = Holds::Capitals,
          .characters = 20}});
    // A long list brings in the scroll bar and wider row numbers: the columns are fitted leaving
    // them room, so that the e-mail stays in view and only the name changes as clients come in.
    GridColumns::letColumnsGiveWay(grid());
    setSearchColumns({{QStringLiteral("NIP"), ClientColumn::Nip},
                      {QStringLiteral("Nazwa klienta/firmy"), ClientColumn::Name}},
                     1);
    openDataTable(QStringLiteral("klienci.dbf"), [this] {
        // The 7 matches the seven client columns set above.
        SchemaUpgrade(*table(), 7, QStringLiteral("convert_klienci_tmp.dbf"), TableLayouts::clients());
    });
}

void ClientsWindow::addRecord()
{
    // When the table failed to open, adding does nothing.
    if (!table()->isOpen())
        return;
    m_dialog.clearValues();
    // The typed search text becomes the new client's name, so a client who was searched for and
    // not found can be added at once.
    m_dialog.input(ClientColumn::Name)->setText(searchField()->text());
    // The true here, against the false in editRecord, is the only argument that differs besides
    // the caption.
    m_dialog.execAndWrite(*table(), QStringLiteral("Dodawanie nowego klienta"), true);
}

void ClientsWindow::editRecord()
{
    m_dialog.loadFrom(*table());
    // After a confirmed edit with search text typed, the filter is applied again because the
    // changed row may no longer match; end(false) puts the cursor at the end without selecting.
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

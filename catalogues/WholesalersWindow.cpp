/*
 * Sets up the wholesalers catalogue on CatalogueWindow: it names the add, delete and edit
 * commands, sets the grid's nine columns and then opens the table. Adding and editing go through
 * the shared WholesalerDialog. For an add the dialog is cleared; for an edit it is filled from the
 * current row. In both cases it is run against the table. Deleting goes through
 * askAndDeleteCurrent with the name column.
 */
#include "catalogues/WholesalersWindow.h"

#include "catalogues/WholesalerDialog.h"
#include "store/TableLayouts.h"

#include <QLineEdit>
#include <QTableView>

WholesalersWindow::WholesalersWindow(WholesalerDialog& dialog, QWidget* parent)
    : CatalogueWindow({QStringLiteral("Dodaj nową hurtownię"), "addWholesalerAction"},
                      {QStringLiteral("Usuń hurtownię"), "deleteWholesalerAction"},
                      {QStringLiteral("Edytuj hurtownię"), "editWholesalerAction"}, parent),
      m_dialog(dialog)
{
    setObjectName(QStringLiteral("wholesalersWindow"));
    setWindowTitle(QStringLiteral("Hurtownie elektryczne"));
    grid()->setAccessibleName(QStringLiteral("Hurtownie elektryczne"));
    searchPanel()->hide(); // this catalogue has no search
    // The dialog turns every letter into a capital.
    using Holds = TableModel::Column::Holds;
    // Phone numbers, NIP and post code are marked as digits, names, addresses and the e-mail as
    // capitals. Only the e-mail column sets a width in characters, 20.
    setGridColumns(
        {{.field = WholesalerColumn::Nip, .title = QStringLiteral("NIP"), .holds = Holds::Digits},
         {.field = WholesalerColumn::Name,
          .title = QStringLiteral("Nazwa hurtowni"),
          .holds = Holds::Capitals},
         {.field = WholesalerColumn::Address,
          .title = QStringLiteral("Adres/ulica"),
          .holds = Holds::Capitals},
         {.field = WholesalerColumn::PostCode,
          .title = QStringLiteral("Kod pocztowy"),
          .holds = Holds::Digits},
         {.field = WholesalerColumn::PostOffice, .title = QStringLiteral("Poczta"), .holds = Holds::Capitals},
         {.field = WholesalerColumn::Phone, .title = QStringLiteral("Telefon"), .holds = Holds::Digits},
         {.field = WholesalerColumn::RepName,
          .title = QStringLiteral("Handlowiec"),
          .holds = Holds::Capitals},
         {.field = WholesalerColumn::RepPhone,
          .title = QStringLiteral("Tel. handlowca"),
          .holds = Holds::Digits},
         {.field = WholesalerColumn::RepEmail,
          .title = QStringLiteral("E-mail handlowca"),
          .holds = Holds::Capitals,
          .characters = 20}});
    // The table is opened only after the grid's columns are in place.
    openDataTable(QStringLiteral("hurtownie.dbf"));
}

void WholesalersWindow::addRecord()
{
    // Without an open table there is no row to append, so the dialog is not shown at all.
    if (!table()->isOpen())
        return;
    // Clearing first keeps the previous wholesaler's values out of the new one. The true passed
    // here, against false in editRecord, tells execAndWrite whether the row is new or an edit.
    m_dialog.clearValues();
    m_dialog.execAndWrite(*table(), QStringLiteral("Dodawanie nowej hurtowni"), true);
}

void WholesalersWindow::editRecord()
{
    // The dialog is filled from the current row, so the user starts from the stored values.
    m_dialog.loadFrom(*table());
    m_dialog.execAndWrite(*table(), QStringLiteral("Edycja danych hurtowni"), false);
}

void WholesalersWindow::deleteRecord()
{
    askAndDeleteCurrent(WholesalerColumn::Name);
}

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
    setGridColumns({{WholesalerColumn::Nip, QStringLiteral("NIP")},
                    {WholesalerColumn::Name, QStringLiteral("Nazwa hurtowni")},
                    {WholesalerColumn::Address, QStringLiteral("Adres/ulica")},
                    {WholesalerColumn::PostCode, QStringLiteral("Kod pocztowy")},
                    {WholesalerColumn::PostOffice, QStringLiteral("Poczta")},
                    {WholesalerColumn::Phone, QStringLiteral("Telefon")},
                    {WholesalerColumn::RepName, QStringLiteral("Handlowiec")},
                    {WholesalerColumn::RepPhone, QStringLiteral("Tel. handlowca")},
                    {WholesalerColumn::RepEmail, QStringLiteral("E-mail handlowca")}});
    openDataTable(QStringLiteral("hurtownie.dbf"));
}

void WholesalersWindow::addRecord()
{
    if (!table()->isOpen())
        return;
    m_dialog.clearValues();
    m_dialog.execAndWrite(*table(), QStringLiteral("Dodawanie nowej hurtowni"), true);
}

void WholesalersWindow::editRecord()
{
    m_dialog.loadFrom(*table());
    m_dialog.execAndWrite(*table(), QStringLiteral("Edycja danych hurtowni"), false);
}

void WholesalersWindow::deleteRecord()
{
    askAndDeleteCurrent(WholesalerColumn::Name);
}

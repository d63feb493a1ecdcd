#include "catalogues/WholesalersWindow.h"

#include "catalogues/WholesalerDialog.h"

#include <QLineEdit>
#include <QTableView>

WholesalersWindow::WholesalersWindow(QWidget* parent)
    : CatalogueWindow({QStringLiteral("Dodaj nową hurtownię"), QStringLiteral("addWholesalerAction")},
                      {QStringLiteral("Usuń hurtownię"), QStringLiteral("deleteWholesalerAction")},
                      {QStringLiteral("Edytuj hurtownię"), QStringLiteral("editWholesalerAction")}, parent)
{
    setObjectName(QStringLiteral("wholesalersWindow"));
    setWindowTitle(QStringLiteral("Hurtownie elektryczne"));
    grid()->setAccessibleName(QStringLiteral("Hurtownie elektryczne"));
    searchField()->parentWidget()->hide(); // this catalogue has no search
    setGridColumns({{QStringLiteral("_nip"), QStringLiteral("NIP")},
                    {QStringLiteral("_naz_hurt"), QStringLiteral("Nazwa hurtowni")},
                    {QStringLiteral("_adres"), QStringLiteral("Adres/ulica")},
                    {QStringLiteral("_kod"), QStringLiteral("Kod pocztowy")},
                    {QStringLiteral("_poczta"), QStringLiteral("Poczta")},
                    {QStringLiteral("_telefon"), QStringLiteral("Telefon")},
                    {QStringLiteral("_naz_hand"), QStringLiteral("Handlowiec")},
                    {QStringLiteral("_tel_hand"), QStringLiteral("Tel. handlowca")},
                    {QStringLiteral("_mail_hand"), QStringLiteral("E-mail handlowca")}});
    fitColumnTitles();
    openDataTable(QStringLiteral("hurtownie.dbf"));
}

void WholesalersWindow::setWholesalerDialog(WholesalerDialog* dialog)
{
    m_dialog = dialog;
}

WholesalerDialog* WholesalersWindow::wholesalerDialog()
{
    if (!m_dialog)
        m_dialog = new WholesalerDialog(this);
    return m_dialog;
}

void WholesalersWindow::addRecord()
{
    if (!table()->isOpen())
        return;
    wholesalerDialog()->clearValues();
    wholesalerDialog()->execAndWrite(*table(), QStringLiteral("Dodawanie nowej hurtowni"), true);
}

void WholesalersWindow::editRecord()
{
    wholesalerDialog()->loadFrom(*table());
    wholesalerDialog()->execAndWrite(*table(), QStringLiteral("Edycja danych hurtowni"), false);
}

void WholesalersWindow::deleteRecord()
{
    askAndDeleteCurrent(QStringLiteral("_naz_hurt"));
}

#include "catalogues/ServicesWindow.h"

#include "catalogues/CatalogueActions.h"
#include "catalogues/ServiceDialog.h"
#include "common/EditedRecord.h"

#include <QLineEdit>
#include <QTableView>

ServicesWindow::ServicesWindow(QWidget* parent)
    : CatalogueWindow({QStringLiteral("Dodaj usługę"), QStringLiteral("addServiceAction")},
                      {QStringLiteral("Usuń usługę"), QStringLiteral("deleteServiceAction")},
                      {QStringLiteral("Edytuj usługę"), QStringLiteral("editServiceAction")}, parent)
{
    setObjectName(QStringLiteral("servicesWindow"));
    setWindowTitle(QStringLiteral("Usługi"));
    grid()->setAccessibleName(QStringLiteral("Usługi"));
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    setGridColumns({{QStringLiteral("_service"), QStringLiteral("Nazwa usługi")},
                    {QStringLiteral("_cena_nett"), QStringLiteral("Cena netto"), right},
                    {QStringLiteral("_vat"), QStringLiteral("Stawka VAT"), right},
                    {QStringLiteral("_cena_brut"), QStringLiteral("Cena brutto"), right}});
    fitColumnTitles();
    setSearchColumns({{QStringLiteral("Nazwa usługi"), QStringLiteral("_service")}}, 0);
    openDataTable(QStringLiteral("service.dbf"));
}

void ServicesWindow::setServiceDialog(ServiceDialog* dialog)
{
    m_dialog = dialog;
}

ServiceDialog* ServicesWindow::serviceDialog()
{
    if (!m_dialog)
        m_dialog = new ServiceDialog(this);
    return m_dialog;
}

void ServicesWindow::showEvent(QShowEvent* event)
{
    clearSearch();
    CatalogueWindow::showEvent(event);
}

void ServicesWindow::fillService()
{
    ServiceDialog* dialog = serviceDialog();
    table()->setText(QStringLiteral("_service"), dialog->name());
    table()->setText(QStringLiteral("_cena_nett"), dialog->netPrice());
    table()->setText(QStringLiteral("_vat"), dialog->vatRate());
    table()->setText(QStringLiteral("_cena_brut"), dialog->grossPrice());
}

void ServicesWindow::addRecord()
{
    if (!table()->isOpen())
        return;
    ServiceDialog* dialog = serviceDialog();
    dialog->setWindowTitle(QStringLiteral("Dodawanie nowej usługi"));
    dialog->prepareNew(searchField()->text());
    if (dialog->exec() != QDialog::Accepted)
        return;
    table()->writeRow(DbfTable::RowChange::Append, [this] { fillService(); });
    clearSearch();
    table()->last();
}

void ServicesWindow::editRecord()
{
    ServiceDialog* dialog = serviceDialog();
    dialog->setWindowTitle(QStringLiteral("Edycja usługi"));
    dialog->setValues(table()->text(QStringLiteral("_service")), table()->text(QStringLiteral("_cena_nett")),
                      table()->text(QStringLiteral("_vat")), table()->text(QStringLiteral("_cena_brut")));
    EditedRecord edited(*table());
    if (dialog->exec() == QDialog::Accepted)
        edited.write([this] { fillService(); });
}

void ServicesWindow::deleteRecord()
{
    askAndDeleteCurrent(QStringLiteral("_service"));
}

/*
 * Shows the services of service.dbf in a catalogue grid searched by name, and adds and edits them
 * through the ServiceDialog it is given. Adding proposes the search text as the name and appends a
 * row on OK; editing loads the current row's four columns into the dialog and writes them back on
 * OK. Both paths write the row through fillService, so the dialog's values reach the table in one
 * place.
 */
#include "catalogues/ServicesWindow.h"

#include "catalogues/CatalogueActions.h"
#include "catalogues/ServiceDialog.h"
#include "common/rules/EditedRecord.h"
#include "store/TableLayouts.h"

#include <QLineEdit>
#include <QTableView>

ServicesWindow::ServicesWindow(ServiceDialog& dialog, QWidget* parent)
    : CatalogueWindow({QStringLiteral("Dodaj usługę"), "addServiceAction"},
                      {QStringLiteral("Usuń usługę"), "deleteServiceAction"},
                      {QStringLiteral("Edytuj usługę"), "editServiceAction"}, parent),
      m_dialog(dialog)
{
    setObjectName(QStringLiteral("servicesWindow"));
    setWindowTitle(QStringLiteral("Usługi"));
    grid()->setAccessibleName(QStringLiteral("Usługi"));
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    setGridColumns(
        {{ServiceColumn::Name, QStringLiteral("Nazwa usługi"), Qt::AlignLeft | Qt::AlignVCenter, 300},
         {ServiceColumn::NetPrice, QStringLiteral("Cena netto"), right},
         {ServiceColumn::VatRate, QStringLiteral("Stawka VAT"), right},
         {ServiceColumn::GrossPrice, QStringLiteral("Cena brutto"), right}});
    setSearchColumns({{QStringLiteral("Nazwa usługi"), ServiceColumn::Name}}, 0);
    openDataTable(QStringLiteral("service.dbf"));
}

void ServicesWindow::showEvent(QShowEvent* event)
{
    // Emptied before the base class shows the window, so every opening starts on the unfiltered
    // list.
    clearSearch();
    CatalogueWindow::showEvent(event);
}

void ServicesWindow::fillService()
{
    table()->setText(ServiceColumn::Name, m_dialog.name());
    table()->setText(ServiceColumn::NetPrice, m_dialog.netPrice());
    table()->setText(ServiceColumn::VatRate, m_dialog.vatRate());
    table()->setText(ServiceColumn::GrossPrice, m_dialog.grossPrice());
}

void ServicesWindow::addRecord()
{
    if (!table()->isOpen())
        return;
    m_dialog.setWindowTitle(QStringLiteral("Dodawanie nowej usługi"));
    // Whatever was typed into the search becomes the new service's proposed name.
    m_dialog.prepareNew(searchField()->text());
    if (m_dialog.exec() != QDialog::Accepted)
        return;
    table()->writeRow(DbfTable::RowChange::Append, [this] { fillService(); });
    // The search is emptied before moving to the last row, so the appended service is not hidden
    // by it.
    clearSearch();
    table()->last();
}

void ServicesWindow::editRecord()
{
    EditedRecord edited(*table());
    m_dialog.setWindowTitle(QStringLiteral("Edycja usługi"));
    // setValues keeps the stored gross price rather than working it out again from the net price
    // and rate.
    m_dialog.setValues(table()->text(ServiceColumn::Name), table()->text(ServiceColumn::NetPrice),
                       table()->text(ServiceColumn::VatRate), table()->text(ServiceColumn::GrossPrice));
    if (m_dialog.exec() == QDialog::Accepted)
        edited.write([this] { fillService(); });
}

void ServicesWindow::deleteRecord()
{
    askAndDeleteCurrent(ServiceColumn::Name);
}

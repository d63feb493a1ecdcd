#include "app/Windows.h"

#include "app/KeychainPasswordVault.h"
#include "app/MainWindow.h"
#include "app/SettingsWindow.h"
#include "catalogues/ClientDialog.h"
#include "catalogues/ClientsWindow.h"
#include "catalogues/JobRegisterWindow.h"
#include "catalogues/MaterialEditor.h"
#include "catalogues/NotesWindow.h"
#include "catalogues/ServiceDialog.h"
#include "catalogues/ServicesWindow.h"
#include "catalogues/WarehouseWindow.h"
#include "catalogues/WholesalerDialog.h"
#include "catalogues/WholesalersWindow.h"
#include "commerce/InvoiceEditor.h"
#include "commerce/InvoiceRegisterWindow.h"
#include "commerce/LineDialog.h"
#include "commerce/OffersWindow.h"
#include "commerce/OrdersWindow.h"
#include "commerce/QuoteRequestsWindow.h"
#include "commerce/SendStatusWindow.h"
#include "common/AboutBox.h"
#include "common/CopyProgressWindow.h"
#include "common/DateDialog.h"
#include "common/ErrorBox.h"
#include "common/NameDialog.h"
#include "common/QuantityDialog.h"
#include "common/documents/MemoDialog.h"
#include "installation/documentation/FolderChooser.h"
#include "installation/documentation/PhotoDocumentationWindow.h"
#include "installation/points/CircuitImportCommand.h"
#include "installation/points/CorrectionFactorHelp.h"
#include "installation/points/DcFireSwitchDialog.h"
#include "installation/points/DcInsulationPointDialog.h"
#include "installation/points/EarthingPointDialog.h"
#include "installation/points/InsulationPointDialog.h"
#include "installation/points/ProtocolPointDialogs.h"
#include "installation/points/PvInverterDialog.h"
#include "installation/points/RcdPointDialog.h"
#include "installation/points/ShockProtectionPointDialog.h"
#include "installation/points/ZsRangeDialog.h"
#include "installation/protocols/HouseProtocolEditor.h"
#include "installation/protocols/InstrumentChooser.h"
#include "installation/protocols/ProtocolPrintout.h"
#include "installation/protocols/ProtocolRegisterWindow.h"
#include "installation/protocols/PvProtocolEditor.h"
#include "installation/switchboards/SwitchboardDialog.h"
#include "installation/switchboards/SwitchboardsWindow.h"
#include "store/ProgramSettings.h"

#include <QApplication>

namespace {

// Creates one window; a creation that fails shows the error box and leaves the slot empty, so
// start-up goes on with the next window.
template <typename Window> void create(Window*& slot, QWidget* parent)
{
    ErrorBox::guarded(parent, [&] { slot = new Window(parent); });
}

} // namespace

Windows::Windows() = default;

Windows::~Windows()
{
    // The main window owns every other window (they are its children).
    delete main;
}

void Windows::createAll()
{
    // The main window comes first: its creation makes the folders and tables below AppDir that
    // every later window opens.
    create(main, nullptr);
    QWidget* parent = main;

    // The order in which the windows are made; the later ones rely on the earlier.
    create(nameDialog, parent);
    create(warehouse, parent);
    create(materialEditor, parent);
    create(quantityDialog, parent);
    create(jobRegister, parent);
    create(invoiceRegister, parent);
    create(invoiceEditor, parent);
    create(services, parent);
    create(clients, parent);
    create(clientDialog, parent);
    create(wholesalers, parent);
    create(wholesalerDialog, parent);
    create(serviceDialog, parent);
    create(lineDialog, parent);
    create(settings, parent);
    create(about, parent);
    create(orders, parent);
    create(houseProtocolEditor, parent);
    create(quoteRequests, parent);
    create(protocolRegister, parent);
    create(insulationPointDialog, parent);
    create(shockProtectionPointDialog, parent);
    create(zsRangeDialog, parent);
    create(rcdPointDialog, parent);
    create(earthingPointDialog, parent);
    create(switchboards, parent);
    create(photoDocumentation, parent);
    create(switchboardDialog, parent);
    create(copyProgress, parent);
    create(dateDialog, parent);
    create(offers, parent);
    create(correctionFactorHelp, parent);
    create(folderChooser, parent);
    create(memoDialog, parent);
    create(sendStatus, parent);
    create(instrumentChooser, parent);
    create(pvProtocolEditor, parent);
    create(pvInverterDialog, parent);
    create(dcInsulationPointDialog, parent);
    create(dcFireSwitchDialog, parent);
    create(notes, parent);

    wire();
}

void Windows::wire()
{
    if (warehouse) {
        warehouse->setMaterialEditor(materialEditor);
        warehouse->setQuantityDialog(quantityDialog);
    }
    if (materialEditor)
        materialEditor->setQuantityDialog(quantityDialog);
    if (jobRegister) {
        jobRegister->setNameDialog(nameDialog);
        jobRegister->setDateDialog(dateDialog);
        jobRegister->setClientsPicker(clients);
        jobRegister->setOpenJobHost(main);
    }
    if (shockProtectionPointDialog)
        shockProtectionPointDialog->setRangeDialog(zsRangeDialog);
    if (earthingPointDialog)
        earthingPointDialog->setCorrectionFactorHelp(correctionFactorHelp);
    pointDialogs = std::make_unique<ProtocolPointDialogs>(ProtocolPointDialogs::Dialogs{
        insulationPointDialog, shockProtectionPointDialog, rcdPointDialog, earthingPointDialog,
        pvInverterDialog, dcInsulationPointDialog, dcFireSwitchDialog});
    for (ProtocolEditor* editor :
         {static_cast<ProtocolEditor*>(houseProtocolEditor), static_cast<ProtocolEditor*>(pvProtocolEditor)})
        if (editor) {
            editor->setPointEditor(pointDialogs.get());
            ProtocolPrintout::attach(editor);
        }
    if (services)
        services->setServiceDialog(serviceDialog);
    if (lineDialog)
        lineDialog->setServicesPicker(services);
    if (invoiceRegister)
        invoiceRegister->setInvoiceEditor(invoiceEditor);
    if (invoiceEditor) {
        invoiceEditor->setLineDialog(lineDialog);
        invoiceEditor->setClientsPicker(clients);
        invoiceEditor->setMemoDialog(memoDialog);
        invoiceEditor->setSendStatusWindow(sendStatus);
    }
    if (clients)
        clients->setClientDialog(clientDialog);
    if (wholesalers)
        wholesalers->setWholesalerDialog(wholesalerDialog);
    if (settings)
        settings->setNameDialog(nameDialog);
    for (WholesalerDocumentWindow* documents : {static_cast<WholesalerDocumentWindow*>(orders),
                                                static_cast<WholesalerDocumentWindow*>(quoteRequests)})
        if (documents) {
            documents->setWholesalersPicker(wholesalers);
            documents->setWarehousePicker(warehouse);
            documents->setQuantityDialog(quantityDialog);
        }
    if (offers) {
        offers->setNameDialog(nameDialog);
        offers->setClientsPicker(clients);
        offers->setWarehousePicker(warehouse);
        offers->setQuantityDialog(quantityDialog);
        offers->setLineDialog(lineDialog);
        offers->setMemoDialog(memoDialog);
    }
    if (protocolRegister)
        protocolRegister->setEditors(houseProtocolEditor, pvProtocolEditor);
    for (ProtocolEditor* editor :
         {static_cast<ProtocolEditor*>(houseProtocolEditor), static_cast<ProtocolEditor*>(pvProtocolEditor)})
        if (editor)
            editor->setInstrumentChooser(instrumentChooser);
    if (switchboards) {
        switchboards->setClientsPicker(clients);
        switchboards->setNameDialog(nameDialog);
        switchboards->setSwitchboardDialog(switchboardDialog);
        switchboards->setMemoDialog(memoDialog);
        switchboards->setMailSettings([] { return ProgramSettings::current().mailSettings(); });
    }
    // The house editor's sheets go through the circuit import, which runs "Importuj" itself and
    // hands adding and editing on to the point dialogs.
    m_circuitImport = std::make_unique<SwitchboardCircuitImport>(switchboards);
    m_circuitImport->setPointEditor(pointDialogs.get());
    if (houseProtocolEditor)
        houseProtocolEditor->setPointEditor(m_circuitImport.get());
    if (notes) // a note left pending by "Anuluj" is written when the program ends
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, notes, &NotesWindow::keepPendingNote);
    if (photoDocumentation) {
        photoDocumentation->setJobPicker(jobRegister);
        photoDocumentation->setNameDialog(nameDialog);
        photoDocumentation->setFolderChooser(folderChooser);
        // The photo held for the viewer goes when the program ends.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, photoDocumentation,
                         &PhotoDocumentationWindow::releasePicture);
    }
    if (main) {
        main->setWarehouse(warehouse);
        main->setClients(clients);
        main->setJobRegister(jobRegister);
        main->setInvoiceRegister(invoiceRegister);
        main->setNameDialog(nameDialog);
        main->setQuantityDialog(quantityDialog);
        main->setDateDialog(dateDialog);
        main->setWholesalers(wholesalers);
        main->setServices(services);
        main->setNotes(notes);
        main->setAbout(about);
        main->setSettings(settings);
        main->setOrders(orders);
        main->setQuoteRequests(quoteRequests);
        main->setOffers(offers);
        main->setProtocolRegister(protocolRegister);
        main->setSwitchboards(switchboards);
        main->setPhotoDocumentation(photoDocumentation);
        main->setMailSettings([] { return ProgramSettings::current().mailSettings(); });
    }
}

void Windows::showMain()
{
    if (main)
        main->showMaximized();
}

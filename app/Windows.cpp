/*
 * Builds every window of the program once, in a fixed order, and holds them until the end. Each
 * construction goes through create, so one that fails shows the error box and start-up moves on to
 * the next window. Each pointer is stored in m_shared or m_shownByMain as soon as its window is
 * made. Later constructors receive those structures, so a window can only rely on what was stored
 * before it in createAll. Once all windows exist, both protocol editors share one set of point
 * dialogs, and the house editor is then routed through the switchboard circuit import.
 */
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

// Creates one window with `make`; a creation that fails (also for want of a piece it is handed)
// shows the error box and leaves the slot empty, so start-up goes on with the next window.
template <typename Window, typename Make> void create(Window*& slot, QWidget* parent, Make make)
{
    // slot is written only when make returns, so a constructor that throws leaves slot as it was.
    // The error box is parented to parent, which is null for the main window.
    ErrorBox::guarded(parent, [&] { slot = make(); });
}

template <typename Window> void create(Window*& slot, QWidget* parent)
{
    // The plain case, for a window whose constructor takes only its parent.
    create(slot, parent, [parent] { return new Window(parent); });
}

} // namespace

Windows::Windows() = default;

// pointDialogs and m_circuitImport are members, so they are destroyed after this body runs. The
// editors that point at them are therefore gone before those objects are.
Windows::~Windows()
{
    // The main window owns every other window (they are its children).
    delete main;
}

void Windows::createAll()
{
    // The main window comes first: its creation makes the folders and tables below AppDir that
    // every later window opens.
    m_shared.mailSettings = [] { return ProgramSettings::current().mailSettings(); };
    // m_shownByMain is still empty here; its fields are only filled in below, after the main
    // window exists.
    create(main, nullptr, [this] { return new MainWindow(m_shared, m_shownByMain); });
    // If the main window could not be made, parent is null and every later window is made without
    // an owner.
    QWidget* parent = main;

    // The order in which the windows are made; the later ones rely on the earlier.
    create(nameDialog, parent);
    // Each shared pointer is stored right after its own create, so the constructors that follow
    // see it. A window that failed leaves a null pointer there.
    m_shared.nameDialog = nameDialog;
    create(materialEditor, parent, [&] { return new MaterialEditor(m_shared, parent); });
    create(warehouse, parent,
           [&] { return new WarehouseWindow(m_shared, Collaborators::need(materialEditor), parent); });
    m_shared.warehouse = warehouse;
    create(quantityDialog, parent);
    m_shared.quantityDialog = quantityDialog;
    // The job register receives the main window as a collaborator as well as its parent.
    create(jobRegister, parent, [&] { return new JobRegisterWindow(m_shared, main, parent); });
    m_shared.jobs = jobRegister;
    create(lineDialog, parent, [&] { return new LineDialog(m_shared, parent); });
    create(sendStatus, parent);
    create(invoiceEditor, parent, [&] {
        return new InvoiceEditor(m_shared, Collaborators::need(lineDialog), Collaborators::need(sendStatus),
                                 parent);
    });
    create(invoiceRegister, parent,
           [&] { return new InvoiceRegisterWindow(Collaborators::need(invoiceEditor), parent); });
    // Set before the settings window and the later windows are made, but read only by the main
    // window, which opens the invoice register.
    m_shownByMain.invoices = invoiceRegister;
    create(serviceDialog, parent);
    create(services, parent, [&] { return new ServicesWindow(Collaborators::need(serviceDialog), parent); });
    m_shared.services = services;
    create(clientDialog, parent);
    create(clients, parent, [&] { return new ClientsWindow(Collaborators::need(clientDialog), parent); });
    m_shared.clients = clients;
    create(wholesalerDialog, parent);
    create(wholesalers, parent,
           [&] { return new WholesalersWindow(Collaborators::need(wholesalerDialog), parent); });
    m_shared.wholesalers = wholesalers;
    // The settings window takes the name dialog from m_shared, and this works only because
    // nameDialog was stored before this point.
    create(settings, parent, [&] { return new SettingsWindow(m_shared, parent); });
    m_shownByMain.settings = settings;
    create(about, parent);
    m_shownByMain.about = about;
    create(orders, parent, [&] { return new OrdersWindow(m_shared, parent); });
    m_shownByMain.orders = orders;
    create(quoteRequests, parent, [&] { return new QuoteRequestsWindow(m_shared, parent); });
    m_shownByMain.quoteRequests = quoteRequests;
    create(insulationPointDialog, parent);
    create(zsRangeDialog, parent);
    create(shockProtectionPointDialog, parent,
           [&] { return new ShockProtectionPointDialog(Collaborators::need(zsRangeDialog), parent); });
    create(rcdPointDialog, parent);
    create(correctionFactorHelp, parent);
    create(earthingPointDialog, parent,
           [&] { return new EarthingPointDialog(Collaborators::need(correctionFactorHelp), parent); });
    create(switchboardDialog, parent);
    create(switchboards, parent,
           [&] { return new SwitchboardsWindow(m_shared, Collaborators::need(switchboardDialog), parent); });
    m_shownByMain.switchboards = switchboards;
    create(folderChooser, parent);
    create(photoDocumentation, parent, [&] {
        return new PhotoDocumentationWindow(m_shared, Collaborators::need(folderChooser), parent);
    });
    m_shownByMain.documentation = photoDocumentation;
    create(copyProgress, parent);
    create(dateDialog, parent);
    // Set here, so only windows made after this line find the date dialog in m_shared.
    m_shared.dateDialog = dateDialog;
    create(offers, parent,
           [&] { return new OffersWindow(m_shared, Collaborators::need(lineDialog), parent); });
    m_shownByMain.offers = offers;
    create(memoDialog, parent);
    // Likewise, the memo dialog is visible only to windows made after this line.
    m_shared.memoDialog = memoDialog;
    create(instrumentChooser, parent);
    create(houseProtocolEditor, parent,
           [&] { return new HouseProtocolEditor(Collaborators::need(instrumentChooser), parent); });
    create(pvProtocolEditor, parent,
           [&] { return new PvProtocolEditor(Collaborators::need(instrumentChooser), parent); });
    create(protocolRegister, parent, [&] {
        return new ProtocolRegisterWindow(Collaborators::need(houseProtocolEditor),
                                          Collaborators::need(pvProtocolEditor), parent);
    });
    m_shownByMain.protocols = protocolRegister;
    create(pvInverterDialog, parent);
    create(dcInsulationPointDialog, parent);
    create(dcFireSwitchDialog, parent);
    create(notes, parent);
    // Without a notes window there is nothing to connect, hence the check on the next line.
    m_shownByMain.notes = notes;
    if (notes) // a note left pending by "Anuluj" is written when the program ends
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, notes, &NotesWindow::keepPendingNote);

    // The protocol editors' sheets add and edit their points through the point dialogs; the house
    // editor's go through the circuit import first, which runs "Importuj" itself. The sheets' point
    // editor stays swappable, as the sheet tests put their own in its place.
    pointDialogs = std::make_unique<ProtocolPointDialogs>(ProtocolPointDialogs::Dialogs{
        insulationPointDialog, shockProtectionPointDialog, rcdPointDialog, earthingPointDialog,
        pvInverterDialog, dcInsulationPointDialog, dcFireSwitchDialog});
    // Both editors are viewed through their ProtocolEditor base, and a null editor is skipped.
    // Each one gets the shared point dialogs and a printout.
    for (ProtocolEditor* editor :
         {static_cast<ProtocolEditor*>(houseProtocolEditor), static_cast<ProtocolEditor*>(pvProtocolEditor)})
        if (editor) {
            editor->setPointEditor(pointDialogs.get());
            ProtocolPrintout::attach(editor);
        }
    // switchboards may be null here if its window failed to be made.
    m_circuitImport = std::make_unique<SwitchboardCircuitImport>(switchboards);
    // The import forwards the points it cannot handle itself to the same dialogs the editors use.
    m_circuitImport->setPointEditor(pointDialogs.get());
    // This must come after the loop. It replaces the house editor's point editor with the import;
    // if the order were reversed, the loop would put the dialogs back and the house sheets would
    // skip "Importuj".
    if (houseProtocolEditor)
        houseProtocolEditor->setPointEditor(m_circuitImport.get());
    if (photoDocumentation) // the photo held for the viewer goes when the program ends
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, photoDocumentation,
                         &PhotoDocumentationWindow::releasePicture);
}

// Shows nothing when the main window failed to be made.
void Windows::showMain()
{
    if (main)
        main->showMaximized();
}

#pragma once

#include "app/MainWindow.h"
#include "common/Collaborators.h"

#include <memory>

class NameDialog;
class WarehouseWindow;
class MaterialEditor;
class QuantityDialog;
class JobRegisterWindow;
class InvoiceRegisterWindow;
class InvoiceEditor;
class ServicesWindow;
class ClientsWindow;
class ClientDialog;
class WholesalersWindow;
class WholesalerDialog;
class ServiceDialog;
class LineDialog;
class SettingsWindow;
class AboutBox;
class CopyProgressWindow;
class DateDialog;
class NotesWindow;
class MemoDialog;
class OrdersWindow;
class QuoteRequestsWindow;
class OffersWindow;
class SendStatusWindow;
class PhotoDocumentationWindow;
class FolderChooser;
class HouseProtocolEditor;
class ProtocolRegisterWindow;
class InstrumentChooser;
class PvProtocolEditor;
class InsulationPointDialog;
class ShockProtectionPointDialog;
class ZsRangeDialog;
class RcdPointDialog;
class EarthingPointDialog;
class CorrectionFactorHelp;
class PvInverterDialog;
class DcInsulationPointDialog;
class DcFireSwitchDialog;
class ProtocolPointDialogs;
class SwitchboardsWindow;
class SwitchboardDialog;
class SwitchboardCircuitImport;

// Every window of the program, each built once at start-up and kept for the whole run so that
// it keeps its state between showings. The creation order is the list in createAll(): the main
// window first (its creation makes the folders and tables the others open), then the rest, a
// window's own dialog before the window. A window whose creation fails shows the error box and
// start-up goes on with the next.
//
// The shared pieces (Collaborators) and the windows the main window shows are filled in here as
// they are made; every window reads them through the reference its constructor was given.
class Windows
{
public:
    Windows();
    ~Windows();
    Windows(const Windows&) = delete;
    Windows& operator=(const Windows&) = delete;

    void createAll();
    void showMain();

    MainWindow* main = nullptr;
    NameDialog* nameDialog = nullptr;
    WarehouseWindow* warehouse = nullptr;
    MaterialEditor* materialEditor = nullptr;
    QuantityDialog* quantityDialog = nullptr;
    JobRegisterWindow* jobRegister = nullptr;
    InvoiceRegisterWindow* invoiceRegister = nullptr;
    InvoiceEditor* invoiceEditor = nullptr;
    ServicesWindow* services = nullptr;
    ClientsWindow* clients = nullptr;
    ClientDialog* clientDialog = nullptr;
    WholesalersWindow* wholesalers = nullptr;
    WholesalerDialog* wholesalerDialog = nullptr;
    ServiceDialog* serviceDialog = nullptr;
    LineDialog* lineDialog = nullptr;
    SettingsWindow* settings = nullptr;
    AboutBox* about = nullptr;
    OrdersWindow* orders = nullptr;
    QuoteRequestsWindow* quoteRequests = nullptr;
    SwitchboardsWindow* switchboards = nullptr;
    SwitchboardDialog* switchboardDialog = nullptr;
    CopyProgressWindow* copyProgress = nullptr;
    DateDialog* dateDialog = nullptr;
    OffersWindow* offers = nullptr;
    PhotoDocumentationWindow* photoDocumentation = nullptr;
    CorrectionFactorHelp* correctionFactorHelp = nullptr;
    FolderChooser* folderChooser = nullptr;
    MemoDialog* memoDialog = nullptr;
    SendStatusWindow* sendStatus = nullptr;
    HouseProtocolEditor* houseProtocolEditor = nullptr;
    ProtocolRegisterWindow* protocolRegister = nullptr;
    InsulationPointDialog* insulationPointDialog = nullptr;
    ShockProtectionPointDialog* shockProtectionPointDialog = nullptr;
    ZsRangeDialog* zsRangeDialog = nullptr;
    RcdPointDialog* rcdPointDialog = nullptr;
    EarthingPointDialog* earthingPointDialog = nullptr;
    InstrumentChooser* instrumentChooser = nullptr;
    PvProtocolEditor* pvProtocolEditor = nullptr;
    PvInverterDialog* pvInverterDialog = nullptr;
    DcInsulationPointDialog* dcInsulationPointDialog = nullptr;
    DcFireSwitchDialog* dcFireSwitchDialog = nullptr;
    NotesWindow* notes = nullptr;

    // "Dodaj nowy" and "Edycja" of every protocol sheet.
    std::unique_ptr<ProtocolPointDialogs> pointDialogs;

private:
    Collaborators m_shared;
    MainWindow::OtherWindows m_shownByMain;

    // "Importuj" of the house protocol's insulation sheet (not a window).
    std::unique_ptr<SwitchboardCircuitImport> m_circuitImport;
};

#pragma once

#include "catalogues/CatalogueWindow.h"
#include "catalogues/MaterialPicture.h"
#include "common/report/Report.h"

class MaterialEditor;
class QAction;
class QLabel;
class QMenu;
struct Collaborators;

// The warehouse (caption "Magazyn", datafile/materiały.dbf with its pictures in the .dbt):
// materials added, edited and deleted through the MaterialEditor, stock booked in and out,
// web searches, the printed list and a material's picture saved to a file. Searched by
// catalogue number, name, symbol or bar code.
//
// Also the material picker of the job workspace, orders, quote requests and offers
// (ListWindow's picker protocol: clearSearch(), switchFilterOff(), locate("_klucz", key),
// then currentValue("_naz_tow") ... after OK), and the stock that job rows and delivered
// orders change: callers locate the material by `_klucz` in table() and write `_ilosc`.
//
// Created once at start-up: opens the table, makes its last row current and brings an older
// 14-column table up to the current layout. Adds and edits materials through `editor`, made
// before it; of the shared pieces it uses the quantity dialog (stock booked in and out).
class WarehouseWindow : public CatalogueWindow
{
    Q_OBJECT
public:
    WarehouseWindow(const Collaborators& shared, MaterialEditor& editor, QWidget* parent = nullptr);

    MaterialEditor* materialEditor() const { return &m_editor; }

    const MaterialPicture& shownPicture() const { return m_picture; }
    QLabel* pictureLabel() const { return m_pictureLabel; }
    QLabel* descriptionLabel() const { return m_descriptionLabel; }
    QMenu* informationMenu() const { return m_infoMenu; }

    QAction* printAction() const { return m_printAction; }
    QAction* informationAction() const { return m_infoAction; }
    QAction* savePictureAction() const { return m_savePictureAction; }
    QAction* searchByCatalogueNumberAction() const { return m_webByCatalogueNumber; }
    QAction* searchByNameAction() const { return m_webByName; }
    QAction* stockInAction() const { return m_stockIn; }
    QAction* stockOutAction() const { return m_stockOut; }
    QAction* purchasePriceAction() const { return m_purchasePrice; }

protected:
    void updateActions() override;
    void addRecord() override;
    void deleteRecord() override;
    void editRecord() override;

private:
    void buildSidePane();
    void buildCommands();
    void bookStock(bool in);
    void showPurchasePrice();
    void savePicture();
    void print();
    void filterByTypedName(const QString& name);
    // A search typed in the field, whose filter something switched off, filters the grid again.
    void followSearchField();

    const Collaborators& m_shared;
    MaterialEditor& m_editor;
    MaterialPicture m_picture;
    Report m_report;
    QLabel* m_pictureLabel = nullptr;
    QLabel* m_descriptionLabel = nullptr;
    QMenu* m_infoMenu = nullptr;
    QAction* m_printAction = nullptr;
    QAction* m_infoAction = nullptr;
    QAction* m_savePictureAction = nullptr;
    QAction* m_webByCatalogueNumber = nullptr;
    QAction* m_webByName = nullptr;
    QAction* m_stockIn = nullptr;
    QAction* m_stockOut = nullptr;
    QAction* m_purchasePrice = nullptr;
};

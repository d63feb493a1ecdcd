#pragma once

#include "catalogues/MaterialPicture.h"
#include "catalogues/rules/MaterialFields.h"
#include "catalogues/rules/ProducerList.h"

#include <QDate>
#include <QDialog>

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
struct Collaborators;

// The material editor: the fields of one warehouse material, typed for "Dodaj" (caption
// "Dodawanie nowego materiału") or "Edytuj" (caption "Edycja istniejącego materiału"). It
// writes no table: the warehouse fills it (setFields, setPicture), shows it and reads it back
// on OK. It keeps the producer list (datafile/producent.txt), works out the gross price,
// changes the stock through the quantity dialog, loads a picture of up to 20,000 bytes and
// opens web and image searches.
//
// While a material is being added, typing its name asks the warehouse to narrow its list
// (liveNameFilter); an emptied name or "&Anuluj" asks it to show every row (filterOff).
//
// Of the shared pieces it uses the quantity dialog.
class MaterialEditor : public QDialog
{
    Q_OBJECT
public:
    static QString addCaption() { return QStringLiteral("Dodawanie nowego materiału"); }
    static QString editCaption() { return QStringLiteral("Edycja istniejącego materiału"); }
    // The units the editor offers (any other may be typed).
    inline static const QStringList units{QStringLiteral("SZT."), QStringLiteral("MB."),
                                          QStringLiteral("KM."),  QStringLiteral("KG."),
                                          QStringLiteral("OPK."), QStringLiteral("L.")};

    explicit MaterialEditor(const Collaborators& shared, QWidget* parent = nullptr);

    // A new material: inputs emptied, unit "SZT.", stock "0", prices "0,00", today's price
    // date, no picture; the VAT rate keeps its last text.
    void prepareNew();
    // An existing material; the stored gross price is shown as stored.
    void setFields(const MaterialFields& fields);
    MaterialFields fields() const;
    void setPicture(const MaterialPicture& picture);
    const MaterialPicture& picture() const { return m_picture; }

    // Inputs, buttons and menu commands, for the keyboard's sake and for tests.
    QLineEdit* symbolInput() const { return m_symbol; }
    QLineEdit* catalogueNumberInput() const { return m_catalogueNumber; }
    QLineEdit* barCodeInput() const { return m_barCode; }
    QComboBox* producerBox() const { return m_producer; }
    QLineEdit* nameInput() const { return m_name; }
    QLineEdit* descriptionInput() const { return m_description; }
    QComboBox* unitBox() const { return m_unit; }
    QLineEdit* stockInput() const { return m_stock; }
    QLineEdit* purchasePriceInput() const { return m_purchasePrice; }
    QLineEdit* netPriceInput() const { return m_netPrice; }
    QLineEdit* vatInput() const { return m_vat; }
    QLineEdit* grossPriceInput() const { return m_grossPrice; }
    QDateEdit* priceDateInput() const { return m_priceDate; }
    QLabel* pictureLabel() const { return m_pictureLabel; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QToolButton* stockButton() const { return m_stockButton; }
    QMenu* stockMenu() const { return m_stockMenu; }
    QAction* addStockAction() const { return m_addStock; }
    QAction* subtractStockAction() const { return m_subtractStock; }
    QAction* zeroStockAction() const { return m_zeroStock; }
    QAction* searchCatalogueNumberAction() const { return m_searchCatalogueNumber; }
    QAction* searchBarCodeAction() const { return m_searchBarCode; }
    QAction* searchNameAction() const { return m_searchName; }
    QAction* imagesByCatalogueNumberAction() const { return m_imagesByCatalogueNumber; }
    QAction* imagesByNameAction() const { return m_imagesByName; }
    QAction* imagesByBarCodeAction() const { return m_imagesByBarCode; }
    QAction* loadPictureAction() const { return m_loadPicture; }
    QAction* removeProducerAction() const { return m_removeProducer; }
    const ProducerList& producers() const { return m_producers; }

signals:
    void liveNameFilter(const QString& name);
    void filterOff();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void buildLayout();
    void wireRules();
    void onNameChanged();
    void updateSearchActions();
    void updateOk();
    void updateGrossPrice();
    void changeStock(bool add);
    void loadPicture();
    void keepProducer();
    void removeProducer();
    void openMenuBelow(QMenu* menu, QWidget* button);

    const Collaborators& m_shared;
    ProducerList m_producers;
    MaterialPicture m_picture;
    bool m_loadingFields = false;

    QLineEdit* m_symbol = nullptr;
    QLineEdit* m_catalogueNumber = nullptr;
    QLineEdit* m_barCode = nullptr;
    QComboBox* m_producer = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_description = nullptr;
    QComboBox* m_unit = nullptr;
    QLineEdit* m_stock = nullptr;
    QLineEdit* m_purchasePrice = nullptr;
    QLineEdit* m_netPrice = nullptr;
    QLineEdit* m_vat = nullptr;
    QLineEdit* m_grossPrice = nullptr;
    QDateEdit* m_priceDate = nullptr;
    QString m_storedPriceDate; // the price date as the row held it
    QDate m_loadedPriceDate;   // and as it was shown; invalid for a new material
    QLabel* m_pictureLabel = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QToolButton* m_stockButton = nullptr;
    QToolButton* m_imageSearchButton = nullptr;
    QMenu* m_stockMenu = nullptr;
    QMenu* m_imageMenu = nullptr;
    QMenu* m_producerMenu = nullptr;
    QAction* m_addStock = nullptr;
    QAction* m_subtractStock = nullptr;
    QAction* m_zeroStock = nullptr;
    QAction* m_searchCatalogueNumber = nullptr;
    QAction* m_searchBarCode = nullptr;
    QAction* m_searchName = nullptr;
    QAction* m_imagesByCatalogueNumber = nullptr;
    QAction* m_imagesByName = nullptr;
    QAction* m_imagesByBarCode = nullptr;
    QAction* m_loadPicture = nullptr;
    QAction* m_removeProducer = nullptr;
};

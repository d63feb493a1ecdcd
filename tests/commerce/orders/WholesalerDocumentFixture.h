/*
 * Test fixture for orders and quote requests. SetUp fills the wholesaler and materials tables in
 * the app folder, then builds the real warehouse and wholesaler pickers and the quantity dialog
 * and hands them to the windows under test through shared. The driving helpers queue a whenShown
 * answer for each dialog an action will open and only then trigger the action, because the answers
 * run when the dialog shows. The remaining helpers read results back from DBF tables and action
 * states.
 */
#pragma once

#include "catalogues/CatalogueTestSupport.h"
#include "catalogues/MaterialEditor.h"
#include "catalogues/WarehouseWindow.h"
#include "catalogues/WholesalerDialog.h"
#include "catalogues/WholesalersWindow.h"
#include "commerce/WholesalerDocumentWindow.h"
#include "common/Collaborators.h"
#include "common/QuantityDialog.h"
#include "store/DbfTable.h"
#include "store/IniFile.h"
#include "support/AppFolderFixture.h"

#include <QAction>
#include <QDate>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>

// Orders and quote requests with real pickers over a small warehouse and two wholesalers.
class WholesalerDocumentFixture : public AppFolderFixture
{
protected:
    void SetUp() override
    {
        // The base SetUp prepares the app folder and makeStartupTables creates the tables; both
        // must run before the tables are opened below.
        AppFolderFixture::SetUp();
        makeStartupTables();
        DbfTable wholesalerTable;
        wholesalerTable.open(path("datafile"), "hurtownie.dbf");
        // Two wholesalers: one with a salesperson address and one without, which keeps sending
        // disabled for its orders.
        for (const auto& [name, person, mail] :
             {std::tuple{"ELEKTRO", "JAN", "Jan.Kowal@Hurt.PL"}, std::tuple{"BEZ MAILA", "ANNA", ""}})
            wholesalerTable.writeRow(DbfTable::RowChange::Append, [&] {
                wholesalerTable.setText("_naz_hurt", name);
                wholesalerTable.setText("_naz_hand", person);
                wholesalerTable.setText("_mail_hand", mail);
            });
        DbfTable materials;
        materials.open(path("datafile"), "materiały.dbf");
        // Three materials with keys MAG-1..3-MAG; LAMPA's stock is 0.
        for (const auto& [key, number, name, stock] :
             {std::tuple{"MAG-1-MAG", "K-1", "KABEL YDY 3X2,5", "10"},
              std::tuple{"MAG-2-MAG", "G-2", "GNIAZDO", "3"}, std::tuple{"MAG-3-MAG", "L-3", "LAMPA", "0"}})
            materials.writeRow(DbfTable::RowChange::Append, [&] {
                materials.setText("_klucz", key);
                materials.setText("_nr_kat", number);
                materials.setText("_naz_tow", name);
                materials.setText("_jm", "SZT.");
                materials.setText("_ilosc", stock);
            });
        // shared keeps plain pointers; the unique_ptr members and quantity own these objects for
        // the lifetime of the fixture.
        warehouse = std::make_unique<WarehouseWindow>(shared, materialEditor);
        wholesalers = std::make_unique<WholesalersWindow>(wholesalerDialog);
        shared.warehouse = warehouse.get();
        shared.wholesalers = wholesalers.get();
        shared.quantityDialog = &quantity;
    }

    // Expected numbers are built from the clock at run time, so tests of the windows hold in any
    // year.
    static int year() { return QDate::currentDate().year(); }
    static QString thisYear() { return QString::number(year()); }

    // "Nowe zamówienie" / "Nowa wycena" for the wholesaler of that name.
    void newDocument(WholesalerDocumentWindow& w, const QString& wholesaler)
    {
        // The picker answer is queued first, then the action is triggered; triggering first would
        // leave the dialog without an answer.
        whenShown(wholesalers.get(), [this, wholesaler] {
            wholesalers->locate("_naz_hurt", wholesaler);
            wholesalers->okButton()->click();
        });
        w.newDocumentAction()->trigger();
    }

    // "Dodaj do …" with the material of that key and a quantity typed in the dialog.
    void addLine(WholesalerDocumentWindow& w, const QString& key, const QString& typed)
    {
        // Adding a line opens the warehouse picker and then the quantity dialog, and an answer is
        // queued for each.
        whenShown(warehouse.get(), [this, key] {
            warehouse->locate("_klucz", key);
            warehouse->okButton()->click();
        });
        whenShown(&quantity, [this, typed] {
            // keyClicks types into whatever the field already holds.
            QTest::keyClicks(quantity.quantityField(), typed);
            quantity.okButton()->click();
        });
        w.addLineAction()->trigger();
    }

    // Moves the register to a row and opens it as a double click does.
    void openDocument(WholesalerDocumentWindow& w, int row)
    {
        w.registerGrid()->setCurrentIndex(w.registerGrid()->model()->index(row, 0));
        w.openCurrentDocument();
    }

    QStringList lineColumn(const QString& folder, const QString& number, const char* column)
    {
        return columnValues(path(folder + "/" + number), number + ".dbf", column);
    }

    QString stockOf(const char* key)
    {
        DbfTable t;
        t.open(path("datafile"), "materiały.dbf");
        // "(brak)" marks a key that is not found, so it cannot be confused with an empty stock
        // value.
        return t.locate("_klucz", key) ? t.text("_ilosc") : QString("(brak)");
    }

    QStringList enabled(const WholesalerDocumentWindow& w, const QStringList& names)
    {
        QStringList on;
        for (const QString& name : names)
            if (QAction* a = w.findChild<QAction*>(name); a && a->isEnabled())
                on << name;
        return on;
    }

    // shared is declared before materialEditor because materialEditor is built from it, and
    // members are initialised in declaration order.
    Collaborators shared;
    MaterialEditor materialEditor{shared};
    WholesalerDialog wholesalerDialog;
    std::unique_ptr<WarehouseWindow> warehouse;
    std::unique_ptr<WholesalersWindow> wholesalers;
    QuantityDialog quantity;
};

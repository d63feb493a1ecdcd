#pragma once

#include "app/MainWindow.h"
#include "app/Windows.h"
#include "catalogues/ClientsWindow.h"
#include "catalogues/WarehouseWindow.h"
#include "common/DateDialog.h"
#include "common/NameDialog.h"
#include "common/QuantityDialog.h"
#include "store/DbfTable.h"
#include "support/DialogScript.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <initializer_list>
#include <utility>

// A row appended to `table` with the fields given, the others left empty.
inline void addRow(DbfTable* table, const std::initializer_list<std::pair<const char*, const char*>>& fields)
{
    table->append();
    for (const auto& [field, value] : fields)
        table->setText(QLatin1String(field), QString::fromUtf8(value));
    table->post();
}

// "Nowa robota" in the main window as a person makes one: the name typed, the client picked in the
// clients list, the date the dialog offers confirmed.
inline void newJobThroughTheWindows(const Windows& windows, const QString& typedName, const QString& client)
{
    DialogScript script;
    script.then([&](QWidget* w) {
        ASSERT_EQ(w, windows.nameDialog);
        QTest::keyClicks(windows.nameDialog->nameField(), typedName);
        windows.nameDialog->okButton()->click();
    });
    script.then([&](QWidget* w) {
        ASSERT_EQ(w, windows.clients);
        windows.clients->locate(QStringLiteral("_naz_klien"), client);
        windows.clients->okButton()->click();
    });
    script.then([&](QWidget* w) {
        ASSERT_EQ(w, windows.dateDialog);
        windows.dateDialog->okButton()->click();
    });
    script.run([&] { windows.main->actions().newJob->trigger(); });
}

// "Dodaj" in the main window: the material picked by its key in the warehouse, the quantity typed.
inline void bookThroughTheWindows(const Windows& windows, const QString& key, const QString& quantity)
{
    DialogScript script;
    script.then([&](QWidget* w) {
        ASSERT_EQ(w, windows.warehouse);
        windows.warehouse->locate(QStringLiteral("_klucz"), key);
        windows.warehouse->okButton()->click();
    });
    script.then([&](QWidget* w) {
        ASSERT_EQ(w, windows.quantityDialog);
        QTest::keyClicks(windows.quantityDialog->quantityField(), quantity);
        windows.quantityDialog->okButton()->click();
    });
    script.run([&] { windows.main->actions().add->trigger(); });
}

/*
 * A test fixture that stands up the invoice editor and invoice register over a fresh application
 * folder, with the seller's company settings stored first. SetUp fills the shared Collaborators
 * with the clients window and memo dialog before the editor is built from them. The helpers act as
 * a person would: each registers a handler with whenShown before calling the method that opens the
 * window, so the handler fills and confirms the window once it appears. After that, the stored
 * header and line tables can be read back column by column.
 */
#pragma once

#include "catalogues/CatalogueTestSupport.h"
#include "catalogues/ClientDialog.h"
#include "catalogues/ClientsWindow.h"
#include "commerce/InvoiceEditor.h"
#include "commerce/InvoiceRegisterWindow.h"
#include "commerce/LineDialog.h"
#include "commerce/SendStatusWindow.h"
#include "common/Collaborators.h"
#include "common/documents/MemoDialog.h"
#include "store/ProgramSettings.h"
#include "support/AppFolderFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

// The invoice windows wired as start-up wires them, over a fresh application folder.
class InvoiceWindowsFixture : public AppFolderFixture
{
protected:
    void SetUp() override
    {
        AppFolderFixture::SetUp();
        makeStartupTables();
        ProgramSettings settings;
        settings.company.name = QStringLiteral("ELEKTRO-MONT JAN NOWAK");
        settings.company.street = QStringLiteral("KRAKÓW");
        settings.company.houseNumber = QStringLiteral("12");
        settings.company.postcode = QStringLiteral("30-001");
        settings.company.postTown = QStringLiteral("KRAKÓW");
        settings.company.taxNumber = QStringLiteral("677-000-00-00");
        settings.company.statisticalNumber = QStringLiteral("123456789");
        settings.company.bankName = QStringLiteral("BANK SPÓŁDZIELCZY");
        settings.company.bankAccount = QStringLiteral("12 3456 7890 1234 5678 9012 3456");
        // The settings are stored before any window below is constructed.
        ProgramSettings::store(settings);

        clients = std::make_unique<ClientsWindow>(clientDialog);
        // The line dialog receives shared before the clients and memo pointers are set in it; the
        // editor, made later in makeInvoiceWindows, receives it after.
        lineDialog = std::make_unique<LineDialog>(shared);
        memo = std::make_unique<MemoDialog>();
        sendStatus = std::make_unique<SendStatusWindow>();
        shared.clients = clients.get();
        shared.memoDialog = memo.get();
        makeInvoiceWindows();
    }

    // The editor and the register, made and wired anew (a restart of the program).
    void makeInvoiceWindows()
    {
        // The register was built over *editor, so it is destroyed before the editor it was given,
        // then rebuilt after the new editor exists.
        registerWindow.reset();
        editor.reset();
        editor = std::make_unique<InvoiceEditor>(shared, *lineDialog, *sendStatus);
        registerWindow = std::make_unique<InvoiceRegisterWindow>(*editor);
    }

    void TearDown() override
    {
        // Same order as in makeInvoiceWindows; the settings are forgotten only after the windows
        // are gone, and the base teardown runs last.
        registerWindow.reset();
        editor.reset();
        ProgramSettings::forgetCurrent();
        AppFolderFixture::TearDown();
    }

    // Month and sequence are plain integers with no padding: prefix "A", sequence 7 and a date in
    // month 4 give "A7/4/" followed by the four-digit year.
    static QString number(const char* prefix, int sequence, const QDate& date = QDate::currentDate())
    {
        return QStringLiteral("%1%2/%3/%4")
            .arg(QLatin1String(prefix))
            .arg(sequence)
            .arg(date.month())
            .arg(date.year());
    }

    // Fills the line dialog as a person would and confirms it: net mode from the unit price,
    // or gross mode when a gross value is given.
    void fillLine(const QString& name, const QString& quantity, const QString& price, const QString& rate,
                  const QString& gross = {})
    {
        LineDialog* d = lineDialog.get();
        QApplication::setActiveWindow(d);
        d->nameInput()->setText(name);
        // Index 0 selects the first unit in the list.
        d->unitInput()->setCurrentIndex(0);
        // Each field gets focus, as by Tab, before its text is set, so the dialog sees the same
        // focus sequence typing would give.
        d->quantityInput()->setFocus(Qt::TabFocusReason);
        d->quantityInput()->setText(quantity);
        d->vatRateInput()->setFocus(Qt::TabFocusReason);
        d->vatRateInput()->setText(rate);
        // With no gross value the unit net price is typed. Otherwise only the gross value is
        // typed, and price is not used.
        if (gross.isEmpty()) {
            d->unitNetPriceInput()->setFocus(Qt::TabFocusReason);
            d->unitNetPriceInput()->setText(price);
        } else {
            d->grossValueInput()->setFocus(Qt::TabFocusReason);
            d->grossValueInput()->setText(gross);
        }
        d->okButton()->click();
    }

    void addLine(const QString& name, const QString& quantity, const QString& price, const QString& rate,
                 const QString& gross = {})
    {
        // Captured by value and registered before addLine opens the dialog, so the handler runs
        // once the dialog is shown.
        whenShown(lineDialog.get(), [=, this] { fillLine(name, quantity, price, rate, gross); });
        editor->addLine();
    }

    void fillBuyer(const QString& name = QStringLiteral("KOWALSKI SP. Z O.O."))
    {
        editor->buyerNameInput()->setText(name);
        editor->addressInput()->setText(QStringLiteral("UL. DŁUGA 5"));
        editor->postcodeInput()->setText(QStringLiteral("31-100"));
        editor->postTownInput()->setText(QStringLiteral("KRAKÓW"));
        editor->taxNumberInput()->setText(QStringLiteral("945-111-22-33"));
    }

    // "Nowa faktura" of the kind (item 0..3) with the lines `addLines` adds, confirmed with OK.
    void makeInvoice(int kind, const std::function<void()>& addLines, bool confirm = true)
    {
        whenShown(editor.get(), [=, this] {
            // Kind 0 is left as is. For other kinds, activated is emitted by hand because
            // setCurrentIndex alone does not emit it, and the editor may react only to that
            // signal.
            if (kind != 0) {
                editor->kindChooser()->setCurrentIndex(kind);
                emit editor->kindChooser()->activated(kind);
            }
            fillBuyer();
            addLines();
            if (confirm) {
                // A failed expectation is recorded but OK is still clicked.
                EXPECT_TRUE(editor->okButton()->isEnabled());
                editor->okButton()->click();
            } else {
                editor->cancelButton()->click();
            }
        });
        registerWindow->newInvoice();
    }

    QStringList headerColumn(const QString& column) const
    {
        // Invoice headers live in faktury_m.dbf under the datafile folder.
        return columnValues(path("datafile"), "faktury_m.dbf", column);
    }
    QStringList lineColumn(const QString& column) const
    {
        // Invoice lines live in faktury_d.dbf, next to the headers.
        return columnValues(path("datafile"), "faktury_d.dbf", column);
    }

    Collaborators shared;
    ClientDialog clientDialog;
    std::unique_ptr<ClientsWindow> clients;
    std::unique_ptr<LineDialog> lineDialog;
    std::unique_ptr<MemoDialog> memo;
    std::unique_ptr<SendStatusWindow> sendStatus;
    std::unique_ptr<InvoiceEditor> editor;
    std::unique_ptr<InvoiceRegisterWindow> registerWindow;
};

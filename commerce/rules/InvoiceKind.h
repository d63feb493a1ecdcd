#pragma once

#include "commerce/rules/VatRateTotals.h"

#include <QString>

// The four invoice kinds, by the item index of the editor's kind chooser:
// 0 "Faktura" (F), 1 "Faktura VAT" (FV), 2 "Faktura Proforma" (FP), 3 "Faktura Proforma VAT" (FPV).
// F and FV draw their numbers from fn.ini, FP and FPV from fnpf.ini.
struct InvoiceKind
{
    enum class Printout
    {
        Preview,  // "Drukuj"
        Original, // the mail PDF and "Oryginał"
        Copy      // "Kopia"
    };

    static constexpr int count = 4;

    int item = -1;

    static InvoiceKind fromItem(int item) { return {item}; }
    // "F" 0, "FV" 1, "FP" 2, "FPV" 3; -1 for any other text.
    static int itemOfCode(const QString& code);

    bool isValid() const { return item >= 0 && item < count; }
    bool isVat() const { return item == 1 || item == 3; }
    bool isProforma() const { return item == 2 || item == 3; }
    QString code() const;     // "F", "FV", "FP", "FPV"; also the number's prefix
    QString itemText() const; // the chooser's text
    QString counterFile() const
    {
        return isProforma() ? QStringLiteral("fnpf.ini") : QStringLiteral("fn.ini");
    }

    // The net, VAT and gross an invoice of this kind carries, in the editor's labels, in the
    // register and on paper alike. The non-VAT kinds (F, FP) charge no VAT, whatever rate a line
    // names: their VAT is 0 and their gross their net, the "Razem" they print.
    VatRateTotal totals(const VatRateTotals& lines) const;

    // lrfs/faktura.lrf, lrfs/fakturavatorg.lrf, lrfs/proformakop.lrf, ...
    QString templatePath(Printout printout) const;
    // The preview's title: "Faktura", "Faktura Vat", "Proforma", "Proforma Vat".
    QString previewTitle() const;
    // The name the save dialog proposes: "Faktura VAT " + the buyer's name, with the characters a
    // file name cannot hold ("/", "\", control characters) replaced by "_".
    QString proposedPdfName(const QString& buyerName) const;
};

// Prefix, sequence number, "/", month, "/", year: FV7/3/2025.
QString InvoiceNumber(const QString& prefix, int sequence, int month, int year);

#pragma once

#include <QString>

// The values of an offer's material line ("TOWAR"), worked out whole before the line is written.
struct OfferMaterialLine
{
    QString key;          // _klucz
    QString name;         // _naz_tow
    QString unit;         // _jm
    QString quantity;     // _ilosc, the general decimal form (2; 1,5)
    QString unitNetPrice; // _jm_netto, the material's price text as stored
    QString netValue;     // _wart_nett
    QString vatRate;      // _st_podat, the material's rate cut to the column's 5 bytes
    QString vat;          // _wart_pod
    QString grossValue;   // _wart_brut

    // Net = price × quantity, then VAT and gross from the net by the invoice rules (FixedMoney,
    // rounded once), so VAT and gross always agree: 1,50 at 23 % gives VAT 0,35 beside gross 1,85.
    // Throws AppError when the price or the quantity is no number, and one naming the material when
    // its rate is no whole number from 0 to 99 (the totals per rate have no place for it).
    static OfferMaterialLine compute(const QString& key, const QString& name, const QString& unit,
                                     const QString& priceText, const QString& rateText,
                                     const QString& quantityText);
};

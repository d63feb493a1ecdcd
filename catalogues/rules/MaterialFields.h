#pragma once

#include <QString>

class DbfTable;

// The thirteen text columns of a warehouse material that the material editor shows and the
// warehouse writes (`_klucz` and the picture aside).
struct MaterialFields
{
    QString symbol;          // _symbol
    QString catalogueNumber; // _nr_kat
    QString barCode;         // _kod
    QString producer;        // _producent
    QString name;            // _naz_tow
    QString description;     // _opis
    QString unit;            // _jm
    QString stock;           // _ilosc
    QString purchasePrice;   // _ce_zak_ne
    QString netPrice;        // _cena_nett
    QString vatRate;         // _st_vat
    QString grossPrice;      // _cena_brut
    QString priceDate;       // _cenazdnia

    static MaterialFields fromRow(const DbfTable& table); // the current row
    void writeTo(DbfTable& table) const;                  // into the row being edited
};

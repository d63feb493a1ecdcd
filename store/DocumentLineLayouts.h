#pragma once

#include "store/FieldDef.h"

#include <QString>

// The line tables of the numbered documents, one table per document inside its folder
// (zamówienia/Z7-2025/Z7-2025.dbf). Character columns only, no memo file.
// Column names, one home per table: every window, printout and mail spells a column through these.
// zamówienia/<number>/<number>.dbf
namespace OrderLineColumn {
inline constexpr QLatin1StringView Key{"_klucz"};
inline constexpr QLatin1StringView Number{"_zam_numer"};
inline constexpr QLatin1StringView CatalogueNumber{"_nr_kat"};
inline constexpr QLatin1StringView Name{"_naz_tow"};
inline constexpr QLatin1StringView Unit{"_jm"};
inline constexpr QLatin1StringView Quantity{"_ilosc"};
} // namespace OrderLineColumn

// wyceny/<number>/<number>.dbf
namespace QuoteRequestLineColumn {
inline constexpr QLatin1StringView Key{"_klucz"};
inline constexpr QLatin1StringView Number{"_wyc_numer"};
inline constexpr QLatin1StringView CatalogueNumber{"_nr_kat"};
inline constexpr QLatin1StringView Name{"_naz_tow"};
inline constexpr QLatin1StringView Unit{"_jm"};
inline constexpr QLatin1StringView Quantity{"_ilosc"};
inline constexpr QLatin1StringView Status{"_status"};
} // namespace QuoteRequestLineColumn

// oferty/<number>/<number>.dbf
namespace OfferLineColumn {
inline constexpr QLatin1StringView Key{"_klucz"};
inline constexpr QLatin1StringView Number{"_ofk_numer"};
inline constexpr QLatin1StringView Kind{"_rodzaj"};
inline constexpr QLatin1StringView Name{"_naz_tow"};
inline constexpr QLatin1StringView Unit{"_jm"};
inline constexpr QLatin1StringView Quantity{"_ilosc"};
inline constexpr QLatin1StringView UnitNet{"_jm_netto"};
inline constexpr QLatin1StringView UnitGross{"_jm_brutto"};
inline constexpr QLatin1StringView NetValue{"_wart_nett"};
inline constexpr QLatin1StringView VatRate{"_st_podat"};
inline constexpr QLatin1StringView VatValue{"_wart_pod"};
inline constexpr QLatin1StringView GrossValue{"_wart_brut"};
} // namespace OfferLineColumn

namespace TableLayouts {

FieldList orderLines();        // zamówienia/<number>/<number>.dbf
FieldList quoteRequestLines(); // wyceny/<number>/<number>.dbf
FieldList offerLines();        // oferty/<number>/<number>.dbf

} // namespace TableLayouts

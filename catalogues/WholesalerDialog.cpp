/*
 * Builds the wholesaler dialog on RecordDialog from the wholesalers' table layout and a list of
 * nine entries, each giving a column, the caption shown for its input and the group it belongs to.
 * The last value is false in every entry.
 */
#include "catalogues/WholesalerDialog.h"

#include "store/TableLayouts.h"

// Six entries share the group "Dane hurtowni" and three share "Dane handlowca". Two entries are
// both captioned "Telefon" and are told apart only by their group.
WholesalerDialog::WholesalerDialog(QWidget* parent)
    : RecordDialog(
          QStringLiteral("Hurtownia"), TableLayouts::wholesalers(),
          {
              {WholesalerColumn::Nip, QStringLiteral("NIP"), QStringLiteral("Dane hurtowni"), false},
              {WholesalerColumn::Name, QStringLiteral("Nazwa hurtowni"), QStringLiteral("Dane hurtowni"),
               false},
              {WholesalerColumn::Address, QStringLiteral("Adres/ulica"), QStringLiteral("Dane hurtowni"),
               false},
              {WholesalerColumn::PostCode, QStringLiteral("Kod pocztowy"), QStringLiteral("Dane hurtowni"),
               false},
              {WholesalerColumn::PostOffice, QStringLiteral("Poczta"), QStringLiteral("Dane hurtowni"),
               false},
              {WholesalerColumn::Phone, QStringLiteral("Telefon"), QStringLiteral("Dane hurtowni"), false},
              {WholesalerColumn::RepName, QStringLiteral("Imię i nazwisko"), QStringLiteral("Dane handlowca"),
               false},
              {WholesalerColumn::RepPhone, QStringLiteral("Telefon"), QStringLiteral("Dane handlowca"),
               false},
              {WholesalerColumn::RepEmail, QStringLiteral("E-mail"), QStringLiteral("Dane handlowca"), false},
          },
          parent)
{
}

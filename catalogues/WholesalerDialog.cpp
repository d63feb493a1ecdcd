#include "catalogues/WholesalerDialog.h"

WholesalerDialog::WholesalerDialog(QWidget* parent)
    : RecordDialog(
          QStringLiteral("Hurtownia"),
          {
              {QStringLiteral("_nip"), QStringLiteral("NIP"), QStringLiteral("Dane hurtowni"), false},
              {QStringLiteral("_naz_hurt"), QStringLiteral("Nazwa hurtowni"), QStringLiteral("Dane hurtowni"),
               false},
              {QStringLiteral("_adres"), QStringLiteral("Adres/ulica"), QStringLiteral("Dane hurtowni"),
               false},
              {QStringLiteral("_kod"), QStringLiteral("Kod pocztowy"), QStringLiteral("Dane hurtowni"),
               false},
              {QStringLiteral("_poczta"), QStringLiteral("Poczta"), QStringLiteral("Dane hurtowni"), false},
              {QStringLiteral("_telefon"), QStringLiteral("Telefon"), QStringLiteral("Dane hurtowni"), false},
              {QStringLiteral("_naz_hand"), QStringLiteral("Imię i nazwisko"),
               QStringLiteral("Dane handlowca"), false},
              {QStringLiteral("_tel_hand"), QStringLiteral("Telefon"), QStringLiteral("Dane handlowca"),
               false},
              {QStringLiteral("_mail_hand"), QStringLiteral("E-mail"), QStringLiteral("Dane handlowca"),
               false},
          },
          parent)
{
}

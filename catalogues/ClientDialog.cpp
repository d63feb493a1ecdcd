#include "catalogues/ClientDialog.h"

ClientDialog::ClientDialog(QWidget* parent)
    : RecordDialog(QStringLiteral("Klient"),
                   {
                       {QStringLiteral("_nip"), QStringLiteral("NIP"), {}, true},
                       {QStringLiteral("_naz_klien"), QStringLiteral("Nazwa firmy/klienta"), {}, false},
                       {QStringLiteral("_adres"), QStringLiteral("Adres/ulica"), {}, false},
                       {QStringLiteral("_kod"), QStringLiteral("Kod pocztowy"), {}, true},
                       {QStringLiteral("_poczta"), QStringLiteral("Poczta"), {}, false},
                       {QStringLiteral("_telefon"), QStringLiteral("Telefon"), {}, true},
                       {QStringLiteral("_email"), QStringLiteral("E-mail"), {}, false},
                   },
                   parent)
{
}

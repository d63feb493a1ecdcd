/*
 * Gives RecordDialog the caption, the client table layout and the seven inputs in the order the
 * form shows them, each with its column, its label, an empty third member and a flag that is set
 * only for NIP, postcode and telephone.
 */
#include "catalogues/ClientDialog.h"

#include "store/TableLayouts.h"

ClientDialog::ClientDialog(QWidget* parent)
    : RecordDialog(QStringLiteral("Klient"), TableLayouts::clients(),
                   {
                       {ClientColumn::Nip, QStringLiteral("NIP"), {}, true},
                       {ClientColumn::Name, QStringLiteral("Nazwa firmy/klienta"), {}, false},
                       {ClientColumn::Address, QStringLiteral("Adres/ulica"), {}, false},
                       {ClientColumn::PostCode, QStringLiteral("Kod pocztowy"), {}, true},
                       {ClientColumn::PostOffice, QStringLiteral("Poczta"), {}, false},
                       {ClientColumn::Phone, QStringLiteral("Telefon"), {}, true},
                       {ClientColumn::Email, QStringLiteral("E-mail"), {}, false},
                   },
                   parent)
{
}

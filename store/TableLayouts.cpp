#include "store/TableLayouts.h"

namespace TableLayouts {

namespace {
FieldDef C(const char* name, int width)
{
    return FieldDef::text(QString::fromUtf8(name), width);
}
FieldDef L(const char* name)
{
    return FieldDef::logical(QString::fromUtf8(name));
}
FieldDef N(const char* name, int width)
{
    return FieldDef::integer(QString::fromUtf8(name), width);
}
FieldDef M(const char* name)
{
    return FieldDef::memo(QString::fromUtf8(name));
}
} // namespace

FieldList materials()
{
    return {C("_klucz", 50),     C("_symbol", 50),    C("_nr_kat", 50),
            C("_kod", 50),       C("_producent", 50), C("_naz_tow", 200),
            C("_opis", 200),     C("_jm", 20),        C("_ilosc", 20),
            C("_ce_zak_ne", 20), C("_cena_nett", 20), C("_st_vat", 20),
            C("_cena_brut", 20), C("_cenazdnia", 20), FieldDef::blob(QStringLiteral("_graphic"))};
}

FieldList clients()
{
    return {C("_nip", 13),    C("_naz_klien", 100), C("_adres", 50), C("_kod", 6),
            C("_poczta", 50), C("_telefon", 9),     C("_email", 50)};
}

FieldList wholesalers()
{
    return {C("_nip", 13),    C("_naz_hurt", 100), C("_adres", 50),   C("_kod", 6),       C("_poczta", 50),
            C("_telefon", 9), C("_naz_hand", 80),  C("_tel_hand", 9), C("_mail_hand", 50)};
}

FieldList jobs()
{
    return {C("_ID", 100),        C("_data_rozp", 50), C("_data_zako", 50), C("_status", 50),
            C("_naz_klien", 100), C("_naz_rob", 100),  C("_mail_kli", 100), C("_stat_send", 50)};
}

FieldList invoiceHeaders()
{
    return {C("_type", 20),      C("_no_fakt", 20),  C("_m_wyst", 100),    C("_data_sprz", 12),
            C("_data_wyst", 12), C("_nip", 13),      C("_naz_klien", 100), C("_adres", 100),
            C("_kod", 10),       C("_poczta", 50),   C("_sp_zap", 20),     C("_netto", 20),
            C("_vat", 20),       C("_brutto", 20),   C("_termin", 20),     C("_data_term", 12),
            C("_naz_banku", 60), C("_nr_konta", 40), C("_status", 40),     C("_stat_send", 40),
            C("_email", 50)};
}

FieldList invoiceLines()
{
    return {C("_type", 10),      C("_no_fakt", 20), C("_lp", 5),        C("_naz_tow", 255),
            C("_jm", 20),        C("_ilosc", 20),   C("_jm_netto", 20), C("_jm_brutto", 20),
            C("_wart_nett", 20), C("_st_podat", 5), C("_wart_pod", 20), C("_wart_brut", 20)};
}

FieldList services()
{
    return {C("_service", 100), C("_cena_nett", 20), C("_vat", 5), C("_cena_brut", 20)};
}

FieldList orders()
{
    return {C("_date", 20),     C("_zam_numer", 20), C("_naz_hurt", 100),
            C("_naz_hand", 80), C("_mail_hand", 50), C("_status", 50)};
}

FieldList quoteRequests()
{
    return {C("_date", 20),     C("_wyc_numer", 20), C("_naz_hurt", 100),
            C("_naz_hand", 80), C("_mail_hand", 50), C("_status", 50)};
}

FieldList offers()
{
    // _remarks is asked 500 wide; a character column holds at most 255 bytes.
    return {C("_date", 20),     C("_ofk_numer", 20), C("_naz_klien", 100), C("_naz_ofer", 80),
            C("_adres", 50),    C("_kod", 6),        C("_poczta", 50),     C("_nip", 13),
            C("_mail_kli", 50), C("_remarks", 255),  N("_oferta", 10),     C("_status", 50)};
}

FieldList houseProtocols()
{
    return {C("_numer", 20),   C("_n_firmy", 100), C("_adres", 50),   C("_kod", 10),     C("_poczta", 50),
            C("_nip", 20),     C("_miejsc", 50),   C("_date", 20),    C("_dat_bad", 20), C("_miejsce", 100),
            C("_przycz", 100), C("_name", 100),    C("_object", 100), C("_pogoda", 100), C("_miernik", 100),
            C("_uklad", 20),   C("_nap", 10),      C("_freq", 10),    C("_nap_dop", 10), C("_czas", 10),
            L("_rio"),         L("_sp"),           L("_dwr"),         L("_no"),          L("_ru"),
            L("_swpp"),        M("_opis"),         C("_o", 100)};
}

FieldList pvProtocols()
{
    return {C("_numer", 20),    C("_n_firmy", 100), C("_adres", 50),   C("_kod", 10),      C("_poczta", 50),
            C("_nip", 20),      C("_miejsc", 50),   C("_date", 20),    C("_dat_bad", 20),  C("_miejsce", 100),
            C("_przycz", 100),  C("_name", 100),    C("_obiect", 100), C("_pogoda", 100),  C("_temp", 10),
            C("_miernik", 100), C("_uklad", 20),    C("_nap", 10),     C("_freq", 10),     C("_nap_dop", 10),
            C("_czas", 10),     L("_inw_dc"),       L("_kpol_dc"),     L("_kop_dc"),       L("_kp_ac"),
            L("_kop_ac"),       L("_koii"),         L("_kcp"),         N("_w_kpol_dc", 9), N("_w_kop_dc", 9),
            N("_w_kp_ac", 9),   N("_w_kop_ac", 9),  N("_w_koii", 9),   N("_w_kcp", 9),     L("_rio_pv_dc"),
            L("_wpp_pv_dc"),    L("_rio_pv_ac"),    L("_sp_pv_ac"),    L("_dwr_pv_ac"),    L("_ru_pv_ac"),
            M("_opis_pv")};
}

FieldList switchboards()
{
    return {C("_numer", 100),   C("_nazwa_inw", 100), C("_mail", 100),
            C("_naz_rob", 100), C("_tab_el", 100),    C("_status", 50)};
}

FieldList documentation()
{
    return {C("_numer", 100), C("_nazwa_inw", 100), C("_naz_rob", 100)};
}

FieldList documents()
{
    // _path is asked 300 wide; a character column holds at most 255 bytes.
    return {C("_nazwa_dok", 100), C("_path", 255)};
}

FieldList notes()
{
    return {C("_nazwa", 100), M("_notatka")};
}

FieldList jobMaterials()
{
    return {C("_klucz", 50),  C("_symbol", 50),   C("_nr_kat", 50),    C("_naz_tow", 100),
            C("_jm", 20),     C("_ilosc", 20),    C("_cena_nett", 20), C("_wart_nett", 20),
            C("_st_vat", 20), C("_wart_brut", 20)};
}

QList<StartupFolder> startupFolders()
{
    auto one = [](const char* folder, FieldList fields) {
        const QString name = QString::fromUtf8(folder);
        return StartupFolder{name, {{name + QStringLiteral(".dbf"), fields}}};
    };
    return {
        StartupFolder{QStringLiteral("data"), {}},
        StartupFolder{QStringLiteral("datafile"),
                      {{QStringLiteral("materiały.dbf"), materials()},
                       {QStringLiteral("klienci.dbf"), clients()},
                       {QStringLiteral("hurtownie.dbf"), wholesalers()},
                       {QStringLiteral("roboty.dbf"), jobs()},
                       {QStringLiteral("faktury_m.dbf"), invoiceHeaders()},
                       {QStringLiteral("faktury_d.dbf"), invoiceLines()},
                       {QStringLiteral("service.dbf"), services()}}},
        one("zamówienia", orders()),
        one("wyceny", quoteRequests()),
        one("oferty", offers()),
        one("protokoły", houseProtocols()),
        one("protokoły_pv", pvProtocols()),
        one("tablice", switchboards()),
        one("dokumentacja", documentation()),
        one("dokumenty", documents()),
        one("notatki", notes()),
    };
}

} // namespace TableLayouts

#pragma once

#include "store/FieldDef.h"

// Every table layout of the program, defined once, columns in file order.
namespace TableLayouts {

FieldList materials();        // datafile/materiały.dbf (with .dbt: the picture)
FieldList clients();          // datafile/klienci.dbf
FieldList wholesalers();      // datafile/hurtownie.dbf
FieldList jobs();             // datafile/roboty.dbf
FieldList invoiceHeaders();   // datafile/faktury_m.dbf
FieldList invoiceLines();     // datafile/faktury_d.dbf
FieldList services();         // datafile/service.dbf
FieldList orders();           // zamówienia/zamówienia.dbf
FieldList quoteRequests();    // wyceny/wyceny.dbf
FieldList offers();           // oferty/oferty.dbf
FieldList houseProtocols();   // protokoły/protokoły.dbf (with .dbt)
FieldList pvProtocols();      // protokoły_pv/protokoły_pv.dbf (with .dbt)
FieldList switchboards();     // tablice/tablice.dbf
FieldList documentation();    // dokumentacja/dokumentacja.dbf
FieldList documents();        // dokumenty/dokumenty.dbf
FieldList notes();            // notatki/notatki.dbf (with .dbt)
FieldList jobMaterials();     // data/<client> <job>.dbf

struct StartupFolder
{
    QString folder;                              // relative to AppDir, no slash
    QList<QPair<QString, FieldList>> tables;     // file name and layout, in creation order
};

// The folders and tables start-up makes where missing, in their order.
QList<StartupFolder> startupFolders();

} // namespace TableLayouts

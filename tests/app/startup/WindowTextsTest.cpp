/*
 * Checks that each document and installation window made by `Windows::createAll` has the expected
 * caption. It also checks the texts of its own labels, check and radio buttons, group box titles
 * and tab pages against hand-written lists. `textsOf` gathers one kind of text from a window.
 * `line` turns a list into one sorted string, so a mismatch prints as two readable lines. The
 * table of cases drives a single loop that checks every kind of text for every window.
 */
#include "app/Windows.h"
#include "commerce/OffersWindow.h"
#include "commerce/OrdersWindow.h"
#include "commerce/QuoteRequestsWindow.h"
#include "commerce/SendStatusWindow.h"
#include "common/CopyProgressWindow.h"
#include "installation/documentation/FolderChooser.h"
#include "installation/documentation/PhotoDocumentationWindow.h"
#include "installation/points/CorrectionFactorHelp.h"
#include "installation/points/DcFireSwitchDialog.h"
#include "installation/points/DcInsulationPointDialog.h"
#include "installation/points/EarthingPointDialog.h"
#include "installation/points/InsulationPointDialog.h"
#include "installation/points/PvInverterDialog.h"
#include "installation/points/RcdPointDialog.h"
#include "installation/points/ShockProtectionPointDialog.h"
#include "installation/points/ZsRangeDialog.h"
#include "installation/protocols/HouseProtocolEditor.h"
#include "installation/protocols/InstrumentChooser.h"
#include "installation/protocols/ProtocolRegisterWindow.h"
#include "installation/protocols/PvProtocolEditor.h"
#include "installation/switchboards/SwitchboardDialog.h"
#include "installation/switchboards/SwitchboardsWindow.h"
#include "support/AppFolderFixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>

namespace {

class WindowTextsTest : public AppFolderFixture
{
protected:
    // Collects the non-empty text of every descendant of type `Widget`, keeping only widgets whose
    // top-level window is this window. Widgets inside a separate dialog parented to it report that
    // dialog as their window and are left out. `Widget` must derive from `QWidget` so that
    // `window()` exists. `text` is any callable taking `const Widget*` and returning a `QString`.
    template <typename Widget, typename Text> static QStringList textsOf(const QWidget* window, Text text)
    {
        QStringList texts;
        // `findChildren` searches recursively, so widgets nested in layouts, group boxes and tab
        // pages are all reached.
        for (const Widget* w : window->findChildren<Widget*>())
            if (const QString t = text(w); !t.isEmpty() && w->window() == window)
                texts << t;
        // Sorting makes the result independent of the order in which `findChildren` returns the
        // widgets.
        texts.sort();
        // Equal texts count once, so two unit labels both reading "[V]" give a single "[V]" entry,
        // and the expected lists name each text only once.
        texts.removeDuplicates();
        return texts;
    }
    // One line, so that a difference reads as text.
    static std::string line(QStringList texts)
    {
        // Sorts again because callers concatenate lists, such as check boxes plus radio buttons,
        // or build tabs unsorted. The expected lists can then be written in any order. For
        // example, {"b", "a"} becomes "a | b", and an empty list becomes an empty string.
        texts.sort();
        return texts.join(QStringLiteral(" | ")).toStdString();
    }
};

} // namespace

// The caption, labels, check boxes, group titles and tabs of every window of the documents and
// the installation windows, each as the window's own description gives it.
TEST_F(WindowTextsTest, DocumentAndInstallationWindowsShowTheirOwnTexts)
{
    // Nothing in this test shows a window, so the texts checked are those each window has right
    // after `createAll` made it.
    Windows windows;
    windows.createAll();
    // One window under test. `name` labels failures through `SCOPED_TRACE`, and an empty list
    // means the window must have no text of that kind.
    struct Case
    {
        const char* name;
        QWidget* window;
        // The exact title, compared as a whole, so any appended application name would fail the
        // check.
        QString caption;
        QStringList labels, checkBoxes, groups, tabs;
    };
    // The nineteen header inputs' labels, the same in both protocol editors.
    const QStringList headerLabels = {"Adres",
                                      "Częstotliwość",
                                      "Data",
                                      "Data przeprowadzonych badań",
                                      "Hz",
                                      "Kod pocztowy",
                                      "Maksymalny czas wyłączenia",
                                      "Miejsce przeprowadzonych badań",
                                      "Miejscowość",
                                      "NIP",
                                      "Napięcie długotrwałe dopuszczalne",
                                      "Napięcie znamionowe sieci",
                                      "Nazwa firmy",
                                      "Obiekt",
                                      "Poczta",
                                      "Pogoda",
                                      "Protokół numer: ",
                                      "Przyczyna pomiarów",
                                      "Przyrządy pomiarowe",
                                      "Układ sieci",
                                      "V",
                                      "Właściciele obiektu",
                                      "s"};
    // In each braced entry, the four lists follow the field order: labels, check boxes (radio
    // buttons included), group titles, tabs. For example, `DcInsulationPointDialog` expects one
    // check box and the single group "Wartości domyślne".
    const Case cases[] = {
        {"OrdersWindow",
         windows.orders,
         "Zamówienia do hurtowni",
         {"Lista zamówień", "Zawartość zamówienia"},
         {},
         {},
         {}},
        {"QuoteRequestsWindow",
         windows.quoteRequests,
         "Wyceny towarów do hurtowni",
         {"Lista wycen", "Zawartość wyceny"},
         {},
         {},
         {}},
        {"OffersWindow",
         windows.offers,
         "Wyceny dla klienta",
         {"0,00", "Brutto", "Lista wycen", "Netto", "VAT", "Zawartość oferty"},
         {},
         {"Razem"},
         {}},
        {"SendStatusWindow", windows.sendStatus, "Status wysyłania", {"Status wysyłania:"}, {}, {}, {}},
        {"ProtocolRegisterWindow",
         windows.protocolRegister,
         "Protokoły elektryczne",
         {},
         {},
         {},
         {"Instalacje elektryczne domu", "Instalacje z odnawialnych źródeł energii"}},
        {"HouseProtocolEditor",
         windows.houseProtocolEditor,
         "Protokół z pomiarów ochronnych instalacji elektrycznej",
         headerLabels,
         {"Badanie działania wyłączników różnicowoprądowych", "Badanie rezystancji izolacji obwodów",
          "Badanie rezystancji uziemienia", "Badanie skuteczności przeciwporażeniowej"},
         {"Informacje o badaniach", "Wykonawca", "Zakres pomiarów"},
         {"Badanie działania wyłączników różnicowoprądowych", "Badanie rezystancji izolacji obwodów",
          "Badanie rezystancji uziemienia", "Badanie skuteczności przeciwporażeniowej", "Orzeczenie",
          "Strona główna protokołu"}},
        {"PvProtocolEditor",
         windows.pvProtocolEditor,
         "Protokół z pomiarów ochronnych instalacji fotowoltaicznej",
         headerLabels,
         {"Badanie działania wyłączników różnicowoprądowych", "Badanie rezystancji izolacji obwodów AC",
          "Badanie rezystancji izolacji obwodów DC", "Badanie rezystancji uziemienia",
          "Badanie skuteczności przeciwporażeniowej", "Badanie wyłącznika P.Poż. DC",
          "Kontrola ciągłości przewodów wyrównawczych", "Kontrola ograniczników przepięć AC",
          "Kontrola ograniczników przepięć DC", "Kontrola oznakowania i identyfikacji DC i AC",
          "Kontrola połączeń AC", "Kontrola połączeń DC", "Lista inwerterów fotowoltaicznych"},
         {"Informacje o badaniach", "Informacje o sieci AC", "Oględziny instalacji", "Pomiary elektryczne",
          "Wykonawca", "Zakres kontroli"},
         {"Badanie działania wyłączników różnicowoprądowych", "Badanie rezystancji izolacji obwodów AC",
          "Badanie rezystancji izolacji obwodów DC", "Badanie rezystancji uziemienia",
          "Badanie skuteczności przeciwporażeniowej", "Badanie wyłącznika P.Poż. DC", "Lista inwerterów PV",
          "Orzeczenie", "Strona główna protokołu"}},
        {"InstrumentChooser", windows.instrumentChooser, "Dostępne przyrządy pomiarowe", {}, {}, {}, {}},
        {"InsulationPointDialog",
         windows.insulationPointDialog,
         "Nowy punkt [Badanie rezystancji obwodów]",
         {"Badany punkt", "L1-L2", "L1-L3", "L1-N", "L1-PE", "L2-L3", "L2-N", "L2-PE", "L3-N", "L3-PE",
          "N-PE", "Ocena", "Ra", "Rezystancja między żyłami", "Uiso", "[MΩ]", "[V]"},
         {"Automatycznie wstaw wartość domyślną"},
         {},
         {}},
        {"ShockProtectionPointDialog",
         windows.shockProtectionPointDialog,
         "Nowy punkt [Badanie skuteczności przeciwporażeniowej]",
         {"Badany punkt", "Ia", "In", "Ocena", "Typ", "Wyłącznik", "Za", "Zs L-N", "[A]", "[Ω]"},
         {"Losowo"},
         {},
         {}},
        {"ZsRangeDialog",
         windows.zsRangeDialog,
         "Ustaw zakres Zs L-N [Ω]",
         {"Koniec", "Początek", "Ω"},
         {},
         {},
         {}},
        {"RcdPointDialog",
         windows.rcdPointDialog,
         "Nowy punkt [Badanie działania wyłączników różnicowoprądowych]",
         {"Badany punkt", "Ia", "IΔn", "Kontrola testu", "Ocena", "RCD", "Rs", "Ta", "Trcd", "Typ", "Ud",
          "[V]", "[mA]", "[ms]", "[Ω]"},
         {},
         {},
         {}},
        {"EarthingPointDialog",
         windows.earthingPointDialog,
         "Nowy punkt [Badanie rezystancji uziemienia]",
         {"Badany punkt", "Ciągłość", "Ocena", "Ra", "Rs", "Rs'", "[Ω]", "kg"},
         {},
         {},
         {}},
        {"CorrectionFactorHelp",
         windows.correctionFactorHelp,
         "Pomoc [Współczynnik korekcyjny]",
         {},
         {},
         {},
         {}},
        {"PvInverterDialog",
         windows.pvInverterDialog,
         "Inwerter fotowoltaiczny",
         {"Ilość wejść MPPT", "Moc znamionowa", "Model/Typ", "Napięcie AC", "Ocena", "Producent inwertera",
          "V", "kW"},
         {},
         {},
         {}},
        {"DcInsulationPointDialog",
         windows.dcInsulationPointDialog,
         "Badanie rezystancji izolacji obwodów DC",
         {"Badany obwód", "MINUS - PE", "Ocena", "PLUS - PE", "Ra", "Rezystancja między żyłami", "Uiso",
          "[MΩ]", "[V]"},
         {"Automatycznie wstaw wartość domyślną"},
         {"Wartości domyślne"},
         {}},
        {"DcFireSwitchDialog",
         windows.dcFireSwitchDialog,
         "Wyłącznik P.Poż.",
         {"Nazwa wyłącznika", "Ocena", "Poprawność rozłączenia obwodu DC"},
         {},
         {},
         {}},
        {"SwitchboardsWindow",
         windows.switchboards,
         "Rozdzielnice elektryczne",
         {"Lista rozdzielnic elektrycznych", "Opisy modułów rozdzielnicy do wydruku z podziałem na",
          "Opisy rozdzielnicy (rozpiska)"},
         {},
         {"Wyszukiwanie"},
         {"1-modułowe", "2-modułowe", "3-modułowe", "4-modułowe"}},
        {"SwitchboardDialog",
         windows.switchboardDialog,
         "Rozdzielnica elektryczna",
         {"Ilość zajmowanych pól przez moduł", "Numer obwodu", "Opis", "Oznaczenie", "Parametrty modułu",
          "Typ pola"},
         {},
         {},
         {}},
        {"PhotoDocumentationWindow",
         windows.photoDocumentation,
         "Dokumentacja robót elektrycznych",
         {"Lista robót elektrycznych", "Zawartość dokumentów roboty elektrycznej"},
         {},
         {"Wyszukiwanie"},
         {}},
        {"FolderChooser",
         windows.folderChooser,
         "Wybierz folder do skopiowania",
         {"Wybierz folder", "Zawartość folderu"},
         {},
         {},
         {}},
        {"CopyProgressWindow", windows.copyProgress, "Kopiowanie pliku", {"Kopiowanie pliku..."}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // `ASSERT_NE` ends the whole test on a null window, so no later case is checked after one
        // window fails to be made.
        ASSERT_NE(c.window, nullptr);
        EXPECT_EQ(c.window->windowTitle(), c.caption);
        // Label texts are taken as they are, markup included, so a label's text must match its
        // expected string character for character.
        EXPECT_EQ(line(textsOf<QLabel>(c.window, [](const QLabel* l) { return l->text(); })), line(c.labels));
        // Removes every '&' mnemonic marker, so a button text of "&Losowo" compares as "Losowo". A
        // doubled "&&" loses both characters.
        const auto buttonText = [](const QAbstractButton* b) { return QString(b->text()).remove('&'); };
        // Check boxes and radio buttons are merged into one list and compared together with
        // `checkBoxes`.
        EXPECT_EQ(
            line(textsOf<QCheckBox>(c.window, buttonText) + textsOf<QRadioButton>(c.window, buttonText)),
            line(c.checkBoxes));
        // A group box's text is its title, not a child label, so it needs its own accessor.
        EXPECT_EQ(line(textsOf<QGroupBox>(c.window, [](const QGroupBox* g) { return g->title(); })),
                  line(c.groups));
        // Tab texts belong to the `QTabWidget` rather than to child widgets, so they are read page
        // by page, with the same own-window filter as `textsOf`.
        QStringList tabs;
        for (const QTabWidget* pages : c.window->findChildren<QTabWidget*>())
            if (pages->window() == c.window)
                for (int i = 0; i < pages->count(); ++i)
                    tabs << pages->tabText(i);
        // Removes repeated texts across several tab widgets of one window. The list is not sorted
        // here because `line` sorts it before comparing.
        tabs.removeDuplicates();
        EXPECT_EQ(line(tabs), line(c.tabs));
    }
}

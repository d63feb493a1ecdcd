/*
 * Builds the PV protocol editor on the shared ProtocolEditor base: seven sheets in the PV order,
 * the header groups, an AC network group, and six inspection items, each with a tick and a result
 * box. loadExtra and readExtra move the inspection ticks and results between these widgets and the
 * header's inspections and results arrays, using the same item index. The sheet ticks that
 * addSheets creates are placed here: the first (the inverter list) goes in the right column and
 * the rest in the measurements group.
 */
#include "installation/protocols/PvProtocolEditor.h"

#include "common/LabelledInput.h"
#include "installation/protocols/SheetColumns.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Builds the sheet list's hints from the three given captions, plus move-up and move-down hints
// that are the same for every sheet.
SheetList::Hints hints(const char* add, const char* remove, const char* edit)
{
    return {QString::fromUtf8(add), QString::fromUtf8(remove), QString::fromUtf8(edit),
            QStringLiteral("Przesuń w górę"), QStringLiteral("Przesuń w dół")};
}

// Captions in the item order of header.inspections; item i gets the objects inspectionTick and
// inspectionResult numbered i + 1.
const char* const inspectionCaptions[inspectionCount] = {"Kontrola połączeń DC",
                                                         "Kontrola ograniczników przepięć DC",
                                                         "Kontrola połączeń AC",
                                                         "Kontrola ograniczników przepięć AC",
                                                         "Kontrola oznakowania i identyfikacji DC i AC",
                                                         "Kontrola ciągłości przewodów wyrównawczych"};

} // namespace

PvProtocolEditor::PvProtocolEditor(InstrumentChooser& chooser, QWidget* parent)
    : ProtocolEditor(ProtocolRecord::pv(), chooser, parent)
{
    setObjectName(QStringLiteral("pvProtocolEditor"));
    setWindowTitle(QStringLiteral("Protokół z pomiarów ochronnych instalacji fotowoltaicznej"));

    constexpr ProtocolKind pv = ProtocolKind::Pv;
    // This order sets the sheet indices: 0 is the inverter list, and 1 to 6 are the measurements
    // that the printout's CHECK_ variables and data-set names refer to by index.
    addSheets(
        {{pv, SheetKind::PvInverters, PvInverterColumns(),
          hints("Dodaj nowy inwerter", "Usuń inwerter z listy", "Edytuj inwerter")},
         {pv, SheetKind::DcInsulation, DcInsulationColumns(),
          hints("Dodaj nowy obwód", "Usuń obwód z listy", "Edytuj obwód")},
         {pv, SheetKind::DcFireSwitch, DcFireSwitchColumns(),
          hints("Dodaj nowy wyłącznik P.Poż. DC do listy", "Usuń wyłącznik z listy", "Edycja wyłącznika")},
         {pv, SheetKind::Insulation, InsulationColumns(QStringLiteral("Badany obwód")),
          hints("Dodaj nowy obwód AC", "Usuń obwód", "Edycja obwodu")},
         {pv, SheetKind::ShockProtection, ShockProtectionColumns(),
          hints("Dodaj nowy punkt", "Usuń z listy", "Edycja punktu")},
         {pv, SheetKind::RcdTest, RcdTestColumns(),
          hints("Dodaj nowy obwód", "Usuń z listy", "Edycja obwodu")},
         {pv, SheetKind::Earthing, EarthingColumns(),
          hints("Dodaj nowy punkt", "Usuń z listy", "Edycja punktu")}});

    QWidget* contractor = contractorGroup();
    QWidget* issue = issueGroup();
    QWidget* tests = testsGroup();
    QWidget* network =
        formGroup(QStringLiteral("Informacje o sieci AC"),
                  {{QStringLiteral("Układ sieci"), textInput(HeaderText::NetworkSystem)},
                   {QStringLiteral("Napięcie znamionowe sieci"),
                    withUnit(HeaderText::NominalVoltage, QStringLiteral("V"))},
                   {QStringLiteral("Częstotliwość"), withUnit(HeaderText::Frequency, QStringLiteral("Hz"))},
                   {QStringLiteral("Napięcie długotrwałe dopuszczalne"),
                    withUnit(HeaderText::AllowedVoltage, QStringLiteral("V"))},
                   {QStringLiteral("Maksymalny czas wyłączenia"),
                    withUnit(HeaderText::DisconnectTime, QStringLiteral("s"))}});
    // The nominal voltage stays left-aligned here, as typed.
    textInput(HeaderText::NominalVoltage)->setAlignment(Qt::AlignLeft);

    auto* inspections = new QGroupBox(QStringLiteral("Oględziny instalacji"), mainPage());
    auto* inspectionGrid = new QGridLayout(groupArea(inspections));
    inspectionGrid->setVerticalSpacing(3);
    inspectionGrid->setContentsMargins(8, 4, 8, 4);
    for (int i = 0; i < inspectionCount; ++i) {
        auto* tick = new QCheckBox(QString::fromUtf8(inspectionCaptions[i]), inspections);
        tick->setObjectName(QStringLiteral("inspectionTick%1").arg(i + 1));
        auto* result = new QComboBox(inspections);
        result->setObjectName(QStringLiteral("inspectionResult%1").arg(i + 1));
        result->addItems({QStringLiteral("Pozytywny"), QStringLiteral("Negatywny")});
        // -1 leaves no result chosen; a ticked item saved this way prints empty in the protocol.
        result->setCurrentIndex(-1);
        result->setEnabled(false);
        result->setToolTip(QStringLiteral("Wynik kontroli"));
        result->setAccessibleName(tick->text());
        // The result keeps its choice while its item is unticked.
        connect(tick, &QCheckBox::toggled, result, &QComboBox::setEnabled);
        inspectionGrid->addWidget(tick, i, 0);
        inspectionGrid->addWidget(result, i, 1);
        m_inspections << tick;
        m_results << result;
    }
    auto* measurements = new QGroupBox(QStringLiteral("Pomiary elektryczne"), mainPage());
    auto* measurementColumn = new QVBoxLayout(measurements);
    measurementColumn->setSpacing(3);
    measurementColumn->setContentsMargins(8, 4, 8, 4);
    // Starts at 1 because tick 0, the inverter list, sits in the right column instead.
    for (int i = 1; i < m_sheetTicks.size(); ++i)
        measurementColumn->addWidget(m_sheetTicks.at(i));
    measurementColumn->addStretch();
    auto* range = new QGroupBox(QStringLiteral("Zakres kontroli"), mainPage());
    auto* rangeRow = new QHBoxLayout(range);
    rangeRow->addWidget(inspections, 1);
    rangeRow->addWidget(measurements, 1);

    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(m_numberLabel, 1);
    numberRow->addWidget(m_printButton);

    auto* left = new QVBoxLayout;
    left->addWidget(contractor);
    left->addWidget(tests);
    auto* right = new QVBoxLayout;
    right->addWidget(issue);
    right->addLayout(numberRow);
    right->addWidget(network);
    right->addStretch();
    right->addWidget(m_sheetTicks.at(0)); // the inverter list, between the network and the checks
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(right, 1);
    auto* page = new QVBoxLayout(mainPage());
    page->addLayout(top);
    page->addWidget(range, 1);

    resize(1152, 693);
}

void PvProtocolEditor::loadExtra(const ProtocolHeader& header)
{
    // toggled fires only on a change, so each box is disabled and each tick cleared first; the
    // next loop's setChecked(true) then emits toggled and re-enables exactly the ticked items.
    for (int i = 0; i < inspectionCount; ++i) {
        m_results.at(i)->setEnabled(false);
        m_inspections.at(i)->setChecked(false);
    }
    for (int i = 0; i < inspectionCount; ++i)
        m_inspections.at(i)->setChecked(header.inspections[size_t(i)]);
    // Set whether or not the item is ticked; an index of -1 clears the choice.
    for (int i = 0; i < inspectionCount; ++i)
        m_results.at(i)->setCurrentIndex(header.results[size_t(i)]);
}

void PvProtocolEditor::readExtra(ProtocolHeader& header) const
{
    for (int i = 0; i < inspectionCount; ++i) {
        header.inspections[size_t(i)] = m_inspections.at(i)->isChecked();
        // Stored even for unticked items; the printout ignores the result of an unticked item.
        header.results[size_t(i)] = m_results.at(i)->currentIndex();
    }
}

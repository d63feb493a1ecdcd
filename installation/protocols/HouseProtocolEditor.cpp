/*
 * Builds the house protocol window on top of ProtocolEditor. The base constructor has already made
 * the header inputs, the verdict page, the buttons and the number label. This constructor
 * registers the four sheets, sets the key filters of the network inputs, and lays out the main
 * page: the shared groups, a side column with the range ticks, and the network row underneath.
 * addSheets must come first, because it creates the ticks that fill the "Zakres pomiarów" box.
 */
#include "installation/protocols/HouseProtocolEditor.h"

#include "common/InputRules.h"
#include "common/LabelledInput.h"
#include "installation/protocols/SheetColumns.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

HouseProtocolEditor::HouseProtocolEditor(InstrumentChooser& chooser, QWidget* parent)
    : ProtocolEditor(ProtocolRecord::house(), chooser, parent)
{
    setObjectName(QStringLiteral("houseProtocolEditor"));
    setWindowTitle(QStringLiteral("Protokół z pomiarów ochronnych instalacji elektrycznej"));

    const SheetList::Hints hints = {QStringLiteral("Dodaj nowy punkt"), QStringLiteral("Usuń z tabeli"),
                                    QStringLiteral("Edycja punktu"), QStringLiteral("Przesuń wpis w górę"),
                                    QStringLiteral("Przesuń wpis w dół")};
    // addSheets pairs setups.at(i) with the i-th sheet of ProtocolRecord::house(), so this order
    // must follow the record's sheet order. Only the insulation setup passes the trailing true.
    addSheets({{ProtocolKind::House, SheetKind::Insulation, InsulationColumns(QStringLiteral("Badany punkt")),
                hints, true},
               {ProtocolKind::House, SheetKind::ShockProtection, ShockProtectionColumns(), hints},
               {ProtocolKind::House, SheetKind::RcdTest, RcdTestColumns(), hints},
               {ProtocolKind::House, SheetKind::Earthing, EarthingColumns(), hints}});

    verdictInput()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    InputRules::capitals(textInput(HeaderText::NetworkSystem));
    InputRules::DigitKeyFilter(textInput(HeaderText::Frequency));
    InputRules::DigitKeyFilter(textInput(HeaderText::AllowedVoltage));
    InputRules::DecimalKeyFilter(textInput(HeaderText::DisconnectTime));

    // Each group helper builds a new widget and moves the shared inputs into it, so each is called
    // exactly once.
    QWidget* contractor = contractorGroup();
    QWidget* issue = issueGroup();
    QWidget* tests = testsGroup();

    auto* network = new QWidget(mainPage());
    auto* networkRow = new QHBoxLayout(network);
    networkRow->setContentsMargins(0, 0, 0, 0);
    const QList<std::tuple<HeaderText, QString, QString>> networkInputs = {
        {HeaderText::NetworkSystem, QStringLiteral("Układ sieci"), QString()},
        {HeaderText::NominalVoltage, QStringLiteral("Napięcie znamionowe sieci"), QStringLiteral("V")},
        {HeaderText::Frequency, QStringLiteral("Częstotliwość"), QStringLiteral("Hz")},
        {HeaderText::AllowedVoltage, QStringLiteral("Napięcie długotrwałe dopuszczalne"),
         QStringLiteral("V")},
        {HeaderText::DisconnectTime, QStringLiteral("Maksymalny czas wyłączenia"), QStringLiteral("s")}};
    // Each caption is tied to its input; an input with a unit goes in through its withUnit box so
    // the unit sits on its right, and stretch 1 shares the row's spare width among the fields.
    for (const auto& [t, label, unit] : networkInputs) {
        auto* caption = new QLabel(label, network);
        tieLabel(caption, textInput(t));
        networkRow->addWidget(caption);
        networkRow->addWidget(unit.isEmpty() ? textInput(t) : withUnit(t, unit), 1);
    }

    QLineEdit* nominal = textInput(HeaderText::NominalVoltage);
    // Wide enough for a three-phase value such as "3x230/400 V", plus 12 pixels of room.
    nominal->setMinimumWidth(nominal->fontMetrics().horizontalAdvance(QStringLiteral("3x230/400 V")) + 12);

    auto* range = new QGroupBox(QStringLiteral("Zakres pomiarów"), mainPage());
    auto* rangeColumn = new QVBoxLayout(range);
    // m_sheetTicks holds one tick per sheet in sheet order, made by addSheets above.
    for (QCheckBox* tick : m_sheetTicks)
        rangeColumn->addWidget(tick);
    rangeColumn->addStretch();

    auto* side = new QVBoxLayout;
    side->addWidget(issue);
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(m_numberLabel, 1);
    numberRow->addWidget(m_printButton);
    side->addLayout(numberRow);
    side->addWidget(range, 1);

    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(contractor);
    left->addWidget(tests);
    // Stretch factors 3 and 2 give the contractor and tests column three fifths of the width and
    // the side column two fifths.
    top->addLayout(left, 3);
    top->addLayout(side, 2);
    auto* page = new QVBoxLayout(mainPage());
    page->addLayout(top, 1);
    page->addWidget(network);

    resize(1203, 550);
}

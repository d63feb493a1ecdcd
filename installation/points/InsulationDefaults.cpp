/*
 * Builds the group of insulation defaults: a check box across the top row, then three label, input
 * and unit triples side by side below it. The dialogs that hold the group use autoFillBox to
 * decide whether to fill an input. They then read the current values through resistance, ra and
 * uiso when the user presses Enter. fitColumns has to be called with the sheet so each default is
 * no longer than the column it is copied into. The getters read the widgets' text at the time of
 * the call; the group keeps no copy of its own.
 */
#include "installation/points/InsulationDefaults.h"

#include "common/InputRules.h"
#include "common/LabelledInput.h"
#include "installation/points/PointDialog.h"
#include "store/ProtocolLayouts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {
const QString megaohms = QStringLiteral("[MΩ]");
} // namespace

InsulationDefaults::InsulationDefaults(const QString& title, const QString& initialUiso, QWidget* parent)
    : QGroupBox(title, parent)
{
    setObjectName(QStringLiteral("insulationDefaults"));
    // Without a title the group is only a line above the defaults.
    if (title.isEmpty())
        setFlat(true);

    m_autoFill = new QCheckBox(QStringLiteral("Automatycznie wstaw wartość domyślną"), this);
    m_autoFill->setObjectName(QStringLiteral("autoDefaultsBox"));
    // Auto-fill starts ticked for each new group.
    m_autoFill->setChecked(true);
    m_resistance = PointInputs::line(this, QStringLiteral("defaultResistanceInput"), true);
    // The resistance default is free text that starts as ">100" and is copied into inputs as
    // written.
    m_resistance->setText(QStringLiteral(">100"));
    m_resistance->setToolTip(PointInputs::betweenConductorsTip);
    // Ra and Uiso are editable lists, so a value that is not offered can be typed. typedList
    // selects the item equal to the given text. For Uiso, initialUiso "500" selects the second
    // item and "1000" the third.
    m_ra = PointInputs::typedList(this, QStringLiteral("defaultRaInput"),
                                  {QStringLiteral("0,5"), QStringLiteral("1,0")}, QStringLiteral("1,0"));
    m_ra->setToolTip(PointInputs::insulationRaTip);
    m_uiso = PointInputs::typedList(this, QStringLiteral("defaultUisoInput"),
                                    {QStringLiteral("250"), QStringLiteral("500"), QStringLiteral("1000")},
                                    initialUiso);
    m_uiso->setToolTip(PointInputs::uisoTip);

    auto* grid = new QGridLayout(groupArea(this));
    grid->addWidget(m_autoFill, 0, 0, 1, 9);
    // Each triple takes three grid columns: the label at column × 3, the input at +1 and the unit
    // at +2. Uiso (column 2) lands in grid columns 6 to 8, so the check box spans all 9 columns.
    const QList<std::tuple<QString, QWidget*, QString>> inputs{
        {QStringLiteral("Rezystancja między żyłami"), m_resistance, megaohms},
        {QStringLiteral("Ra"), m_ra, megaohms},
        {QStringLiteral("Uiso"), m_uiso, QStringLiteral("[V]")},
    };
    int column = 0;
    for (const auto& [label, input, unit] : inputs) {
        auto* caption = new QLabel(label, this);
        tieLabel(caption, input);
        grid->addWidget(caption, 1, column * 3, Qt::AlignRight);
        grid->addWidget(input, 1, column * 3 + 1);
        grid->addWidget(new QLabel(unit, this), 1, column * 3 + 2);
        ++column;
    }
}

// The dialogs append this list after their bound inputs in the Tab chain, so the order here is the
// Tab order.
QList<QWidget*> InsulationDefaults::inputs() const
{
    return {m_autoFill, m_resistance, m_ra, m_uiso};
}

QString InsulationDefaults::resistance() const
{
    return m_resistance->text();
}

QString InsulationDefaults::ra() const
{
    // For an editable combo box currentText is the edit text, so a typed value is returned even
    // when it is not one of the items.
    return m_ra->currentText();
}

QString InsulationDefaults::uiso() const
{
    return m_uiso->currentText();
}

void InsulationDefaults::fitColumns(const FieldList& sheet, const QString& resistanceColumn)
{
    // The Ra and Uiso lists have line edits because typedList made them editable. They are fitted
    // against the InsulationRa and TestVoltage columns of the given sheet.
    InputRules::fitColumn(m_resistance, sheet, resistanceColumn);
    InputRules::fitColumn(m_ra->lineEdit(), sheet, PointColumn::InsulationRa);
    InputRules::fitColumn(m_uiso->lineEdit(), sheet, PointColumn::TestVoltage);
}

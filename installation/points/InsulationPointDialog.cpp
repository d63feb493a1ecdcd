/*
 * Builds the insulation-point dialog. The point spans the first row and the ten conductor pairs
 * fill rows 1 to 4, three to a row. Ra and Uiso sit beside the last pair in row 4, and the verdict
 * is in row 5. Every measurement input is bound, counted for OK, and filled on Enter from the
 * untitled InsulationDefaults group while that group's box is ticked. The group goes into
 * lowerArea below the inputs.
 */
#include "installation/points/InsulationPointDialog.h"

#include "common/LabelledInput.h"
#include "installation/points/InsulationDefaults.h"
#include "store/ProtocolLayouts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString megaohms = QStringLiteral("[MΩ]");

// Ties a sheet column to the label shown for it.
struct Conductors
{
    QLatin1StringView column;
    const char* label;
};
// Three to a row, in the order of the sheet's columns.
const Conductors conductorPairs[] = {
    {PointColumn::L1L2, "L1-L2"}, {PointColumn::L2L3, "L2-L3"}, {PointColumn::L1L3, "L1-L3"},
    {PointColumn::L1N, "L1-N"},   {PointColumn::L2N, "L2-N"},   {PointColumn::L3N, "L3-N"},
    {PointColumn::L1PE, "L1-PE"}, {PointColumn::L2PE, "L2-PE"}, {PointColumn::L3PE, "L3-PE"},
    {PointColumn::NPE, "N-PE"},
};

} // namespace

InsulationPointDialog::InsulationPointDialog(QWidget* parent)
    : PointDialog(QStringLiteral("Nowy punkt [Badanie rezystancji obwodów]"),
                  TableLayouts::insulationPoints(), parent)
{
    setObjectName(QStringLiteral("insulationPointDialog"));

    auto* point = PointInputs::line(this, QStringLiteral("pointInput"));
    point->setMinimumWidth(300);
    QGridLayout* grid = inputGrid();
    auto* pointLabel = new QLabel(QStringLiteral("Badany punkt"), this);
    tieLabel(pointLabel, point);
    grid->addWidget(pointLabel, 0, 0, Qt::AlignRight);
    // The point spans grid columns 1 to 5, as wide as the three label and input pairs below it,
    // which take columns 0 to 5.
    grid->addWidget(point, 0, 1, 1, 5);
    bindCounted(PointColumn::Point, point);

    // The empty title makes the group flat. Uiso's default starts at "500".
    m_defaults = new InsulationDefaults(QString(), QStringLiteral("500"), this);
    // One default resistance fills all ten pair inputs, and it is fitted only to the L1-L2 column.
    m_defaults->fitColumns(TableLayouts::insulationPoints(), PointColumn::L1L2);
    QList<QLineEdit*> resistances;
    int index = 0;
    // Pair index i goes to row 1 + i / 3, column i % 3. N-PE (index 9) lands at row 4, column 0,
    // so Ra and Uiso fill row 4 beside it.
    for (const Conductors& pair : conductorPairs) {
        const QString column = pair.column;
        // The object name is the column name without its first character, followed by "Input".
        auto* input = PointInputs::line(this, column.mid(1) + QStringLiteral("Input"), true);
        // The first pair has no tooltip of its own.
        placeInput(1 + index / 3, index % 3, QString::fromLatin1(pair.label), input, megaohms,
                   index == 0 ? QString() : PointInputs::betweenConductorsTip);
        bindCounted(column, input);
        // The lambda reads the default when Enter is pressed, not when the dialog is built.
        fillOnEnter(input, m_defaults->autoFillBox(), [this] { return m_defaults->resistance(); });
        ++index;
    }
    auto* ra = PointInputs::line(this, QStringLiteral("raInput"), true);
    placeInput(4, 1, QStringLiteral("Ra"), ra, megaohms, PointInputs::insulationRaTip);
    bindCounted(PointColumn::InsulationRa, ra);
    fillOnEnter(ra, m_defaults->autoFillBox(), [this] { return m_defaults->ra(); });
    auto* uiso = PointInputs::line(this, QStringLiteral("uisoInput"), true);
    placeInput(4, 2, QStringLiteral("Uiso"), uiso, QStringLiteral("[V]"), PointInputs::uisoTip);
    bindCounted(PointColumn::TestVoltage, uiso);
    fillOnEnter(uiso, m_defaults->autoFillBox(), [this] { return m_defaults->uiso(); });

    auto* verdict = PointInputs::pickList(this, QStringLiteral("verdictInput"), PointInputs::verdicts);
    placeInput(5, 0, QStringLiteral("Ocena"), verdict);
    bindCounted(PointColumn::Verdict, verdict);

    lowerArea()->addWidget(m_defaults);
    // The point, the inputs in reading order, the verdict, then the defaults below them.
    tabThroughBoundInputs(m_defaults->inputs());
}

#include "installation/points/InsulationPointDialog.h"

#include "installation/points/InsulationDefaults.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString megaohms = QStringLiteral("[MΩ]");

struct Conductors
{
    const char* column;
    const char* label;
};
// Three to a row, in the order of the sheet's columns.
const Conductors conductorPairs[] = {
    {"_L1L2", "L1-L2"}, {"_L2L3", "L2-L3"}, {"_L1L3", "L1-L3"}, {"_L1N", "L1-N"},   {"_L2N", "L2-N"},
    {"_L3N", "L3-N"},   {"_L1PE", "L1-PE"}, {"_L2PE", "L2-PE"}, {"_L3PE", "L3-PE"}, {"_NPE", "N-PE"},
};

} // namespace

InsulationPointDialog::InsulationPointDialog(QWidget* parent)
    : PointDialog(QStringLiteral("Nowy punkt [Badanie rezystancji obwodów]"), parent)
{
    setObjectName(QStringLiteral("insulationPointDialog"));

    auto* point = PointInputs::line(this, QStringLiteral("pointInput"));
    point->setMinimumWidth(300);
    QGridLayout* grid = inputGrid();
    auto* pointLabel = new QLabel(QStringLiteral("Badany punkt"), this);
    pointLabel->setBuddy(point);
    grid->addWidget(pointLabel, 0, 0, Qt::AlignRight);
    grid->addWidget(point, 0, 1, 1, 5);
    bindCounted(QStringLiteral("_point"), point);

    m_defaults = new InsulationDefaults(QString(), QStringLiteral("500"), this);
    QList<QLineEdit*> resistances;
    int index = 0;
    for (const Conductors& pair : conductorPairs) {
        const QString column = QString::fromLatin1(pair.column);
        auto* input = PointInputs::line(this, column.mid(1) + QStringLiteral("Input"), true);
        // The first pair has no tooltip of its own.
        placeInput(1 + index / 3, index % 3, QString::fromLatin1(pair.label), input, megaohms,
                   index == 0 ? QString() : PointInputs::betweenConductorsTip);
        bindCounted(column, input);
        fillOnEnter(input, m_defaults->autoFillBox(), [this] { return m_defaults->resistance(); });
        ++index;
    }
    auto* ra = PointInputs::line(this, QStringLiteral("raInput"), true);
    placeInput(4, 1, QStringLiteral("Ra"), ra, megaohms, PointInputs::insulationRaTip);
    bindCounted(QStringLiteral("_ra"), ra);
    fillOnEnter(ra, m_defaults->autoFillBox(), [this] { return m_defaults->ra(); });
    auto* uiso = PointInputs::line(this, QStringLiteral("uisoInput"), true);
    placeInput(4, 2, QStringLiteral("Uiso"), uiso, QStringLiteral("[V]"), PointInputs::uisoTip);
    bindCounted(QStringLiteral("_uiso"), uiso);
    fillOnEnter(uiso, m_defaults->autoFillBox(), [this] { return m_defaults->uiso(); });

    auto* verdict = PointInputs::pickList(this, QStringLiteral("verdictInput"), PointInputs::verdicts);
    placeInput(5, 0, QStringLiteral("Ocena"), verdict);
    bindCounted(QStringLiteral("_ocena"), verdict);

    lowerArea()->addWidget(m_defaults);
    // The point, the inputs in reading order, the verdict, then the defaults.
    tabThroughBoundInputs();
    setTabOrder(verdict, m_defaults->autoFillBox());
    setTabOrder(m_defaults->uisoInput(), okButton());
}

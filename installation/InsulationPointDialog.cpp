/*
 * Builds the form for one insulation-resistance point. It holds a point name, ten conductor-pair
 * readings in megaohms laid out three to a row, Ra, Uiso and a verdict picked from a list, each
 * bound to a column whose name starts with an underscore. Below the line, a checkbox and three
 * default inputs are handed to fillOnEnter for the readings, Ra and Uiso. m_inputs keeps each
 * bound line input in the order it was placed: index 0 is the point, 1 to 10 are the pairs, then
 * Ra and Uiso. The default filling and the tab order rely on that order.
 */
#include "installation/InsulationPointDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString megaohms = QStringLiteral("[MΩ]");
// Two blanks before the dash, as the program has always shown it.
const QString betweenConductorsTip = QStringLiteral("Rezystancja między żyłami  - [MΩ]");
const QString raTip = QStringLiteral("Ra [MΩ] - Wymagana wartość rezystancji izolacji");
const QString uisoTip = QStringLiteral("Uiso [V] - Napięcie probiercze prądu stałego");

// column is the bound column name and label the caption. The input's object name is the column
// without its leading underscore plus "Input", as in "L1L2Input".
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
    bind(QStringLiteral("_point"), point);
    m_inputs.append({QStringLiteral("_point"), point});

    // index runs from 0 to 9. Row 1 + index / 3 and column index % 3 fill rows 1 to 4, leaving
    // N-PE alone at row 4, column 0, which is why Ra and Uiso take columns 1 and 2 of that row.
    int index = 0;
    for (const Conductors& pair : conductorPairs) {
        const QString column = QString::fromLatin1(pair.column);
        auto* input = PointInputs::line(this, column.mid(1) + QStringLiteral("Input"), true);
        // The first pair has no tooltip of its own.
        placeInput(1 + index / 3, index % 3, QString::fromLatin1(pair.label), input, megaohms,
                   index == 0 ? QString() : betweenConductorsTip);
        bind(column, input);
        m_inputs.append({column, input});
        ++index;
    }
    auto* ra = PointInputs::line(this, QStringLiteral("raInput"), true);
    placeInput(4, 1, QStringLiteral("Ra"), ra, megaohms, raTip);
    bind(QStringLiteral("_ra"), ra);
    m_inputs.append({QStringLiteral("_ra"), ra});
    auto* uiso = PointInputs::line(this, QStringLiteral("uisoInput"), true);
    placeInput(4, 2, QStringLiteral("Uiso"), uiso, QStringLiteral("[V]"), uisoTip);
    bind(QStringLiteral("_uiso"), uiso);
    m_inputs.append({QStringLiteral("_uiso"), uiso});

    // The verdict is bound but not added to m_inputs, so the loops over m_inputs below leave it
    // out; it is counted for OK and put in the tab order separately.
    m_verdict = PointInputs::pickList(this, QStringLiteral("verdictInput"), PointInputs::verdicts);
    placeInput(5, 0, QStringLiteral("Ocena"), m_verdict);
    bind(QStringLiteral("_ocena"), m_verdict);

    for (const auto& [column, input] : m_inputs)
        countForOk(input);
    countForOk(m_verdict);

    // Default values, below the line.
    QGridLayout* lower = lowerGrid();
    m_autoDefaults = new QCheckBox(QStringLiteral("Automatycznie wstaw wartość domyślną"), this);
    m_autoDefaults->setObjectName(QStringLiteral("autoDefaultsBox"));
    m_autoDefaults->setChecked(true);
    lower->addWidget(m_autoDefaults, 0, 0, 1, 6);
    m_defaultResistance = PointInputs::line(this, QStringLiteral("defaultResistanceInput"), true);
    m_defaultResistance->setText(QStringLiteral(">100"));
    m_defaultResistance->setToolTip(betweenConductorsTip);
    m_defaultRa =
        PointInputs::typedList(this, QStringLiteral("defaultRaInput"),
                               {QStringLiteral("0,5"), QStringLiteral("1,0")}, QStringLiteral("1,0"));
    m_defaultRa->setToolTip(raTip);
    m_defaultUiso = PointInputs::typedList(
        this, QStringLiteral("defaultUisoInput"),
        {QStringLiteral("250"), QStringLiteral("500"), QStringLiteral("1000")}, QStringLiteral("500"));
    m_defaultUiso->setToolTip(uisoTip);
    const QList<std::tuple<QString, QWidget*, QString>> defaults{
        {QStringLiteral("Rezystancja między żyłami"), m_defaultResistance, megaohms},
        {QStringLiteral("Ra"), m_defaultRa, megaohms},
        {QStringLiteral("Uiso"), m_defaultUiso, QStringLiteral("[V]")},
    };
    // Each default takes three grid columns (caption, input, unit), so column × 3 places them at
    // columns 0, 3 and 6 of row 1.
    int column = 0;
    for (const auto& [label, input, unit] : defaults) {
        auto* caption = new QLabel(label, this);
        caption->setBuddy(input);
        lower->addWidget(caption, 1, column * 3, Qt::AlignRight);
        lower->addWidget(input, 1, column * 3 + 1);
        lower->addWidget(new QLabel(unit, this), 1, column * 3 + 2);
        ++column;
    }

    // Indexes 1 to 10 of m_inputs are the ten conductor pairs, as appended above. Each lambda
    // reads the default when it runs, so a default changed later applies to later fills.
    for (qsizetype i = 1; i <= 10; ++i)
        fillOnEnter(m_inputs[i].second, m_autoDefaults, [this] { return m_defaultResistance->text(); });
    fillOnEnter(ra, m_autoDefaults, [this] { return m_defaultRa->currentText(); });
    fillOnEnter(uiso, m_autoDefaults, [this] { return m_defaultUiso->currentText(); });

    // Tab order: the point, then the inputs in reading order, the verdict, the defaults.
    QWidget* previous = point;
    // Starting at 1 skips the point, which is already previous. The chain then runs through the
    // pairs, Ra and Uiso in the order they were appended.
    for (qsizetype i = 1; i < m_inputs.size(); ++i) {
        setTabOrder(previous, m_inputs[i].second);
        previous = m_inputs[i].second;
    }
    for (QWidget* next :
         std::initializer_list<QWidget*>{m_verdict, m_autoDefaults, m_defaultResistance, m_defaultRa,
                                         m_defaultUiso, okButton(), cancelButton()}) {
        setTabOrder(previous, next);
        previous = next;
    }
}

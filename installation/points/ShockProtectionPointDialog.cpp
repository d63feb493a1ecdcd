/*
 * Builds and runs the shock-protection point dialog, whose inputs react to each other. The base
 * dialog empties or loads the bound inputs, then calls prepareNew() or prepareEdit(), which reset
 * the known trip factor, rated current and edit flag, and then runs updateOkButton(). Picking a
 * type or rated current stores its number and writes Ia; the change of Ia reruns updateOkButton(),
 * which also rewrites Za from Ia once both lists hold a choice. Entering Zs may draw a random
 * value from the range dialog, and accept() remembers the point name for the last-point button.
 */
#include "installation/points/ShockProtectionPointDialog.h"

#include "common/Command.h"
#include "common/EnterReaction.h"
#include "common/ErrorBox.h"
#include "common/InputRules.h"
#include "common/LabelledInput.h"
#include "common/Prompts.h"
#include "installation/points/ZsRangeDialog.h"
#include "installation/points/rules/ShockProtectionRules.h"
#include "store/DbfTable.h"
#include "store/ProtocolLayouts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace {

const QString lastPointTip = QStringLiteral("Ostatni badany punkt: ");
// Zs and Za of a new point start at this text.
const QString zeroOhms = QStringLiteral("0,00");

} // namespace

ShockProtectionPointDialog::ShockProtectionPointDialog(ZsRangeDialog& rangeDialog, QWidget* parent)
    : PointDialog(QStringLiteral("Nowy punkt [Badanie skuteczności przeciwporażeniowej]"),
                  TableLayouts::shockProtectionPoints(), parent),
      m_rangeDialog(rangeDialog)
{
    setObjectName(QStringLiteral("shockProtectionPointDialog"));
    QGridLayout* grid = inputGrid();

    // The point row is built by hand rather than with placeInput() because the input shares its
    // cell with the last-point button and spans grid columns 1 to 5.
    m_point = PointInputs::line(this, QStringLiteral("pointInput"));
    m_point->setMinimumWidth(300);
    m_lastPointButton = new QToolButton(this);
    m_lastPointButton->setObjectName(QStringLiteral("lastPointButton"));
    m_lastPointButton->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    m_lastPointButton->setAccessibleName(QStringLiteral("Ostatni badany punkt"));
    m_lastPointButton->setToolTip(lastPointTip + QStringLiteral("brak"));
    auto* pointLabel = new QLabel(QStringLiteral("Badany punkt"), this);
    tieLabel(pointLabel, m_point);
    auto* pointRow = new QHBoxLayout;
    pointRow->addWidget(m_point, 1);
    pointRow->addWidget(m_lastPointButton);
    grid->addWidget(pointLabel, 0, 0, Qt::AlignRight);
    grid->addLayout(pointRow, 0, 1, 1, 5);

    // The breaker list takes typing besides its two items and starts with no text.
    m_breaker = PointInputs::typedList(this, QStringLiteral("breakerInput"),
                                       {QStringLiteral("S 301"), QStringLiteral("S 303")}, QString());
    placeInput(1, 0, QStringLiteral("Wyłącznik"), m_breaker, {}, QStringLiteral("Wyłącznik nadprądowy"));
    m_type = PointInputs::pickList(this, QStringLiteral("typeInput"), ShockProtectionRules::breakerTypes);
    placeInput(1, 1, QStringLiteral("Typ"), m_type, {}, QStringLiteral("Typ wyłącznika nadprądowego"));
    m_ratedCurrent =
        PointInputs::pickList(this, QStringLiteral("ratedCurrentInput"), ShockProtectionRules::ratedCurrents);
    PointInputs::digitKeys(m_ratedCurrent);
    placeInput(1, 2, QStringLiteral("In"), m_ratedCurrent, QStringLiteral("[A]"),
               QStringLiteral("In [A] - prąd znamionowy wyłącznika nadprądowego"));

    m_tripCurrent = PointInputs::line(this, QStringLiteral("tripCurrentInput"), true);
    placeInput(2, 0, QStringLiteral("Ia"), m_tripCurrent, QStringLiteral("[A]"),
               QStringLiteral("Ia [A] - prąd wyłączeniowy podczas automatycznego wyłączenia"));
    m_zs = PointInputs::line(this, QStringLiteral("zsInput"), true);
    placeInput(2, 1, QStringLiteral("Zs L-N"), m_zs, QStringLiteral("[Ω]"),
               QStringLiteral("Zs L-N [Ω] - impedancja pętli zwarcia"));
    m_za = PointInputs::line(this, QStringLiteral("zaInput"), true);
    placeInput(2, 2, QStringLiteral("Za"), m_za, QStringLiteral("[Ω]"),
               QStringLiteral("Za [Ω] - Dopuszczalna wartość impedancji pętli zwarcia"));

    m_random = new QCheckBox(QStringLiteral("Losowo"), this);
    m_random->setObjectName(QStringLiteral("randomBox"));
    m_rangeButton = new QToolButton(this);
    m_rangeButton->setObjectName(QStringLiteral("rangeButton"));
    m_rangeButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    m_rangeButton->setAccessibleName(QStringLiteral("Zakres Zs L-N"));
    m_rangeButton->setToolTip(QStringLiteral("Ustaw zakres do automatycznego wypełniania w pola Zs L-N [Ω]"));
    // Enabled only while Losowo is ticked, through the toggled connection below.
    m_rangeButton->setEnabled(false);
    auto* randomRow = new QHBoxLayout;
    randomRow->addWidget(m_random);
    randomRow->addWidget(m_rangeButton);
    randomRow->addStretch(1);
    grid->addLayout(randomRow, 3, 3);

    m_verdict = PointInputs::pickList(this, QStringLiteral("verdictInput"), verdicts);
    placeInput(4, 0, QStringLiteral("Ocena"), m_verdict);

    // Bound without being counted: the OK rule counts only point, breaker, Zs and verdict, and
    // updateOkButton() checks type, rated current and Ia by itself.
    bind(PointColumn::Point, m_point);
    bind(PointColumn::Breaker, m_breaker);
    bind(PointColumn::Type, m_type);
    bind(PointColumn::In, m_ratedCurrent);
    bind(PointColumn::Ia, m_tripCurrent);
    bind(PointColumn::Zs, m_zs);
    bind(PointColumn::Za, m_za);
    bind(PointColumn::Verdict, m_verdict);

    // The OK rule counts everything but Za; a change of Za runs it too (and so puts the computed
    // Za back at once while type and rated current are chosen).
    countForOk(m_point);
    countForOk(m_breaker);
    countForOk(m_zs);
    countForOk(m_verdict);
    // Za is not counted, so its change reaction is wired here; while a command loads the inputs it
    // waits for the one updateOkButton() that follows.
    Command::connectGuarded(m_za, &QLineEdit::textChanged, this, [this] {
        if (!loadingInputs())
            updateOkButton();
    });
    // An emptied Ia becomes "0", selected.
    InputRules::decimal(m_tripCurrent, QStringLiteral("0"), [this] { tripCurrentChanged(); });
    InputRules::DecimalKeyFilter(m_zs);
    InputRules::DecimalKeyFilter(m_za);

    // Only the user's picks: loading a row or emptying the lists computes nothing.
    connect(m_type, &QComboBox::activated, this, &ShockProtectionPointDialog::typePicked);
    connect(m_ratedCurrent, &QComboBox::activated, this, &ShockProtectionPointDialog::ratedCurrentPicked);
    EnterReaction::attach(m_zs, [this] { fillRandomZs(); });
    connect(m_random, &QCheckBox::toggled, m_rangeButton, &QToolButton::setEnabled);
    // The range dialog's result is not used: each draw reads whatever its two inputs hold at that
    // moment.
    Command::connectGuarded(m_rangeButton, &QToolButton::clicked, this, [this] { m_rangeDialog.exec(); });
    // Copies the name of the last accepted point; before any accept that name is empty, so the
    // input is emptied.
    Command::connectGuarded(m_lastPointButton, &QToolButton::clicked, this,
                            [this] { m_point->setText(m_lastPointName); });

    // Tab order passes through the last-point button, the Losowo box and the range button between
    // the inputs, then OK and Anuluj.
    tabThrough({m_point, m_lastPointButton, m_breaker, m_type, m_ratedCurrent, m_tripCurrent, m_zs, m_random,
                m_rangeButton, m_za, m_verdict});
}

void ShockProtectionPointDialog::accept()
{
    // Kept for every confirmed point, new or edited, before the dialog closes; a cancelled dialog
    // leaves the last name as it was.
    m_lastPointName = m_point->text();
    m_lastPointButton->setToolTip(lastPointTip + m_lastPointName);
    PointDialog::accept();
}

void ShockProtectionPointDialog::prepareNew()
{
    // Emptying Ia makes it "0", but only when it held something.
    m_tripCurrent->setText(QStringLiteral("0"));
    m_zs->setText(zeroOhms);
    m_za->setText(zeroOhms);
    m_editingPoint = false;
    // Factor and rated current go back to unknown, so a later pick of only the type computes Ia
    // with a rated current of 0 until one is picked as well.
    m_ratedCurrentA = 0;
    m_tripFactor = 0;
}

void ShockProtectionPointDialog::prepareEdit(const DbfTable& sheet)
{
    // A stored type or rated current that is no item of the lists leaves the factor unknown, so
    // that the next pick does not compute Ia from a value that the dialog does not show.
    m_tripFactor = ShockProtectionRules::tripFactorOf(sheet.text(PointColumn::Type)).value_or(0);
    m_ratedCurrentA = ShockProtectionRules::ratedCurrentOf(sheet.text(PointColumn::In)).value_or(0);
    // Marks the point as stored, which stops fillRandomZs() from replacing its measured Zs.
    m_editingPoint = true;
}

void ShockProtectionPointDialog::updateOkButton()
{
    // OK is enabled when any counted input or any of type, rated current and Ia holds text; Za
    // alone never enables it.
    okButton()->setEnabled(anyCountedFilled() || !m_type->currentText().isEmpty() ||
                           !m_ratedCurrent->currentText().isEmpty() || !m_tripCurrent->text().isEmpty());
    // Za is worked out only while both lists show a choice. Setting Za runs its change reaction,
    // which reruns this method; the rerun computes the same text from the same Ia.
    if (m_type->currentText().isEmpty() || m_ratedCurrent->currentText().isEmpty())
        return;
    // Throws for an Ia that is no number: the error box, and Za stays as it is.
    InputRules::setTextIfDifferent(m_za,
                                   ShockProtectionRules::AllowedLoopImpedanceText(m_tripCurrent->text()));
}

void ShockProtectionPointDialog::tripCurrentChanged()
{
    // Ia changes made while a command empties or loads the inputs are left to the single
    // updateOkButton() run that follows the load.
    if (!loadingInputs())
        updateOkButton();
}

void ShockProtectionPointDialog::typePicked(int index)
{
    // An item without a known factor keeps the previous factor rather than clearing it.
    if (const auto factor = ShockProtectionRules::tripFactorOf(m_type->itemText(index)))
        m_tripFactor = *factor;
    afterBreakerPick();
}

void ShockProtectionPointDialog::ratedCurrentPicked(int index)
{
    if (const auto rated = ShockProtectionRules::ratedCurrentOf(m_ratedCurrent->itemText(index)))
        m_ratedCurrentA = *rated;
    afterBreakerPick();
}

// Runs inside ErrorBox::guarded, so an error thrown by the rules is shown in the error box and the
// steps after it in the lambda do not run.
void ShockProtectionPointDialog::afterBreakerPick()
{
    ErrorBox::guarded(this, [this] {
        // A change of Ia: its rule refreshes Za.
        m_tripCurrent->setText(
            QString::number(ShockProtectionRules::tripCurrent(m_tripFactor, m_ratedCurrentA)));
        // Setting Ia above runs tripCurrentChanged() through the input's rule, which refreshes Za,
        // so this warning compares Zs with the new Za; the final updateOkButton() runs the OK rule
        // whether or not Ia's reaction ran.
        warnWhenZsAboveZa();
        updateOkButton();
    });
}

void ShockProtectionPointDialog::fillRandomZs()
{
    // Without Losowo ticked, Enter in Zs draws nothing.
    if (!m_random->isChecked())
        return;
    // The draw comes before the edit check, so every Enter with Losowo ticked advances the
    // generator, on a stored point too; the sequence a seeded test sees depends on this.
    const QString drawn = ShockProtectionRules::randomLoopImpedanceText(
        m_rangeDialog.startInput()->text(), m_rangeDialog.endInput()->text(), m_generator);
    // A stored point keeps its measured Zs.
    if (m_editingPoint)
        return;
    m_zs->setText(drawn);
    // A drawn value above Za is warned about just like a typed one.
    warnWhenZsAboveZa();
}

void ShockProtectionPointDialog::warnWhenZsAboveZa()
{
    // Only a warning: Zs keeps its value and the OK button is not touched.
    if (ShockProtectionRules::loopImpedanceTooHigh(m_zs->text(), m_za->text()))
        Prompts::warn(this, ShockProtectionRules::loopImpedanceTooHighMessage);
}

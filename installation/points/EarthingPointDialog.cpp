/*
 * Builds the earthing-point dialog on PointDialog, with a "?" button that opens the shared
 * correction-factor window. Rs, kg, Rs' and Ra get the decimal key filter. Pressing Enter in Rs'
 * replaces its text with the value EarthingRules works out from the current texts of Rs and kg.
 * The help window is held by reference, so it must outlive this dialog.
 */
#include "installation/points/EarthingPointDialog.h"

#include "common/Command.h"
#include "common/EnterReaction.h"
#include "common/InputRules.h"
#include "common/Prompts.h"
#include "installation/points/CorrectionFactorHelp.h"
#include "installation/points/rules/EarthingRules.h"
#include "store/AppError.h"
#include "store/ProtocolLayouts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QToolButton>

EarthingPointDialog::EarthingPointDialog(CorrectionFactorHelp& help, QWidget* parent)
    : PointDialog(QStringLiteral("Nowy punkt [Badanie rezystancji uziemienia]"),
                  TableLayouts::earthingPoints(), parent),
      m_help(help)
{
    setObjectName(QStringLiteral("earthingPointDialog"));

    auto* point = PointInputs::line(this, QStringLiteral("pointInput"));
    point->setMinimumWidth(220);
    placeInput(0, 0, QStringLiteral("Badany punkt"), point);
    // Measurement inputs are right-aligned.
    auto* rs = PointInputs::line(this, QStringLiteral("RsInput"), true);
    placeInput(0, 1, QStringLiteral("Rs"), rs, QStringLiteral("[Ω]"),
               QStringLiteral("Rs [Ω] - zmierzona wartość rezystancji"));
    auto* kg = PointInputs::line(this, QStringLiteral("KgInput"), true);
    placeInput(0, 2, QStringLiteral("kg"), kg, {}, QStringLiteral("kg - Wartość współczynnika korekcyjnego"));
    m_helpButton = new QToolButton(this);
    m_helpButton->setObjectName(QStringLiteral("correctionFactorHelpButton"));
    m_helpButton->setText(QStringLiteral("?"));
    m_helpButton->setToolTip(QStringLiteral("Pomoc do współczynnika korekcyjnego"));
    m_helpButton->setAccessibleName(QStringLiteral("Pomoc do współczynnika korekcyjnego"));
    // Row 0 already holds three fields, each taking a label column and an input column (0 to 5),
    // so the button lands in column 6, right after kg.
    inputGrid()->addWidget(m_helpButton, 0, 6);

    auto* corrected = PointInputs::line(this, QStringLiteral("RsPInput"), true);
    placeInput(1, 0, QStringLiteral("Rs'"), corrected, QStringLiteral("[Ω]"),
               QStringLiteral("Rs`[Ω] - Rzeczywista wartość rezystancji"));
    auto* ra = PointInputs::line(this, QStringLiteral("RaInput"), true);
    placeInput(1, 1, QStringLiteral("Ra"), ra, QStringLiteral("[Ω]"),
               QStringLiteral("Ra [Ω] - Wymagana wartość rezystancji"));
    auto* continuity =
        PointInputs::pickList(this, QStringLiteral("continuityInput"), PointInputs::continuityAnswers);
    placeInput(1, 2, QStringLiteral("Ciągłość"), continuity);
    auto* verdict = PointInputs::pickList(this, QStringLiteral("verdictInput"), PointInputs::verdicts);
    placeInput(2, 0, QStringLiteral("Ocena"), verdict);

    bindCounted(PointColumn::Point, point);
    bindCounted(PointColumn::Rs, rs);
    bindCounted(PointColumn::Kg, kg);
    bindCounted(PointColumn::RsP, corrected);
    bindCounted(PointColumn::Ra, ra);
    bindCounted(PointColumn::Continuity, continuity);
    bindCounted(PointColumn::Verdict, verdict);
    for (QLineEdit* input : {rs, kg, corrected, ra})
        InputRules::DecimalKeyFilter(input);
    tabThroughBoundInputs();
    // tabThroughBoundInputs leaves the unbound button out of the Tab chain. These two calls put it
    // between kg and Rs'.
    setTabOrder(kg, m_helpButton);
    setTabOrder(m_helpButton, corrected);

    // Rs' is worked out only when Enter is pressed in it, never as Rs or kg change.
    EnterReaction::attach(corrected, [this] { computeRealEarthResistance(); });
    // exec() shows the help modally and returns once it is closed.
    Command::connectGuarded(m_helpButton, &QToolButton::clicked, this, [this] { m_help.exec(); });
}

// Finds the Rs, Kg and RsP inputs through lineInput, so those columns must be bound to line edits;
// lineInput would give nullptr for a list or an unbound column.
void EarthingPointDialog::computeRealEarthResistance()
{
    // Only AppError is caught and shown as a warning. Any other exception passes on to the caller.
    try {
        lineInput(PointColumn::RsP)
            ->setText(EarthingRules::correctedResistanceText(lineInput(PointColumn::Rs)->text(),
                                                             lineInput(PointColumn::Kg)->text()));
    } catch (const AppError& error) {
        // Rs' keeps its text and may be typed by hand.
        Prompts::warn(this, error.message());
    }
}

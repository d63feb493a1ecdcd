/*
 * Builds the fire-switch dialog on PointDialog, with three inputs in one column. Each input is
 * bound to a sheet column and counted, so OK becomes enabled once any of them holds text. Tab
 * follows the binding order.
 */
#include "installation/points/DcFireSwitchDialog.h"

#include "store/ProtocolLayouts.h"

#include <QComboBox>
#include <QLineEdit>

DcFireSwitchDialog::DcFireSwitchDialog(QWidget* parent)
    : PointDialog(QStringLiteral("Wyłącznik P.Poż."), TableLayouts::dcFireSwitchChecks(), parent)
{
    setObjectName(QStringLiteral("dcFireSwitchDialog"));

    auto* name = PointInputs::line(this, QStringLiteral("switchNameInput"));
    name->setMinimumWidth(260);
    // Both lists are pick lists that start with no choice. A list left untouched stores an empty
    // text in its column.
    auto* disconnected =
        PointInputs::pickList(this, QStringLiteral("disconnectionInput"), PointInputs::disconnections);
    auto* verdict =
        PointInputs::pickList(this, QStringLiteral("verdictInput"), PointInputs::fireSwitchVerdicts);
    placeInput(0, 0, QStringLiteral("Nazwa wyłącznika"), name);
    placeInput(1, 0, QStringLiteral("Poprawność rozłączenia obwodu DC"), disconnected);
    placeInput(2, 0, QStringLiteral("Ocena"), verdict);

    bindCounted(PointColumn::Point, name);
    bindCounted(PointColumn::Correct, disconnected);
    bindCounted(PointColumn::Verdict, verdict);
    tabThroughBoundInputs();
}

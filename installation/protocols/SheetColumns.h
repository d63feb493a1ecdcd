#pragma once

#include "common/TableModel.h"

// The grid columns of the protocol sheets, titles as the editors show them; measured values
// are right-aligned.
QList<TableModel::Column> InsulationColumns(const QString& firstTitle); // "Badany punkt" / "Badany obwód"
QList<TableModel::Column> ShockProtectionColumns();
QList<TableModel::Column> RcdTestColumns();
QList<TableModel::Column> EarthingColumns();
QList<TableModel::Column> PvInverterColumns();
QList<TableModel::Column> DcInsulationColumns();
QList<TableModel::Column> DcFireSwitchColumns();

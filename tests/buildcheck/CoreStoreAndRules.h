#pragma once

#include "Beside.h"
#include "common/rules/Money.h"
#include "installation/points/rules/EarthingRules.h"
#include "store/DbfTable.h"

#include <QString>
#include <QtCore/QDate>
#include <qglobal.h>
#include <vector>

#pragma once

#include <QColor>
#include <QString>

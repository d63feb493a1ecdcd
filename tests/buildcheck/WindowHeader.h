#pragma once

#include "common/rules/Money.h"
#include "common/ListWindow.h"

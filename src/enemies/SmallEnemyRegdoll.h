#pragma once

#include "enemies/SmallEnemyParts.h"

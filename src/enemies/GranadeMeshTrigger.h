#pragma once

// The explosive barrel lives with the other hazards.
#include "enemies/Hazards.h"

#include <gtest/gtest.h>

#include "ShippedGameFixture.h"

namespace {}  // namespace

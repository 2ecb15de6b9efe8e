/*
 * Finds a 1-based number's 0-based place in a repeating cycle by trying each block in turn: with a
 * cycle of 5, number 7 matches at block 1, position 1.
 */
#include "session/LevelCycle.h"

#include <string>

#include "platform/core/Log.h"

namespace game {

int FindSerialwiseNumOfXByRoutineOfX(int serialwiseNumOfX, int routineOfX) {
  if (routineOfX < 1) {
    engine::Log::Write(
        "FindSerialwiseNumOfXByRoutineOfX: the cycle length must be at least 1, got " +
        std::to_string(routineOfX));
    return 0;
  }
  const int count = serialwiseNumOfX / routineOfX;
  for (int block = 0; block <= count; ++block)
    for (int position = 0; position < routineOfX; ++position)
      if (block * routineOfX + position + 1 == serialwiseNumOfX) return position;
  // Numbers below 1 match no position and end here.
  return 0;
}

}  // namespace game

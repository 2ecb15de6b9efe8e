#pragma once

namespace game {

// The place of the `serialwiseNumOfX`-th item (counted from 1) in a cycle of `routineOfX`
// items, from 0: how a level number picks its layout, colours and outfits from lists.
int FindSerialwiseNumOfXByRoutineOfX(int serialwiseNumOfX, int routineOfX);

// The outfit every small enemy of a level wears, drawn when the player starts the level.
struct EnemyOutfitChoice {
  static inline int canshowTie = 0;
  static inline int selectedOutfit = 0;
};

}  // namespace game

/*
 * Converts between KeyCode values and their text names through one table indexed by the enum
 * value. Both directions fall back to None, so neither can fail.
 */
#include "platform/input/KeyCode.h"

#include <array>

namespace engine {
namespace {

// Order matters: the name at index i belongs to enum value i, for example "Alpha1" at 28. A new
// key needs its name at the same place as in the enum.
constexpr std::array<std::string_view, kKeyCodeCount> kNames = {
    "None",       "A",           "B",
    "C",          "D",           "E",
    "F",          "G",           "H",
    "I",          "J",           "K",
    "L",          "M",           "N",
    "O",          "P",           "Q",
    "R",          "S",           "T",
    "U",          "V",           "W",
    "X",          "Y",           "Z",
    "Alpha0",     "Alpha1",      "Alpha2",
    "Alpha3",     "Alpha4",      "Alpha5",
    "Alpha6",     "Alpha7",      "Alpha8",
    "Alpha9",     "Space",       "Escape",
    "Return",     "Backspace",   "Tab",
    "Delete",     "UpArrow",     "DownArrow",
    "LeftArrow",  "RightArrow",  "LeftShift",
    "RightShift", "LeftControl", "RightControl",
    "LeftAlt",    "RightAlt",    "F1",
    "F2",         "F3",          "F4",
    "F5",         "F6",          "F7",
    "F8",         "F9",          "F10",
    "F11",        "F12",
};
static_assert(kNames[kKeyCodeCount - 1] == "F12", "one name per key, in enum order");

}  // namespace

KeyCode KeyCodeFromName(std::string_view name) {
  // Starts after "None", which the fallback covers anyway. Matching is exact, so "space" gives
  // None.
  for (size_t i = 1; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<KeyCode>(i);
  return KeyCode::None;
}

std::string_view KeyCodeName(KeyCode key) {
  const auto index = static_cast<size_t>(key);
  // KeyCode::Count equals the table size, so it too reads "None".
  return index < kNames.size() ? kNames[index] : kNames[0];
}

}  // namespace engine

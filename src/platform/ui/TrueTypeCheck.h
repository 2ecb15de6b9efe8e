#pragma once

#include <cstddef>
#include <string>

namespace engine {

// Checks that a font file is a TrueType font whose every table, character map and glyph
// outline lies inside the file and is well formed, as far as the UI's rasteriser reads it.
// That rasteriser trusts its input completely, so a truncated or damaged file must be caught
// here; on failure `error` says what is wrong and where ("the glyph 12 ...").
bool CheckTrueType(const unsigned char* data, size_t size, std::string& error);

}  // namespace engine

#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Deepest nesting of arrays and objects a content file may have. The shipped files stay far
// below it; anything deeper is damage, and refusing it keeps every reader's recursion small.
inline constexpr int kMaxJsonNesting = 200;

// Parses the text of a content file (with `//` and `/* */` comments). Any failure, whether a
// syntax error, a number too large for a double or nesting deeper than kMaxJsonNesting, gives
// nothing and one reason that starts with the place: "line 3, column 14: ...".
std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string& error);

// The whole text of a content file, read into a buffer of the file's size (the game scene is
// most of a megabyte, and a buffer grown by doubling would hold up to twice that while it
// loads); nothing when the file cannot be opened or read.
std::optional<std::string> ReadContentText(const std::filesystem::path& file);

}  // namespace engine

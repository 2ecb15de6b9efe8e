#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

// Where the game keeps its saved files: $XDG_DATA_HOME/brindlow, or $HOME/.local/share/brindlow
// when XDG_DATA_HOME is unset, empty or not absolute (as the XDG base-directory rules say).
std::filesystem::path DefaultDataDirectory();

// The value of --data-dir when one was given (non-empty), else DefaultDataDirectory().
std::filesystem::path ResolveDataDirectory(std::string_view dataDirOption);

}  // namespace engine

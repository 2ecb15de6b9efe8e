#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace app {

// A level given on the command line: a level source (levels/NAME.json, see
// docs/content-format.md), which tools/make-levels beside the assets folder turns into a
// template, or a template (prefab) file itself.
struct LevelFile {
  std::string name;  // the file as given, for messages
  std::string text;  // the template's JSON text
};

// Reads `file` into `out`. False with the reason in `error` (naming the file) when it cannot be
// read, is no JSON, or is a source the generator refuses or cannot be found for.
bool ReadLevelFile(const std::filesystem::path& file, const std::filesystem::path& assets,
                   LevelFile& out, std::string& error);

// Runs a program (no shell: `argv[0]` is looked up on PATH) and collects what it writes. The
// exit status, or -1 when it could not start (the reason in `output.err`).
struct ProgramOutput {
  std::string out;
  std::string err;
};
int RunProgram(const std::vector<std::string>& argv, ProgramOutput& output);

}  // namespace app

/*
 * Gives tests a private scratch directory, the path of the content folder and the shipped
 * materials.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace testing_support {

TempDir::TempDir() {
  // mkdtemp overwrites the six X characters in place, so the pattern must be a writable string and
  // holds the final path afterwards.
  std::string pattern = (std::filesystem::temp_directory_path() / "brindlow-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary directory");
  path_ = pattern;
}

TempDir::~TempDir() {
  // With an error code, a failed removal is ignored and does not throw from the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace testing_support

#include "support/SourceTree.h"

namespace testing_support {

std::filesystem::path AssetsDir() {
  const char* env = std::getenv("BRINDLOW_ASSETS");
  // A variable that is set but empty counts as unset.
  return env && *env ? std::filesystem::path(env) : std::filesystem::path(kSourceAssetsDir);
}

}  // namespace testing_support

#include "platform/render/Materials.h"

namespace testing_support {

std::string LoadShippedMaterials() {
  // Each engine starts with an empty library, so load whenever it is empty.
  if (engine::Materials::Library().Contains("Sky")) return {};
  std::string error;
  engine::Materials::LoadDirectory(AssetsDir() / "materials", error);
  return error;
}

}  // namespace testing_support

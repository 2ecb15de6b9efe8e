#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

// A fresh directory under the system temp folder, removed with everything in it on destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace testing_support

namespace testing_support {

// The game's content folder: $BRINDLOW_ASSETS when set, else the source tree's assets/.
std::filesystem::path AssetsDir();

}  // namespace testing_support

namespace testing_support {

// Loads the shipped materials (assets/materials) into the process-wide library unless they are
// there, as the app does at start-up; returns the error of a failed load, else an empty string.
std::string LoadShippedMaterials();

}  // namespace testing_support

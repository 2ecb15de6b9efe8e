// Compiled into every test program and benchmark: they start as the game does, telling the
// engine its version and content folder before anything runs (the build tree's content here).
#include "BuildInfo.h"
#include "platform/core/AppInfo.h"
#include "support/SourceTree.h"

namespace {

const bool kAppInfoSet = [] {
  engine::AppInfo::Set({buildinfo::kVersion, testing_support::kSourceAssetsDir});
  return true;
}();

}  // namespace

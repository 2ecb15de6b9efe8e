/*
 * Checks where the data directory comes from: the option, then XDG_DATA_HOME, then HOME, and
 * without HOME the user database. The environment belongs to the whole process, so the tests
 * change it through a scoped object that puts the earlier state back.
 */
#include "platform/store/DataDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets or unsets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // Copied into a string, because the pointer from getenv may not survive the next setenv.
    if (const char* old = std::getenv(name)) old_ = old;
    Apply(value);
  }
  // A variable that was not set before has no old value and is unset again.
  ~ScopedEnv() { Apply(old_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void Apply(const std::optional<std::string>& value) {
    if (value)
      setenv(name_, value->c_str(), 1);
    else
      unsetenv(name_);
  }
  // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

struct ResolutionCase {
  const char* name;
  // No value means unset, which is a different case from set but empty.
  std::optional<std::string> xdgDataHome;
  std::string option;
  std::string expected;
};

TEST(DataDirectory, ResolvesOptionThenXdgThenHome) {
  const ResolutionCase cases[] = {
      {"option wins", "/xdg", "/games/saves", "/games/saves"},
      {"xdg data home", "/xdg", "", "/xdg/brindlow"},
      {"xdg unset", std::nullopt, "", "/home/player/.local/share/brindlow"},
      {"xdg empty", "", "", "/home/player/.local/share/brindlow"},
      {"xdg relative is ignored", "relative/data", "", "/home/player/.local/share/brindlow"},
  };
  ScopedEnv home("HOME", "/home/player");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
    // An option is used as it stands, while the other sources get "brindlow" appended.
    EXPECT_EQ(engine::ResolveDataDirectory(c.option), std::filesystem::path(c.expected));
    if (c.option.empty()) {
      EXPECT_EQ(engine::DefaultDataDirectory(), engine::ResolveDataDirectory(""));
    }
  }
}

TEST(DataDirectory, WithoutHomeFallsBackToTheUserDatabase) {
  ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
  ScopedEnv home("HOME", std::nullopt);
  const std::filesystem::path dir = engine::DefaultDataDirectory();
  EXPECT_TRUE(dir.is_absolute()) << dir;
  EXPECT_EQ(dir.filename(), "brindlow");
}

}  // namespace

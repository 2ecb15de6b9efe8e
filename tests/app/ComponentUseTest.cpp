#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "app/Startup.h"
#include "platform/content/ComponentRegistry.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;

// Component types no content file names because the game attaches them itself.
const std::map<std::string, std::string> kAttachedByCode = {
    {"InputModeTryout", "the launcher adds it for --input-mode"},
    {"FixedJoystick", "the input-mode tryout puts it on the screen"},
    {"FloatingJoystick", "the input-mode tryout puts it on the screen"},
    {"PlayerRotater", "the input-mode tryout puts it on the character"},
    {"MeshExploderFragment", "MeshExploder makes one per flying piece"},
};

void CollectTypes(const json& value, std::set<std::string>& types) {
  if (value.is_object()) {
    if (auto it = value.find("components"); it != value.end() && it->is_array())
      for (const json& component : *it)
        if (component.is_object() && component.contains("type") && component["type"].is_string())
          types.insert(component["type"].get<std::string>());
    for (const auto& [key, child] : value.items()) CollectTypes(child, types);
  } else if (value.is_array()) {
    for (const json& child : value) CollectTypes(child, types);
  }
}

// Every component type the game offers to content is in a shipped scene or prefab, or is one the
// game attaches itself: a type nothing uses is dead weight, or a mechanic no level shows.
TEST(ComponentUseTest, EveryRegisteredComponentIsInShippedContent) {
  app::RegisterComponentTypes();
  std::set<std::string> used;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(testing_support::AssetsDir())) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const json document = json::parse(text.str(), nullptr, false, /*ignore_comments=*/true);
    ASSERT_FALSE(document.is_discarded()) << entry.path();
    CollectTypes(document, used);
  }
  for (const std::string& name : engine::ComponentRegistry::ComponentNames()) {
    if (used.count(name)) continue;
    EXPECT_TRUE(kAttachedByCode.count(name))
        << name << " is registered but no shipped scene or prefab uses it: place it in a level "
        << "(tools/make-levels) or remove it with a line in docs/design-decisions.md";
  }
  for (const auto& [name, why] : kAttachedByCode)
    EXPECT_NE(engine::ComponentRegistry::Find(name), nullptr) << name << " is gone: drop it here";
}

}  // namespace

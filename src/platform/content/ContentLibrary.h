#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <unordered_map>

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"

namespace engine {

class Engine;
class GameObject;
class Scene;

// Loads the scene and prefab files of one assets folder for one engine. Prefab files are loaded
// once each, into the engine's template scene, where game code copies them with Instantiate.
// Every failure comes back as one message naming the file, the JSON pointer and the reason.
class ContentLibrary : public EngineSystem {
 public:
  ContentLibrary(Engine& engine, std::filesystem::path assetsDir);

  // The library of `engine`, added on first use with the app's assets folder.
  static ContentLibrary& Of(Engine& engine);

  const std::filesystem::path& assetsDir() const { return assetsDir_; }
  // Reads files from `assetsDir` from now on; forgets the prefabs loaded so far.
  void SetAssetsDir(std::filesystem::path assetsDir);

  // Builds the scene file `file` (relative to the assets folder) into `scene`. On failure it
  // returns false with the message in `error`, and what it built is destroyed.
  bool LoadScene(Scene& scene, const std::string& file, std::string& error);
  // The template of the prefab file `file`, loaded on first use; null with the message in
  // `error` when it does not load.
  GameObject* LoadPrefab(const std::string& file, std::string& error);
  // A template built from prefab text that is no file of the assets folder (a level file named
  // on the command line); `name` stands for it in messages and is its root's default name. The
  // files it names are read from the assets folder. Null with the message in `error`.
  GameObject* LoadPrefabText(const std::string& name, const std::string& text, std::string& error);

 private:
  Engine& engine_;
  std::filesystem::path assetsDir_;
  std::unordered_map<std::string, Ref<GameObject>> templates_;
  std::set<std::string> loading_;  // prefab files being built, to catch one containing itself
};

// Registers a scene builder for every entry of `assetsDir`/scenes/build.json
// ([{"index": 0, "file": "scenes/Startup.json"}, ...], an optional "name" per entry, else the
// file's stem). Returns the error (also logged), or an empty string; a broken list registers
// nothing.
std::string RegisterBuildScenes(Engine& engine, const std::filesystem::path& assetsDir);

}  // namespace engine

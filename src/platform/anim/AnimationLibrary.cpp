/*
 * Hands out clips and controllers by name, reading each from the animation folder on first request
 * and sharing the result afterwards. Clip and Controller both go through Find, which looks among
 * the loaded items, then the remembered failures, and only then on disk. Parsing a controller
 * calls back into FindClip for the clips it names, so these land in the same store. Everything
 * sits in one LibraryState, which SetDirectory replaces, Add writes to and Clear empties.
 */
#include "platform/anim/AnimationLibrary.h"

#include <cctype>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "platform/content/AssetPaths.h"
#include "platform/core/EngineService.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

std::filesystem::path DefaultDirectory() {
  return AssetPaths::Resolve() / "animations";
}

struct LibraryState {
  std::filesystem::path directory = DefaultDirectory();
  std::unordered_map<std::string, std::shared_ptr<const AnimationClip>> clips;
  std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> controllers;
  // Failed loads are remembered, so a broken file is reported once.
  std::unordered_map<std::string, std::string> clipErrors;
  std::unordered_map<std::string, std::string> controllerErrors;
};

LibraryState& State() {
  return EngineService<LibraryState>();
}

// Names are plain file stems: a separator or a dot could reach outside the folder.
bool ValidName(const std::string& name) {
  if (name.empty()) return false;
  // The cast matters: isalnum is undefined for a negative char, which a non-ASCII byte can be.
  // "run_fast-2" passes, "a.b" does not.
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
  return true;
}

bool ReadFile(const std::filesystem::path& path, std::string& text, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path.string() + ": cannot be read";
    return false;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

// The item `name` of one kind: loaded before, or read from `<name><suffix>` and parsed by
// `parse(text, path, error)`.
template <typename T, typename Parse>
std::shared_ptr<const T> Find(std::unordered_map<std::string, std::shared_ptr<const T>>& loaded,
                              std::unordered_map<std::string, std::string>& failed,
                              const std::string& name, std::string* error, const char* what,
                              const char* suffix, bool log, Parse parse) {
  // A loaded item wins over a remembered failure, so an item put in with Add is found whatever
  // happened before.
  if (auto it = loaded.find(name); it != loaded.end()) return it->second;
  auto failure = failed.find(name);
  if (failure == failed.end()) {
    std::string why;
    std::shared_ptr<const T> item;
    const std::filesystem::path path = State().directory / (name + suffix);
    std::string text;
    // The name is checked before the path is opened, so a bad name never reaches the disk. Each of
    // the three ways to fail leaves its reason in why.
    if (!ValidName(name))
      why = std::string(what) + " name \"" + name + "\" is not a plain file name";
    else if (ReadFile(path, text, why))
      item = parse(text, path.string(), why);
    if (item) {
      loaded.emplace(name, item);
      return item;
    }
    // Only the lookup that first fails can log; later ones hand back the stored text without
    // reading the file again, until Add, Clear or SetDirectory removes the entry.
    if (log) Log::Write(why);
    failure = failed.emplace(name, why).first;
  }
  if (error) *error = failure->second;
  return nullptr;
}

// A clip that a controller asks for is reported as part of the controller's error.
std::shared_ptr<const AnimationClip> FindClip(const std::string& name, std::string* error,
                                              bool log) {
  LibraryState& state = State();
  return Find(state.clips, state.clipErrors, name, error, "clip", ".clip.json", log,
              [&](const std::string& text, const std::string& path, std::string& why) {
                return AnimationClip::Parse(text, name, path, why);
              });
}

}  // namespace

void AnimationLibrary::SetDirectory(std::filesystem::path directory) {
  LibraryState& state = State();
  // Items and failures belong to the old folder, so they go, along with anything put in through
  // Add. The folder is set afterwards because the fresh state starts with the default one.
  // Pointers already handed out stay valid through their shared ownership.
  state = LibraryState{};
  state.directory = std::move(directory);
}

const std::filesystem::path& AnimationLibrary::Directory() {
  return State().directory;
}

std::shared_ptr<const AnimationClip> AnimationLibrary::Clip(const std::string& name,
                                                            std::string* error) {
  return FindClip(name, error, true);
}

std::shared_ptr<const AnimatorController> AnimationLibrary::Controller(const std::string& name,
                                                                       std::string* error) {
  LibraryState& state = State();
  // Passes false for logging, so the missing clip's reason travels back through clipError. The
  // nested Find works on the clip maps and leaves the controller maps of the outer one alone.
  const ClipResolver clips = [](const std::string& clip, std::string& clipError) {
    return FindClip(clip, &clipError, false);
  };
  return Find(state.controllers, state.controllerErrors, name, error, "controller",
              ".controller.json", true,
              [&](const std::string& text, const std::string& path, std::string& why) {
                return AnimatorController::Parse(text, name, path, clips, why);
              });
}

void AnimationLibrary::Add(std::shared_ptr<const AnimationClip> clip) {
  if (!clip) return;
  State().clipErrors.erase(clip->name());
  // Replaces a clip of the same name; holders of the old one keep it. std::move is only a cast, so
  // name() is still read from a live clip before the assignment empties the pointer.
  State().clips[clip->name()] = std::move(clip);
}

void AnimationLibrary::Add(std::shared_ptr<const AnimatorController> controller) {
  if (!controller) return;
  State().controllerErrors.erase(controller->name());
  State().controllers[controller->name()] = std::move(controller);
}

// Keeps the folder, so the next request reads the files afresh and a file that is still broken is
// reported again.
void AnimationLibrary::Clear() {
  LibraryState& state = State();
  state.clips.clear();
  state.controllers.clear();
  state.clipErrors.clear();
  state.controllerErrors.clear();
}

}  // namespace engine

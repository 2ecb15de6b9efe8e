#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"

namespace engine {

// The shipped clips and controllers, by name: `<directory>/<name>.clip.json` and
// `<directory>/<name>.controller.json`. Each file is read once and shared; a file that does
// not load logs one line naming the file, the JSON pointer and the reason, and gives null.
class AnimationLibrary {
 public:
  // The folder of the animation files; by default $BRINDLOW_ASSETS/animations, else the source
  // tree's assets/animations. Changing it forgets everything loaded.
  static void SetDirectory(std::filesystem::path directory);
  static const std::filesystem::path& Directory();

  static std::shared_ptr<const AnimationClip> Clip(const std::string& name,
                                                   std::string* error = nullptr);
  static std::shared_ptr<const AnimatorController> Controller(const std::string& name,
                                                              std::string* error = nullptr);
  // Makes a clip or controller built in code available by its name (tests, tools).
  static void Add(std::shared_ptr<const AnimationClip> clip);
  static void Add(std::shared_ptr<const AnimatorController> controller);
  // Forgets every loaded file, so the next request reads it again.
  static void Clear();
};

}  // namespace engine

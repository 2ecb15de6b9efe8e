// libFuzzer target over every reader of the game's content: the first byte of an input picks
// the reader, the rest is the file. Scenes, prefabs and the build list are read through the
// content library from a scratch copy of the shipped assets, so their references resolve.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Startup.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/AnimatorController.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/JsonText.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "platform/render/Materials.h"
#include "platform/ui/TrueTypeCheck.h"
#include "platform/ui/UiFont.h"

namespace {

namespace fs = std::filesystem;

// The order is part of the input format: the first byte modulo kCount picks the reader, so with
// seven readers byte 9 means kMaterial. Reordering the names changes what saved inputs test.
enum Reader : uint8_t { kScene, kPrefab, kMaterial, kClip, kController, kBuildList, kFont, kCount };

struct World {
  fs::path assets;
  engine::Engine engine;
};

// One world serves all inputs, because copying the assets and assembling the engine for each would
// be slow. Whatever an input leaves in it is seen by the next.
World* g_world = nullptr;
fs::path g_scratch;

void Write(const fs::path& file, const uint8_t* data, size_t size) {
  // The temporary stream is destroyed at the end of the statement, so the file is flushed and
  // closed before a reader opens it.
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Destroys what a load left in the template scene, so inputs do not pile up.
void ClearTemplates(World& world, size_t keep) {
  // `keep` is the number of roots before the load. With 3 before and 5 after, indices 3 and 4 are
  // destroyed, which relies on new roots being listed after old ones. The vector is a copy, so
  // destroying objects does not disturb the loop.
  std::vector<engine::GameObject*> roots = world.engine.templateScene()->GetRootGameObjects();
  for (size_t i = keep; i < roots.size(); ++i) world.engine.Destroy(roots[i]);
  world.engine.Frame(1.0f / 60.0f);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEcho(false);
  const char* shipped = std::getenv("BRINDLOW_ASSETS");
  // An empty variable counts as unset and falls back to the built-in directory.
  const fs::path source = shipped && *shipped ? fs::path(shipped) : fs::path(BRINDLOW_ASSETS_DIR);
  const fs::path scratch =
      fs::temp_directory_path() / ("brindlow-fuzz-" + std::to_string(getpid()));
  fs::remove_all(scratch);
  fs::create_directories(scratch);
  fs::copy(source, scratch / "assets", fs::copy_options::recursive);
  // Kept in a global because atexit takes a plain function, and a lambda that captured the path
  // would not convert to one.
  g_scratch = scratch;
  std::atexit([] {
    std::error_code ignored;
    fs::remove_all(g_scratch, ignored);
  });
  app::DescribeApp(scratch / "assets");
  engine::Statics::ResetAll();
  g_world = new World{scratch / "assets", {}};
  app::EngineSetup setup;
  setup.assets = g_world->assets;
  // Without an assembled engine no input could be tested, so the run stops here.
  if (!app::AssembleEngine(g_world->engine, std::move(setup))) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An empty input has no byte to pick a reader with.
  if (size == 0) return 0;
  World& world = *g_world;
  const auto reader = static_cast<Reader>(data[0] % kCount);
  ++data;
  --size;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  engine::Log::Clear();
  switch (reader) {
    case kScene: {
      Write(world.assets / "scenes" / "Fuzz.json", data, size);
      const size_t before = world.engine.templateScene()->GetRootGameObjects().size();
      engine::ContentLibrary::Of(world.engine)
          .LoadScene(*world.engine.templateScene(), "scenes/Fuzz.json", error);
      // Runs whether or not the load succeeded, since a failed one may already have created
      // objects.
      ClearTemplates(world, before);
      break;
    }
    case kPrefab: {
      Write(world.assets / "prefabs" / "Fuzz.json", data, size);
      const size_t before = world.engine.templateScene()->GetRootGameObjects().size();
      engine::ContentLibrary::Of(world.engine).LoadPrefab("prefabs/Fuzz.json", error);
      ClearTemplates(world, before);
      break;
    }
    case kMaterial:
      if (auto json = engine::ParseJsonText(text, error))
        engine::Materials::FromJson(*json, "Fuzz.json", error);
      break;
    case kClip:
      engine::AnimationClip::Parse(text, "fuzz", "fuzz.clip.json", error);
      break;
    case kController:
      engine::AnimatorController::Parse(
          text, "fuzz", "fuzz.controller.json",
          [](const std::string& clip, std::string& why) {
            return engine::AnimationLibrary::Clip(clip, &why);
          },
          error);
      break;
    case kBuildList:
      // The assets here are the scratch copy, so the shipped build list stays as it is.
      Write(world.assets / "scenes" / "build.json", data, size);
      engine::RegisterBuildScenes(world.engine, world.assets);
      break;
    case kFont:
      // The font loader only gets bytes that CheckTrueType has accepted.
      if (engine::CheckTrueType(data, size, error))
        engine::UiFont::FromBytes(std::vector<unsigned char>(data, data + size), "fuzz");
      break;
    // The modulo cannot give this value; the case just completes the switch.
    case kCount:
      break;
  }
  return 0;
}

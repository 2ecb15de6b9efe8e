// The animator as the content layer sees it: its fields in files, its events calling
// registered methods.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/anim/AnimTypes.h"
#include "platform/anim/Animator.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Log.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

namespace {

using namespace engine;

// Counts the calls that arrive through the registry, standing in for a component that releases the
// axe.
class ThrowProbe : public Behaviour {
  ENGINE_COMPONENT(ThrowProbe)
  int throws = 0;
  void WeaponThrow() { ++throws; }
};

TEST(AnimatorContentTest, EventsCallTheRegisteredMethodsOfTheObjectsComponents) {
  testing_support::TestWorld world;
  // The clip knows the method by its text name alone; this registration ties that text to the
  // member function.
  ComponentRegistry::Register<ThrowProbe>("ThrowProbe")
      .Method("WeaponThrow", &ThrowProbe::WeaponThrow);
  auto clip = std::make_shared<AnimationClip>("release", 1.0f, true);
  clip->AddEvent(0.25f, "WeaponThrow");
  clip->AddEvent(0.5f, "NoSuchMethod");
  // Finish comes after the last event is added, as with the other clips built by hand.
  clip->Finish();
  std::string error;
  // The resolver ignores the requested name and returns the clip from memory, so no file is read.
  auto controller =
      AnimatorController::Parse(R"({"states": [{"name": "Throw", "clip": "release"}]})", "c", "c",
                                [&](const std::string&, std::string&) { return clip; }, error);
  ASSERT_TRUE(controller) << error;

  GameObject* thrower = world.Create("Thrower");
  auto* probe = thrower->AddComponent<ThrowProbe>();
  auto* animator = thrower->AddComponent<Animator>();
  animator->SetController(controller);
  // In 2.2 s the third pass gets as far as 0.2, short of the event at 0.25, so two throws are due.
  // The unknown method comes up twice too, at 0.5 s and 1.5 s.
  world.Advance(2.2f);
  EXPECT_EQ(probe->throws, 2);  // at 0.25 s and 1.25 s
  // Each matching line adds 1. Two unanswered events must leave one line, so a looping clip does
  // not flood the log.
  int unanswered = 0;
  for (const std::string& line : Log::Lines())
    unanswered += line.find("no component has a method \"NoSuchMethod\"") != std::string::npos;
  EXPECT_EQ(unanswered, 1);
}

TEST(AnimatorContentTest, PrefabFilesSetTheAnimatorFields) {
  testing_support::TestWorld world;
  // The type name "Animator" in the prefab file has to be registered before the library reads it.
  RegisterAnimTypes();
  testing_support::TempDir assets;
  std::filesystem::create_directories(assets.path() / "prefabs");
  // The stream is a temporary, closed at the end of the statement, so the file is complete on disk
  // before it is loaded.
  std::ofstream(assets.path() / "prefabs" / "dancer.json") << R"({
    "name": "Dancer",
    "components": [{"type": "Animator", "controller": "dancer", "speed": 1.5,
                    "applyRootMotion": true}]
  })";
  ContentLibrary library(world.engine(), assets.path());
  std::string error;
  GameObject* prefab = library.LoadPrefab("prefabs/dancer.json", error);
  ASSERT_TRUE(prefab) << error;
  auto* animator = prefab->GetComponent<Animator>();
  ASSERT_TRUE(animator);
  // The file's key is "controller", while the field it fills is controllerName.
  EXPECT_EQ(animator->controllerName, "dancer");
  EXPECT_FLOAT_EQ(animator->speed, 1.5f);
  EXPECT_TRUE(animator->applyRootMotion);

  // The copy plays the shipped controller of that name.
  GameObject* dancer = Instantiate(*prefab);
  // The parameter is set before the copy's first frame, so it must already count when the state
  // machine starts to run.
  dancer->GetComponent<Animator>()->SetBool("idledance2", true);
  world.Advance(0.5f);
  EXPECT_EQ(dancer->GetComponent<Animator>()->CurrentStateName(), "IdleDance2");
}

}  // namespace

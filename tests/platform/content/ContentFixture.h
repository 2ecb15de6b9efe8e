/*
 * Supplies component types with many kinds of loadable field, registers them by name, and gives
 * tests a fixture for running their own scene files. A test writes files into a temporary assets
 * folder, loads one as a build scene, then fetches objects or components by absolute path.
 * Registration happens in the fixture's constructor, so the type names are known before a scene is
 * read.
 */
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/AssetResolver.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/MethodBinding.h"
#include "platform/core/Objects.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

namespace content_test {

using namespace engine;

enum class Mode { Idle, Chase, Flee };

// Holds just the name it was resolved from, so a test can tell which asset a field received.
struct Sound {
  std::string name;
};
using SoundRef = std::shared_ptr<Sound>;

// Records what is done to it: counts of Awake, Ping and the loaded hook, and the arguments of Take
// in call order. These records are not registered as fields, unlike value, target and peer.
class Probe : public Behaviour {
  ENGINE_COMPONENT(Probe)
  int value = 0;
  Ref<GameObject> target;
  Ref<Probe> peer;

  int awakes = 0;
  int pings = 0;
  std::vector<int> taken;
  int loadedHooks = 0;
  void Awake() override { ++awakes; }
  void Ping() { ++pings; }
  void Take(int n) { taken.push_back(n); }
  void Loaded() { ++loadedHooks; }
};

class LoudProbe : public Probe {
  ENGINE_COMPONENT(LoudProbe)
  int shouts = 0;
  void Shout() { ++shouts; }
};

struct Stats {
  int hp = 0;
  float speed = 0.0f;
  Ref<GameObject> home;
  std::vector<Color> colors;
};

// Each field is registered under its own name in RegisterTestComponents, so a new one needs a
// Field line there as well.
class KitchenSink : public Behaviour {
  ENGINE_COMPONENT(KitchenSink)
  bool flag = false;
  int count = 0;
  uint8_t small = 0;
  float speed = 0.0f;
  double precise = 0.0;
  std::string label;
  Vector2 size;
  Vector3 offset;
  Quaternion turn;
  Color tint;
  Color hexTint;
  Gradient ramp;
  Mode mode = Mode::Idle;
  Ref<GameObject> object;
  Ref<Transform> anchor;
  Ref<Component> any;
  Ref<Probe> probe;
  std::vector<int> numbers;
  // std::vector<bool> packs its elements and gives out proxies, so code that fills list elements
  // through a plain reference cannot handle it.
  std::vector<bool> switches;
  std::vector<std::string> words;
  std::vector<Mode> modes;
  std::vector<Ref<GameObject>> objects;
  Stats stats;
  std::vector<Stats> waves;
  SoundRef sound;
  std::vector<SoundRef> sounds;
  MethodBinding onClick;
  std::vector<MethodBinding> onHold;
};

// Called by the constructor of each fixture, so it must stand being run repeatedly in one process.
inline void RegisterTestComponents() {
  ComponentRegistry::RegisterEnum<Mode>(
      {{"Idle", Mode::Idle}, {"Chase", Mode::Chase}, {"Flee", Mode::Flee}});
  ComponentRegistry::RegisterStruct<Stats>("Stats")
      .Field("hp", &Stats::hp)
      .Field("speed", &Stats::speed)
      .Field("home", &Stats::home)
      .Field("colors", &Stats::colors);
  AssetResolver::Register<SoundRef>("sound", [](const std::string& name, SoundRef& out) {
    // Any other name fails and leaves out untouched, which lets a test provoke a missing asset.
    if (name != "Pop" && name != "Boom") return false;
    out = std::make_shared<Sound>(Sound{name});
    return true;
  });
  ComponentRegistry::Register<Probe>("Probe")
      .Field("value", &Probe::value)
      .Field("target", &Probe::target)
      .Field("peer", &Probe::peer)
      .Method("Ping", &Probe::Ping)
      .Method("Take", &Probe::Take)
      .OnLoaded(&Probe::Loaded);
  // Only Shout is registered here; what LoudProbe shares with Probe comes through Extends.
  ComponentRegistry::Register<LoudProbe>("LoudProbe")
      .Extends<Probe>()
      .Method("Shout", &LoudProbe::Shout);
  ComponentRegistry::Register<KitchenSink>("KitchenSink")
      .Field("flag", &KitchenSink::flag)
      .Field("count", &KitchenSink::count)
      .Field("small", &KitchenSink::small)
      .Field("speed", &KitchenSink::speed)
      .Field("precise", &KitchenSink::precise)
      .Field("label", &KitchenSink::label)
      .Field("size", &KitchenSink::size)
      .Field("offset", &KitchenSink::offset)
      .Field("turn", &KitchenSink::turn)
      .Field("tint", &KitchenSink::tint)
      .Field("hexTint", &KitchenSink::hexTint)
      .Field("ramp", &KitchenSink::ramp)
      .Field("mode", &KitchenSink::mode)
      .Field("object", &KitchenSink::object)
      .Field("anchor", &KitchenSink::anchor)
      .Field("any", &KitchenSink::any)
      .Field("probe", &KitchenSink::probe)
      .Field("numbers", &KitchenSink::numbers)
      .Field("switches", &KitchenSink::switches)
      .Field("words", &KitchenSink::words)
      .Field("modes", &KitchenSink::modes)
      .Field("objects", &KitchenSink::objects)
      .Field("stats", &KitchenSink::stats)
      .Field("waves", &KitchenSink::waves)
      .Field("sound", &KitchenSink::sound)
      .Field("sounds", &KitchenSink::sounds)
      .Field("onClick", &KitchenSink::onClick)
      .Field("onHold", &KitchenSink::onHold);
}

// A fresh engine whose content library reads a temporary assets folder.
class ContentTest : public ::testing::Test {
 protected:
  ContentTest() {
    RegisterTestComponents();
    library().SetAssetsDir(assets_.path());
  }

  ContentLibrary& library() { return ContentLibrary::Of(world_.engine()); }

  // Creates the folders on the way and replaces an existing file. Binary mode keeps line ends as
  // given, and the temporary stream closes the file before the method returns.
  void Write(const std::string& file, const std::string& text) {
    const auto full = assets_.path() / file;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << text;
  }

  // Loads the scene file through the engine, as the game loads a build scene; returns the
  // error, empty when the scene loaded.
  std::string Load(const std::string& file) {
    // file is captured by value because the engine keeps the callback beyond this statement, while
    // the parameter is only a reference.
    world_.engine().RegisterBuildScene(1, "Loaded", [this, file](Scene& scene, std::string& error) {
      return library().LoadScene(scene, file, error);
    });
    auto operation = world_.engine().LoadSceneAsync(1);
    world_.Step();
    return operation->error;
  }

  // The object at an absolute path in the active scene, or null.
  GameObject* Find(const std::string& path) {
    // Drops the leading slash, which the path must have; substr throws on an empty path. "/A/B/C"
    // looks for root "A" and then "B/C" below it.
    const std::string rest = path.substr(1);
    const size_t slash = rest.find('/');
    for (GameObject* root : world_.engine().activeScene()->GetRootGameObjects()) {
      if (root->name() != rest.substr(0, slash)) continue;
      if (slash == std::string::npos) return root;
      // The first root with a matching name decides: if the rest is not below it, the result is
      // null and later roots are not tried.
      Transform* found = root->transform()->Find(rest.substr(slash + 1));
      return found ? found->gameObject() : nullptr;
    }
    return nullptr;
  }

  template <typename T>
  T* Get(const std::string& path) {
    // Null stands for a missing object as well as a missing component.
    GameObject* object = Find(path);
    return object ? object->GetComponent<T>() : nullptr;
  }

  // Members are destroyed in reverse order, so the folder goes before the world.
  testing_support::TestWorld world_;
  testing_support::TempDir assets_;
};

}  // namespace content_test

/*
 * Loads one scene that sets many kinds of field on a single KitchenSink component, then compares
 * each value with what the JSON says. A second test registers a type with its own attach step and
 * shows that the loader adds components through that step. Both write their scene into the
 * fixture's assets folder, load it, and look the objects up by path.
 */
#include <gtest/gtest.h>

#include "ContentFixture.h"

using namespace content_test;

namespace {

// Rotated vectors carry rounding error, so they are compared within a tolerance instead of
// exactly.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

constexpr const char* kEveryKind = R"json(
// Comments are allowed in content files.
{"children": [
  {"name": "Sink", "tag": "Player", "layer": 9, "position": [1, 2, 3], "rotation": [0, 90, 0],
   "scale": [2, 2, 2],
   "components": [
    {"type": "KitchenSink",
     "flag": true, "count": -42, "small": 255, "speed": 1.5, "precise": 0.125, "label": "hello",
     "size": [3, 4], "offset": [1, -2, 3.5], "turn": [90, 0, 0],
     "tint": [0.25, 0.5, 0.75], "hexTint": "#FF800040",
     "ramp": {"colorKeys": [{"color": "#FFFFFF", "time": 1}, {"color": [1, 0, 0], "time": 0}],
              "alphaKeys": [{"alpha": 0.5, "time": 0}]},
     "mode": "Chase",
     "object": "Target", "anchor": "Target", "any": {"path": "Target", "component": "Probe"},
     "probe": "/Other",
     "numbers": [1, 2, 3], "switches": [true, false, true], "words": ["a", "b"],
     "modes": ["Flee", "Idle"], "objects": ["Target", "/Other", null],
     "stats": {"hp": 7, "speed": 2.5, "home": ".", "colors": ["#000000", [0, 1, 0, 1]]},
     "waves": [{"hp": 1}, {"hp": 2, "home": "/Other"}],
     "sound": "Pop", "sounds": ["Boom", null],
     "onClick": {"target": "/Other", "component": "Probe", "method": "Take", "arg": 4},
     "onHold": [{"target": "Target", "component": "Probe", "method": "Ping"}]}],
   "children": [{"name": "Target", "active": false, "components": [{"type": "Probe"}]}]},
  {"name": "Other", "components": [{"type": "Probe", "enabled": false, "value": 3}]}
]}
)json";

}  // namespace

TEST_F(ContentTest, EveryFieldKindReadsFromJson) {
  Write("scenes/Kinds.json", kEveryKind);
  ASSERT_EQ(Load("scenes/Kinds.json"), "");

  GameObject* sink = Find("/Sink");
  ASSERT_NE(sink, nullptr);
  EXPECT_EQ(sink->tag(), "Player");
  EXPECT_EQ(sink->layer(), 9);
  ExpectNear(sink->transform()->localPosition(), {1, 2, 3});
  // Angles in the file are degrees: 90 about y turns the object to face +x.
  ExpectNear(sink->transform()->forward(), {1, 0, 0});
  ExpectNear(sink->transform()->localScale(), {2, 2, 2});

  auto* k = sink->GetComponent<KitchenSink>();
  ASSERT_NE(k, nullptr);
  EXPECT_TRUE(k->flag);
  EXPECT_EQ(k->count, -42);
  // 255 is the top of this field's range; the load error tests show that 256 is refused.
  EXPECT_EQ(k->small, 255);
  EXPECT_FLOAT_EQ(k->speed, 1.5f);
  EXPECT_DOUBLE_EQ(k->precise, 0.125);
  EXPECT_EQ(k->label, "hello");
  EXPECT_EQ(k->size, Vector2(3, 4));
  EXPECT_EQ(k->offset, Vector3(1, -2, 3.5f));
  ExpectNear(k->turn * Vector3::forward(), {0, -1, 0});
  // Three numbers are enough for a colour; the missing alpha becomes 1.
  EXPECT_EQ(k->tint, Color(0.25f, 0.5f, 0.75f, 1));
  // Hex pairs are bytes divided by 255: in "#FF800040" the 80 is 128 and the 40 is 64.
  EXPECT_NEAR(k->hexTint.g, 128 / 255.0f, 1e-6f);
  EXPECT_NEAR(k->hexTint.a, 64 / 255.0f, 1e-6f);
  ASSERT_EQ(k->ramp.colorKeys().size(), 2u);
  // The file lists the key for time 1 before the key for time 0, so red at 0 shows that keys count
  // by time and not by file order. The single alpha key, 0.5, holds at both ends.
  EXPECT_EQ(k->ramp.Evaluate(0), Color(1, 0, 0, 0.5f));
  EXPECT_EQ(k->ramp.Evaluate(1), Color(1, 1, 1, 0.5f));
  EXPECT_EQ(k->mode, Mode::Chase);

  // Target is inactive in the file, yet it is found by path and can be referred to. "Target" is
  // looked up below the object holding the field, while "/Other" starts at the scene's top.
  GameObject* target = Find("/Sink/Target");
  GameObject* other = Find("/Other");
  EXPECT_EQ(k->object.get(), target);
  EXPECT_EQ(k->anchor.get(), target->transform());
  // This field does not fix a component type, so its JSON gives the type next to the path.
  EXPECT_EQ(k->any.get(), target->GetComponent<Probe>());
  EXPECT_EQ(k->probe.get(), other->GetComponent<Probe>());
  EXPECT_EQ(k->numbers, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(k->switches, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(k->words, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(k->modes, (std::vector<Mode>{Mode::Flee, Mode::Idle}));
  ASSERT_EQ(k->objects.size(), 3u);
  EXPECT_EQ(k->objects[0].get(), target);
  EXPECT_EQ(k->objects[1].get(), other);
  // A null in a list keeps its slot as an empty reference, so later elements would not shift.
  EXPECT_EQ(k->objects[2].get(), nullptr);

  EXPECT_EQ(k->stats.hp, 7);
  EXPECT_FLOAT_EQ(k->stats.speed, 2.5f);
  EXPECT_EQ(k->stats.home.get(), sink) << "\".\" is the object holding the field";
  ASSERT_EQ(k->stats.colors.size(), 2u);
  EXPECT_EQ(k->stats.colors[1], Color::green());
  ASSERT_EQ(k->waves.size(), 2u);
  EXPECT_EQ(k->waves[1].hp, 2);
  EXPECT_EQ(k->waves[1].home.get(), other);

  ASSERT_NE(k->sound, nullptr);
  EXPECT_EQ(k->sound->name, "Pop");
  ASSERT_EQ(k->sounds.size(), 2u);
  EXPECT_EQ(k->sounds[0]->name, "Boom");
  // Asset lists treat null the same way.
  EXPECT_EQ(k->sounds[1], nullptr);

  EXPECT_EQ(k->onClick.target.get(), other->GetComponent<Probe>());
  EXPECT_EQ(k->onClick.arg, 4);
  ASSERT_EQ(k->onHold.size(), 1u);
  // The file gives onClick as one object and onHold as an array, so a list of bindings is read
  // like other lists.
  EXPECT_EQ(k->onHold[0].method, "Ping");

  EXPECT_FALSE(target->activeSelf());
  EXPECT_FALSE(other->GetComponent<Probe>()->enabled());
  EXPECT_EQ(other->GetComponent<Probe>()->value, 3);
  EXPECT_EQ(other->GetComponent<Probe>()->loadedHooks, 1) << "the after-load hook runs once";
}

namespace {

class Sticky : public Behaviour {
  ENGINE_COMPONENT(Sticky)
  int value = 0;
  // Counts runs of the attach step, which can exceed the number of components.
  int attaches = 0;
};

}  // namespace

TEST_F(ContentTest, TypesWithTheirOwnAttachStepAreAddedThroughIt) {
  // One per object, as a UI element's transform replaces the object's own.
  ComponentRegistry::Register<Sticky>("Sticky")
      .Field("value", &Sticky::value)
      .AttachWith([](GameObject& object) {
        // Reusing the component already there makes a second entry of the same type write into the
        // first one's fields.
        Sticky* sticky = object.GetComponent<Sticky>();
        if (!sticky) sticky = object.AddComponent<Sticky>();
        ++sticky->attaches;
        return sticky;
      });
  Write("scenes/Sticky.json", R"json({"children": [{"name": "Panel",
    "components": [{"type": "Sticky", "value": 1}, {"type": "Sticky", "value": 2}]}]})json");
  ASSERT_EQ(Load("scenes/Sticky.json"), "");
  auto stickies = Find("/Panel")->GetComponents<Sticky>();
  // Two entries give one component: the first adds it and sets value to 1, the second finds it,
  // raises attaches to 2 and overwrites value with 2.
  ASSERT_EQ(stickies.size(), 1u);
  EXPECT_EQ(stickies[0]->attaches, 2);
  EXPECT_EQ(stickies[0]->value, 2);
}

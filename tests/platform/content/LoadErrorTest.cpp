/*
 * Feeds the loader broken scenes, prefabs and build lists and checks that each failure gives an
 * error naming the file, the place and the reason, while what was loaded before stays in use. One
 * parameterized test runs over a table of broken files; it loads a good scene first, so there is
 * something to keep when the second load fails. The other tests cover registering scenes from a
 * build list, choosing the assets folder, keeping paths inside it, and reading an edited scene
 * file again.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "ContentFixture.h"
#include "platform/content/AssetPaths.h"
#include "platform/core/Log.h"
#include "support/SourceTree.h"

using namespace content_test;

namespace {

struct BrokenCase {
  // Becomes part of the test's name, so it must be unique in the table and use only letters,
  // digits and underscores.
  std::string label;
  std::string scene;  // the text of scenes/Broken.json; none when empty
  // Matched as a substring of the error. Most entries end in ": ", which pins the end of the
  // pointer: an error reported one level deeper would not match.
  std::string where;  // the file and pointer (or line) the error names
  std::string reason;
  std::string prefab = {};  // the text of prefabs/Bad.json, when the case needs one
};

// GoogleTest calls this to print the parameter; without it a failure would show a far less
// readable dump of the struct.
void PrintTo(const BrokenCase& c, std::ostream* out) {
  *out << c.label;
}

// The root and Head have a Probe but Body has none, so an override of Body's Probe must fail even
// though its parent and its child could take one.
constexpr const char* kEnemy = R"json({"name": "Enemy", "components": [{"type": "Probe"}],
  "children": [{"name": "Body", "children": [{"name": "Head", "components": [{"type": "Probe"}]}]}]})json";

// Joins the content fixture with GoogleTest's parameter interface, so each case gets a fixture of
// its own and nothing written for one case reaches the next.
class BrokenFileTest : public ContentTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenFileTest, GivesOneErrorNamingFilePointerAndReasonAndKeepsTheOldScene) {
  const BrokenCase& c = GetParam();
  Write("scenes/Good.json", R"json({"children": [{"name": "Keeper"}]})json");
  Write("prefabs/Enemy.json", kEnemy);
  // The good scene must be in place before the broken load, or there would be no old scene to
  // keep.
  ASSERT_EQ(Load("scenes/Good.json"), "");
  // An empty text means the file is not written at all, which is how the missing scene case gets
  // its "no such file" error.
  if (!c.scene.empty()) Write("scenes/Broken.json", c.scene);
  if (!c.prefab.empty()) Write("prefabs/Bad.json", c.prefab);
  // Cleared after the good load, so the count below covers the failing load alone.
  Log::Clear();

  const std::string error = Load("scenes/Broken.json");

  EXPECT_NE(error.find(c.where), std::string::npos) << error;
  EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  int logged = 0;
  // The comparison adds 0 or 1 per line, and the whole error text has to be within one line to
  // count.
  for (const std::string& line : Log::Lines()) logged += line.find(error) != std::string::npos;
  EXPECT_EQ(logged, 1) << "the failure is logged once";
  // The engine keeps the same text that the load returned, so code that did not start the load can
  // still read it.
  EXPECT_EQ(world_.engine().loadError(), error);
  // Nothing of the broken file is left: the old scene runs on alone.
  std::vector<std::string> names;
  world_.engine().ForEachGameObject(
      [&names](GameObject& object) {
        names.push_back(object.name());
        return true;
      },
      true);
  // Comparing the whole list catches both a lost Keeper and any object left over from the broken
  // file. Prefab templates are not expected in it, so they are checked separately below.
  EXPECT_EQ(names, std::vector<std::string>{"Keeper"});
  // Enemy.json is valid, so its template may stay after a failed load that used it. A root with
  // another name, such as "Bad", would be a template that failed halfway.
  for (GameObject* root : world_.engine().templateScene()->GetRootGameObjects())
    EXPECT_EQ(root->name(), "Enemy") << "a broken template is not kept";
}

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// A scene of one chain of `levels` nodes, each the only child of the one before.
std::string Nested(int levels) {
  // The outer object is the scene itself, so Nested(2) gives {"children": [{"children":
  // [{"children": []}]}]}, a chain of two nodes. Nested(70) is 71 objects and 71 arrays deep, 142
  // in all. That is under the parser's limit of 200, so the text parses and the limit of 64 on
  // children is the one that stops it.
  return "{\"children\": [" + Repeat("{\"children\": [", levels) + Repeat("]}", levels) + "]}";
}

// A scene whose second root has a KitchenSink with `fields`, and the pointer of one of them.
std::string Sink(const std::string& fields) {
  // Plain comes first and has no components, so it serves as the existing object that lacks a
  // Probe, and the broken node gets index 1 rather than 0.
  return R"json({"children": [{"name": "Plain"},
    {"name": "Broken", "components": [{"type": "KitchenSink", )json" +
         fields + "}]}]}";
}
// The indexes must agree with the scene built by Sink: second root, first component. For
// "numbers/1" the result ends in /children/1/components/0/numbers/1, which points at the element
// and not just at the list.
std::string SinkAt(const std::string& field) {
  return "scenes/Broken.json at /children/1/components/0/" + field + ": ";
}

// Syntax and number parsing errors give a line and column, the rest a JSON pointer. Columns count
// from 1: in the second line of NumberBeyondADouble, 1e999 starts at column 20. A slash inside a
// key is written ~1 in a pointer, so the override key "Body/Nose" shows as Body~1Nose. An error
// within a prefab is prefixed with the place in the scene that asked for it, which is why one case
// expects both files. The value -1e300 fits a double but not a float, so it passes the parser and
// fails at the field.
INSTANTIATE_TEST_SUITE_P(
    Content, BrokenFileTest,
    ::testing::Values(
        BrokenCase{
            "MissingComponentType",
            R"json({"children": [{"name": "Broken", "components": [{"value": 1}]}]})json",
            "scenes/Broken.json at /children/0/components/0: ", "a component needs its \"type\""},
        BrokenCase{"UnknownComponent",
                   R"json({"children": [{"name": "Ok"}, {"name": "Broken",
                     "components": [{"type": "Probe"}, {"type": "Lihgt"}]}]})json",
                   "scenes/Broken.json at /children/1/components/1/type: ",
                   "unknown component type \"Lihgt\""},
        BrokenCase{"UnknownField",
                   R"json({"children": [{"name": "Broken",
                     "components": [{"type": "Probe", "valu": 1}]}]})json",
                   "scenes/Broken.json at /children/0/components/0/valu: ",
                   "unknown field \"valu\" of Probe"},
        BrokenCase{"WrongValueKind", Sink(R"("count": "three")"), SinkAt("count"),
                   "expected a whole number, found the string \"three\""},
        BrokenCase{"WrongElementKind", Sink(R"("numbers": [1, 2.5])"), SinkAt("numbers/1"),
                   "expected a whole number, found the number 2.5"},
        BrokenCase{"ValueOutOfRange", Sink(R"("small": 256)"), SinkAt("small"),
                   "256 is out of range (0 to 255)"},
        BrokenCase{"WrongVectorLength", Sink(R"("offset": [1, 2])"), SinkAt("offset"),
                   "expected [x, y, z]"},
        BrokenCase{"BadColour", Sink(R"("tint": "#12345")"), SinkAt("tint"), "is not a colour"},
        BrokenCase{"UnknownStructField", Sink(R"("waves": [{"hp": 1}, {"mana": 2}])"),
                   SinkAt("waves/1/mana"), "unknown field \"mana\" of Stats"},
        BrokenCase{"UnknownEnumName", Sink(R"("mode": "Sideways")"), SinkAt("mode"),
                   "\"Sideways\" is not a content_test::Mode (one of Idle, Chase, Flee)"},
        BrokenCase{"UnknownAsset", Sink(R"("sound": "Bang")"), SinkAt("sound"),
                   "unknown sound \"Bang\""},
        BrokenCase{"UnresolvedPath", Sink(R"("object": "/Nowhere/Else")"), SinkAt("object"),
                   "no object at \"/Nowhere/Else\""},
        BrokenCase{"PathAboveTheTop", Sink(R"("objects": ["/Plain", "../Plain"])"),
                   SinkAt("objects/1"), "goes above the top of scenes/Broken.json"},
        BrokenCase{"ObjectWithoutTheComponent", Sink(R"("probe": "/Plain")"), SinkAt("probe"),
                   "\"/Plain\" has no Probe"},
        BrokenCase{"AnyComponentWithoutType", Sink(R"("any": "/Plain")"), SinkAt("any"),
                   "needs its \"component\" type"},
        BrokenCase{"UnknownBindingMethod",
                   Sink(R"("onClick": {"target": ".", "component": "Probe", "method": "Jump"})"),
                   SinkAt("onClick/method"), "Probe has no bindable method \"Jump\""},
        BrokenCase{"ArgumentForAMethodWithout",
                   Sink(R"("onClick": {"target": "/Plain", "component": "Probe",
                                           "method": "Ping", "arg": 1})"),
                   SinkAt("onClick/arg"), "Probe.Ping takes no argument"},
        BrokenCase{"BindingTargetWithoutTheComponent",
                   Sink(R"("onClick": {"target": "/Plain", "component": "Probe",
                                           "method": "Take", "arg": 1})"),
                   SinkAt("onClick/target"), "\"/Plain\" has no Probe"},
        BrokenCase{"SyntaxError", "{\"children\": [\n  {\"name\": \"Broken\",, }\n]}",
                   "scenes/Broken.json at line 2, column ", "syntax error"},
        BrokenCase{"MissingSceneFile", "", "scenes/Broken.json: ", "no such file"},
        BrokenCase{"NumberBeyondADouble", "{\"children\": [\n  {\"position\": [0, 1e999, 0]}]}",
                   "scenes/Broken.json at line 2, column 20: ", "number overflow parsing '1e999'"},
        BrokenCase{"NumberBeyondAFloat", Sink(R"("speed": -1e300)"), SinkAt("speed"),
                   "out of range"},
        BrokenCase{"ArraysNestedTooDeep",
                   "// deeper than any reader should go\n{\"children\": [" +
                       std::string(20000, '[') + std::string(20000, ']') + "]}",
                   "scenes/Broken.json at line 2, column ", "nested more than 200 levels deep"},
        BrokenCase{"ChildrenNestedTooDeep", Nested(70),
                   "at " + Repeat("/children/0", 65) + "/children: ",
                   "children are nested more than 64 levels deep"},
        BrokenCase{
            "UnknownNodeKey", R"json({"children": [{"name": "Broken", "positon": [0, 0, 0]}]})json",
            "scenes/Broken.json at /children/0/positon: ", "unknown key \"positon\" in a node"},
        BrokenCase{"LayerOutOfRange", R"json({"children": [{"name": "Broken", "layer": 40}]})json",
                   "scenes/Broken.json at /children/0/layer: ", "40 is out of range (0 to 31)"},
        BrokenCase{"MissingPrefabFile",
                   R"json({"children": [{"name": "Broken"}, {"prefab": "prefabs/Nope.json"}]})json",
                   "scenes/Broken.json at /children/1/prefab: ",
                   "missing prefab file \"prefabs/Nope.json\""},
        BrokenCase{"PrefabOutsideTheAssets",
                   R"json({"children": [{"prefab": "../secrets.json"}]})json",
                   "scenes/Broken.json at /children/0/prefab: ",
                   "not a relative path inside the assets folder"},
        BrokenCase{"BrokenPrefabNamesBothFiles",
                   R"json({"children": [{"name": "Broken"}, {"prefab": "prefabs/Bad.json"}]})json",
                   "scenes/Broken.json at /children/1/prefab: prefabs/Bad.json at "
                   "/children/0/components/0/type: ",
                   "unknown component type \"Nope\"",
                   R"json({"name": "Bad", "children": [{"components": [{"type": "Nope"}]}]})json"},
        BrokenCase{"PrefabContainingItself",
                   R"json({"children": [{"prefab": "prefabs/Bad.json"}]})json",
                   "prefabs/Bad.json at /children/0/prefab: ",
                   "the prefab \"prefabs/Bad.json\" contains itself",
                   R"json({"name": "Bad", "children": [{"prefab": "prefabs/Bad.json"}]})json"},
        BrokenCase{"OverridesWithoutPrefab",
                   R"json({"children": [{"name": "Broken", "overrides": {}}]})json",
                   "scenes/Broken.json at /children/0/overrides: ",
                   "overrides apply to prefab instances only"},
        BrokenCase{"OverrideOfAMissingChild",
                   R"json({"children": [{"prefab": "prefabs/Enemy.json",
                     "overrides": {"Body/Nose": {"active": false}}}]})json",
                   "scenes/Broken.json at /children/0/overrides/Body~1Nose: ",
                   "no object at \"Body/Nose\""},
        BrokenCase{
            "OverrideOfAMissingComponent",
            R"json({"children": [{"prefab": "prefabs/Enemy.json",
                     "overrides": {"Body": {"Probe": {"value": 1}}}}]})json",
            "scenes/Broken.json at /children/0/overrides/Body/Probe: ", "\"Body\" has no Probe"},
        BrokenCase{"OverrideOutsideTheInstance",
                   R"json({"children": [{"name": "Broken"}, {"prefab": "prefabs/Enemy.json",
                     "overrides": {"..": {"active": false}}}]})json",
                   "scenes/Broken.json at /children/1/overrides/..: ", "goes above the top"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return info.param.label; });

}  // namespace

// The second entry gives a name and the first does not, so both ways of naming a scene are
// covered: "Main" comes from the list, "Startup" from the file name without folder and extension.
TEST_F(ContentTest, BuildListRegistersEachSceneByIndex) {
  Write("scenes/build.json", R"json([{"index": 0, "file": "scenes/Startup.json"},
                                     {"index": 1, "file": "scenes/Game.json", "name": "Main"}])json");
  Write("scenes/Startup.json", R"json({"children": [{"name": "Splash"}]})json");
  Write("scenes/Game.json", R"json({"children": [{"name": "Level"}]})json");
  // An empty string means success, as it does for Load.
  ASSERT_EQ(RegisterBuildScenes(world_.engine(), assets_.path()), "");

  world_.engine().LoadSceneAsync(1);
  // The asynchronous load takes effect during a step, so the active scene is read only after one.
  world_.Step();
  EXPECT_EQ(world_.engine().activeScene()->name(), "Main");
  EXPECT_NE(Find("/Level"), nullptr);
  // Going back to index 0 shows that the index picks the scene, whatever was loaded before it.
  world_.engine().LoadSceneAsync(0);
  world_.Step();
  EXPECT_EQ(world_.engine().activeScene()->name(), "Startup");
  EXPECT_NE(Find("/Splash"), nullptr);
}

TEST_F(ContentTest, BrokenBuildListRegistersNothing) {
  Write("scenes/Startup.json", R"json({"children": []})json");
  // In the first two lists entry 0 is valid and the fault is in entry 1. Index 0 must still be
  // unregistered afterwards, so the list has to be checked in full before any of it is registered.
  const struct {
    const char* list;
    const char* error;
  } cases[] = {
      {R"json([{"index": 0, "file": "scenes/Startup.json"},
               {"index": 0, "file": "scenes/Startup.json"}])json",
       "scenes/build.json at /1/index: build index 0 is listed twice"},
      {R"json([{"index": 0, "file": "scenes/Startup.json"},
               {"index": 1, "file": "scenes/Gone.json"}])json",
       "scenes/build.json at /1/file: missing scene file \"scenes/Gone.json\""},
      {R"json([{"index": 0, "file": "/etc/passwd"}])json",
       "scenes/build.json at /0/file: \"/etc/passwd\" is not a relative path inside"},
      {R"json({"index": 0})json", "scenes/build.json at the top level: expected an array"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    Write("scenes/build.json", c.list);
    // The rounds share one world and one log. Without the clear, a message from an earlier round
    // could satisfy the log check.
    Log::Clear();
    const std::string error = RegisterBuildScenes(world_.engine(), assets_.path());
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_TRUE(Log::Contains(c.error));
    // The world is not rebuilt between rounds, so a scene registered by one bad list would also
    // show up in the rounds after it.
    EXPECT_FALSE(world_.engine().HasBuildScene(0));
  }
}

TEST(AssetPathsTest, OptionBeatsEnvironmentBeatsBuildFolder) {
  const char* saved = std::getenv("BRINDLOW_ASSETS");
  // Copied before the first setenv, because changing the environment may invalidate the pointer
  // that getenv returned. After this, saved is used only to tell whether the variable was set.
  const std::string before = saved ? saved : "";
  setenv("BRINDLOW_ASSETS", "/from/env", 1);
  EXPECT_EQ(AssetPaths::Resolve("/from/option"), "/from/option");
  // With no option given, the variable decides.
  EXPECT_EQ(AssetPaths::Resolve(), "/from/env");
  unsetenv("BRINDLOW_ASSETS");
  // With neither option nor variable, the folder known from the build is left.
  EXPECT_EQ(AssetPaths::Resolve(), testing_support::kSourceAssetsDir);
  EXPECT_EQ(AssetPaths::Configure("/from/option"), "/from/option");
  // Configure keeps its result for later calls of Root, whereas the Resolve calls above only
  // return theirs.
  EXPECT_EQ(AssetPaths::Root(), "/from/option");
  // The environment and the root belong to the whole process, so both are reset for later tests. A
  // variable that was not set at the start is already gone and needs no restoring.
  if (saved) setenv("BRINDLOW_ASSETS", before.c_str(), 1);
  AssetPaths::Configure("");
}

TEST(AssetPathsTest, ContentFilesNameOnlyFilesInsideTheAssetsFolder) {
  // A "." step is harmless, as it stays in the same folder.
  for (const char* inside : {"prefabs/Enemy.json", "scenes/Game.json", "a/./b.json"})
    EXPECT_TRUE(AssetPaths::IsInside(inside)) << inside;
  // What counts is where the path ends: "prefabs/../../x.json" goes down one folder and up two, so
  // it leaves the assets, and "a/.." comes back to the assets folder itself and names no file in
  // it.
  for (const char* outside : {"", "/etc/passwd", "../x.json", "prefabs/../../x.json", "a/.."})
    EXPECT_FALSE(AssetPaths::IsInside(outside)) << outside;
}

// Scene files stay parsed between loads; an edit, even one that keeps the file's length, is
// read afresh, and a broken edit is reported rather than the old scene built again.
TEST_F(ContentTest, AnEditedSceneFileIsReadAfreshOnTheNextLoad) {
  Write("scenes/Edited.json", R"json({"children": [{"name": "Alpha"}]})json");
  ASSERT_EQ(Load("scenes/Edited.json"), "");
  EXPECT_NE(Find("/Alpha"), nullptr);
  ASSERT_EQ(Load("scenes/Edited.json"), "");  // unchanged: the kept parse
  EXPECT_NE(Find("/Alpha"), nullptr);
  // "Bravo" is as long as "Alpha", so the file keeps its size and a check of the length alone
  // would miss the edit.
  Write("scenes/Edited.json", R"json({"children": [{"name": "Bravo"}]})json");
  ASSERT_EQ(Load("scenes/Edited.json"), "");
  EXPECT_EQ(Find("/Alpha"), nullptr);
  EXPECT_NE(Find("/Bravo"), nullptr);
  // The text stops before the closing brackets, so parsing fails. Falling back on the kept parse
  // would hide this, which is why the next line expects an error.
  Write("scenes/Edited.json", R"json({"children": [{"name": "Bravo"})json");
  EXPECT_NE(Load("scenes/Edited.json").find("scenes/Edited.json"), std::string::npos);
  EXPECT_NE(Find("/Bravo"), nullptr);  // the scene before the broken edit stays
}

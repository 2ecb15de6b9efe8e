/*
 * Builds scenes and prefab templates out of JSON files in the assets folder. A load checks the
 * path, parses the file and lets NodeBuilder create objects recursively, while a ReadContext
 * tracks the place in the document and the roots made so far; references are resolved once the
 * whole document is built. Failures travel as exceptions up to BuildDocument, which destroys those
 * roots and hands back a message. Finished prefab templates are kept by normalised path, and
 * RegisterBuildScenes ties the scene list to loaders that run later.
 */
#include "platform/content/ContentLibrary.h"

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/content/AssetPaths.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentPrefetch.h"
#include "platform/content/FieldReader.h"
#include "platform/content/JsonText.h"
#include "platform/content/ReadContext.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {

using namespace reading;

namespace {

constexpr const char* kBuildList = "scenes/build.json";
// Deepest chain of "children" in one file; the shipped files stay near ten levels.
constexpr int kMaxChildNesting = 64;

// The text of a content file; a missing or unreadable file throws its message.
std::string ReadTextFile(const std::filesystem::path& assetsDir, const std::string& file) {
  const std::filesystem::path full = assetsDir / file;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(full, ec))
    throw LoadError(file + ": no such file in " + assetsDir.string());
  std::optional<std::string> text = ReadContentText(full);
  if (!text) throw LoadError(file + ": the file cannot be read");
  return std::move(*text);
}

// Parses a content file's text; text that is no JSON throws its message.
Json ParseJson(const std::string& text, const std::string& file) {
  std::string error;
  std::optional<Json> document = ParseJsonText(text, error);
  if (!document) throw LoadError(file + " at " + error);
  return std::move(*document);
}

Json ReadJsonFile(const std::filesystem::path& assetsDir, const std::string& file) {
  return ParseJson(ReadTextFile(assetsDir, file), file);
}

// A scene file parsed once: every level attempt loads the game scene again, and the text is
// re-read each time (cheap) so an edited file is parsed afresh. Only the text's size and hash
// are kept to tell an edit, not the text.
std::shared_ptr<const Json> ReadSceneFile(const std::filesystem::path& assetsDir,
                                          const std::string& file) {
  struct Parsed {
    size_t size = 0;
    size_t hash = 0;
    std::shared_ptr<const Json> document;
  };
  static std::unordered_map<std::string, Parsed> parsed;
  const std::string text = ReadTextFile(assetsDir, file);
  const size_t hash = std::hash<std::string>{}(text);
  // Normalised so that two spellings of one path share an entry; ContentPrefetch::Take is given
  // the same form.
  const std::string key = (assetsDir / file).lexically_normal().string();
  Parsed& entry = parsed[key];
  if (!entry.document || entry.size != text.size() || entry.hash != hash) {
    // Cleared first, so a parse that throws leaves no old document behind: the next call sees null
    // and parses again, whatever size and hash still say. A caller holding the earlier document
    // keeps it alive through its shared_ptr.
    entry.document = nullptr;
    entry.document = ContentPrefetch::Take(key, text);
    if (!entry.document) entry.document = std::make_shared<const Json>(ParseJson(text, file));
    entry.size = text.size();
    entry.hash = hash;
  }
  return entry.document;
}

// A prefab file, parsed ahead by a ContentPrefetch when one has it ready.
std::shared_ptr<const Json> ReadPrefabFile(const std::filesystem::path& assetsDir,
                                           const std::string& file) {
  // Nothing is cached here, since LoadPrefab keeps the built template. The text is read even when
  // a parsed document is ready, because Take is given it along with the path.
  std::string text = ReadTextFile(assetsDir, file);
  if (auto ready = ContentPrefetch::Take((assetsDir / file).lexically_normal().string(), text))
    return ready;
  return std::make_shared<const Json>(ParseJson(text, file));
}

// The keys ApplyProperty handles. The list in Build has to agree: a key missing there is refused
// before it gets here, and one listed here without a branch in ApplyProperty would be dropped
// silently.
bool IsProperty(std::string_view key) {
  for (std::string_view property :
       {"name", "tag", "layer", "active", "position", "rotation", "scale"})
    if (key == property) return true;
  return false;
}

// Builds the nodes of one file into a scene.
class NodeBuilder {
 public:
  NodeBuilder(ReadContext& context, Engine& engine, Scene& scene)
      : context_(context), engine_(engine), scene_(scene) {}

  // Applies the node's own properties, then overrides, components and children. An override for
  // "." therefore wins over the same property on the node, and override paths see what the prefab
  // brought, not the components and children this node adds.
  GameObject* Build(const Json& node, Transform* parent, const std::string& defaultName) {
    ExpectObject(node, "a node", context_);
    OnlyKeys(node,
             {"name", "tag", "layer", "active", "position", "rotation", "scale", "components",
              "children", "prefab", "overrides"},
             "a node", context_);
    GameObject* object;
    if (node.contains("prefab")) {
      ReadContext::Scope scope(context_, "prefab");
      GameObject* source = context_.PrefabTemplate(ReadString(node["prefab"], context_));
      object = parent ? engine_.Instantiate(*source, parent) : engine_.Instantiate(*source, scene_);
    } else {
      if (node.contains("overrides")) {
        ReadContext::Scope scope(context_, "overrides");
        context_.Fail("overrides apply to prefab instances only");
      }
      object = GameObject::Create(defaultName, &scene_);
      if (parent) object->transform()->SetParent(parent, false);
    }
    // Recorded before the rest of the node is read, so a failure further down can still destroy
    // the object. Objects with a parent are reached through their root.
    if (!parent) context_.AddRoot(object);
    for (const auto& [key, value] : node.items())
      if (IsProperty(key)) {
        ReadContext::Scope scope(context_, key);
        ApplyProperty(*object, key, value);
      }
    if (node.contains("overrides")) {
      ReadContext::Scope scope(context_, "overrides");
      ApplyOverrides(*object, node["overrides"]);
    }
    if (node.contains("components")) {
      ReadContext::Scope scope(context_, "components");
      AddComponents(*object, node["components"]);
    }
    if (node.contains("children")) {
      ReadContext::Scope scope(context_, "children");
      const Json& children = node["children"];
      // depth_ is 0 at the file's root, so 64 levels of children pass and the 65th is refused. A
      // throw skips the decrement below, which does no harm because the builder is dropped with
      // the failed load.
      if (depth_ >= kMaxChildNesting)
        context_.Fail("children are nested more than " + std::to_string(kMaxChildNesting) +
                      " levels deep");
      ++depth_;
      for (size_t i = 0, n = ArrayLength(children, context_); i < n; ++i) {
        ReadContext::Scope child(context_, i);
        Build(children[i], object->transform(), "GameObject");
      }
      --depth_;
    }
    return object;
  }

 private:
  // Position, rotation and scale are relative to the parent. Only keys present in the file get
  // here, so a prefab instance keeps the prefab's values for the others.
  void ApplyProperty(GameObject& object, std::string_view key, const Json& value) {
    if (key == "name") {
      object.SetName(ReadString(value, context_));
    } else if (key == "tag") {
      object.SetTag(ReadString(value, context_));
    } else if (key == "layer") {
      object.SetLayer(static_cast<int>(ReadInteger(value, 0, 31, context_)));
    } else if (key == "active") {
      object.SetActive(ReadBool(value, context_));
    } else if (key == "position") {
      object.transform()->SetLocalPosition(ReadVector3(value, context_));
    } else if (key == "rotation") {
      object.transform()->SetLocalRotation(ReadRotation(value, context_));
    } else if (key == "scale") {
      object.transform()->SetLocalScale(ReadVector3(value, context_));
    }
  }

  const TypeInfo& ComponentType(const std::string& name) {
    if (name == "Transform")
      context_.Fail("the transform is set by the node's position, rotation and scale");
    // Plain structs are registered without create, so they are turned down here just as unknown
    // names are.
    const TypeInfo* type = ComponentRegistry::Find(name);
    if (!type || !type->create) context_.Fail("unknown component type \"" + name + "\"");
    return *type;
  }

  // Sets the fields (and the "enabled" flag) of a component from a JSON object.
  void ReadComponent(const Json& fields, const TypeInfo& type, Component& component,
                     bool skipType) {
    GameObject* previous = context_.holder();
    context_.SetHolder(component.gameObject());
    if (fields.contains("enabled")) {
      ReadContext::Scope scope(context_, "enabled");
      component.SetEnabled(ReadBool(fields["enabled"], context_));
    }
    // The field readers static_cast this pointer to the registered type, so it must come from
    // cast: the address of the Component base can differ under multiple inheritance.
    void* self = type.cast(component);
    // An entry of "components" carries a "type" key that is no field; in an override the type is
    // the key of the entry itself, so nothing needs skipping.
    if (skipType)
      ReadFields(fields, type, self, context_, {"type", "enabled"});
    else
      ReadFields(fields, type, self, context_, {"enabled"});
    context_.SetHolder(previous);
  }

  void AddComponents(GameObject& object, const Json& list) {
    for (size_t i = 0, n = ArrayLength(list, context_); i < n; ++i) {
      ReadContext::Scope scope(context_, i);
      const Json& entry = list[i];
      ExpectObject(entry, "a component", context_);
      if (!entry.contains("type")) context_.Fail("a component needs its \"type\"");
      const TypeInfo* type;
      {
        ReadContext::Scope at(context_, "type");
        type = &ComponentType(ReadString(entry["type"], context_));
      }
      // Attached before its fields are read, because ReadComponent takes the holder from the
      // component's object. A type with its own attach never goes through create here.
      Component* component = type->attach ? type->attach(object) : object.Attach(type->create());
      if (!component) context_.Fail("the " + type->name + " could not be added");
      ReadComponent(entry, *type, *component, true);
    }
  }

  // {"Body/Head": {"active": false, "MeshRenderer": {"color": ...}, "AudioSource[1]": {...}}}:
  // paths relative to the instance root ("." is the root), then node properties or component
  // types (the n-th of a type with "[n]") with the fields to set.
  void ApplyOverrides(GameObject& instance, const Json& overrides) {
    ExpectObject(overrides, "overrides by path", context_);
    for (const auto& [path, entry] : overrides.items()) {
      ReadContext::Scope scope(context_, path);
      if (!path.empty() && path.front() == '/')
        context_.Fail("override paths are relative to the prefab instance");
      GameObject* target = context_.FindPath(&instance, path);
      if (!target->transform()->IsChildOf(instance.transform()))
        context_.Fail("\"" + path + "\" is outside the prefab instance");
      ExpectObject(entry, "the overrides of an object", context_);
      for (const auto& [key, value] : entry.items()) {
        ReadContext::Scope at(context_, key);
        if (IsProperty(key)) {
          ApplyProperty(*target, key, value);
          continue;
        }
        std::string name = key;
        size_t index = 0;
        // For "AudioSource[1]", `open` is 11 and the size 14, so the name is the first 11
        // characters and the digits are the 14 - 11 - 2 = 1 character after the bracket. Without
        // brackets the index stays 0, the first of its type.
        if (size_t open = key.find('['); open != std::string::npos && key.back() == ']') {
          name = key.substr(0, open);
          const std::string digits = key.substr(open + 1, key.size() - open - 2);
          // At most six digits keep the index below 1000000, so stoul cannot overflow; the digit
          // test also refuses the signs and spaces stoul would accept.
          if (digits.empty() || digits.size() > 6 ||
              digits.find_first_not_of("0123456789") != std::string::npos)
            context_.Fail("\"" + key + "\" is not Type or Type[n]");
          index = std::stoul(digits);
        }
        const TypeInfo& type = ComponentType(name);
        ExpectObject(value, "the fields of a " + name, context_);
        Component* component = nullptr;
        size_t seen = 0;
        // Derived components pass the cast and are counted too. `seen` advances only on a match:
        // for index 1 the first match compares 0 and is passed over, the second compares 1 and is
        // taken.
        for (const auto& candidate : target->components())
          if (type.cast(*candidate) && seen++ == index) {
            component = candidate.get();
            break;
          }
        if (!component)
          context_.Fail("\"" + path + "\" has no " + name +
                        (index ? " number " + std::to_string(index) : ""));
        ReadComponent(value, type, *component, false);
      }
    }
  }

  ReadContext& context_;
  Engine& engine_;
  Scene& scene_;
  int depth_ = 0;  // levels of "children" above the node being built
};

}  // namespace

ContentLibrary::ContentLibrary(Engine& engine, std::filesystem::path assetsDir)
    : engine_(engine), assetsDir_(std::move(assetsDir)) {}

// Creates the library on first use and hands it to the engine, with the folder AssetPaths::Root()
// gives at that moment; SetAssetsDir can change it later.
ContentLibrary& ContentLibrary::Of(Engine& engine) {
  if (auto* library = engine.GetSystem<ContentLibrary>()) return *library;
  return *engine.AddSystem(std::make_unique<ContentLibrary>(engine, AssetPaths::Root()));
}

void ContentLibrary::SetAssetsDir(std::filesystem::path assetsDir) {
  if (assetsDir == assetsDir_) return;
  assetsDir_ = std::move(assetsDir);
  // Templates are keyed by their path within the folder, so a key kept from the old folder would
  // give the wrong file's objects.
  templates_.clear();
}

namespace {

// Runs `build` on the document `read` gives, then resolves its references; on failure destroys
// what the file built and returns the message.
template <typename Read, typename Build>
bool BuildDocument(Engine& engine, ReadContext& context, Read read, Build build,
                   std::string& error) {
  try {
    const std::shared_ptr<const Json> document = read();
    build(*document);
    // Only now do all objects of the file exist, so a reference may name a node further down. A
    // failure here still undoes the build.
    context.Finish();
    return true;
  } catch (const LoadError& e) {
    error = e.what();
  } catch (const Json::exception& e) {
    error = LoadError(context.file(), context.pointer(), e.what()).what();
  }
  for (GameObject* root : context.roots()) engine.Destroy(root);
  return false;
}

// BuildDocument on a scene or prefab file of the assets folder.
template <typename Build>
bool LoadFile(Engine& engine, const std::filesystem::path& assetsDir, ReadContext& context,
              Build build, std::string& error, bool scene = false) {
  return BuildDocument(
      engine, context,
      [&] {
        // Reading happens inside this lambda, so a missing file or bad JSON is caught by
        // BuildDocument like any other error.
        return scene ? ReadSceneFile(assetsDir, context.file())
                     : ReadPrefabFile(assetsDir, context.file());
      },
      build, error);
}

}  // namespace

// Adds the file's nodes to `scene` without clearing it, and a failure destroys only the roots this
// call made. A document with no "children" loads as an empty scene.
bool ContentLibrary::LoadScene(Scene& scene, const std::string& file, std::string& error) {
  if (!AssetPaths::IsInside(file)) {
    error = "the scene path \"" + file + "\" is not a relative path inside the assets folder";
    return false;
  }
  ReadContext context(file, this);
  NodeBuilder builder(context, engine_, scene);
  return LoadFile(
      engine_, assetsDir_, context,
      [&](const Json& document) {
        ExpectObject(document, "a scene: {\"children\": [nodes]}", context);
        OnlyKeys(document, {"children"}, "a scene", context);
        if (!document.contains("children")) return;
        ReadContext::Scope scope(context, "children");
        const Json& roots = document["children"];
        for (size_t i = 0, n = ArrayLength(roots, context); i < n; ++i) {
          ReadContext::Scope root(context, i);
          builder.Build(roots[i], nullptr, "GameObject");
        }
      },
      error, /*scene=*/true);
}

GameObject* ContentLibrary::LoadPrefab(const std::string& file, std::string& error) {
  if (!AssetPaths::IsInside(file)) {
    error = "the prefab path \"" + file + "\" is not a relative path inside the assets folder";
    return nullptr;
  }
  // "ui/./button.json" and "ui/button.json" both become the latter and share one template.
  const std::string key = std::filesystem::path(file).lexically_normal().generic_string();
  if (auto it = templates_.find(key); it != templates_.end() && it->second) return it->second.get();
  // A key is in loading_ only while its file is being built. Meeting it again means the prefab
  // asks for itself, directly or through others, which would recurse without end.
  if (loading_.count(key)) {
    error = "the prefab \"" + key + "\" contains itself";
    return nullptr;
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(assetsDir_ / key, ec)) {
    error = "missing prefab file \"" + key + "\"";
    return nullptr;
  }
  loading_.insert(key);
  ReadContext context(key, this);
  NodeBuilder builder(context, engine_, *engine_.templateScene());
  GameObject* root = nullptr;
  const bool loaded = LoadFile(
      engine_, assetsDir_, context,
      [&](const Json& document) {
        root = builder.Build(document, nullptr, std::filesystem::path(key).stem().string());
      },
      error);
  // LoadFile reports a bad file by returning false, so this runs then too; a key left behind would
  // make later loads report a prefab that contains itself.
  loading_.erase(key);
  if (!loaded) return nullptr;
  // Stored only after success, so a failed file is tried again on the next request.
  templates_[key] = Ref<GameObject>(root);
  return root;
}

// Builds a template from text in memory. `name` takes the file's place in messages, and its stem
// names the root. Nothing goes into templates_, so each successful call makes a new object.
GameObject* ContentLibrary::LoadPrefabText(const std::string& name, const std::string& text,
                                           std::string& error) {
  ReadContext context(name, this);
  NodeBuilder builder(context, engine_, *engine_.templateScene());
  GameObject* root = nullptr;
  const bool loaded = BuildDocument(
      engine_, context, [&] { return std::make_shared<const Json>(ParseJson(text, name)); },
      [&](const Json& document) {
        root = builder.Build(document, nullptr, std::filesystem::path(name).stem().string());
      },
      error);
  // `root` may already be set when Finish fails, and by then the object has been passed to
  // Destroy, so the flag decides and not the pointer.
  return loaded ? root : nullptr;
}

// Checks the whole list before registering a scene, so one bad entry means none is registered.
// Returns an empty string on success, else the message it also logged; the library's assets folder
// is changed in both cases.
std::string RegisterBuildScenes(Engine& engine, const std::filesystem::path& assetsDir) {
  ContentLibrary::Of(engine).SetAssetsDir(assetsDir);
  struct Entry {
    int index;
    std::string name;
    std::string file;
  };
  std::vector<Entry> entries;
  ReadContext context(kBuildList, nullptr);
  try {
    const Json list = ReadJsonFile(assetsDir, kBuildList);
    for (size_t i = 0, n = ArrayLength(list, context); i < n; ++i) {
      ReadContext::Scope scope(context, i);
      const Json& item = list[i];
      ExpectObject(item, "a build entry", context);
      OnlyKeys(item, {"index", "file", "name"}, "a build entry", context);
      for (const char* required : {"index", "file"})
        if (!item.contains(required))
          context.Fail("a build entry needs \"" + std::string(required) + "\"");
      Entry entry;
      {
        ReadContext::Scope at(context, "index");
        entry.index = static_cast<int>(ReadInteger(item["index"], 0, 1 << 20, context));
        // The new entry is not in the list yet, so this compares it with the earlier ones only.
        for (const Entry& earlier : entries)
          if (earlier.index == entry.index)
            context.Fail("build index " + std::to_string(entry.index) + " is listed twice");
      }
      {
        ReadContext::Scope at(context, "file");
        entry.file = ReadString(item["file"], context);
        std::error_code ec;
        if (!AssetPaths::IsInside(entry.file))
          context.Fail("\"" + entry.file + "\" is not a relative path inside the assets folder");
        if (!std::filesystem::is_regular_file(assetsDir / entry.file, ec))
          context.Fail("missing scene file \"" + entry.file + "\"");
      }
      // "scenes/game.json" is called "game" unless the entry gives a "name".
      entry.name = std::filesystem::path(entry.file).stem().string();
      if (item.contains("name")) {
        ReadContext::Scope at(context, "name");
        entry.name = ReadString(item["name"], context);
      }
      entries.push_back(std::move(entry));
    }
  } catch (const LoadError& e) {
    Log::Write(e.what());
    return e.what();
  } catch (const Json::exception& e) {
    const std::string message = LoadError(context.file(), context.pointer(), e.what()).what();
    Log::Write(message);
    return message;
  }
  // Each loader copies its file name, since `entries` is gone when it runs, but refers to the
  // engine, which must outlive it. It looks the library up when called, so it reads from the
  // folder set at that time.
  for (Entry& entry : entries)
    engine.RegisterBuildScene(entry.index, entry.name,
                              [&engine, file = entry.file](Scene& scene, std::string& error) {
                                return ContentLibrary::Of(engine).LoadScene(scene, file, error);
                              });
  return {};
}

}  // namespace engine

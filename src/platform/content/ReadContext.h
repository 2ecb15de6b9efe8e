#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using Json = nlohmann::json;

class ContentLibrary;
class GameObject;
struct TypeInfo;

// Why a content file did not load: the file, the JSON pointer (RFC 6901) of the value at fault
// and the reason, already joined into one message.
class LoadError : public std::runtime_error {
 public:
  LoadError(const std::string& file, const std::string& pointer, std::string_view reason);
  explicit LoadError(const std::string& message) : std::runtime_error(message) {}
};

// The state of reading one content file: where in the file the reader is (for errors), the
// object whose fields are being read (relative paths start there), and the references that
// can only be resolved once the whole file is built.
class ReadContext {
 public:
  ReadContext(std::string file, ContentLibrary* library);
  ReadContext(const ReadContext&) = delete;
  ReadContext& operator=(const ReadContext&) = delete;

  const std::string& file() const { return file_; }
  // The JSON pointer of the value being read ("" for the whole document).
  std::string pointer() const;
  [[noreturn]] void Fail(std::string_view reason) const;

  // Steps into a member or an element for the lifetime of the scope.
  class Scope {
   public:
    Scope(ReadContext& context, std::string_view key);
    Scope(ReadContext& context, size_t index);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    ReadContext& context_;
  };

  // The object holding the fields being read.
  GameObject* holder() const { return holder_; }
  void SetHolder(GameObject* holder) { holder_ = holder; }

  // Runs `step` after the whole file is built, at the pointer and holder of the moment.
  void Defer(std::function<void()> step);
  // The objects at the top of the file: absolute paths start from them.
  void AddRoot(GameObject* root) { roots_.push_back(root); }
  const std::vector<GameObject*>& roots() const { return roots_; }
  // Remembers that fields of `self` were set, so its type's after-load hook runs.
  void NoteLoaded(const TypeInfo& type, void* self);
  // Resolves the deferred references, then runs the after-load hooks.
  void Finish();

  // The object at `path`: absolute from the top of the file ("/Canvas/HUD") or relative to
  // `from` ("../Axe", "Hand/Axe", "."). Fails when there is none.
  GameObject* FindPath(GameObject* from, std::string_view path) const;
  // The template of a prefab file, loaded once; fails with the reason when it does not load.
  GameObject* PrefabTemplate(const std::string& file);

 private:
  struct Deferred {
    std::vector<std::string> pointer;
    GameObject* holder;
    std::function<void()> step;
  };
  struct Loaded {
    const TypeInfo* type;
    void* self;
  };

  std::string file_;
  ContentLibrary* library_;
  std::vector<std::string> pointer_;
  GameObject* holder_ = nullptr;
  std::vector<GameObject*> roots_;
  std::vector<Deferred> deferred_;
  std::vector<Loaded> loaded_;
};

}  // namespace engine

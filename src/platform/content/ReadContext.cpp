/*
 * Tracks where a reader stands in one content file, so that a failure can name the place, and
 * settles the references that need the finished object tree. Scopes push and pop tokens on a
 * shared pointer stack as fields are read, and Fail joins that stack into the LoadError it throws.
 * Defer and NoteLoaded queue work meanwhile; Finish, called once the file is built, runs the
 * deferred steps and then the hooks. FindPath needs the roots added with AddRoot before it can
 * follow an absolute path.
 */
#include "platform/content/ReadContext.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/GameObject.h"

namespace engine {

namespace {

// JSON pointers separate tokens with "/" and escape with "~", so "a/b~c" becomes "a~1b~0c". Going
// character by character keeps the "~" written for a slash from being escaped again.
std::string Escape(std::string_view token) {
  std::string out;
  for (char c : token) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

std::string Join(const std::vector<std::string>& tokens) {
  std::string out;
  for (const std::string& token : tokens) out += "/" + token;
  return out;
}

// Looks at direct children only; of several with the same name, the first in child order wins.
GameObject* ChildNamed(const GameObject& parent, std::string_view name) {
  const Transform* t = parent.transform();
  for (int i = 0; i < t->childCount(); ++i) {
    GameObject* child = t->GetChild(i)->gameObject();
    if (child->name() == name) return child;
  }
  return nullptr;
}

}  // namespace

LoadError::LoadError(const std::string& file, const std::string& pointer, std::string_view reason)
    : std::runtime_error(file + " at " +
                         (pointer.empty() ? std::string("the top level") : pointer) + ": " +
                         std::string(reason)) {}

ReadContext::ReadContext(std::string file, ContentLibrary* library)
    : file_(std::move(file)), library_(library) {}

std::string ReadContext::pointer() const {
  return Join(pointer_);
}

void ReadContext::Fail(std::string_view reason) const {
  // The object is named too when its fields are being read: a pointer alone is hard to follow
  // in a long file.
  if (holder_ && !holder_->name().empty())
    throw LoadError(file_, pointer(),
                    std::string(reason) + " (object \"" + holder_->name() + "\")");
  throw LoadError(file_, pointer(), reason);
}

ReadContext::Scope::Scope(ReadContext& context, std::string_view key) : context_(context) {
  context_.pointer_.push_back(Escape(key));
}

ReadContext::Scope::Scope(ReadContext& context, size_t index) : context_(context) {
  context_.pointer_.push_back(std::to_string(index));
}

ReadContext::Scope::~Scope() {
  context_.pointer_.pop_back();
}

// Pointer and holder are copied because the reader has moved on by the time Finish runs the step.
void ReadContext::Defer(std::function<void()> step) {
  deferred_.push_back({pointer_, holder_, std::move(step)});
}

void ReadContext::NoteLoaded(const TypeInfo& type, void* self) {
  if (type.onLoaded) loaded_.push_back({&type, self});
}

void ReadContext::Finish() {
  std::vector<std::string> saved = pointer_;
  for (Deferred& deferred : deferred_) {
    pointer_ = deferred.pointer;
    holder_ = deferred.holder;
    deferred.step();
  }
  deferred_.clear();
  pointer_ = std::move(saved);
  // The hooks wait for the whole deferred queue, so they see references that are already resolved.
  for (const Loaded& loaded : loaded_) loaded.type->onLoaded(loaded.self);
  loaded_.clear();
}

GameObject* ReadContext::FindPath(GameObject* from, std::string_view path) const {
  if (path.empty()) Fail("an empty path names no object");
  // "/Canvas/HUD" splits into "", "Canvas" and "HUD", so a leading slash guarantees that parts[1]
  // exists. Later empty parts, as in "Hand//Axe", are refused by the loop below.
  std::vector<std::string_view> parts;
  for (size_t begin = 0;;) {
    const size_t slash = path.find('/', begin);
    parts.push_back(path.substr(begin, slash == std::string_view::npos ? slash : slash - begin));
    if (slash == std::string_view::npos) break;
    begin = slash + 1;
  }
  const std::string quoted = "\"" + std::string(path) + "\"";
  GameObject* current = from;
  size_t i = 0;
  if (path.front() == '/') {
    current = nullptr;
    for (GameObject* root : roots_)
      if (root->name() == parts[1]) {
        current = root;
        break;
      }
    if (!current) Fail("no object at " + quoted);
    i = 2;
  }
  for (; i < parts.size(); ++i) {
    const std::string_view part = parts[i];
    if (part.empty()) Fail("the path " + quoted + " has an empty step");
    if (part == "..") {
      Transform* parent = current->transform()->parent();
      if (!parent) Fail("the path " + quoted + " goes above the top of " + file_);
      current = parent->gameObject();
    } else if (part != ".") {
      current = ChildNamed(*current, part);
      if (!current) Fail("no object at " + quoted);
    }
  }
  return current;
}

GameObject* ReadContext::PrefabTemplate(const std::string& file) {
  if (!library_) Fail("prefabs cannot be referenced from here");
  std::string error;
  GameObject* found = library_->LoadPrefab(file, error);
  if (!found) Fail(error);
  return found;
}

}  // namespace engine

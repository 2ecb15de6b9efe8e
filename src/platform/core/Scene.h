#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A set of root objects. Objects of a scene that is not loaded yet get no lifecycle calls;
// they wake when the scene becomes loaded.
class Scene {
 public:
  Scene(std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  bool isLoaded() const { return loaded_; }
  int rootCount() const { return static_cast<int>(roots_.size()); }
  GameObject* GetRoot(int index) const;
  std::vector<GameObject*> GetRootGameObjects() const;

 private:
  friend class Engine;
  friend class GameObject;
  friend class Transform;

  std::string name_;
  int buildIndex_;
  bool loaded_ = false;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine

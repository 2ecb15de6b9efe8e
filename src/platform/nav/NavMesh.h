#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// Bake settings. The agent values describe the walker the mesh is made for; the defaults fit a
// human-sized character.
struct NavMeshSettings {
  float agentRadius = 0.4f;           // metres kept clear of walls and obstacles
  float agentHeight = 1.8f;           // clearance needed overhead
  float agentMaxClimb = 0.4f;         // highest step walked up
  float agentMaxSlope = 45.0f;        // steepest walkable floor, degrees
  float cellSize = 0.1f;              // horizontal voxel size
  float cellHeight = 0.1f;            // vertical voxel size
  float minRegionArea = 0.64f;        // smaller islands of floor are dropped, square metres
  float mergeRegionArea = 4.0f;       // regions smaller than this merge with a neighbour
  float maxEdgeLength = 12.0f;        // longest polygon edge along a border, metres
  float maxEdgeError = 1.3f;          // how far a border edge may stray from the voxels, in cells
  float detailSampleDistance = 6.0f;  // in cells
  float detailSampleMaxError = 1.0f;  // in cells
};

// Opaque handle to one polygon of a baked mesh; 0 is no polygon.
using NavPolyRef = std::uint64_t;

// A point on the mesh together with the polygon it lies on.
struct NavPoint {
  glm::vec3 position{0.0f};
  NavPolyRef poly = 0;
};

enum class NavPathStatus {
  None,      // no path asked for
  Complete,  // reaches the destination
  Partial,   // the destination is cut off; the path ends at the closest reachable point
  Invalid,   // no path: the start or the end is not on the mesh
};

const char* ToString(NavPathStatus status);

struct NavPath {
  NavPathStatus status = NavPathStatus::Invalid;
  // The straight-line corners from the start point to the end point, both included.
  std::vector<glm::vec3> corners;
};

// A navigation mesh baked from world-space triangle soup. Walkable geometry is floor the agent
// may stand on (triangles of either winding; too steep ones are dropped); obstacle geometry is
// solid: each obstacle fills the space between its lowest and highest surface and carves the floor
// beneath it, with a margin of the agent radius.
class NavMesh {
 public:
  static constexpr glm::vec3 kDefaultSearchExtents{2.0f, 3.0f, 2.0f};

  explicit NavMesh(NavMeshSettings settings = {});
  ~NavMesh();
  NavMesh(NavMesh&&) noexcept;
  NavMesh& operator=(NavMesh&&) noexcept;
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  const NavMeshSettings& Settings() const { return settings_; }

  // Three indices make a triangle. Bad geometry is refused as a whole, with a message in Error()
  // and in the log; what was added before stays.
  bool AddWalkable(std::span<const glm::vec3> vertices, std::span<const std::uint32_t> indices);
  // Obstacles should be closed meshes (a box, a wall...), one call per obstacle.
  bool AddObstacle(std::span<const glm::vec3> vertices, std::span<const std::uint32_t> indices);
  void ClearGeometry();

  // Builds the mesh from the geometry added so far, replacing any earlier bake. On failure the
  // mesh is left unbaked and Error() says why.
  bool Bake();
  bool IsBaked() const;
  const std::string& Error() const { return error_; }

  // The closest point on the mesh within the box of the given half extents around `point`.
  std::optional<NavPoint> FindNearest(glm::vec3 point,
                                      glm::vec3 searchExtents = kDefaultSearchExtents) const;
  // Both ends are first snapped to the mesh within the search extents.
  NavPath FindPath(glm::vec3 from, glm::vec3 to,
                   glm::vec3 searchExtents = kDefaultSearchExtents) const;
  // Moves from a point on the mesh toward `target`, sliding along the borders; the result stays
  // on the mesh, at its height. An invalid start comes back unchanged.
  NavPoint MoveAlongSurface(const NavPoint& from, glm::vec3 target) const;
  bool IsValid(NavPolyRef poly) const;

 private:
  struct Soup {
    std::vector<float> vertices;  // x, y, z per vertex
    std::vector<int> triangles;   // three indices per triangle
  };
  struct Baked;

  bool Validate(const char* what, std::span<const glm::vec3> vertices,
                std::span<const std::uint32_t> indices);
  static Soup MakeSoup(std::span<const glm::vec3> vertices, std::span<const std::uint32_t> indices);
  bool Fail(std::string message);

  NavMeshSettings settings_;
  std::vector<Soup> walkable_;
  std::vector<Soup> obstacles_;
  std::unique_ptr<Baked> baked_;
  std::string error_;
};

}  // namespace engine

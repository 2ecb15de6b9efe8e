/*
 * Bakes triangle soup into a Detour navigation mesh and answers nearest-point, path and movement
 * queries on it. Geometry is validated and copied when added, and it stays until cleared, so a
 * later bake can use it again. Bake voxelises floors first and obstacles second, then goes through
 * regions, contours and polygons to one Detour tile, and stores the result only when every step
 * has succeeded. The const queries need that result and return an empty, invalid or unchanged
 * value without it. A bake or validation failure goes through Fail, which keeps the message and
 * logs it.
 */
#include "platform/nav/NavMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include "platform/core/Log.h"

namespace engine {

// Detour's reference is 32 or 64 bits wide depending on how the library is built. The casts
// between the two types below lose nothing as long as ours is at least as wide.
static_assert(sizeof(dtPolyRef) <= sizeof(NavPolyRef));

namespace {

constexpr unsigned short kWalkFlag = 1;
// Size of the search's node pool. When it runs out, Detour returns the best route found so far,
// which FindPath reports as Partial.
constexpr int kMaxQueryNodes = 4096;
// Limits both the polygons and the corners of one path. A longer route keeps its first 512
// polygons, so it ends short of the destination and counts as Partial.
constexpr int kMaxPathPolys = 512;
constexpr int kMaxVisited = 16;

// Keeps Recast's error messages so a failed bake can say what went wrong.
class BuildContext : public rcContext {
 public:
  // Passing true switches logging on; with it off, rcContext drops messages before they reach
  // doLog.
  BuildContext() : rcContext(true) {}
  const std::string& LastError() const { return lastError_; }

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    // Each error overwrites the one before, so the latest is what a failed step reports.
    if (category == RC_LOG_ERROR) lastError_.assign(msg, static_cast<std::size_t>(len));
  }

 private:
  std::string lastError_;
};

// Owns a Recast or Detour object and frees it with the library's own function.
template <typename T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* p) const { Free(p); }
};
template <typename T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, Deleter<T, Free>>;

using HeightfieldPtr = Owned<rcHeightfield, rcFreeHeightField>;

// Relies on glm::vec3 holding x, y and z as three adjacent floats, the layout Recast and Detour
// read and write.
const float* Ptr(const glm::vec3& v) {
  return &v.x;
}
float* Ptr(glm::vec3& v) {
  return &v.x;
}

bool Finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Floor triangles count whichever way they are wound, so meshes from any tool bake alike; too
// steep and degenerate ones are not walkable.
std::vector<unsigned char> WalkableAreas(const std::vector<float>& verts,
                                         const std::vector<int>& tris, float maxSlopeDegrees) {
  // The y part of a unit normal is the cosine of the slope. With a limit of 45 degrees minUp is
  // about 0.707, so a 30 degree floor (0.866) passes and a 60 degree one (0.5) does not.
  const float minUp = std::cos(glm::radians(maxSlopeDegrees));
  std::vector<unsigned char> areas(tris.size() / 3, RC_NULL_AREA);
  auto vertex = [&](int i) { return glm::vec3(verts[3 * i], verts[3 * i + 1], verts[3 * i + 2]); };
  for (std::size_t t = 0; t < areas.size(); ++t) {
    const glm::vec3 a = vertex(tris[3 * t]);
    const glm::vec3 normal = glm::cross(vertex(tris[3 * t + 1]) - a, vertex(tris[3 * t + 2]) - a);
    const float length = glm::length(normal);
    // The cross product of a degenerate triangle has length 0. Testing that first avoids the
    // division and leaves the triangle unwalkable.
    if (length > 0.0f && std::abs(normal.y) / length >= minUp) areas[t] = RC_WALKABLE_AREA;
  }
  return areas;
}

// Adds one obstacle as a solid: in every column it touches, the space from its lowest to its
// highest surface becomes one unwalkable span. Rasterising only its faces would leave the floor
// inside a tall closed obstacle walkable.
bool AddSolidObstacle(rcContext& ctx, rcHeightfield& target, const std::vector<float>& verts,
                      const std::vector<int>& tris) {
  const int vertexCount = static_cast<int>(verts.size() / 3);
  const int triangleCount = static_cast<int>(tris.size() / 3);
  float bmin[3];
  float bmax[3];
  rcCalcBounds(verts.data(), vertexCount, bmin, bmax);

  // A heightfield just over the obstacle, aligned to the cells of the target.
  const float cs = target.cs;
  // One spare cell on each side, clamped to the target grid. An obstacle from 0.25 to 0.75 past
  // the target's minimum, with cells of 0.1, gives x0 = 2 - 1 = 1 and x1 = 8 + 1 = 9, so nine
  // columns.
  const int x0 = std::max(0, static_cast<int>(std::floor((bmin[0] - target.bmin[0]) / cs)) - 1);
  const int z0 = std::max(0, static_cast<int>(std::floor((bmin[2] - target.bmin[2]) / cs)) - 1);
  const int x1 =
      std::min(target.width - 1, static_cast<int>(std::ceil((bmax[0] - target.bmin[0]) / cs)) + 1);
  const int z1 =
      std::min(target.height - 1, static_cast<int>(std::ceil((bmax[2] - target.bmin[2]) / cs)) + 1);
  // No cell in common with the target means there is nothing to add, which is not an error.
  if (x1 < x0 || z1 < z0) return true;
  const int width = x1 - x0 + 1;
  const int depth = z1 - z0 + 1;
  // The local grid shares the target's floor level and cell height, so span heights found here can
  // go into the target without conversion.
  const float localMin[3] = {target.bmin[0] + x0 * cs, target.bmin[1], target.bmin[2] + z0 * cs};
  const float localMax[3] = {localMin[0] + width * cs, target.bmax[1], localMin[2] + depth * cs};

  HeightfieldPtr local(rcAllocHeightfield());
  if (!local || !rcCreateHeightfield(&ctx, *local, width, depth, localMin, localMax, cs, target.ch))
    return false;
  // Every obstacle triangle is unwalkable, the top face included.
  std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), RC_NULL_AREA);
  if (!rcRasterizeTriangles(&ctx, verts.data(), vertexCount, tris.data(), areas.data(),
                            triangleCount, *local, 0))
    return false;

  for (int z = 0; z < depth; ++z) {
    for (int x = 0; x < width; ++x) {
      const rcSpan* span = local->spans[x + z * width];
      if (span == nullptr) continue;
      // Fuses the whole column into one range: spans 3 to 4 and 20 to 21, the bottom and top of a
      // hollow box, become 3 to 21.
      unsigned int low = span->smin;
      unsigned int high = span->smax;
      for (; span != nullptr; span = span->next) {
        low = std::min<unsigned int>(low, span->smin);
        high = std::max<unsigned int>(high, span->smax);
      }
      // A merge threshold of 0: walkable floor under or at the obstacle never wins.
      if (!rcAddSpan(&ctx, target, x0 + x, z0 + z, static_cast<unsigned short>(low),
                     static_cast<unsigned short>(high), RC_NULL_AREA, 0))
        return false;
    }
  }
  return true;
}

}  // namespace

const char* ToString(NavPathStatus status) {
  switch (status) {
    case NavPathStatus::None:
      return "none";
    case NavPathStatus::Complete:
      return "complete";
    case NavPathStatus::Partial:
      return "partial";
    case NavPathStatus::Invalid:
      return "invalid";
  }
  return "unknown";
}

// The query keeps a plain pointer to the mesh. Members are destroyed in reverse order, so the mesh
// must stay declared before the query to outlive it.
struct NavMesh::Baked {
  Owned<dtNavMesh, dtFreeNavMesh> mesh;
  Owned<dtNavMeshQuery, dtFreeNavMeshQuery> query;
  dtQueryFilter filter;
};

NavMesh::NavMesh(NavMeshSettings settings) : settings_(settings) {}
// Defaulted here, as are the moves, because unique_ptr needs the full definition of Baked to
// delete it and the header only declares it.
NavMesh::~NavMesh() = default;
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;

// Returns false so that a caller can record, log and leave in one return statement.
bool NavMesh::Fail(std::string message) {
  error_ = std::move(message);
  Log::Write(error_);
  return false;
}

// Checks everything before anything is stored, so refused geometry leaves the earlier soups
// untouched. The later steps index vertices without checking and rely on this.
bool NavMesh::Validate(const char* what, std::span<const glm::vec3> vertices,
                       std::span<const std::uint32_t> indices) {
  const std::string prefix = std::string("navigation mesh: ") + what + " geometry refused: ";
  // Recast takes int counts, and the code computes 3 * i in int; the limit keeps that product from
  // overflowing.
  if (vertices.size() > static_cast<std::size_t>(std::numeric_limits<int>::max() / 3))
    return Fail(prefix + "too many vertices");
  if (indices.size() % 3 != 0)
    return Fail(prefix + "index count " + std::to_string(indices.size()) +
                " is not a multiple of 3");
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    if (!Finite(vertices[i]))
      return Fail(prefix + "vertex " + std::to_string(i) + " is not finite");
  }
  for (std::size_t i = 0; i < indices.size(); ++i) {
    if (indices[i] >= vertices.size())
      return Fail(prefix + "index " + std::to_string(i) + " names vertex " +
                  std::to_string(indices[i]) + " but there are only " +
                  std::to_string(vertices.size()) + " vertices");
  }
  return true;
}

// Copies the input, so the caller's spans need not outlive the call. Narrowing the indices to int
// is sound only after Validate has bounded them by the vertex count.
NavMesh::Soup NavMesh::MakeSoup(std::span<const glm::vec3> vertices,
                                std::span<const std::uint32_t> indices) {
  Soup soup;
  soup.vertices.reserve(vertices.size() * 3);
  for (const glm::vec3& v : vertices) soup.vertices.insert(soup.vertices.end(), {v.x, v.y, v.z});
  soup.triangles.assign(indices.begin(), indices.end());
  return soup;
}

bool NavMesh::AddWalkable(std::span<const glm::vec3> vertices,
                          std::span<const std::uint32_t> indices) {
  if (!Validate("walkable", vertices, indices)) return false;
  // An empty index list is accepted but not stored. Each stored soup therefore has at least one
  // triangle and one vertex, which rcCalcBounds needs because it starts from the first vertex. It
  // also lets Bake take an empty walkable_ to mean that there is no floor.
  if (!indices.empty()) walkable_.push_back(MakeSoup(vertices, indices));
  return true;
}

bool NavMesh::AddObstacle(std::span<const glm::vec3> vertices,
                          std::span<const std::uint32_t> indices) {
  if (!Validate("obstacle", vertices, indices)) return false;
  if (!indices.empty()) obstacles_.push_back(MakeSoup(vertices, indices));
  return true;
}

// Drops only the input; a mesh already baked keeps answering queries.
void NavMesh::ClearGeometry() {
  walkable_.clear();
  obstacles_.clear();
}

bool NavMesh::IsBaked() const {
  return baked_ != nullptr;
}

bool NavMesh::Bake() {
  // Dropped before any check, so each early return below leaves the mesh unbaked. Polygon
  // references handed out earlier must not be used after this.
  baked_.reset();
  error_.clear();
  const NavMeshSettings& s = settings_;
  if (walkable_.empty()) return Fail("navigation bake failed: there is no walkable geometry");
  // Written as negated comparisons so that NaN, for which every comparison is false, is refused
  // too.
  if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f) || !(s.agentHeight > 0.0f) ||
      !(s.agentRadius >= 0.0f) || !(s.agentMaxClimb >= 0.0f))
    return Fail(
        "navigation bake failed: cell sizes and agent height must be above 0, agent radius and "
        "climb at least 0");

  BuildContext ctx;
  // For steps run by Recast: adds its last error, if there was one, to the message. Failures found
  // by this code's own checks call Fail directly.
  auto fail = [&](std::string_view step) {
    std::string message = "navigation bake failed: could not " + std::string(step);
    if (!ctx.LastError().empty()) message += " (" + ctx.LastError() + ")";
    return Fail(std::move(message));
  };

  // Bounds over all geometry, obstacles included, so tall obstacles fit in the heightfield.
  float bmin[3] = {INFINITY, INFINITY, INFINITY};
  float bmax[3] = {-INFINITY, -INFINITY, -INFINITY};
  for (const auto* list : {&walkable_, &obstacles_}) {
    for (const Soup& soup : *list) {
      float lo[3];
      float hi[3];
      rcCalcBounds(soup.vertices.data(), static_cast<int>(soup.vertices.size() / 3), lo, hi);
      rcVmin(bmin, lo);
      rcVmax(bmax, hi);
    }
  }
  bmax[1] += s.agentHeight;  // room above the highest floor
  // Spans end on the cell boundary at or above a surface (one whole cell above a floor lying on
  // a boundary). Starting the grid half a cell low and lowering the result by the same half
  // cell puts floors at whole cells above the lowest geometry exactly at their height.
  const float halfCell = 0.5f * s.cellHeight;
  // With a cell height of 0.1 and the lowest floor at 0, the grid starts at -0.05. The floor lies
  // half a cell up, its span ends at cell 1, which is height 0.05, and lowering that by 0.05 gives
  // 0 again.
  bmin[1] -= halfCell;

  // Needed clearance rounds up and climb rounds down, so the voxels err toward refusing a spot. A
  // height of 1.75 with cells of 0.5 is 3.5 and becomes 4 cells, while a climb of 0.75 is 1.5 and
  // becomes 1.
  const int walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  const int walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
  const int walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  int width = 0;
  int depth = 0;
  rcCalcGridSize(bmin, bmax, s.cellSize, &width, &depth);
  // Caps the grid at 67,108,864 columns before anything is allocated: 10,000 x 10,000 is refused.
  // The product is taken in long long because it can overflow an int.
  if (static_cast<long long>(width) * depth > 64LL * 1024 * 1024)
    return Fail("navigation bake failed: the geometry spans " + std::to_string(width) + " x " +
                std::to_string(depth) + " cells; use a larger cell size");

  HeightfieldPtr solid(rcAllocHeightfield());
  if (!solid ||
      !rcCreateHeightfield(&ctx, *solid, width, depth, bmin, bmax, s.cellSize, s.cellHeight))
    return fail("create the heightfield");

  for (const Soup& soup : walkable_) {
    const int vertexCount = static_cast<int>(soup.vertices.size() / 3);
    const int triangleCount = static_cast<int>(soup.triangles.size() / 3);
    const std::vector<unsigned char> areas =
        WalkableAreas(soup.vertices, soup.triangles, s.agentMaxSlope);
    // Where surfaces merge into one span, walkableClimb is the largest difference between their
    // tops at which the walkable mark still wins.
    if (!rcRasterizeTriangles(&ctx, soup.vertices.data(), vertexCount, soup.triangles.data(),
                              areas.data(), triangleCount, *solid, walkableClimb))
      return fail("rasterise the walkable geometry");
  }
  // Obstacles must come after the floors. A floor added later would merge using the climb
  // threshold and could make an obstacle span with a nearby top walkable.
  for (const Soup& soup : obstacles_) {
    if (!AddSolidObstacle(ctx, *solid, soup.vertices, soup.triangles))
      return fail("rasterise an obstacle");
  }

  // The first pass makes low steps above a floor walkable; the next two take the mark away from
  // ledges and from places without headroom. Run last, the first pass could give it back to spans
  // the others had rejected.
  rcFilterLowHangingWalkableObstacles(&ctx, walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, walkableHeight, walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, walkableHeight, *solid);

  Owned<rcCompactHeightfield, rcFreeCompactHeightfield> compact(rcAllocCompactHeightfield());
  if (!compact || !rcBuildCompactHeightfield(&ctx, walkableHeight, walkableClimb, *solid, *compact))
    return fail("build the compact heightfield");
  // Nothing below reads the solid heightfield, so its memory is released before the remaining
  // steps allocate theirs.
  solid.reset();
  // Shrinks the floor by the radius, so path queries can treat the agent as a point: a path along
  // the mesh border still leaves room for the body.
  if (!rcErodeWalkableArea(&ctx, walkableRadius, *compact))
    return fail("keep the agent radius clear");
  // The region step partitions the floor by distance to the border, so this field must exist
  // first.
  if (!rcBuildDistanceField(&ctx, *compact)) return fail("build the distance field");
  // Recast counts areas in cells. An area of 4 square metres with cells of 0.5 is 4 / 0.25 = 16
  // cells; fractions are cut off.
  const int minRegion = static_cast<int>(s.minRegionArea / (s.cellSize * s.cellSize));
  const int mergeRegion = static_cast<int>(s.mergeRegionArea / (s.cellSize * s.cellSize));
  if (!rcBuildRegions(&ctx, *compact, 0, minRegion, mergeRegion)) return fail("build regions");

  Owned<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
  const int maxEdge = static_cast<int>(s.maxEdgeLength / s.cellSize);
  if (!contours || !rcBuildContours(&ctx, *compact, s.maxEdgeError, maxEdge, *contours,
                                    RC_CONTOUR_TESS_WALL_EDGES))
    return fail("build contours");
  Owned<rcPolyMesh, rcFreePolyMesh> polys(rcAllocPolyMesh());
  // Detour refuses polygons with more corners than DT_VERTS_PER_POLYGON, so the same limit is used
  // while building them.
  if (!polys || !rcBuildPolyMesh(&ctx, *contours, DT_VERTS_PER_POLYGON, *polys))
    return fail("build polygons");
  // Recast treats an empty result as success, so it has to be caught here.
  if (polys->npolys == 0)
    return Fail(
        "navigation bake failed: no walkable area is left (floor too small or too steep for the "
        "agent, or covered by obstacles)");
  Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&ctx, *polys, *compact, s.detailSampleDistance * s.cellSize,
                                        s.detailSampleMaxError * s.cellHeight, *detail))
    return fail("build the detail mesh");
  // Detour indexes vertices with 16 bits and refuses this many; checking first gives a message
  // that names the cause.
  if (polys->nverts >= 0xffff)
    return Fail("navigation bake failed: too many polygon vertices; use a larger cell size");

  // A query filter passes a polygon only if it shares a flag with the include mask, so without
  // this step no query would find anything.
  for (int i = 0; i < polys->npolys; ++i) {
    polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
  }

  // The structure only borrows the arrays of polys and detail, so both must stay alive until
  // dtCreateNavMeshData has copied them.
  dtNavMeshCreateParams params{};
  params.verts = polys->verts;
  params.vertCount = polys->nverts;
  params.polys = polys->polys;
  params.polyAreas = polys->areas;
  params.polyFlags = polys->flags;
  params.polyCount = polys->npolys;
  params.nvp = polys->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  // These three are in world units, unlike the cell counts used for the voxel steps.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  rcVcopy(params.bmin, polys->bmin);
  rcVcopy(params.bmax, polys->bmax);
  // Undoes the half-cell shift. Polygon vertices are stored in cells relative to bmin, so moving
  // the bounds moves them, but detail vertices are absolute heights and each has to be lowered
  // itself. Leaving out either part would put the two meshes at different heights.
  params.bmin[1] -= halfCell;
  params.bmax[1] -= halfCell;
  for (int i = 0; i < detail->nverts; ++i) detail->verts[3 * i + 1] -= halfCell;
  params.cs = s.cellSize;
  params.ch = s.cellHeight;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize))
    return Fail("navigation bake failed: could not pack the navigation data");

  auto baked = std::make_unique<Baked>();
  baked->mesh.reset(dtAllocNavMesh());
  if (!baked->mesh) {
    dtFree(data);
    return Fail("navigation bake failed: out of memory");
  }
  // With DT_TILE_FREE_DATA the mesh owns the buffer once init succeeds. After a failure it still
  // belongs to this function, hence the dtFree here and above.
  if (dtStatusFailed(baked->mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
    dtFree(data);
    return Fail("navigation bake failed: could not load the navigation data");
  }
  baked->query.reset(dtAllocNavMeshQuery());
  if (!baked->query || dtStatusFailed(baked->query->init(baked->mesh.get(), kMaxQueryNodes)))
    return Fail("navigation bake failed: could not set up path queries");
  baked->filter.setIncludeFlags(kWalkFlag);
  baked->filter.setExcludeFlags(0);
  // Published only now, so a half-built mesh is never visible to the queries.
  baked_ = std::move(baked);
  return true;
}

// Snaps a point to the mesh; FindPath uses it for both ends. Non-finite input is turned away
// before it reaches Detour.
std::optional<NavPoint> NavMesh::FindNearest(glm::vec3 point, glm::vec3 searchExtents) const {
  if (!baked_ || !Finite(point) || !Finite(searchExtents)) return std::nullopt;
  dtPolyRef ref = 0;
  glm::vec3 nearest{0.0f};
  // Detour expects half extents that are not negative, so the sign of the caller's values is
  // ignored.
  const glm::vec3 extents = glm::abs(searchExtents);
  // Finding no polygon in the box still counts as success in Detour, with a reference of 0, so
  // both have to be tested.
  if (dtStatusFailed(baked_->query->findNearestPoly(Ptr(point), Ptr(extents), &baked_->filter, &ref,
                                                    Ptr(nearest))) ||
      ref == 0)
    return std::nullopt;
  return NavPoint{nearest, ref};
}

// Works in two stages: findPath gives the chain of polygons to cross, then findStraightPath pulls
// a line tight through them to get the corners. The result starts as Invalid, so each early return
// reports a failure without corners.
NavPath NavMesh::FindPath(glm::vec3 from, glm::vec3 to, glm::vec3 searchExtents) const {
  NavPath path;
  const std::optional<NavPoint> start = FindNearest(from, searchExtents);
  const std::optional<NavPoint> end = FindNearest(to, searchExtents);
  if (!start || !end) return path;

  // No null check is needed: FindNearest returns a point only when a bake exists.
  dtNavMeshQuery& query = *baked_->query;
  std::array<dtPolyRef, kMaxPathPolys> polys{};
  int polyCount = 0;
  const dtStatus status = query.findPath(
      static_cast<dtPolyRef>(start->poly), static_cast<dtPolyRef>(end->poly), Ptr(start->position),
      Ptr(end->position), &baked_->filter, polys.data(), &polyCount, kMaxPathPolys);
  if (dtStatusFailed(status) || polyCount == 0) return path;

  glm::vec3 goal = end->position;
  // Detour also succeeds when the goal cannot be reached and then ends the chain at the closest
  // polygon it found. Comparing the last polygon with the wanted one tells the two cases apart.
  const bool partial = polys[polyCount - 1] != static_cast<dtPolyRef>(end->poly);
  if (partial) {
    // Stop at the point of the last reachable polygon closest to the destination.
    if (dtStatusFailed(
            query.closestPointOnPoly(polys[polyCount - 1], Ptr(end->position), Ptr(goal), nullptr)))
      return path;
  }

  std::array<glm::vec3, kMaxPathPolys> corners{};
  int cornerCount = 0;
  // Detour fills the vector array as one run of floats, three per corner.
  if (dtStatusFailed(query.findStraightPath(Ptr(start->position), Ptr(goal), polys.data(),
                                            polyCount, Ptr(corners[0]), nullptr, nullptr,
                                            &cornerCount, kMaxPathPolys)) ||
      cornerCount == 0)
    return path;
  path.corners.assign(corners.begin(), corners.begin() + cornerCount);
  path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
  return path;
}

// Stays on the surface by walking from polygon to neighbour rather than searching for a path,
// which suits short moves. Callers should pass the returned polygon into the next call, since it
// is where that walk starts.
NavPoint NavMesh::MoveAlongSurface(const NavPoint& from, glm::vec3 target) const {
  if (!IsValid(from.poly) || !Finite(target)) return from;
  dtNavMeshQuery& query = *baked_->query;
  glm::vec3 result{0.0f};
  std::array<dtPolyRef, kMaxVisited> visited{};
  int visitedCount = 0;
  if (dtStatusFailed(query.moveAlongSurface(static_cast<dtPolyRef>(from.poly), Ptr(from.position),
                                            Ptr(target), &baked_->filter, Ptr(result),
                                            visited.data(), &visitedCount, kMaxVisited)) ||
      visitedCount == 0)
    return from;
  // Detour lists the visited polygons from the start onward, so the last entry is taken as the one
  // under the result.
  const dtPolyRef poly = visited[visitedCount - 1];
  // moveAlongSurface does not project its result onto the surface, so the height is looked up
  // separately. If that fails, the unprojected height is kept.
  float height = result.y;
  if (dtStatusSucceed(query.getPolyHeight(poly, Ptr(result), &height))) result.y = height;
  return NavPoint{result, poly};
}

// Tests the reference against the current mesh and the walk filter. It cannot tell that a number
// was issued by an earlier bake, so holders have to drop or refresh their references after a
// rebake.
bool NavMesh::IsValid(NavPolyRef poly) const {
  return baked_ && poly != 0 &&
         baked_->query->isValidPolyRef(static_cast<dtPolyRef>(poly), &baked_->filter);
}

}  // namespace engine

/*
 * Decides what each enabled camera draws, and in what order, without touching the graphics device.
 * Build sorts the cameras by depth and runs PlanCamera for each, which filters by layer and view
 * volume, sorts by depth and then lets Batch group the items. One LookNumbers serves all cameras
 * of a build, so materials are compared once and then looked up. The passes hold indices into the
 * RenderFrame, so they are meaningful only with that same, unchanged frame.
 */
#include "platform/render/FramePlan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numeric>
#include <unordered_map>

#include "platform/render/CameraMath.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace engine {

namespace {

// The range test comes first because shifting a 32-bit mask by a negative amount or by 32 or more
// is undefined. Layers outside 0 to 31 are therefore never drawn.
bool InMask(const FrameCamera& camera, int layer) {
  return layer >= 0 && layer < 32 && (camera.cullingMask >> layer) & 1u;
}

// The six planes of the view volume, pointing inwards (Gribb & Hartmann).
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& viewProjection) {
  const glm::mat4 m = glm::transpose(viewProjection);  // m[i] is row i
  // A clip-space point is inside when -w <= x <= w, and likewise for y and z. So x + w >= 0 is row
  // 3 plus row 0, and w - x >= 0 is row 3 minus row 0.
  std::array<glm::vec4, 6> planes = {m[3] + m[0], m[3] - m[0], m[3] + m[1],
                                     m[3] - m[1], m[3] + m[2], m[3] - m[2]};
  // Unit normals make the plane value a distance in metres, which SphereInside compares with a
  // radius.
  for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
  return planes;
}

// Rejects a sphere only when it lies wholly behind one plane: with radius 2, a centre 1.5 behind
// passes and 2.5 behind fails. A sphere near a corner can pass while outside the volume, which
// costs a draw but loses nothing visible.
bool SphereInside(const std::array<glm::vec4, 6>& planes, const glm::vec3& center, float radius) {
  return std::all_of(planes.begin(), planes.end(), [&](const glm::vec4& p) {
    return glm::dot(glm::vec3(p), center) + p.w >= -radius;
  });
}

// Sorts indices by key, largest first when farthestFirst; equal keys keep submission order.
void SortByDepth(std::vector<std::size_t>& indices, const std::vector<float>& depthOf,
                 bool farthestFirst) {
  // depthOf is indexed by frame index, the value stored in the list, not by position in the list.
  std::stable_sort(indices.begin(), indices.end(), [&](std::size_t a, std::size_t b) {
    return farthestFirst ? depthOf[a] > depthOf[b] : depthOf[a] < depthOf[b];
  });
}

// Numbers the looks of a frame's items: materials that differ in "_Color" at most share one.
class LookNumbers {
 public:
  std::size_t Of(const Material* material) {
    if (material == nullptr) return 0;  // the device's default material
    // The zero is a placeholder, replaced below once the look is known; later calls with this
    // pointer return early.
    auto [it, added] = byMaterial_.try_emplace(material, 0);
    if (!added) return it->second;
    auto same = std::find_if(looks_.begin(), looks_.end(), [&](const Material* look) {
      return look->SameLookExceptColor(*material);
    });
    // When nothing matches, same is the end, so the number is already the one the new look takes
    // when pushed. This must be worked out before push_back, which can invalidate the iterator.
    it->second = 1 + static_cast<std::size_t>(same - looks_.begin());
    if (same == looks_.end()) looks_.push_back(material);
    return it->second;
  }

 private:
  std::unordered_map<const Material*, std::size_t> byMaterial_;
  std::vector<const Material*> looks_;
};

// Meshes match by address, so two equal meshes in separate objects do not batch together.
struct BatchKey {
  const Mesh* mesh;
  std::size_t look;
  bool operator==(const BatchKey&) const = default;
};

struct BatchKeyHash {
  std::size_t operator()(const BatchKey& key) const {
    return std::hash<const Mesh*>()(key.mesh) * 31u + key.look;
  }
};

// Expects both lists already sorted by depth. The opaque part is a counting sort: count each
// batch, lay out the ranges, then place the items. Keys A, B, A give counts 2 and 1, starts 0 and
// 2, and the order A, A, B.
void Batch(const RenderFrame& frame, CameraPass& pass, LookNumbers& looks) {
  auto keyOf = [&](std::size_t index) {
    const DrawItem& item = frame.items[index];
    return BatchKey{item.mesh.get(), looks.Of(item.material.get())};
  };
  // Opaque: one batch for each key, in the order its nearest item comes.
  std::unordered_map<BatchKey, std::size_t, BatchKeyHash> batchOf;
  std::vector<std::size_t> batchOfItem(pass.opaque.size());
  for (std::size_t i = 0; i < pass.opaque.size(); ++i) {
    // The current batch count is the index a new key gets, so it is read before emplace_back adds
    // that batch.
    auto [it, added] = batchOf.try_emplace(keyOf(pass.opaque[i]), pass.opaqueBatches.size());
    if (added) pass.opaqueBatches.emplace_back();
    batchOfItem[i] = it->second;
    ++pass.opaqueBatches[it->second].count;
  }
  std::size_t first = 0;
  for (DrawBatch& batch : pass.opaqueBatches) {
    batch.first = first;
    first += batch.count;
    // From here count serves as the write position within the batch; placing the items brings it
    // back to the full number.
    batch.count = 0;
  }
  pass.opaqueByBatch.resize(pass.opaque.size());
  for (std::size_t i = 0; i < pass.opaque.size(); ++i) {
    DrawBatch& batch = pass.opaqueBatches[batchOfItem[i]];
    pass.opaqueByBatch[batch.first + batch.count++] = pass.opaque[i];
  }
  // Transparent: neighbours only.
  for (std::size_t i = 0; i < pass.transparent.size(); ++i) {
    // Keys A, A, B, A give runs of 2, 1 and 1. The first item always opens a run, so back() has
    // something to return.
    if (i > 0 && keyOf(pass.transparent[i]) == keyOf(pass.transparent[i - 1])) {
      ++pass.transparentBatches.back().count;
    } else {
      pass.transparentBatches.push_back({i, 1});
    }
  }
}

CameraPass PlanCamera(const RenderFrame& frame, std::size_t cameraIndex, glm::ivec2 targetSize,
                      LookNumbers& looks) {
  const FrameCamera& camera = frame.cameras[cameraIndex];
  CameraPass pass;
  pass.cameraIndex = cameraIndex;
  const glm::vec4 rect = CameraPixelRect(camera, targetSize);
  // Rounds the edges rather than the size, so cameras that share an edge meet without gap or
  // overlap. Two halves of 1001 pixels both round 500.5 to 501, giving widths of 501 and 500.
  const glm::ivec2 from(glm::round(glm::vec2(rect.x, rect.y)));
  const glm::ivec2 to(glm::round(glm::vec2(rect.x + rect.z, rect.y + rect.w)));
  pass.pixelRect = {from, to - from};
  pass.view = CameraViewMatrix(camera);
  pass.projection = CameraProjectionMatrix(camera, CameraAspect(camera, targetSize));
  pass.drawsSky = camera.clearFlags == CameraClearFlags::Skybox && frame.skyMaterial != nullptr;

  const auto planes = FrustumPlanes(pass.projection * pass.view);
  const glm::vec3 forward = CameraForward(camera);
  // Distance along the view direction, not straight-line distance, so items on a plane parallel to
  // the view share a depth.
  auto depth = [&](const glm::vec3& p) { return glm::dot(p - camera.position, forward); };

  // Has a place for each frame item so that frame indices can address it; entries of items left
  // out stay zero and are not read.
  std::vector<float> itemDepth(frame.items.size(), 0.0f);
  for (std::size_t i = 0; i < frame.items.size(); ++i) {
    const DrawItem& item = frame.items[i];
    if (!item.mesh || !InMask(camera, item.layer)) continue;
    const MeshBounds& bounds = item.mesh->Bounds();
    const glm::vec3 center(item.model * glm::vec4(bounds.Center(), 1.0f));
    // The longest matrix column is the largest axis scale, so the sphere still covers an unevenly
    // scaled mesh. Extents (1, 2, 2) have length 3; with a largest scale of 2 the radius is 6.
    const float scale = std::sqrt(
        std::max({glm::dot(item.model[0], item.model[0]), glm::dot(item.model[1], item.model[1]),
                  glm::dot(item.model[2], item.model[2])}));
    if (!SphereInside(planes, center, glm::length(bounds.Extents()) * scale)) {
      // Counts items outside the view only; those without a mesh or on a masked layer are passed
      // over before this.
      ++pass.culled;
      continue;
    }
    itemDepth[i] = depth(center);
    // An item without a material counts as opaque.
    const bool transparent = item.material && item.material->Mode() == BlendMode::Transparent;
    (transparent ? pass.transparent : pass.opaque).push_back(i);
  }
  SortByDepth(pass.opaque, itemDepth, false);
  SortByDepth(pass.transparent, itemDepth, true);
  // Must follow the sorts, since batches take their order from the sorted lists.
  Batch(frame, pass, looks);

  for (std::size_t i = 0; i < frame.trails.size(); ++i) {
    // Trails are not tested against the view volume, only for layer and for the two points a strip
    // needs.
    if (frame.trails[i].points.size() >= 2 && InMask(camera, frame.trails[i].layer)) {
      pass.trails.push_back(i);
    }
  }

  std::vector<float> particleDepth(frame.particles.size(), 0.0f);
  for (std::size_t i = 0; i < frame.particles.size(); ++i) {
    const FrameParticle& particle = frame.particles[i];
    if (!InMask(camera, particle.layer)) continue;
    if (!SphereInside(planes, particle.position, particle.size * 0.5f)) continue;
    particleDepth[i] = depth(particle.position);
    pass.particles.push_back(i);
  }
  SortByDepth(pass.particles, particleDepth, true);
  return pass;
}

}  // namespace

// Sums over passes, so an item seen by two cameras counts twice.
std::size_t FramePlan::DrawnItemCount() const {
  return std::accumulate(passes.begin(), passes.end(), std::size_t{0},
                         [](std::size_t n, const CameraPass& p) {
                           return n + p.opaque.size() + p.transparent.size();
                         });
}

std::size_t FramePlan::BatchCount() const {
  return std::accumulate(passes.begin(), passes.end(), std::size_t{0},
                         [](std::size_t n, const CameraPass& p) {
                           return n + p.opaqueBatches.size() + p.transparentBatches.size();
                         });
}

std::size_t FramePlan::DrawnParticleCount() const {
  return std::accumulate(passes.begin(), passes.end(), std::size_t{0},
                         [](std::size_t n, const CameraPass& p) { return n + p.particles.size(); });
}

// Skipped items are counted once for the frame, whatever the number of cameras.
FramePlan FramePlan::Build(const RenderFrame& frame, glm::ivec2 targetSize) {
  FramePlan plan;
  plan.targetSize = targetSize;
  plan.skippedItems = static_cast<std::size_t>(std::count_if(
      frame.items.begin(), frame.items.end(), [](const DrawItem& item) { return !item.mesh; }));

  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < frame.cameras.size(); ++i) {
    if (frame.cameras[i].enabled) order.push_back(i);
  }
  // Stable, so cameras of equal depth draw in the order the frame lists them.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return frame.cameras[a].depth < frame.cameras[b].depth;
  });
  LookNumbers looks;
  for (std::size_t index : order) {
    CameraPass pass = PlanCamera(frame, index, targetSize, looks);
    // A camera whose rect rounds to no pixels gets no pass, and its items stay out of the totals.
    if (pass.pixelRect.z > 0 && pass.pixelRect.w > 0) plan.passes.push_back(std::move(pass));
  }
  return plan;
}

}  // namespace engine

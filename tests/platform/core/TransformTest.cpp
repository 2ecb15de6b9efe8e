#include <gtest/gtest.h>

#include "platform/core/Objects.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// root (at x 10) > arm (1 up, turned 90 degrees about y) > hand (1 forward, scaled 2).
struct Chain {
  GameObject* root = GameObject::Create("root");
  GameObject* arm = GameObject::Create("arm");
  GameObject* hand = GameObject::Create("hand");
  Chain() {
    arm->transform()->SetParent(root->transform(), false);
    hand->transform()->SetParent(arm->transform(), false);
    root->transform()->SetLocalPosition({10, 0, 0});
    arm->transform()->SetLocalPosition({0, 1, 0});
    arm->transform()->SetLocalEulerAngles({0, 90, 0});
    hand->transform()->SetLocalPosition({0, 0, 1});
    hand->transform()->SetLocalScale({2, 2, 2});
  }
  Transform* Hand() const { return hand->transform(); }
};

}  // namespace

// Every read below comes after an earlier read has cached the world pose, so a missed
// invalidation shows as the old pose.
TEST(TransformTest, CachedWorldPosesFollowEveryChangeAbove) {
  TestWorld world;
  Chain chain;
  ExpectNear(chain.Hand()->position(), {11, 1, 0});
  ExpectNear(chain.Hand()->TransformPoint({0, 0, 1}), {13, 1, 0});

  chain.root->transform()->SetLocalPosition({0, 0, 5});
  ExpectNear(chain.Hand()->position(), {1, 1, 5});
  ExpectNear(chain.Hand()->localToWorldMatrix().MultiplyPoint({0, 0, 0}), {1, 1, 5});

  chain.root->transform()->SetLocalScale({3, 3, 3});
  ExpectNear(chain.Hand()->position(), {3, 3, 5});
  ExpectNear(chain.Hand()->lossyScale(), {6, 6, 6});

  chain.arm->transform()->SetLocalEulerAngles({0, 0, 0});
  ExpectNear(chain.Hand()->position(), {0, 3, 8});
  ExpectNear(chain.Hand()->forward(), {0, 0, 1});

  chain.root->transform()->Rotate({0, 180, 0});
  ExpectNear(chain.Hand()->position(), {0, 3, 2});
  ExpectNear(chain.Hand()->forward(), {0, 0, -1});

  // The world setters of a child go through the cached pose of its parent.
  chain.Hand()->SetPosition({4, 4, 4});
  ExpectNear(chain.Hand()->position(), {4, 4, 4});
  chain.root->transform()->SetLocalPosition({0, 0, 0});
  ExpectNear(chain.Hand()->position(), {4, 4, -1});
}

TEST(TransformTest, ReparentingAndCopiesUseTheirNewParents) {
  TestWorld world;
  Chain chain;
  GameObject* other = GameObject::Create("other");
  other->transform()->SetLocalPosition({0, 0, -20});
  ExpectNear(chain.Hand()->position(), {11, 1, 0});

  // Kept world pose, then the new parent's moves carry the child.
  chain.Hand()->SetParent(other->transform());
  ExpectNear(chain.Hand()->position(), {11, 1, 0});
  ExpectNear(chain.Hand()->lossyScale(), {2, 2, 2});
  other->transform()->SetLocalPosition({0, 0, -19});
  ExpectNear(chain.Hand()->position(), {11, 1, 1});
  chain.root->transform()->SetLocalPosition({50, 0, 0});
  ExpectNear(chain.Hand()->position(), {11, 1, 1});

  // Without keeping the pose its local values, (11, 1, 20) turned 90 degrees, now sit under
  // the arm at (50, 1, 0), which turns them a quarter more.
  chain.Hand()->SetParent(chain.arm->transform(), false);
  ExpectNear(chain.Hand()->position(), {70, 2, -11});

  // A copy placed under another parent reads that parent's pose, not the original's.
  GameObject* copy = Instantiate(*chain.hand, other->transform());
  ExpectNear(copy->transform()->position(), {11, 1, 1});
  other->transform()->SetLocalPosition({0, 0, 0});
  ExpectNear(copy->transform()->position(), {11, 1, 20});
  ExpectNear(chain.Hand()->position(), {70, 2, -11});

  // Detached: its local pose is its world pose.
  chain.Hand()->SetParent(nullptr, false);
  ExpectNear(chain.Hand()->position(), {11, 1, 20});
}

/*
 * Pins the conventions of the math types with known results: turn directions and order, how
 * matrices combine, and how the scalar helpers clamp and wrap. Most tests are tables whose rows
 * carry a label, which is printed when a row fails. Comparisons allow a small tolerance, except
 * where the exact value or the exact bits are part of the contract.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/math/Color.h"
#include "platform/math/Gradient.h"
#include "platform/math/Mathf.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"

using namespace engine;

namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST(MathTest, RotationsOfKnownVectors) {
  struct Case {
    const char* what;
    Quaternion rotation;
    Vector3 input;
    Vector3 expected;
  };
  // The sine and cosine of 45 degrees. It serves both as a coordinate of the halfway directions
  // and as a component of a 90 degree quaternion, which stores half the angle.
  const float h = std::sqrt(0.5f);
  // Quaternion{0, -h, 0, -h} is yaw 90 with all signs flipped, which is the same rotation.
  // Interpolating to it without first flipping it back would go the long way round and be at yaw
  // -135 halfway, instead of the expected 45. Looking straight down is the case where the
  // direction is parallel to up, so up cannot settle the roll; only forward is checked there.
  const Case cases[] = {
      {"yaw 90 turns forward to right", Quaternion::Euler(0, 90, 0), Vector3::forward(),
       Vector3::right()},
      {"pitch 90 turns forward to down", Quaternion::Euler(90, 0, 0), Vector3::forward(),
       Vector3::down()},
      {"roll 90 turns right to up", Quaternion::Euler(0, 0, 90), Vector3::right(), Vector3::up()},
      // Roll first, then pitch, then yaw: the roll moves right to up, pitch 90 moves up to
      // forward, yaw 90 moves forward to right.
      {"composition order", Quaternion::Euler(90, 90, 90), Vector3::right(), Vector3::right()},
      {"yaw 45", Quaternion::Euler(0, 45, 0), Vector3::forward(), Vector3{h, 0, h}},
      {"axis angle about up", Quaternion::AngleAxis(-90, Vector3::up()), Vector3::forward(),
       Vector3::left()},
      {"look rotation", Quaternion::LookRotation(Vector3::right()), Vector3::forward(),
       Vector3::right()},
      {"look rotation keeps up", Quaternion::LookRotation(Vector3{1, 0, 1}), Vector3::up(),
       Vector3::up()},
      {"look straight down", Quaternion::LookRotation(Vector3::down()), Vector3::forward(),
       Vector3::down()},
      {"from-to", Quaternion::FromToRotation(Vector3::up(), Vector3::right()), Vector3::up(),
       Vector3::right()},
      {"slerp halfway",
       Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 0.5f),
       Vector3::forward(), Vector3{h, 0, h}},
      {"slerp clamps", Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 2.0f),
       Vector3::forward(), Vector3::right()},
      {"lerp halfway the short way",
       Quaternion::Lerp(Quaternion::identity(), Quaternion{0, -h, 0, -h}, 0.5f), Vector3::forward(),
       Vector3{h, 0, h}},
      {"slerp the short way",
       Quaternion::Slerp(Quaternion::identity(), Quaternion{0, -h, 0, -h}, 0.5f),
       Vector3::forward(), Vector3{h, 0, h}},
  };
  for (const Case& c : cases) ExpectNear(c.rotation * c.input, c.expected, c.what);
}

TEST(MathTest, MatricesPlaceScaleRotateThenMoveAndInvert) {
  // The negative z scale mirrors, and the three scales differ, so a scale applied after the
  // rotation or an inverse that assumes a pure rotation would show up.
  const Vector3 position{1, 2, 3};
  const Quaternion rotation = Quaternion::Euler(30, 60, 10);
  const Vector3 scale{2, 0.5f, -1};
  const Matrix4x4 m = Matrix4x4::TRS(position, rotation, scale);
  // A point is scaled, rotated and then moved, while a vector leaves out the move. The origin
  // isolates the translation: as a point it lands on `position`, as a vector it stays zero.
  for (const Vector3& v : {Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{-2, 3, 0.5f}}) {
    ExpectNear(m.MultiplyPoint(v), position + rotation * Vector3::Scale(scale, v), "point");
    ExpectNear(m.MultiplyVector(v), rotation * Vector3::Scale(scale, v), "vector");
    ExpectNear(m.inverse().MultiplyPoint(m.MultiplyPoint(v)), v, "inverse");
  }
  // The right-hand matrix acts first. The child turns (0, 0, 1) to (1, 0, 0) and moves it to (1,
  // 0, 1); the parent doubles that to (2, 0, 2) and moves it to (7, 0, 2).
  const Matrix4x4 child = Matrix4x4::TRS({0, 0, 1}, Quaternion::Euler(0, 90, 0), Vector3::one());
  ExpectNear((Matrix4x4::TRS({5, 0, 0}, Quaternion::identity(), {2, 2, 2}) * child)
                 .MultiplyPoint(Vector3::forward()),
             Vector3{7, 0, 2}, "parent times child");
}

TEST(MathTest, EulerAnglesRoundTrip) {
  // The inputs must already be in the form eulerAngles returns, because the second check compares
  // numbers and several triples describe one rotation. Pitch 100, for example, is the same turn as
  // (80, 180, 180). The first check compares the rotations alone and would accept either.
  const Vector3 angles[] = {{10, 20, 30}, {0, 270, 0}, {350, 45, 5}, {80, 190, 300}, {0, 0, 0}};
  for (const Vector3& e : angles) {
    Vector3 back = Quaternion::Euler(e).eulerAngles();
    EXPECT_LT(Quaternion::Angle(Quaternion::Euler(back), Quaternion::Euler(e)), 0.01f);
    ExpectNear(back, e, "euler round trip");
  }
}

// Euler composes its three axis turns without AngleAxis's normalising; replays and saved poses
// depend on it giving the very same bits as the product of the three AngleAxis turns.
TEST(MathTest, EulerIsBitForBitTheProductOfItsAxisTurns) {
  // Negative zero, tiny, and more than full-turn angles are included because these are where a
  // shortcut is most likely to differ in its last bits or in the sign of a zero. The z loop takes
  // only 0.1, 33.3, 180 and 90, which keeps the run at 14 * 14 * 4 = 784 combinations.
  const float angles[] = {0.0f,   -0.0f,  0.1f,   -1.5f,   33.3f,   90.0f, -90.0f,
                          179.9f, 180.0f, 271.0f, -359.5f, 720.25f, 1e-7f, 12345.6f};
  for (float x : angles)
    for (float y : angles)
      for (float z : {angles[2], angles[4], angles[8], -angles[6]}) {
        // Yaw times pitch times roll, multiplied from the left. Floating-point products depend on
        // their grouping, so another order of multiplication could change the bits even where the
        // rotation is the same.
        const Quaternion expected = Quaternion::AngleAxis(y, Vector3::up()) *
                                    Quaternion::AngleAxis(x, Vector3::right()) *
                                    Quaternion::AngleAxis(z, Vector3::forward());
        const Quaternion actual = Quaternion::Euler(x, y, z);
        // memcmp is stricter than ==, which takes 0.0 and -0.0 as equal. The assert ends the test
        // at the first difference instead of printing hundreds.
        ASSERT_EQ(std::memcmp(&actual, &expected, sizeof actual), 0) << x << " " << y << " " << z;
      }
}

TEST(MathTest, ScalarHelpers) {
  struct Case {
    const char* what;
    float actual;
    float expected;
  };
  // LerpAngle adds part of the shortest difference and does not wrap the result: from 350 to 10 is
  // +20, so halfway is 360 and not 0. Repeat keeps negative input in range by rounding down: -0.5
  // lies in the stretch that starts at -2, which leaves 1.5. MoveTowards stops at its target
  // rather than passing it, so 9 + 3 gives 10.
  const Case cases[] = {
      {"Lerp clamps", Mathf::Lerp(0, 10, 1.5f), 10},
      {"Lerp below", Mathf::Lerp(0, 10, -1), 0},
      {"LerpAngle shortest way", Mathf::LerpAngle(350, 10, 0.5f), 360},
      {"LerpAngle backwards", Mathf::LerpAngle(10, 350, 0.5f), 0},
      {"PingPong 0", Mathf::PingPong(0, 1), 0},
      {"PingPong 1", Mathf::PingPong(1, 1), 1},
      {"PingPong 1.5", Mathf::PingPong(1.5f, 1), 0.5f},
      {"PingPong 2", Mathf::PingPong(2, 1), 0},
      {"Repeat", Mathf::Repeat(7.5f, 2), 1.5f},
      {"Repeat negative", Mathf::Repeat(-0.5f, 2), 1.5f},
      {"MoveTowards step", Mathf::MoveTowards(0, 10, 3), 3},
      {"MoveTowards arrives", Mathf::MoveTowards(9, 10, 3), 10},
      {"MoveTowards down", Mathf::MoveTowards(5, 0, 2), 3},
      {"DeltaAngle", Mathf::DeltaAngle(350, 10), 20},
      {"vector MoveTowards", Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 4).z, 4},
      {"vector angle", Vector3::Angle(Vector3::forward(), Vector3::right()), 90},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.actual, c.expected, 1e-4f) << c.what;
}

TEST(MathTest, ColoursAndGradients) {
  EXPECT_EQ(Color::yellow(), Color(1, 0.9215686f, 0.0156863f, 1));
  Color parsed;
  ASSERT_TRUE(Color::FromHex("#FF8000", parsed));
  // The hex byte 80 is 128, and dividing by 255 gives about 0.502, not one half.
  EXPECT_NEAR(parsed.g, 128.0f / 255.0f, 1e-6f);
  // The leading # is required and non-hex digits are refused; both are reported by the return
  // value.
  EXPECT_FALSE(Color::FromHex("FF8000", parsed));
  EXPECT_FALSE(Color::FromHex("#GG0000", parsed));
  Gradient g({{Color::black(), 0.0f}, {Color::white(), 1.0f}});
  EXPECT_NEAR(g.Evaluate(0.25f).r, 0.25f, 1e-6f);
  // Beyond the last key the gradient holds that key's colour.
  EXPECT_EQ(g.Evaluate(2.0f).r, 1.0f);
}

}  // namespace

/*
 * Checks which trigger and collision events physics sends, to which objects, how often and in what
 * order. Each test builds a small world in a PhysicsScene, hangs ContactRecorders on the objects
 * of interest, moves bodies or lets them fall while time advances, then reads the recorded event
 * lists. Entries have the form kind, colon, name of the other object, so the names given to
 * objects are part of the expectations. The later tests change the world from inside a handler, or
 * end a contact by removing one side, and check that the remaining enters and exits still pair up.
 * Bodies that must stay level come from PhysicsScene::Body, while those that must fall get a plain
 * Rigidbody.
 */
#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "platform/core/Time.h"

using namespace engine;
using physics_test::ContactRecorder;
using physics_test::PhysicsScene;

namespace {

// Static means a collider without a Rigidbody. The other two both have one and differ only in the
// flag handed to PhysicsScene::Body.
enum class Kind { Static, Kinematic, Dynamic };

GameObject* BoxOf(PhysicsScene& scene, const char* name, Kind kind, bool trigger,
                  const Vector3& position, const Vector3& size = Vector3::one()) {
  GameObject* object = scene.Box(name, position, size);
  object->GetComponent<BoxCollider>()->SetIsTrigger(trigger);
  if (kind != Kind::Static) PhysicsScene::Body(object, kind == Kind::Kinematic);
  return object;
}

// ---------------------------------------------------------------------------------------------

struct TriggerCase {
  const char* label;
  Kind zone;
  Kind mover;
  // False only when both sides are Static: with no Rigidbody on either side the overlap must go
  // unreported.
  bool reported;
};

class TriggerCombinationTest : public ::testing::TestWithParam<TriggerCase> {};

// The zone spans -1 to 1 on x. The mover, one unit wide, starts at -6, is put at 0.5, where it
// covers 0 to 1, and then at 6, clear of the zone again. That makes one visit, so each side
// expects one enter and one exit.
TEST_P(TriggerCombinationTest, EnterStayAndExitReachBothSidesOnce) {
  const TriggerCase& c = GetParam();
  PhysicsScene scene;
  GameObject* zone = BoxOf(scene, "zone", c.zone, true, {0, 0, 0}, {2, 2, 2});
  GameObject* mover = BoxOf(scene, "mover", c.mover, false, {-6, 0, 0});
  ContactRecorder* zoneLog = PhysicsScene::Record(zone);
  ContactRecorder* moverLog = PhysicsScene::Record(mover);
  // Time runs once with the two apart, so an event sent before any overlap would show up here.
  scene.Advance(0.1f);
  EXPECT_TRUE(zoneLog->events.empty());

  mover->transform()->SetPosition({0.5f, 0, 0});
  // At 0.02 s a step this is about ten physics steps inside the zone, which leaves slack for the
  // five stays asked for below.
  scene.Advance(0.2f);
  mover->transform()->SetPosition({6, 0, 0});
  scene.Advance(0.2f);

  // The silent case has to leave here, because the checks below call front() and back() on lists
  // that are empty for it.
  if (!c.reported) {
    EXPECT_TRUE(zoneLog->events.empty());
    EXPECT_TRUE(moverLog->events.empty());
    return;
  }
  // Each log is paired with the name of the opposite object, since a recorder writes down whom it
  // met and not its owner.
  for (auto [log, other] : {std::pair{zoneLog, "mover"}, std::pair{moverLog, "zone"}}) {
    SCOPED_TRACE(other);
    ASSERT_FALSE(log->events.empty());
    EXPECT_EQ(log->events.front(), std::string("TriggerEnter:") + other);
    EXPECT_EQ(log->events.back(), std::string("TriggerExit:") + other);
    EXPECT_EQ(log->Count("TriggerEnter"), 1);
    EXPECT_EQ(log->Count("TriggerExit"), 1);
    EXPECT_GE(log->Count("TriggerStay"), 5);
    EXPECT_EQ(log->Count("CollisionEnter"), 0);
    EXPECT_TRUE(log->WellFormed());
  }
}

// A Rigidbody on either side is enough, whether on the zone or the mover and whether kinematic or
// dynamic.
INSTANTIATE_TEST_SUITE_P(
    Physics, TriggerCombinationTest,
    ::testing::Values(
        TriggerCase{"DynamicIntoStaticZone", Kind::Static, Kind::Dynamic, true},
        TriggerCase{"KinematicIntoStaticZone", Kind::Static, Kind::Kinematic, true},
        TriggerCase{"StaticIntoKinematicZone", Kind::Kinematic, Kind::Static, true},
        TriggerCase{"StaticIntoDynamicZone", Kind::Dynamic, Kind::Static, true},
        TriggerCase{"KinematicIntoKinematicZone", Kind::Kinematic, Kind::Kinematic, true},
        TriggerCase{"DynamicIntoDynamicZone", Kind::Dynamic, Kind::Dynamic, true},
        TriggerCase{"StaticIntoStaticZoneIsSilent", Kind::Static, Kind::Static, false}),
    physics_test::ByLabel());

// ---------------------------------------------------------------------------------------------

// Moves a kinematic body along +X at a fixed speed, by its transform each frame or by
// MovePosition each fixed step.
class Slider : public Behaviour {
  ENGINE_COMPONENT(Slider)
  float speed = 40.0f;
  // Selects which of the two callbacks moves the body. Each checks the flag, so one path acts and
  // the distance is never added twice.
  bool useMovePosition = false;
  void Update() override {
    if (!useMovePosition) transform()->Translate({speed * Time::deltaTime(), 0, 0}, Space::World);
  }
  void FixedUpdate() override {
    // The target is measured from the transform, so the previous step's move must have reached the
    // transform by now or the body would lag behind its speed.
    if (useMovePosition)
      GetBody()->MovePosition(transform()->position() + Vector3{speed * Time::deltaTime(), 0, 0});
  }
  // Needs a Rigidbody on the same object. BoxOf has already added it for a Kinematic box when the
  // Slider is attached.
  Rigidbody* GetBody() const { return gameObject()->GetComponent<Rigidbody>(); }
};

struct SweepCase {
  const char* label;
  bool wallIsTrigger;
  bool useMovePosition;
};

class KinematicSweepTest : public ::testing::TestWithParam<SweepCase> {};

TEST_P(KinematicSweepTest, FastKinematicBodyReportsTheThinColliderItPassed) {
  const SweepCase& c = GetParam();
  PhysicsScene scene;
  // 40 units per second covers 0.8 per step: far more than blade and wall together.
  GameObject* wall = BoxOf(scene, "wall", Kind::Static, c.wallIsTrigger, {0, 0, 0}, {0.2f, 2, 2});
  GameObject* blade =
      BoxOf(scene, "blade", Kind::Kinematic, false, {-10, 0, 0}, {0.2f, 0.2f, 0.2f});
  blade->AddComponent<Slider>()->useMovePosition = c.useMovePosition;
  ContactRecorder* wallLog = PhysicsScene::Record(wall);
  ContactRecorder* bladeLog = PhysicsScene::Record(blade);
  // At 40 units per second this covers 24 units, from -10 to about 14. The assertion that follows
  // makes sure the blade really went past the wall before the events are judged.
  scene.Advance(0.6f);
  ASSERT_GT(blade->transform()->position().x, 10.0f);

  // The same counts hold for both kinds of wall; only the event family changes with the trigger
  // flag.
  const std::string kind = c.wallIsTrigger ? "Trigger" : "Collision";
  EXPECT_EQ(wallLog->Count(kind + "Enter"), 1);
  EXPECT_EQ(wallLog->Count(kind + "Exit"), 1);
  EXPECT_EQ(bladeLog->Count(kind + "Enter"), 1);
  EXPECT_EQ(bladeLog->Count(kind + "Exit"), 1);
  // Contact points exist only for solid hits: a trigger handler receives a Collider, a collision
  // handler a Collision.
  if (!c.wallIsTrigger) {
    ASSERT_FALSE(bladeLog->lastContacts.empty());
    // The tolerance takes in the wall's half thickness of 0.1 plus some slack, but would reject a
    // point taken from where the blade ended its step, such as 0.4.
    EXPECT_NEAR(bladeLog->lastContacts[0].point.x, 0.0f, 0.2f) << "a point on the wall";
  }
}

INSTANTIATE_TEST_SUITE_P(Physics, KinematicSweepTest,
                         ::testing::Values(SweepCase{"TransformThroughWall", false, false},
                                           SweepCase{"TransformThroughTrigger", true, false},
                                           SweepCase{"MovePositionThroughWall", false, true},
                                           SweepCase{"MovePositionThroughTrigger", true, true}),
                         physics_test::ByLabel());

// A kinematic body moved through its transform is swept and reports what it crossed, as
// KinematicSweepTest shows. Teleport must leave that sweep out.
TEST(PhysicsEventsTest, TeleportedKinematicBodySkipsWhatLiesBetween) {
  PhysicsScene scene;
  GameObject* wall = scene.Box("wall", {0, 0, 0}, {0.2f, 2, 2});
  GameObject* blade = BoxOf(scene, "blade", Kind::Kinematic, false, {-10, 0, 0});
  ContactRecorder* wallLog = PhysicsScene::Record(wall);
  // These frames settle the blade at -10 first, so that a sweep to 10 would have to cross the wall
  // and the silence means something.
  scene.Step(2);
  blade->GetComponent<Rigidbody>()->Teleport({10, 0, 0}, Quaternion::identity());
  scene.Step(3);
  EXPECT_TRUE(wallLog->events.empty());
  EXPECT_EQ(blade->transform()->position(), Vector3(10, 0, 0));
}

// ---------------------------------------------------------------------------------------------

TEST(PhysicsEventsTest, FallingBallReportsItsLandingToBothSides) {
  // The floor's top is at 0.5 and the ball's radius is 0.5, so it rests at 1.0. From 2.0 it falls
  // 1 m in about 0.45 s, which leaves over half of the second for resting and for stay events.
  PhysicsScene scene;
  GameObject* floor = scene.Box("floor", {0, 0, 0}, {10, 1, 10});
  GameObject* ball = scene.Ball("ball", {0, 2.0f, 0});
  ball->AddComponent<Rigidbody>();
  ContactRecorder* floorLog = PhysicsScene::Record(floor);
  ContactRecorder* ballLog = PhysicsScene::Record(ball);
  scene.Advance(1.0f);

  EXPECT_EQ(ballLog->Count("CollisionEnter"), 1);
  EXPECT_EQ(floorLog->Count("CollisionEnter"), 1);
  EXPECT_GE(ballLog->Count("CollisionStay"), 1);
  EXPECT_NEAR(ball->transform()->position().y, 1.0f, 0.05f) << "resting on the floor";
  ASSERT_FALSE(ballLog->lastContacts.empty());
  EXPECT_NEAR(ballLog->lastContacts[0].point.y, 0.5f, 0.05f);
  // The normal points towards the object that receives the event: up for the ball, down for the
  // floor.
  EXPECT_NEAR(ballLog->lastContacts[0].normal.y, 1.0f, 1e-3f);
  ASSERT_FALSE(floorLog->lastContacts.empty());
  EXPECT_NEAR(floorLog->lastContacts[0].normal.y, -1.0f, 1e-3f);
  // Dropped from 1 m above its resting height: about 4.4 m/s at impact. The floor moves up
  // relative to the ball.
  EXPECT_NEAR(ballLog->lastRelativeVelocity.y, 4.4f, 0.6f);
  // The value is the other object's velocity minus the receiver's own: 0 - (-4.4) = 4.4 for the
  // ball and -4.4 - 0 = -4.4 for the floor.
  EXPECT_NEAR(floorLog->lastRelativeVelocity.y, -4.4f, 0.6f);

  ball->transform()->SetPosition({0, 5, 0});
  // Long enough for the exit to arrive, but far too short for the ball to fall back from 5 and
  // enter again.
  scene.Advance(0.05f);
  EXPECT_EQ(floorLog->Count("CollisionExit"), 1);
  EXPECT_EQ(ballLog->Count("CollisionExit"), 1);
}

// The cart has the body but no collider; its children have colliders but no body. The post
// overlaps only the sensor, and the rock, covering 0.3 to 1.3 on x, overlaps only the hull, which
// ends at 0.5. Each child must hear of its own contact, and the cart of both.
TEST(PhysicsEventsTest, EventsReachTheColliderObjectAndItsBodyObject) {
  PhysicsScene scene;
  GameObject* cart = scene.Object("cart", {0, 0, 0});
  // Kinematic, so the overlap with the rock does not push the cart away.
  PhysicsScene::Body(cart, true);
  GameObject* sensor = scene.Box("sensor", {0, 0, 3}, {0.5f, 0.5f, 0.5f});
  sensor->GetComponent<BoxCollider>()->SetIsTrigger(true);
  sensor->transform()->SetParent(cart->transform());
  GameObject* hull = scene.Box("hull", {0, 0, 0});
  hull->transform()->SetParent(cart->transform());
  GameObject* post = scene.Box("post", {0, 0, 3}, {0.2f, 2, 0.2f});
  GameObject* rock = scene.Box("rock", {0.8f, 0, 0}, {1, 1, 1});
  ContactRecorder* cartLog = PhysicsScene::Record(cart);
  ContactRecorder* sensorLog = PhysicsScene::Record(sensor);
  ContactRecorder* hullLog = PhysicsScene::Record(hull);
  ContactRecorder* postLog = PhysicsScene::Record(post);
  ContactRecorder* rockLog = PhysicsScene::Record(rock);
  scene.Step(2);

  EXPECT_EQ(sensor->GetComponent<BoxCollider>()->attachedRigidbody(),
            cart->GetComponent<Rigidbody>());
  EXPECT_EQ(sensorLog->Count("TriggerEnter"), 1);
  EXPECT_EQ(hullLog->Count("CollisionEnter"), 1);
  EXPECT_EQ(cartLog->Count("TriggerEnter"), 1) << "the body's object hears of its trigger";
  EXPECT_EQ(cartLog->Count("CollisionEnter"), 1) << "and of its solid part";
  // The other side is told the name of the object holding the collider, not that of the cart which
  // owns the body.
  EXPECT_EQ(postLog->events.front(), "TriggerEnter:sensor");
  EXPECT_EQ(rockLog->events.front(), "CollisionEnter:hull");
  EXPECT_EQ(hullLog->Count("TriggerEnter"), 0) << "the sensor and the hull are one body";
}

// ---------------------------------------------------------------------------------------------

struct EndCase {
  const char* label;
  // Takes a plain function pointer, so the lambdas in the table must not capture anything.
  void (*end)(GameObject& mover);
  bool atOnce;  // the exit arrives inside the call, not at the end of the frame
};

class ContactEndTest : public ::testing::TestWithParam<EndCase> {};

// However one side of a contact goes away, the side that stays must get exactly one exit, and it
// must be the last event in its log.
TEST_P(ContactEndTest, SurvivorHearsTheExitOfAColliderThatWentAway) {
  const EndCase& c = GetParam();
  PhysicsScene scene;
  GameObject* zone = BoxOf(scene, "zone", Kind::Static, true, {0, 0, 0}, {2, 2, 2});
  GameObject* wall = scene.Box("wall", {0, 0, 1.5f}, {4, 4, 1});
  // With radius 0.5 the ball covers 0.1 to 1.1 on z. It lies in the zone, which ends at 1, and
  // reaches 0.1 into the wall, which starts at 1, so one trigger contact and one solid contact are
  // open together.
  GameObject* mover = scene.Ball("mover", {0, 0, 0.6f});
  // Kinematic, so the wall cannot push the ball out and end the contact before the case does.
  PhysicsScene::Body(mover, true);
  ContactRecorder* zoneLog = PhysicsScene::Record(zone);
  ContactRecorder* wallLog = PhysicsScene::Record(wall);
  ContactRecorder* moverLog = PhysicsScene::Record(mover);
  scene.Step(2);
  // Both contacts must be open before the case ends them, or the exit checks would test nothing.
  ASSERT_EQ(zoneLog->Count("TriggerEnter"), 1);
  ASSERT_EQ(wallLog->Count("CollisionEnter"), 1);
  const size_t moverEvents = moverLog->events.size();

  c.end(*mover);
  if (c.atOnce) {
    EXPECT_EQ(zoneLog->events.back(), "TriggerExit:mover");
    EXPECT_EQ(wallLog->events.back(), "CollisionExit:mover");
  }
  // Further frames bring the exit of the deferred case, and for the others show that the exit
  // already sent is not sent again.
  scene.Step(3);
  EXPECT_EQ(zoneLog->Count("TriggerExit"), 1);
  EXPECT_EQ(zoneLog->events.back(), "TriggerExit:mover");
  EXPECT_EQ(wallLog->Count("CollisionExit"), 1);
  EXPECT_EQ(wallLog->events.back(), "CollisionExit:mover");
  // A destroyed mover takes its recorder along, so moverLog may be read only in the cases where
  // the object still exists.
  if (c.atOnce) {
    EXPECT_EQ(moverLog->events.size(), moverEvents) << "the one that went hears nothing";
    EXPECT_FALSE(moverLog->calledWhileInactive);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Physics, ContactEndTest,
    ::testing::Values(
        EndCase{"ColliderDisabled",
                [](GameObject& m) { m.GetComponent<SphereCollider>()->SetEnabled(false); }, true},
        EndCase{"ObjectDeactivated", [](GameObject& m) { m.SetActive(false); }, true},
        EndCase{"ObjectDestroyed", [](GameObject& m) { Destroy(&m); }, false}),
    physics_test::ByLabel());

TEST(PhysicsEventsTest, HandlerDestroyingTheOtherObjectDuringDispatchIsSafe) {
  PhysicsScene scene;
  GameObject* zone = BoxOf(scene, "zone", Kind::Static, true, {0, 0, 0}, {4, 4, 4});
  ContactRecorder* zoneLog = PhysicsScene::Record(zone);
  // Destroy takes effect later, at the end of the frame, so the Collider reference stays usable
  // during this dispatch.
  zoneLog->onTriggerEnter = [](ContactRecorder&, Collider& other) { Destroy(other.gameObject()); };
  std::vector<ContactRecorder*> movers;
  float x = -1.0f;
  for (const char* name : {"a", "b", "c"}) {
    // The balls stand at -1, 0 and 1 with radius 0.4, all inside the zone and 0.2 apart, so they
    // meet the zone but not one another.
    GameObject* mover = scene.Ball(name, {x++, 0, 0}, 0.4f);
    PhysicsScene::Body(mover);
    movers.push_back(PhysicsScene::Record(mover));
  }
  scene.Step(2);  // the first physics step
  EXPECT_EQ(zoneLog->Count("TriggerEnter"), 3);
  EXPECT_EQ(zoneLog->Count("TriggerExit"), 3) << "each destroyed mover leaves the zone";
  scene.Step(5);
  // Three enters and three exits make six, so no stay was recorded and nothing was sent after the
  // exits.
  EXPECT_EQ(zoneLog->events.size(), 6u);
  // The one hit is the zone itself: the query counts triggers, and the destroyed balls are no
  // longer found.
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1.0f).size() == 1);
}

TEST(PhysicsEventsTest, HandlerDeactivatingOthersStopsTheirPendingEvents) {
  PhysicsScene scene;
  GameObject* zone = BoxOf(scene, "zone", Kind::Static, true, {0, 0, 0}, {4, 4, 4});
  ContactRecorder* zoneLog = PhysicsScene::Record(zone);
  std::vector<GameObject*> movers;
  std::vector<ContactRecorder*> moverLogs;
  float x = -1.5f;
  for (const char* name : {"a", "b", "c", "d"}) {
    GameObject* mover = scene.Ball(name, {x++, 0, 0}, 0.4f);
    PhysicsScene::Body(mover);
    movers.push_back(mover);
    moverLogs.push_back(PhysicsScene::Record(mover));
  }
  // The first entry switches every mover off while the other entries still wait.
  zoneLog->onTriggerEnter = [&movers](ContactRecorder&, Collider&) {
    // The list includes the mover that is just entering. Deactivation sends its exit at once, so
    // the zone hears that exit while still inside its own enter handler.
    for (GameObject* mover : movers) mover->SetActive(false);
  };
  scene.Step(2);
  // Four movers overlap the zone, but three are inactive before their turn. Their enters are
  // dropped, and without an enter no exit is owed to the zone.
  EXPECT_EQ(zoneLog->Count("TriggerEnter"), 1);
  EXPECT_EQ(zoneLog->Count("TriggerExit"), 1) << "only the mover it saw enter leaves";
  int moverEnters = 0;
  for (ContactRecorder* log : moverLogs) {
    EXPECT_FALSE(log->calledWhileInactive);
    EXPECT_EQ(log->Count("TriggerExit"), 0);
    moverEnters += log->Count("TriggerEnter");
  }
  // The first mover's own enter may be delivered before or after the zone's. If it comes after,
  // the mover is already inactive and gets nothing, so both zero and one are right.
  EXPECT_LE(moverEnters, 1);
  scene.Step(3);
  EXPECT_EQ(zoneLog->events.size(), 2u);
}

// ---------------------------------------------------------------------------------------------

struct HandlerCase {
  const char* label;
  // The first argument is the ball that owns the handler, the second is whatever it hit.
  void (*act)(GameObject& self, GameObject& other);
};

class DispatchChangeTest : public ::testing::TestWithParam<HandlerCase> {};

// A ball lands on a floor inside a trigger zone, and its first contact handler changes the world.
TEST_P(DispatchChangeTest, HandlersMayReshapeTheWorldWhileEventsAreSent) {
  const HandlerCase& c = GetParam();
  PhysicsScene scene;
  GameObject* floor = scene.Box("floor", {0, 0, 0}, {10, 1, 10});
  // The zone spans -0.5 to 2.5 in height, so the ball is inside it from the start and a trigger
  // contact is open while the landing is being handled.
  GameObject* zone = BoxOf(scene, "zone", Kind::Static, true, {0, 1, 0}, {3, 3, 3});
  // The ball rests at 1.0, so it falls 0.2 m and lands after about 0.2 s, well within the first
  // Advance.
  GameObject* ball = scene.Ball("ball", {0, 1.2f, 0});
  ball->AddComponent<Rigidbody>();
  // A Ref turns null when its component is destroyed, which a raw pointer would not show. The
  // ball's recorder has to stay first, as the code below uses it as logs[0].
  const std::vector<Ref<ContactRecorder>> logs = {
      PhysicsScene::Record(ball), PhysicsScene::Record(floor), PhysicsScene::Record(zone)};
  // Runs on every CollisionEnter of the ball, not just the landing, so a case may act more than
  // once. That is why the count below is at least one.
  logs[0]->onCollisionEnter = [act = c.act](ContactRecorder& self, const Collision& hit) {
    act(*self.gameObject(), *hit.gameObject());
  };
  scene.Advance(1.0f);
  // The result is not used. The query only has to cope with the world the handler left behind
  // before stepping goes on.
  Physics::Raycast({0, 10, 0}, {0, -1, 0});
  scene.Advance(0.2f);
  if (logs[0]) {
    EXPECT_GE(logs[0]->Count("CollisionEnter"), 1);
  }
  for (const Ref<ContactRecorder>& log : logs) {
    if (!log) continue;  // destroyed by the handler
    SCOPED_TRACE(log->name());
    EXPECT_FALSE(log->calledWhileInactive);
    EXPECT_TRUE(log->WellFormed());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Physics, DispatchChangeTest,
    ::testing::Values(
        HandlerCase{"DestroyOther", [](GameObject&, GameObject& o) { Destroy(&o); }},
        HandlerCase{"DeactivateOther", [](GameObject&, GameObject& o) { o.SetActive(false); }},
        HandlerCase{"DeactivateSelf", [](GameObject& s, GameObject&) { s.SetActive(false); }},
        HandlerCase{"DisableOwnCollider",
                    [](GameObject& s, GameObject&) {
                      s.GetComponent<SphereCollider>()->SetEnabled(false);
                    }},
        HandlerCase{"StickAsKinematic",
                    [](GameObject& s, GameObject&) {
                      // The same three calls in the same order as the thrown axe in
                      // PhysicsMotionTest makes when it sticks in the wall.
                      Rigidbody* body = s.GetComponent<Rigidbody>();
                      body->Sleep();
                      body->SetCollisionDetectionMode(
                          CollisionDetectionMode::ContinuousSpeculative);
                      body->SetIsKinematic(true);
                    }},
        HandlerCase{"DestroyOwnBody",
                    [](GameObject& s, GameObject&) { Destroy(s.GetComponent<Rigidbody>()); }},
        HandlerCase{"GrowOther",
                    [](GameObject&, GameObject& o) {
                      if (auto* box = o.GetComponent<BoxCollider>()) box->SetSize({12, 2, 12});
                    }},
        HandlerCase{
            "TurnOtherIntoTrigger",
            [](GameObject&, GameObject& o) { o.GetComponent<Collider>()->SetIsTrigger(true); }},
        HandlerCase{"MoveOtherToIgnoredLayer",
                    [](GameObject&, GameObject& o) {
                      // The layer matrix ends with this case's engine, as
                      // AFreshEngineStartsFromTheDefaultPhysicsSettings checks, so the change does
                      // not reach the other cases.
                      Physics::IgnoreLayerCollision(0, 7);
                      o.SetLayer(7);
                    }},
        HandlerCase{"SpawnABall",
                    [](GameObject& s, GameObject&) {
                      // Static, so the names stay distinct when the handler runs again.
                      static int count = 0;
                      GameObject* spawned = GameObject::Create("spawned" + std::to_string(++count));
                      // Placed right on the ball, so the new collider overlaps the ball and the
                      // zone as soon as it exists.
                      spawned->transform()->SetPosition(s.transform()->position());
                      spawned->AddComponent<SphereCollider>();
                      spawned->AddComponent<Rigidbody>()->AddForce({0, 5, 0}, ForceMode::Impulse);
                    }}),
    physics_test::ByLabel());

// ---------------------------------------------------------------------------------------------

TEST(PhysicsEventsTest, IgnoredLayerPairsNeitherTouchNorReport) {
  PhysicsScene scene;
  GameObject* floor = scene.Box("floor", {0, 0, 0}, {10, 1, 10});
  floor->SetLayer(9);
  // Starts at its resting height, so contact is there almost at once and the drop later is
  // measured from 1.0.
  GameObject* ball = scene.Ball("ball", {0, 1.0f, 0});
  ball->SetLayer(8);
  ball->AddComponent<Rigidbody>();
  ContactRecorder* floorLog = PhysicsScene::Record(floor);
  scene.Advance(0.5f);
  ASSERT_EQ(floorLog->Count("CollisionEnter"), 1);
  EXPECT_NEAR(ball->transform()->position().y, 1.0f, 0.05f);

  Physics::IgnoreLayerCollision(8, 9);
  // In free fall 0.5 s is about 1.2 m, which takes the ball from 1.0 to roughly -0.2. Ignoring the
  // pair must therefore end an open contact at once, not just prevent new ones.
  scene.Advance(0.5f);
  EXPECT_EQ(floorLog->Count("CollisionExit"), 1);
  EXPECT_LT(ball->transform()->position().y, 0.0f) << "fell through the floor";
  EXPECT_EQ(floorLog->Count("CollisionEnter"), 1);
}

// Gravity and the layer matrix belong to the running engine: a new one starts from the defaults.
TEST(PhysicsEventsTest, AFreshEngineStartsFromTheDefaultPhysicsSettings) {
  {
    // The inner block ends the first engine before the second one starts.
    PhysicsScene previous;
    Physics::IgnoreLayerCollision(8, 9);
    Physics::SetGravity({0, 5, 0});
  }
  PhysicsScene scene;
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));
  EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
  GameObject* floor = scene.Box("floor", {0, 0, 0}, {10, 1, 10});
  floor->SetLayer(9);
  GameObject* ball = scene.Ball("ball", {0, 2.0f, 0});
  ball->SetLayer(8);
  ball->AddComponent<Rigidbody>();
  scene.Advance(1.0f);
  // Needs both defaults: with the ignored pair left over the ball would fall through, and with the
  // upward gravity left over it would rise.
  EXPECT_NEAR(ball->transform()->position().y, 1.0f, 0.05f) << "fell onto the floor and stayed";
}

}  // namespace

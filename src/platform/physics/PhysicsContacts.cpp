/*
 * Turns the outcome of a step into pairs of touching colliders, then calls the collision and
 * trigger handlers on their objects. CollectContacts gathers touches from manifolds and sweep
 * hits, and during EndStep the tracker asks the Reader for flags and contact points. Events hold
 * no points themselves but an offset into contactPoints_, so that array has to stay as it is until
 * Deliver has built its spans. Drain passes the events to Deliver once no step or sync is under
 * way.
 */
#include "platform/core/GameObject.h"
#include "platform/physics/BulletHandles.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

// The world's side of contact events: reading touches out of Bullet's manifolds and the
// kinematic sweeps for the contact tracker, and delivering the tracker's events to components.

namespace engine::physics_detail {
namespace {

// Solid pairs this close count as touching, so resting contacts do not flicker.
constexpr float kContactOffset = 0.01f;
constexpr uint32_t kMaxContactsPerPair = 16;

using Phase = ContactTracker::Phase;

}  // namespace

// activeBefore covers a body that was moving when the step began and fell asleep during it. A
// collider without a body, or whose body is out of the world, counts as not awake.
bool World::IsAwake(const Collider& collider) const {
  const BodyState* body = collider.state_ ? collider.state_->body : nullptr;
  return body && body->inWorld && (body->kinematic || body->activeBefore || body->body->isActive());
}

// Adds the spin to the linear velocity: a body turning in place at (0, 0, 2) gives (0, 6, 0) at a
// point 3 units along x. PrepareBodies stored both velocities before Bullet solved the step, so
// this is the motion going into the contact, not what is left after it.
btVector3 World::VelocityAt(const Collider& collider, const btVector3& point) const {
  const BodyState* body = collider.state_ ? collider.state_->body : nullptr;
  if (!body || !body->inWorld) return {0, 0, 0};
  const btVector3 arm = point - body->body->getCenterOfMassPosition();
  return body->stepVelocity + body->stepAngularVelocity.cross(arm);
}

void World::CollectContacts() {
  tracker_.BeginStep();
  touchSources_.clear();
  contactPoints_.clear();
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(i);
    const int count = manifold->getNumContacts();
    if (count == 0) continue;
    const btCollisionObject* o0 = manifold->getBody0();
    const btCollisionObject* o1 = manifold->getBody1();
    // With contact response on both sides a gap of 0.005 counts as a touch. If either side has
    // none, the shapes themselves must meet and the same gap is ignored.
    const float limit =
        o0->hasContactResponse() && o1->hasContactResponse() ? kContactOffset : 0.0f;
    int first = -1;
    for (int j = 0; j < count && first < 0; ++j)
      if (manifold->getContactPoint(j).getDistance() <= limit) first = j;
    if (first < 0) continue;
    const btManifoldPoint& point = manifold->getContactPoint(first);
    const uint64_t h0 = HandleAt(o0, point.m_index0);
    const uint64_t h1 = HandleAt(o1, point.m_index1);
    // A zero handle stands for no collider, and equal handles would pair a collider with itself.
    if (h0 == 0 || h1 == 0 || h0 == h1) continue;
    // The index passed here is the place the following push_back fills, so the two lines must keep
    // this order.
    tracker_.AddTouch(h0, h1, static_cast<uint32_t>(touchSources_.size()));
    touchSources_.push_back({manifold, -1});
  }
  // A sweep touch has no manifold but an index into sweepHits_, which AddContacts reads while
  // EndStep runs. The hits can therefore be cleared only after EndStep.
  for (size_t s = 0; s < sweepHits_.size(); ++s) {
    tracker_.AddTouch(sweepHits_[s].self, sweepHits_[s].other,
                      static_cast<uint32_t>(touchSources_.size()));
    touchSources_.push_back({nullptr, static_cast<int>(s)});
  }

  // Answers the tracker about each touching pair, in pair order.
  class Reader final : public ContactTracker::Source {
   public:
    explicit Reader(World& world) : world_(world) {}
    // Keeps both colliders for Fill. The answer is false when either is gone or unregistered, or
    // when their layers do not collide. One trigger makes it a trigger pair, and one awake side
    // makes it awake.
    bool Describe(uint64_t a, uint64_t b, bool* trigger, bool* awake) override {
      a_ = FindCollider(a);
      b_ = FindCollider(b);
      if (!a_ || !b_ || !a_->state_ || !b_->state_ ||
          !Physics::LayersCollide(a_->gameObject()->layer(), b_->gameObject()->layer()))
        return false;
      *trigger = a_->isTrigger() || b_->isTrigger();
      *awake = world_.IsAwake(*a_) || world_.IsAwake(*b_);
      return true;
    }
    // Called right after Describe for the same pair.
    void Fill(ContactTracker::Event& event,
              std::span<const ContactTracker::Touch> touches) override {
      std::vector<ContactPoint>& points = world_.contactPoints_;
      // The points of a pair lie in two blocks of equal size: with offset 10 and 3 points, a reads
      // 10 to 12 and b reads 13 to 15. Deliver picks its span by this layout.
      event.contactOffset = static_cast<uint32_t>(points.size());
      for (const ContactTracker::Touch& touch : touches) world_.AddContacts(touch, event);
      // The other side sees the same points with the normals turned round.
      for (uint32_t k = 0; k < event.contactCount; ++k) {
        // Copied out first, because push_back may move the storage that the source element lives
        // in.
        ContactPoint mirrored = points[event.contactOffset + k];
        mirrored.normal = -mirrored.normal;
        points.push_back(mirrored);
      }
      if (event.contactCount > 0) {
        // The velocity of b as seen from a, taken at the first point alone. Deliver negates it for
        // b's side.
        const btVector3 at = ToBt(points[event.contactOffset].point);
        event.relativeVelocity = FromBt(world_.VelocityAt(*b_, at) - world_.VelocityAt(*a_, at));
      }
    }

   private:
    World& world_;
    Collider* a_ = nullptr;
    Collider* b_ = nullptr;
  };
  Reader reader(*this);
  tracker_.EndStep(reader);
  sweepHits_.clear();
}

// Appends the points of one touch to the event. The cap counts over all touches of the pair, and
// the distance limit must match the one in CollectContacts, or a pair could be reported as
// touching without having any points.
void World::AddContacts(const ContactTracker::Touch& touch, ContactTracker::Event& event) {
  const TouchSource& source = touchSources_[touch.source];
  if (source.manifold) {
    const btPersistentManifold& manifold = *source.manifold;
    const float limit =
        manifold.getBody0()->hasContactResponse() && manifold.getBody1()->hasContactResponse()
            ? kContactOffset
            : 0.0f;
    for (int j = 0; j < manifold.getNumContacts(); ++j) {
      if (event.contactCount >= kMaxContactsPerPair) return;
      const btManifoldPoint& point = manifold.getContactPoint(j);
      if (point.getDistance() > limit) continue;
      // Bullet's normal points from body 1 toward body 0.
      const btVector3 normal = touch.flip ? -point.m_normalWorldOnB : point.m_normalWorldOnB;
      ContactPoint contact;
      // Bullet keeps one position on each surface; handlers get the midpoint.
      contact.point = FromBt((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
      contact.normal = FromBt(normal);
      contact.separation = point.getDistance();
      contactPoints_.push_back(contact);
      ++event.contactCount;
      // Summed along with the points that are kept, so points beyond the cap add no impulse.
      event.impulse += FromBt(normal * point.getAppliedImpulse());
    }
    return;
  }
  if (event.contactCount >= kMaxContactsPerPair) return;
  const SweepHit& hit = sweepHits_[static_cast<size_t>(source.sweep)];
  // A sweep normal points from the other toward self; self is b when flipped.
  ContactPoint contact;
  contact.point = FromBt(hit.point);
  contact.normal = FromBt(touch.flip ? -hit.normal : hit.normal);
  contactPoints_.push_back(contact);
  ++event.contactCount;
}

void World::Drain() {
  // Step and SyncTransforms raise busy_ and drain again after lowering it, so events queued
  // meanwhile wait until the world is consistent.
  if (busy_ > 0) return;
  tracker_.Drain([this](const ContactTracker::Event& event, bool toA) { Deliver(event, toA); });
}

void World::Deliver(const ContactTracker::Event& event, bool toA) {
  if (event.cancelled) return;
  Collider* self = FindCollider(toA ? event.a : event.b);
  Collider* other = FindCollider(toA ? event.b : event.a);
  if (!self || !other || !self->state_ || !self->isActiveAndEnabled()) return;
  const bool exit = event.phase == Phase::Exit;
  // An exit still goes out when the other collider has been disabled, since that is often why the
  // touch ended. Enter and stay need it registered and enabled.
  auto otherGone = [&] { return !exit && (!other->state_ || !other->isActiveAndEnabled()); };
  if (otherGone()) return;

  Collision collision;
  if (!event.trigger) {
    collision.collider = other;
    collision.thisCollider = self;
    collision.relativeVelocity = toA ? event.relativeVelocity : -event.relativeVelocity;
    collision.impulse = toA ? event.impulse : -event.impulse;
    if (event.contactCount > 0)
      collision.contacts = std::span<const ContactPoint>(
          contactPoints_.data() + event.contactOffset + (toA ? 0 : event.contactCount),
          event.contactCount);
  }
  auto send = [&](GameObject& receiver) {
    // Handlers may add components: read the list afresh each time.
    for (size_t i = 0; i < receiver.components().size(); ++i) {
      Component* component = receiver.components()[i].get();
      if (component->destroying() || !component->isActiveAndEnabled()) continue;
      // Checked again before each component, because the handler called just before may have
      // disabled the other collider.
      if (otherGone()) return;
      if (event.trigger) {
        switch (event.phase) {
          case Phase::Enter:
            component->OnTriggerEnter(*other);
            break;
          case Phase::Stay:
            component->OnTriggerStay(*other);
            break;
          case Phase::Exit:
            component->OnTriggerExit(*other);
            break;
        }
      } else {
        switch (event.phase) {
          case Phase::Enter:
            component->OnCollisionEnter(collision);
            break;
          case Phase::Stay:
            component->OnCollisionStay(collision);
            break;
          case Phase::Exit:
            component->OnCollisionExit(collision);
            break;
        }
      }
    }
  };
  GameObject* own = self->gameObject();
  // Looked up before sending, as handlers may take self's state away. For the same reason self is
  // checked again before the body's object gets its turn.
  GameObject* bodyObject = self->state_->body ? self->state_->body->owner->gameObject() : nullptr;
  send(*own);
  if (bodyObject && bodyObject != own && self->state_ && self->isActiveAndEnabled())
    send(*bodyObject);
}

}  // namespace engine::physics_detail

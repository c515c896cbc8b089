// Bodies, colliders and tile maps of a scene in the physics world: contact events reach the
// behaviours, bodies rest on tile rows, cleared tiles let them fall, one-way platforms, freezing,
// ray casts against layers and mirrored child colliders.
#include <gtest/gtest.h>

#include "engine/core/Kinds.h"
#include "engine/core/Settings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/RigidBody.h"
#include "engine/tiles/TileMap.h"
#include "support/FixtureDir.h"
#include "support/HeadlessGame.h"

namespace physicstest {

struct ContactLog : engine::Behaviour {
  FP_KIND(ContactLog)
 public:
  std::vector<std::string> events;
  std::vector<engine::Vec2> lastPoints;
  void OnTriggerEnter(engine::Object& o) override { events.push_back("enter " + o.name()); }
  void OnTriggerStay(engine::Object& o) override { events.push_back("stay " + o.name()); }
  void OnTriggerExit(engine::Object& o) override { events.push_back("exit " + o.name()); }
  void OnCollisionStay(const engine::Collision& c) override {
    events.push_back("touch " + c.other->name());
    lastPoints = c.points;
  }
  void OnCollisionExit(engine::Object& o) override { events.push_back("end " + o.name()); }
};

// A behaviour with no contact handlers: its object's contacts are found unheard.
struct Deaf : engine::Behaviour {
  FP_KIND(Deaf)
};

}  // namespace physicstest

FP_REGISTER_KIND(physicstest::ContactLog)
FP_REGISTER_KIND(physicstest::Deaf)

namespace physicstest {
namespace {

using engine::Vec2;

const std::string kDir = testsupport::FixtureDir("physics");

struct PhysicsFixture : testsupport::HeadlessGame {
  PhysicsFixture() {
    Folder(kDir).WithSettings(engine::ProjectSettings::Load(kDir + "/settings.json"));
    Open("Contacts");
    // One row of bricks under the rester, cells x = -5..5 on row -1 (top face at y = 0).
    auto* map = world().Find("BrickMap")->Get<engine::tiles::TileMap>();
    engine::TileRef brick;
    brick.path = "GrassBrick";
    for (int x = -5; x <= 5; ++x) map->SetTile({x, -1, 0}, brick);
  }
};

TEST(PhysicsScene, TriggerEventsComeEnteredThenStayedThenLeft) {
  PhysicsFixture f;
  f.Frames(90);
  const auto& ev = f.Named("Faller").Get<ContactLog>()->events;
  ASSERT_FALSE(ev.empty());
  EXPECT_EQ(ev.front(), "enter Gate");
  EXPECT_EQ(ev.back(), "exit Gate");
  const auto stays = std::count(ev.begin(), ev.end(), "stay Gate");
  EXPECT_GE(stays, 1);
  EXPECT_EQ(std::count(ev.begin(), ev.end(), "enter Gate"), 1);
  // The gate's own side hears of it too, but it has no behaviour: nothing else to check.
}

TEST(PhysicsScene, ABehaviourAddedInPlayHearsItsObjectsContacts) {
  // The tile map's side of every contact has had no behaviour to tell; one added in play hears
  // the bodies resting on it from then on.
  PhysicsFixture f;
  f.Frames(30);
  engine::Object& map = f.Named("BrickMap");
  auto& log = f.world().Add<ContactLog>(map);
  map.SetActive(false);  // its load step runs when it is back in play
  f.Frames(1);
  map.SetActive(true);
  f.Frames(10);
  EXPECT_NE(std::find(log.events.begin(), log.events.end(), "touch Rester"), log.events.end());
}

// A behaviour added in play, with its load step run.
template <class B>
B& AddInPlay(PhysicsFixture& f, engine::Object& o) {
  auto& b = f.world().Add<B>(o);
  o.SetActive(false);  // its load step runs when it is back in play
  f.Frames(1);
  o.SetActive(true);
  return b;
}

TEST(PhysicsScene, ABehaviourWithHandlersHearsWhatItsObjectsOthersLacked) {
  // The sitter's only behaviour has no contact handlers, so its contacts go unheard; one added
  // beside it in play hears them from then on.
  PhysicsFixture f;
  engine::Object& sitter = f.Named("Sitter");
  AddInPlay<Deaf>(f, sitter);
  f.Frames(30);
  auto& log = AddInPlay<ContactLog>(f, sitter);
  f.Frames(10);
  EXPECT_NE(std::find(log.events.begin(), log.events.end(), "touch Ledge"), log.events.end());
}

TEST(PhysicsScene, BodyRestsOnATileRowAndFallsWhenItsTilesAreCleared) {
  PhysicsFixture f;
  f.Frames(60);
  engine::Object& r = f.Named("Rester");
  const float feet = r.Position().y - 0.08f;
  EXPECT_NEAR(feet, 0.0f, 0.002f);  // rests within a small fraction of a cell
  ContactLog* log = r.Get<ContactLog>();
  EXPECT_EQ(log->events.back(), "touch BrickMap");
  ASSERT_FALSE(log->lastPoints.empty());
  for (Vec2 p : log->lastPoints) EXPECT_NEAR(p.y, 0.0f, 0.003f);

  auto* map = f.Named("BrickMap").Get<engine::tiles::TileMap>();
  for (int x = -5; x <= 5; ++x)
    map->SetTile({x, -1, 0}, static_cast<const engine::tiles::Tile*>(nullptr));
  f.Frames(3);
  EXPECT_LT(r.Position().y, 0.08f - 0.001f);
  EXPECT_LT(r.Get<engine::physics::RigidBody>()->velocity().y, 0.0f);
}

TEST(PhysicsScene, RayCastsSeeOnlyTheirLayers) {
  PhysicsFixture f;
  f.Frames(1);
  auto& w = f.world();
  const uint32_t ground = engine::physics::LayerMaskOf(w, {"Ground"});
  auto hit = engine::physics::Raycast(w, {0.2f, 0.5f}, {0, -1}, 1.0f, ground);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "BrickMap");
  EXPECT_NEAR(hit->point.y, 0.0f, 1e-4f);
  EXPECT_NEAR(hit->distance, 0.5f, 1e-4f);
  EXPECT_FALSE(engine::physics::Raycast(w, {0.2f, 0.5f}, {0, -1}, 1.0f,
                                        engine::physics::LayerMaskOf(w, {"Player"})));
  EXPECT_FALSE(engine::physics::Raycast(w, {0.2f, 0.5f}, {0, -1}, 0.4f, ground));  // too short
  // Starting on the surface and pointing into it still hits.
  EXPECT_TRUE(engine::physics::Raycast(w, {0.2f, 0.0f}, {0, -1}, 0.02f, ground));
}

TEST(PhysicsScene, OneWayPlatformCarriesFromAboveAndLetsThroughFromBelow) {
  PhysicsFixture f;
  f.Named("Jumper").Get<engine::physics::RigidBody>()->SetVelocity({0, 2});
  f.Frames(30);
  EXPECT_NEAR(f.Named("Sitter").Position().y, 0.32f + 0.08f, 0.003f);
  EXPECT_GT(f.Named("Jumper").Position().y, 0.5f);  // went up through the ledge
}

TEST(PhysicsScene, FrozenBodyStaysUntilReleased) {
  PhysicsFixture f;
  f.Frames(30);
  auto& frozen = f.Named("Frozen");
  EXPECT_FLOAT_EQ(frozen.Position().y, 1.0f);
  frozen.Get<engine::physics::RigidBody>()->SetConstraints(
      engine::physics::RigidBody::Constraints::FreezeRotation);
  f.Frames(10);
  EXPECT_LT(frozen.Position().y, 0.99f);
}

TEST(PhysicsScene, MirroringABodyMirrorsItsChildColliders) {
  PhysicsFixture f;
  f.Frames(30);
  auto& w = f.world();
  const uint32_t hammer = engine::physics::LayerMaskOf(w, {"Hammer"});
  auto* scene = w.system<engine::physics::PhysicsScene>();
  auto* box = f.Named("Hammer").Get<engine::physics::BoxCollider>();
  auto right = scene->physics().Bounds(scene->ColliderOf(*box));
  EXPECT_NEAR(right.Center().x, 0.1f, 1e-3f);
  f.Named("Rester").SetLocalScale({-1, 1, 1});
  f.Frames(2);
  auto left = scene->physics().Bounds(scene->ColliderOf(*box));
  EXPECT_NEAR(left.Center().x, -0.1f, 1e-3f);
  (void)hammer;
}

TEST(PhysicsScene, TurningScalingOrResizingReshapesColliderBoxes) {
  // A collider's box in its body follows its own turn, scale and size, and stays put in the body
  // when the body turns.
  PhysicsFixture f;
  f.Frames(30);
  auto* scene = f.world().system<engine::physics::PhysicsScene>();
  auto* box = f.Named("Hammer").Get<engine::physics::BoxCollider>();
  auto shape = [&] { return scene->physics().Box(scene->ColliderOf(*box)); };
  constexpr float kQuarter = 1.5707964f;
  f.Named("Hammer").SetLocalRotation(90);
  f.Frames(2);
  EXPECT_NEAR(std::abs(shape().angle), kQuarter, 1e-3f);  // a box turned either way
  EXPECT_NEAR(shape().halfSize.x, 0.02f, 1e-5f);
  box->size = {0.08f, 0.02f};
  f.Frames(2);
  EXPECT_NEAR(shape().halfSize.x, 0.04f, 1e-5f);
  EXPECT_NEAR(shape().halfSize.y, 0.01f, 1e-5f);
  f.Named("Rester").SetLocalRotation(30);
  f.Frames(2);
  EXPECT_NEAR(std::abs(shape().angle), kQuarter, 1e-3f);  // a box turned either way
  EXPECT_NEAR(shape().center.x, 0.1f, 1e-3f);
  EXPECT_NEAR(shape().center.y, 0.0f, 1e-3f);

  // The body's own box, which moves with it every step, follows its scale and size.
  auto* own = f.Named("Rester").Get<engine::physics::BoxCollider>();
  auto ownShape = [&] { return scene->physics().Box(scene->ColliderOf(*own)); };
  EXPECT_NEAR(ownShape().halfSize.x, 0.03f, 1e-5f);
  f.Named("Rester").SetLocalScale({2, 1, 1});
  f.Frames(2);
  EXPECT_NEAR(ownShape().halfSize.x, 0.06f, 1e-5f);
  own->size = {0.06f, 0.2f};
  f.Frames(2);
  EXPECT_NEAR(ownShape().halfSize.y, 0.1f, 1e-5f);
}

TEST(PhysicsScene, TeleportsAndParentsKeepBodiesInStep) {
  PhysicsFixture f;
  f.Frames(30);
  auto& r = f.Named("Rester");
  r.SetPosition({0.2f, 0.3f, 0});
  f.Frames(1);
  EXPECT_NEAR(r.Position().x, 0.2f, 1e-4f);
  // Riding: a child of a moving object moves with it and keeps resting.
  auto& carrier = f.world().NewObject("Carrier");
  r.SetParent(&carrier);
  for (int i = 0; i < 30; ++i) {
    carrier.Translate({0.005f, 0, 0});
    f.Frames(1);
  }
  EXPECT_NEAR(r.Position().x, 0.35f, 2e-3f);
  EXPECT_NEAR(r.Position().y - 0.08f, 0.0f, 0.003f);
  EXPECT_LT(std::abs(r.Get<engine::physics::RigidBody>()->velocity().x), 0.5f);
}

TEST(PhysicsScene, RaysSeeABodyWhereItsAncestorsWereJustMoved) {
  // Between steps a query places only bodies under objects moved since the last query; the body
  // here sits two levels below the object that moves, and moves twice between two queries.
  PhysicsFixture f;
  f.Frames(30);
  auto& w = f.world();
  auto& carrier = w.NewObject("Carrier");
  auto& holder = w.NewObject("Holder", &carrier);
  auto& jumper = f.Named("Jumper");  // floats at (-1.9, 0)
  jumper.SetParent(&holder);
  const uint32_t players = engine::physics::LayerMaskOf(w, {"Player"});
  auto hitAt = [&](float x) -> std::string {
    auto hit = engine::physics::Raycast(w, {x, 1.0f}, {0, -1}, 2.0f, players);
    return hit ? hit->object->name() : "";
  };
  for (float dx : {-1.0f, -1.5f, 0.4f}) {
    carrier.SetPosition({dx, 0, 0});
    EXPECT_EQ(hitAt(-1.9f + dx), "Jumper") << dx;
    EXPECT_EQ(hitAt(-1.9f), "") << dx;
  }
}

}  // namespace
}  // namespace physicstest

// Template copies, handles, world transforms through mirrored parents, and destruction.
#include <gtest/gtest.h>

#include "engine/core/EngineFixture.h"
#include "engine/core/Probe.h"

namespace enginetest {
namespace {

TEST(Templates, CopyHasChildrenFieldsAndInternalReferences) {
  EngineFixture f;
  f.engine->Start("Other");
  engine::World& w = f.world();
  engine::Object* parent = w.Find("O");
  parent->SetLocalPosition({10, 0, 0});
  // The position is in world space. The parent stands at x = 10, so world (11, 1, 0) has to come
  // out as local (1, 1, 0).
  engine::Object* copy = w.Instantiate("Spawned", {11, 1, 0}, 0, parent);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->parent(), parent);
  EXPECT_EQ(copy->name(), "Spawned");
  EXPECT_EQ(copy->Position(), (engine::Vec3{11, 1, 0}));
  EXPECT_EQ(copy->localPosition(), (engine::Vec3{1, 1, 0}));
  Probe* p = copy->Get<Probe>();
  EXPECT_EQ(p->count, 7);
  EXPECT_EQ(p->numbers, (std::vector<int32_t>{1, 2, 3}));
  engine::Object* hand = copy->Child(0)->Child(0);
  ASSERT_NE(hand, nullptr);
  // References between objects inside the template must lead to the copy's own objects: the
  // probe's target is this copy's hand, and the hand's peer is this copy's probe.
  EXPECT_EQ(p->target.get(), hand);
  EXPECT_EQ(hand->Get<Probe>()->peer.get(), p);
  // The copy is mirrored (scale x -1): its children lie on the other side of it.
  const engine::Vec3 hp = hand->Position();
  // The mirror turns the hand's x offset of 0.75 into a subtraction, while y is untouched by it.
  EXPECT_FLOAT_EQ(hp.x, 11 - 0.75f);
  EXPECT_FLOAT_EQ(hp.y, 1.1f);
  EXPECT_LT(hand->LossyScale().x, 0);

  // Two copies are independent.
  engine::Object* second = w.Instantiate("Spawned", {0, 0, 0});
  second->Get<Probe>()->count = 1;
  EXPECT_EQ(p->count, 7);
}

TEST(Templates, HandlesTurnEmptyOnDestroyAtOnceEndOfFrameOrAfterADelay) {
  EngineFixture f;
  f.engine->Start("Other");
  engine::World& w = f.world();
  engine::ObjectHandle now = w.Instantiate("Spawned", {})->handle();
  engine::ObjectHandle later = w.Instantiate("Spawned", {})->handle();
  engine::ObjectHandle delayed = w.Instantiate("Spawned", {})->handle();
  engine::ObjectHandle child = now->Child(0)->handle();
  engine::Ref<Probe> ref(later->Get<Probe>());

  // Takes the whole subtree at once, so the child's handle empties too, without a frame being run.
  w.DestroyImmediate(*now);
  EXPECT_FALSE(now);
  EXPECT_FALSE(child);
  // Only marks the object: handle and component reference stay usable until the next frame has
  // run.
  w.Destroy(*later);
  EXPECT_TRUE(later);
  EXPECT_TRUE(ref);
  w.Destroy(*delayed, 0.35f);
  f.Frames(1);
  EXPECT_FALSE(later);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(delayed);
  f.Frames(19);  // 20 frames = 0.333 s
  EXPECT_TRUE(delayed);
  // 22 frames make about 0.367 s, just past the delay of 0.35 s.
  f.Frames(2);
  EXPECT_FALSE(delayed);
}

TEST(Transforms, ReparentingKeepsTheWorldPlacement) {
  EngineFixture f;
  f.engine->Start("Other");
  engine::World& w = f.world();
  engine::Object& platform = w.NewObject("Platform");
  engine::Object& rider = w.NewObject("Rider");
  platform.SetLocalPosition({1, 1, 0});
  platform.SetLocalScale({-1, 1, 1});
  rider.SetLocalPosition({1.5f, 1.25f, 0});
  // World x 1.5 is 0.5 right of the platform at x = 1; divided by its scale of -1, that gives
  // local x -0.5.
  rider.SetParent(&platform);
  EXPECT_FLOAT_EQ(rider.Position().x, 1.5f);
  EXPECT_FLOAT_EQ(rider.Position().y, 1.25f);
  EXPECT_FLOAT_EQ(rider.localPosition().x, -0.5f);
  platform.Translate({0.25f, 0, 0});
  EXPECT_FLOAT_EQ(rider.Position().x, 1.75f);
  rider.SetParent(nullptr);
  EXPECT_FLOAT_EQ(rider.Position().x, 1.75f);
  EXPECT_GT(rider.LossyScale().x, 0);
}

}  // namespace
}  // namespace enginetest

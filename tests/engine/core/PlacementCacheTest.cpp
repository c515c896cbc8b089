// World placements are cached per object: every change up the hierarchy must show at once, with
// the very bits a fresh composition gives.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/EngineFixture.h"

namespace enginetest {
namespace {

using engine::Affine;
using engine::Object;

// The world map as composed from scratch, from the object up.
Affine Composed(const Object& o) {
  Affine m = Affine::From(o.local());
  for (const Object* p = o.parent(); p; p = p->parent()) m = Affine::From(p->local()) * m;
  return m;
}

void ExpectFresh(const Object& o, const char* after) {
  SCOPED_TRACE(after);
  const Affine fresh = Composed(o);
  const Affine cached = o.LocalToWorld();
  EXPECT_EQ(std::memcmp(&fresh, &cached, sizeof fresh), 0);
  EXPECT_EQ(o.Rotation(), fresh.RotationDegrees());
  const Affine parent = o.parent() ? Composed(*o.parent()) : Affine{};
  EXPECT_EQ(o.Position(), o.parent() ? parent.Apply(o.localPosition()) : o.localPosition());
}

TEST(PlacementCache, FollowsEveryChangeUpTheHierarchy) {
  EngineFixture f;
  f.engine->Start("Other");
  engine::World& w = f.world();
  Object& top = w.NewObject("Top");
  Object& mid = w.NewObject("Mid", &top);
  Object& leaf = w.NewObject("Leaf", &mid);
  Object& elsewhere = w.NewObject("Elsewhere");
  leaf.SetLocalPosition({0.3f, 0.7f, 0});
  mid.SetLocalPosition({1.1f, -0.2f, 0});
  ExpectFresh(leaf, "first look");
  top.SetLocalRotation(-0.0f);
  ExpectFresh(leaf, "the top turned by minus nothing");
  leaf.SetLocalPosition({0.4f, 0.7f, 0});
  ExpectFresh(leaf, "the leaf moved");

  top.SetLocalRotation(33.3f);
  ExpectFresh(leaf, "the top turned");
  top.SetLocalScale({-1.5f, 0.5f, 1});
  ExpectFresh(leaf, "the top mirrored");
  top.SetLocalPosition({7.77f, 1.01f, 0});
  ExpectFresh(leaf, "the top moved");
  mid.Rotate(-12.5f);
  ExpectFresh(leaf, "the middle turned");
  elsewhere.SetLocalRotation(71);
  elsewhere.SetLocalPosition({-4, 9, 0});
  mid.SetParent(&elsewhere, false);
  ExpectFresh(leaf, "the middle moved to another parent");
  leaf.SetPosition({0.125f, 0.5f, 0});
  ExpectFresh(leaf, "the leaf placed in the world");
  mid.SetParent(nullptr);
  ExpectFresh(leaf, "the middle made a root, keeping its place");
  ExpectFresh(mid, "the middle itself");
}

TEST(PlacementCache, ATemplatePlacedByTheSceneCarriesItsChildren) {
  // A copy's root is placed by the scene after its children were built.
  EngineFixture f;
  f.engine->Start("Placed");
  Object* root = f.world().Find("Turned");
  ASSERT_NE(root, nullptr);
  Object* hand = root->Child(0)->Child(0);
  ExpectFresh(*hand, "a placed copy's hand");
  const engine::Vec3 p = hand->Position();
  // The scene's scale replaces the template's mirror: the hand's (0.75, 0.1) lies at (1.5, 0.1),
  // which the quarter turn carries to (-0.1, 1.5).
  EXPECT_NEAR(p.x, 3 - 0.1f, 1e-5f);
  EXPECT_NEAR(p.y, 2 + 1.5f, 1e-5f);
}

}  // namespace
}  // namespace enginetest

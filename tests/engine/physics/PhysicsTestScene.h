#pragma once
// Small worlds for the physics tests: bodies with one box, steps that keep the events.
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace physics_test {

using namespace engine::physics;
using engine::Vec2;

struct Thing {
  BodyId body;
  ColliderId collider;
};

inline Thing AddThing(PhysicsWorld& w, BodyType type, Vec2 position, Vec2 halfSize, Owner owner,
                      bool trigger = false, int layer = 0) {
  BodyDef bd;
  bd.type = type;
  bd.position = position;
  bd.fixedRotation = true;
  Thing t;
  t.body = w.CreateBody(bd);
  BoxDef box;
  box.halfSize = halfSize;
  box.isTrigger = trigger;
  box.layer = layer;
  box.owner = owner;
  t.collider = w.AddBox(t.body, box);
  return t;
}

// Steps n times; returns every event, in order.
inline std::vector<ContactEvent> Steps(PhysicsWorld& w, int steps) {
  std::vector<ContactEvent> all;
  for (int i = 0; i < steps; ++i) {
    w.Step(0.02f);
    for (const ContactEvent& e : w.TakeEvents()) all.push_back(e);
  }
  return all;
}

inline std::vector<ContactEvent> For(const std::vector<ContactEvent>& events, Owner owner) {
  std::vector<ContactEvent> mine;
  for (const ContactEvent& e : events)
    if (e.owner == owner) mine.push_back(e);
  return mine;
}

inline int Count(const std::vector<ContactEvent>& events, ContactKind kind) {
  int n = 0;
  for (const ContactEvent& e : events) n += e.kind == kind;
  return n;
}

// A floor of tile rows: row 0 holding columns [first, last], cells of 0.08 (top at y = 0.08).
inline TileRowCollider& Floor(PhysicsWorld& w, int first, int last, Owner owner, int layer = 0,
                              Vec2 origin = {0, 0}) {
  TileRowDef def;
  def.owner = owner;
  def.layer = layer;
  def.origin = origin;
  TileRowCollider& tiles = w.CreateTileRows(def);
  std::vector<int> xs;
  for (int x = first; x <= last; ++x) xs.push_back(x);
  tiles.SetRow(0, xs);
  return tiles;
}

}  // namespace physics_test

#pragma once
// The main camera's follow: it rises toward the floor line of the floor the climber stands on and
// never comes back down. It moves at a fixed speed in real time, so a move under way finishes
// even while the game is paused.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "player/Player.h"

namespace game {

class CameraMovement : public engine::Behaviour {
  FP_KIND(CameraMovement)
 public:
  engine::ObjectHandle target;  // the climber's object
  engine::Ref<Player> player;   // the Player on target, looked up before the first frame
  float currentY = 0;           // the camera's height at the start of the frame
  float maxY = 0;               // the ceiling while the climber is in the bonus stage

  // World units per second of real time.
  static constexpr float kSpeed = 2.0f;
  static constexpr float kFirstLine = 0.75f;  // the height for floor 3
  static constexpr float kDepth = -10.0f;
  static constexpr float kRise = 0.48f;       // one floor, outside the bonus stage
  static constexpr float kBonusRise = 0.55f;  // one floor of the bonus stage
  static constexpr float kCeiling = 2.66f;    // the highest outside the bonus stage

  void Fields(engine::FieldVisitor& v) override {
    v("target", target);
    v("player", player);
    v("currentY", currentY);
    v("maxY", maxY);
  }

  void Start() override;
  void Update() override;

  // The point the camera heads for this frame, or false when it stays where it is.
  bool Goal(int32_t floorNo, engine::Vec3& goal) const;
  // Steps from `from` toward `to` by at most `maxStep`, landing exactly on `to` when it is near.
  static engine::Vec3 MoveTowards(engine::Vec3 from, engine::Vec3 to, float maxStep);
};

}  // namespace game

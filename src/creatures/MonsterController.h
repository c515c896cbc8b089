#pragma once
// The walking monster: patrols its floor and wraps around at the sides of the play field. When
// the ground ahead ends in a hole it turns, runs to the side, turns again and comes back behind a
// fresh ice block that slides into the hole. A hammer blow or a fall stuns it: harmless, it walks
// off the side and comes back healthy on its own floor from the other side.
//
// Facing: a horizontal scale of 1 walks left (the sprite is drawn facing left), -1 walks right.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Animator.h"
#include "presentation/SoundManager.h"

namespace game {

class MonsterController : public engine::Behaviour {
  FP_KIND(MonsterController)
 public:
  engine::TemplateRef icePart;  // an object with an IcePart
  bool moveLeft = false;        // walking toward -x
  float speed = 0;              // world units per second of game time
  bool pathBroken = false;      // neither ground probe found ground ahead
  bool dirSwapped = false;      // already turned at the hole it faces
  bool goFast = false;          // on the run to fetch an ice block
  engine::Ref<engine::physics::RigidBody> rb;
  bool isDamaged = false;  // stunned by a blow or a fall
  engine::Ref<engine::render::Animator> anim;
  engine::Ref<engine::physics::BoxCollider> col;
  float startY = 0;  // the height a stunned monster comes back at
  engine::Ref<SoundManager> sound;
  bool clipPlayed = false;  // the fall sound has played for this fall

  static constexpr float kWalkSpeed = 0.15f;
  static constexpr float kRunSpeed = 0.45f;
  static constexpr float kFallingSpeed = -0.2f;  // vertical velocity below this is a fall
  // The fetch run turns at these; they are not mirror images of each other.
  static constexpr float kRunTurnLeft = -1.45f;
  static constexpr float kRunTurnRight = 1.67f;
  // Walking past one side it reappears this far in on the other.
  static constexpr float kWrapEdge = 1.67f;
  static constexpr float kWrapTo = 1.45f;
  // Where the ice block appears, ahead of the monster and a little lower.
  static constexpr float kIceAhead = 0.1161f;
  static constexpr float kIceBelow = 0.016f;
  // A stunned monster passing these comes back at the far side (kWrapEdge).
  static constexpr float kReturnEdge = 1.368f;
  // The two ground probes, behind the monster's centre in its scale's terms (ahead as it walks).
  static constexpr float kProbeNear = 0.06f;
  static constexpr float kProbeFar = 0.08f;
  static constexpr float kProbeLength = 0.1f;
  // Its collider is on only inside this band, so it can neither hurt nor be hit at the sides.
  static constexpr float kLiveMin = -1.01f, kLiveMax = 0.92f;
  // A hammer blow counts only inside this band.
  static constexpr float kHitMin = -0.963f, kHitMax = 0.952f;

  void Fields(engine::FieldVisitor& v) override {
    v("icePart", icePart);
    v("moveLeft", moveLeft);
    v("speed", speed);
    v("pathBroken", pathBroken);
    v("dirSwapped", dirSwapped);
    v("goFast", goFast);
    v("rb", rb);
    v("isDamaged", isDamaged);
    v("anim", anim);
    v("col", col);
    v("startY", startY);
    v("sound", sound);
    v("clipPlayed", clipPlayed);
  }

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Object& other) override;

  // The side rules: the turns of the fetch run (bringing an ice block) and the wrap.
  void Teleport();
  // The walk: the ground probes, turning at a hole, the step and the fall check.
  void Movement();

 private:
  // The "Ground" layer's bit, looked up once at start.
  uint32_t groundMask_ = 0;
  // Within Update the collider's state is decided more than once (on for a healthy monster, then
  // off outside its band); only the last word reaches the physics world, at the end of it. Said
  // on and off every frame, it made and destroyed a Box2D fixture each time, and while the game
  // stood still (paused, under an ad) Box2D's list of moved boxes grew with every frame.
  bool inUpdate_ = false;
  bool colliderSaid_ = false, colliderWanted_ = false;
  float VerticalVelocity() const;
  void Step();  // the frame's work; Update hands its collider's last state on
  void SetCollider(bool on);
  void Turn();
  void BringIce(float x, float y, float scaleX);
};

}  // namespace game

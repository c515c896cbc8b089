#pragma once
// A source of moving platforms: sends one platform at a time across the play field, and the next
// one as soon as the last has travelled past the threshold, so the threshold sets the gap.
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"

namespace game {

class PlatformCreator : public engine::Behaviour {
  FP_KIND(PlatformCreator)
 public:
  bool moveToRight = false;      // the stream's direction: true toward +x
  engine::ObjectHandle obj;      // the platform sent out last
  engine::TemplateRef platform;  // an object with a PlatformController
  bool isCreated = false;        // the last platform has not yet passed the threshold
  // The x whose passing releases the next platform: +treshold to the right, -treshold to the left.
  float treshold = 0;
  float speed = 0;  // of each platform, world units per second
  bool addDelay = false;
  float startDelay = 0;  // seconds of game time before the first platform
  bool stopMovement = false;

  void Fields(engine::FieldVisitor& v) override {
    v("moveToRight", moveToRight);
    v("obj", obj);
    v("platform", platform);
    v("isCreated", isCreated);
    v("treshold", treshold);
    v("speed", speed);
    v("addDelay", addDelay);
    v("startDelay", startDelay);
    v("stopMovement", stopMovement);
  }

  void Start() override;
  void Update() override;

  engine::Task StartDelay();

 private:
  void SendPlatform();
};

}  // namespace game

#pragma once
// A sign that teaches one move where the climb first needs it, until the player has made that
// move once: then it goes, and it stays gone in every later run (the player's settings file,
// PlayerPrefs). It shows the keys' names to a player at the keyboard, the pad's buttons to one
// with a gamepad and the touch buttons to one at the screen, by the input the interface last saw.
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"

namespace game {

class Player;

class Hint : public engine::Behaviour {
  FP_KIND(Hint)
 public:
  // The move taught: "jump" (a brick overhead broken), "climb" (the climber up on the floor above
  // its first), "hammer" (a swing of the hammer).
  std::string topic;
  // A move to be learned first: this sign waits until then ("" for none).
  std::string after;
  // The sign, and in it the pictures for keys, for touch and for a gamepad (none: the keys').
  engine::ObjectHandle sign, keys, touch, pad;
  // How far beside the climber the sign stands when it comes up, towards the mountain's middle,
  // in world units: a sign that follows a move the climber makes where it stands (a brick broken
  // overhead) is not hidden behind it. 0: where the scene puts it.
  float besideClimber = 0;

  engine::Ref<Player> player;
  bool learned = false;  // the move was made, in this run or an earlier one
  bool shown = false;    // the sign is up

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

 private:
  bool Made() const;
  // Stands the sign beside the climber, once, as it first comes up.
  void PlaceBesideClimber();
  int32_t firstFloor_ = 0;     // the first floor the climber stood on
  bool afterLearned_ = false;  // the move before this one is made
  bool placed_ = false;        // stood beside the climber already
};

}  // namespace game

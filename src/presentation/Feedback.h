#pragma once
// What the level shows of the climber's deeds, for the eye only: a puff of dust where it lands,
// the points rising where they are earned, a star where the hammer hits, and a small shake of the
// picture when it is caught (none when the player asks for reduced motion). It reads the climber
// and the sound manager and draws through its object's Effects: no object, no body, no draw from
// the game's random numbers, so nothing it does changes the play.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/Effects.h"

namespace game {

class Player;
class SoundManager;

class Feedback : public engine::Behaviour {
  FP_KIND(Feedback)
 public:
  // The puff's pictures, from its first moment to its last.
  std::vector<engine::SpriteRef> dust;
  // The star drawn where the hammer hits.
  engine::SpriteRef flash;
  // The sheet whose glyphs ("g<code>") spell the points.
  std::string font = "font";
  // Colour of the points, and of the ring round their glyphs.
  engine::Color pointsColor{1, 0.85f, 0.35f, 1};
  engine::Color outlineColor{0.09f, 0.1f, 0.19f, 1};
  // How far the picture moves at its strongest when the climber is caught, world units.
  float shakeSize = 0.02f;
  // No shake: the player's switch, or the system's wish (read at the start).
  bool reducedMotion = false;

  engine::Ref<Player> player;
  engine::Ref<SoundManager> sound;
  engine::Ref<engine::render::Effects> effects;

  // Seconds each effect lasts.
  static constexpr float kDustTime = 0.3f, kPointsTime = 0.9f, kFlashTime = 0.12f,
                         kShakeTime = 0.4f;
  // A fall shorter than this many frames in the air raises no dust (a step off a brick's edge).
  static constexpr int kDustAirFrames = 8;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

 private:
  struct Mark {
    engine::Vec2 at;
    float age = 0;
    int32_t points = 0;  // points: the amount; dust: the side it drifts to (-1 or +1)
  };
  void Notice();
  void Age(std::vector<Mark>& marks, float dt, float life);
  void Draw();
  void DrawPoints(const Mark& m);

  std::vector<Mark> dust_, points_, flashes_;
  float shakeAge_ = kShakeTime;  // past kShakeTime: still
  bool watching_ = false;        // the first frame's state is taken, not reacted to
  bool wasGrounded_ = true, wasDamaged_ = false;
  int32_t airFrames_ = 0, lastScore_ = 0, lastHits_ = 0, lastBricks_ = 0;
};

}  // namespace game

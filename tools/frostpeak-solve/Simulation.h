#pragma once
// The game played in process for the solver: a level scene run headless from its start, frame by
// frame, through the app's own headless run (the same services, frame loop, scene files and
// physics as `frostpeak --headless`), and what the solver reads of it after each frame.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "Recording.h"
#include "app/Session.h"

namespace game {
class Player;
}

namespace solve {

// The climber and the level's ending, as they stand after a frame.
struct Observation {
  int frame = -1;  // the frame just played
  float x = 0, y = 0, vx = 0, vy = 0;
  float halfWidth = 0.03f;  // of the climber's box
  int facing = 1;           // +1 right, -1 left
  bool grounded = false;
  bool damaged = false;
  bool attacking = false;
  int floorNo = 0;
  int life = 1;
  bool inBonusStage = false;
  bool levelCleared = false;
  bool winnerBonus = false;
  bool countdownOut = false;  // the bonus stage's countdown ran out: the game stands still
  bool inLevel = true;        // the level scene is still the one loaded
  int score = 0;

  bool Won() const { return winnerBonus; }
  // A try lost, the level ended without the bird (or is ending: the countdown ran out), or the
  // level is gone.
  bool Lost(int startLife) const {
    return life < startLife || damaged || (levelCleared && !winnerBonus) || countdownOut ||
           !inLevel;
  }
};

// Something that moves across the bonus stage: a platform, or the bonus bird.
struct Mover {
  float x = 0, y = 0, vx = 0;
  float halfWidth = 0;
  float top = 0, bottom = 0;  // of its collider
};

// A creature that takes a try on touch, with its box as it is now and how it moves.
struct Enemy {
  std::string name;
  float x = 0, y = 0;  // the middle of its box
  float halfWidth = 0, halfHeight = 0;
  float vx = 0, vy = 0;  // from the frame before, per second
};

struct Movers {
  std::vector<Mover> platforms;
  bool hasBird = false;
  Mover bird;
  std::vector<float> streams;  // the heights platforms are sent out at
  float summit = 0;            // where the birds fly; 0 when the level has none
};

// What a cell of the level holds, for choosing where to climb.
enum class Cell : char {
  Empty = '.',
  Brick = 'B',          // a brick of the brick map
  ConveyorBrick = 'C',  // a brick of a conveyor, breakable
  Conveyor = 'c',       // a conveyor of steel
  Steel = 'S',
};

// What stood around the climber after a frame: for a player who sees it late.
struct Sight {
  int frame = -1;
  std::vector<Enemy> enemies;
  Movers movers;
};

class Simulation {
 public:
  Simulation(const std::string& scene, uint64_t seed, const std::string& assetsDir,
             const std::string& dataDir);
  ~Simulation();

  // A fresh run of the level from its start.
  void Restart();
  // Plays one frame with this input and reads the result.
  const Observation& Frame(const engine::input::InputState& input);
  // Plays `r` from the run's next frame up to (not including) frame `until`.
  void Replay(const Recording& r, int until);
  const Observation& last() const { return obs_; }
  game::Player* player() const { return player_; }
  // The physics steps that the next `frames` frames will take, at the time scale of now.
  int PhysicsStepsAhead(int frames);
  int frames() const { return frame_; }
  uint64_t framesPlayed() const { return played_; }

  // The name of the creature nearest the climber (what took a try), or "".
  std::string NearestEnemy();
  // The creatures that can take a try now (those whose box is on); each call also notes where
  // they are, for the next call's speeds.
  std::vector<Enemy> Enemies();
  bool AdOnScreen() const { return runs_.AdOnScreen(); }
  // The platforms and the bird as they are now.
  Movers MoversNow();

  // Keeps what the creatures, the platforms and the bird were like after each frame, for the last
  // `frames` frames (0: keeps nothing, the default); Restart forgets what was kept.
  void KeepSight(int frames);
  // What was there `late` frames before the last frame (the oldest kept, when not that far
  // back), or nothing when nothing is kept.
  const Sight* SeenAgo(int late) const;

  // The level's make-up.
  int FloorCount();
  Cell At(int column, int row);
  // What the row holds over the climber's width at x: the most solid cell of those it spans.
  Cell Across(float x, float halfWidth, int row);
  // The world x of the middle of a column, and the row under the feet at height y of the climber.
  static float ColumnX(int column) { return (static_cast<float>(column) + 0.5f) * kCell; }
  static int ColumnAt(float x);
  static int StandingRow(float y);
  static constexpr float kCell = 0.08f;
  static constexpr float kClimberHeight = 0.16f;

 private:
  void Read();

  app::Options options_;
  uint64_t seed_;
  app::HeadlessRuns runs_;
  game::Player* player_ = nullptr;
  Observation obs_;
  // Where each creature was lately, a few frames apart: the physics moves some of them only on
  // frames with a step, so speeds are taken over several frames.
  struct Seen {
    const void* object;
    float x, y;
    int frame;
  };
  std::vector<Seen> seen_;
  int keepSight_ = 0;
  std::deque<Sight> sights_;
  int frame_ = 0;
  uint64_t played_ = 0;
};

}  // namespace solve

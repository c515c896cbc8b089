#include "Step.h"

#include <cmath>

#include "Hand.h"

namespace solve {

namespace {

// Limits of the phases of a move, in frames.
constexpr int kWalkLimit = 900;
constexpr int kStuckFrames = 30;
constexpr int kTakeOffLimit = 4;
constexpr int kAirLimit = 150;
// One physics step of 0.02 s.
constexpr float kPhysicsStep = 0.02f;
// Floors stand this many rows apart; one jump breaks at most one brick.
constexpr int kRowsPerFloor = 6;
constexpr int kMaxBreaks = 3;
// Frames a jump takes that goes up through a hole and falls back through it, with a margin.
constexpr int kThroughAndBack = 56;

// The hammer's box beside the climber's middle, below its top; how far ahead creatures are
// followed, and how soon one must come within reach for the hammer to be swung at it.
constexpr float kHammerReach = 0.07f;
constexpr float kHammerHalfWidth = 0.04f;
constexpr float kHammerHalfHeight = 0.05f;
constexpr float kHammerTop = 0.03f;
constexpr int kGuardAhead = 24;
constexpr int kSwingAhead = 10;
// Frames a won level may take to load its tally.
constexpr int kToTallyLimit = 1800;
// Frames between the end of a swing and a jump.
constexpr int kAfterSwing = 4;
// How far from the middle of the bonus stage a climber keeping to it lets itself be carried, how
// near a platform's edge it goes, and how far above or below a platform's top its feet may be
// standing on it.
constexpr float kMiddle = 0.04f;
constexpr float kEdgeRoom = 0.1f;
constexpr float kOnPlatform = 0.03f;
// Walking, in units a frame.
constexpr float kWalkPerFrame = 1.0f / 60.0f;

// Standing again after a jump. The ground check also finds a one-way platform that the climber is
// passing up through; rising, it has not landed.
bool Landed(const Observation& o) {
  return o.grounded && o.vy <= 0.05f;
}

class Player {
 public:
  Player(Simulation& sim, Recording& out) : sim_(sim), out_(out) {}

  // Plays the next frame holding `dir` (0: nothing) and pressing the jump if `jump`.
  const Observation& Play(int dir, bool jump = false, bool hammer = false) {
    const int f = sim_.frames();
    if (dir != held_) {
      if (held_ != 0) out_.push_back({f, Event::Kind::Release, 0});
      if (dir != 0) out_.push_back({f, Event::Kind::Hold, dir});
      held_ = dir;
    }
    engine::input::InputState in;
    in.horizontal = static_cast<float>(held_);
    if (jump) {
      out_.push_back({f, Event::Kind::Jump, 0});
      in.SetKeyDown(engine::input::Key::Space);
      in.SetKeyHeld(engine::input::Key::Space);
    }
    if (hammer) {
      out_.push_back({f, Event::Kind::Hammer, 0});
      in.SetKeyDown(engine::input::Key::F);
      in.SetKeyHeld(engine::input::Key::F);
    }
    // An advertisement that came up is closed at once, as the recordings of the tests do.
    if (sim_.AdOnScreen()) {
      out_.push_back({f, Event::Kind::AdClose, 0});
      in.adClose = true;
    }
    const Observation& o = sim_.Frame(in);
    if (o.attacking) lastSwing_ = sim_.frames();
    return o;
  }
  // The last frame a swing was under way after; far back when none was.
  int lastSwing() const { return lastSwing_; }

 private:
  Simulation& sim_;
  Recording& out_;
  int held_ = 0;
  int lastSwing_ = -1000;
};

}  // namespace

namespace {

struct Box {
  float x0, x1, y0, y1;
  bool Meets(const Box& b) const { return x0 < b.x1 && b.x0 < x1 && y0 < b.y1 && b.y0 < y1; }
};

// The climber's box and its hammer's, for a facing, from where its object stands (the top of
// its box).
Box BodyAt(const Observation& o) {
  return {o.x - o.halfWidth, o.x + o.halfWidth, o.y - 0.16f, o.y};
}
Box HammerAt(const Observation& o, int facing) {
  const float mid = o.x + static_cast<float>(facing) * kHammerReach;
  return {mid - kHammerHalfWidth, mid + kHammerHalfWidth, o.y - kHammerTop - 2 * kHammerHalfHeight,
          o.y - kHammerTop};
}

// What a standing climber does about the creatures near it: swing the hammer at one that will
// come within the hammer's reach before it touches the climber, turning to it first when it comes
// from behind. Nothing (no hammer, no direction) when none does.
struct Guarding {
  bool hammer = false;
  int dir = 0;
};

// A person (`hand`) sees the creatures a reaction time late and reckons from there where they will
// be, and swings `swingAhead` frames before the hammer would meet one, give or take.
Guarding Guard(Simulation& sim, Hand* hand, int swingAhead) {
  const Observation& o = sim.last();
  Guarding g;
  if (!o.grounded || o.attacking || o.damaged) return g;
  int late = 0;
  std::vector<Enemy> enemies;
  if (!hand) {
    enemies = sim.Enemies();
  } else if (const Sight* seen = sim.SeenAgo(hand->reaction())) {
    enemies = seen->enemies;
    late = o.frame - seen->frame;
  }
  int hitAt[2] = {0, 0};  // the first frame ahead the hammer meets a creature, facing left/right
  int touchAt = 0;        // the first frame ahead a creature meets the climber
  for (const Enemy& e : enemies) {
    for (int n = 1; n <= kGuardAhead; ++n) {
      const float t = static_cast<float>(n + late) / 60.0f;
      const float x = e.x + e.vx * t, y = e.y + e.vy * t;
      const Box b{x - e.halfWidth, x + e.halfWidth, y - e.halfHeight, y + e.halfHeight};
      if (!touchAt && b.Meets(BodyAt(o))) touchAt = n;
      for (int f : {-1, 1}) {
        int& at = hitAt[f > 0 ? 1 : 0];
        // The hammer is out from the second frame after the press.
        if (!at && n >= 2 && b.Meets(HammerAt(o, f))) at = n;
      }
    }
  }
  const int ahead = hitAt[o.facing > 0 ? 1 : 0], behind = hitAt[o.facing > 0 ? 0 : 1];
  const auto inTime = [&](int at) { return at && at <= swingAhead && (!touchAt || at < touchAt); };
  if (inTime(ahead)) {
    g.hammer = true;
  } else if (inTime(behind) && behind > 2) {
    g.dir = -o.facing;  // one frame's hold turns the climber round
  }
  return g;
}

}  // namespace

std::string Step::Describe() const {
  std::string s;
  if (waitBefore) s += "wait " + std::to_string(waitBefore) + ", ";
  if (nudgeFrames)
    s += "walk " + std::string(nudgeDir < 0 ? "left" : "right") + " " +
         std::to_string(nudgeFrames) + " frames, ";
  if (walk)
    s += "walk " + std::string(walkDir < 0 ? "left" : "right") + " to column " +
         std::to_string(column) + ", ";
  if (twice) s += "at bricks twice, ";
  if (aim == Aim::Platform) s += "aim at a platform " + std::to_string(aimLead) + " ahead, ";
  if (aim == Aim::Bird) s += "aim at the bird " + std::to_string(aimLead) + " ahead, ";
  if (keepMiddle) s += "keeping to the middle, ";
  s += "jump +" + std::to_string(jumpDelay);
  if (steerDir)
    s += ", steer " + std::string(steerDir < 0 ? "left" : "right") + " from +" +
         std::to_string(steerDelay);
  return s;
}

namespace {

// The way to walk, on a platform, back toward the middle of the bonus stage: none once the
// climber is near it, or near the platform's trailing edge.
int BackToMiddle(Simulation& sim) {
  const Observation& o = sim.last();
  const int back = o.x > kMiddle ? -1 : o.x < -kMiddle ? 1 : 0;
  if (!o.grounded || back == 0) return 0;
  const float feet = o.y - Simulation::kClimberHeight;
  for (const Mover& m : sim.MoversNow().platforms) {
    if (std::fabs(m.top - feet) > kOnPlatform || std::fabs(m.x - o.x) > m.halfWidth) continue;
    const float edge = m.x + static_cast<float>(back) * m.halfWidth;
    return std::fabs(edge - o.x) > kEdgeRoom ? back : 0;
  }
  return 0;
}

}  // namespace

StepResult PlayStep(Simulation& sim, const Step& step, Recording& out, Hand* hand) {
  StepResult r;
  const Observation start = sim.last();
  Player p(sim, out);
  // A count of frames as the move is played: exactly as planned, or as a person keeps it.
  const auto count = [&](int planned, int least = 0) {
    return hand ? hand->Count(planned, least) : planned;
  };
  const auto finish = [&](bool ok, const char* why) {
    // A won level is played on to its tally, closing the advertisement that comes between (the
    // player model's games end at the catch).
    if (ok && sim.last().Won() && !hand)
      for (int i = 0; i < kToTallyLimit && sim.last().inLevel; ++i) p.Play(0);
    r.ok = ok;
    r.won = sim.last().Won();
    r.why = ok ? "" : why;
    r.end = sim.last();
    r.endFrame = sim.frames();
    return r;
  };
  // Every frame: a catch ends the move well, a loss ends it badly.
  const auto over = [&](const Observation& o) { return o.Won() || o.Lost(start.life); };
  const auto verdict = [&]() {
    const Observation& o = sim.last();
    if (o.Won()) return finish(true, "");
    // A fall out of the bonus stage ends the level (without the bird) and costs no try.
    if (o.levelCleared && o.inBonusStage) return finish(false, "fell out of the bonus stage");
    if (o.life < start.life || o.damaged) {
      // A fall, or the creature nearest then.
      const std::string enemy = sim.NearestEnemy();
      StepResult lost = finish(false, "");
      lost.why =
          o.y < start.y - kRise || enemy.empty() ? "lost a try: fell" : "lost a try to " + enemy;
      return lost;
    }
    if (o.countdownOut) return finish(false, "the countdown ran out");
    return finish(false, "the level ended");
  };

  // A person swings a little early or late: how far ahead is drawn anew after each swing.
  int swingAhead = count(kSwingAhead, 2);
  const auto guard = [&]() {
    if (!step.guard) return Guarding{};
    const Guarding g = Guard(sim, hand, swingAhead);
    if (g.hammer) swingAhead = count(kSwingAhead, 2);
    return g;
  };
  // A frame standing still, or dealing with a creature that comes near.
  const auto stand = [&]() -> const Observation& {
    const Guarding g = guard();
    return p.Play(g.dir, false, g.hammer);
  };

  const int waitBefore = step.waitBefore > 0 ? count(step.waitBefore) : 0;
  for (int i = 0; i < waitBefore; ++i)
    if (over(stand())) return verdict();
  const int nudgeFrames = step.nudgeFrames > 0 ? count(step.nudgeFrames, 1) : 0;
  for (int i = 0; i < nudgeFrames; ++i)
    if (over(p.Play(step.nudgeDir))) return verdict();

  if (step.walk) {
    // A person lets go a little early or late: as far off the middle as that walks.
    const float late = hand ? static_cast<float>(hand->Noise()) * kWalkPerFrame : 0.0f;
    const float target = Simulation::ColumnX(step.column) + static_cast<float>(step.walkDir) * late;
    float lastX = sim.last().x;
    int still = 0;
    for (int i = 0;; ++i) {
      const Observation& o = sim.last();
      // The velocity the last frame set moves the climber in the next frame's physics steps,
      // whatever the input of that frame: let go now when walking on for a frame or two (one
      // of which may take no physics step) would not bring it nearer the middle.
      if (i > 0 && o.grounded) {
        const auto stopAfter = [&](int frames) {
          const float steps = static_cast<float>(sim.PhysicsStepsAhead(frames));
          return std::fabs(o.x + o.vx * kPhysicsStep * steps - target);
        };
        const float now = stopAfter(1);
        if (now < 0.05f && now <= stopAfter(2) && now <= stopAfter(3)) break;
      }
      if (i >= kWalkLimit) return finish(false, "the walk took too long");
      const Guarding g = guard();
      if (g.hammer || g.dir) {
        if (over(p.Play(g.dir, false, g.hammer))) return verdict();
        continue;
      }
      // A swing under way holds the climber still; walking on after it.
      if (over(p.Play(sim.last().attacking ? 0 : step.walkDir))) return verdict();
      if (sim.last().attacking) continue;
      still = std::fabs(sim.last().x - lastX) < 1e-4f ? still + 1 : 0;
      lastX = sim.last().x;
      if (still > kStuckFrames) return finish(false, "the walk is blocked");
    }
  }

  // A jump from where the climber stands now; false when it did not leave the ground. The frame
  // of the press goes to `pressed`.
  const auto jump = [&](bool* failed, int* pressed) {
    *failed = false;
    // A swing holds the climber still, a jump too; a press just after one ends would be lost
    // to it when played a frame or two early.
    while (sim.last().attacking || sim.frames() < p.lastSwing() + kAfterSwing)
      if (over(p.Play(0))) return false;
    *pressed = sim.frames();
    if (over(p.Play(0, true))) return false;
    for (int i = 0; i < kTakeOffLimit && sim.last().grounded; ++i)
      if (over(p.Play(0))) return false;
    if (sim.last().grounded) {
      *failed = true;
      return false;
    }
    return true;
  };

  // Bricks overhead are broken first, one a jump; steel cannot be. A climber that stands across
  // two bricks breaks one a jump, so where there are bricks it jumps twice: played a few frames
  // off, the run may stand across two where it stood under one, or the other way round, and the
  // second jump then breaks the other brick or goes up through the hole and falls back.
  bool failed = false;
  int lastBreak = -1;
  const auto overhead = [&]() {
    const Observation& o = sim.last();
    return sim.Across(o.x, o.halfWidth, Simulation::StandingRow(o.y) + kRowsPerFloor);
  };
  const bool bricksAtFirst = step.breakBricks && overhead() != Cell::Empty;
  while (step.breakBricks) {
    const Cell above = overhead();
    const bool twice = step.twice && bricksAtFirst && r.breaks < 2;
    if (above == Cell::Empty && !twice) break;
    if (above == Cell::Steel || above == Cell::Conveyor) return finish(false, "steel overhead");
    if (r.breaks >= kMaxBreaks) return finish(false, "the bricks overhead did not break");
    ++r.breaks;
    const int breakDelay = count(step.breakDelay);
    for (int i = 0; i < breakDelay; ++i)
      if (over(stand())) return verdict();
    if (!jump(&failed, &lastBreak))
      return failed ? finish(false, "a breaking jump did not leave the ground") : verdict();
    int air = 0;
    while (!Landed(sim.last())) {
      if (++air > kAirLimit) return finish(false, "a breaking jump did not come down");
      if (over(p.Play(0))) return verdict();
    }
  }
  // The jump that climbs waits for the longest a breaking jump can take: up through the hole and
  // back down.
  if (step.twice && lastBreak >= 0)
    while (sim.frames() < lastBreak + kThroughAndBack)
      if (over(stand())) return verdict();

  const int jumpDelay = count(step.jumpDelay) + (hand ? hand->Hesitation() : 0);
  for (int i = 0; i < jumpDelay; ++i)
    if (over(stand())) return verdict();
  if (step.aim != Step::Aim::None) {
    bool havePrev = false;
    float prev = 0;
    // A person jumps a little early or late, and sees the platforms and the bird a reaction time
    // late: a platform that has just come into view is not jumped at until then.
    const int aimLead = count(step.aimLead, 1);
    for (int i = 0;; ++i) {
      if (i > step.aimLimit) return finish(false, "nothing came over to jump to");
      const Observation& o = sim.last();
      Movers m;
      int late = 0;
      if (!hand) {
        m = sim.MoversNow();
      } else if (const Sight* seen = sim.SeenAgo(hand->reaction())) {
        m = seen->movers;
        late = o.frame - seen->frame;
      }
      const float lead = static_cast<float>(aimLead + late) / 60.0f;
      bool found = false;
      float off = 0, room = 0;
      const auto consider = [&](const Mover& t, float within) {
        const float d = o.x - (t.x + t.vx * lead);
        if (!found || std::fabs(d) < std::fabs(off)) {
          off = d;
          room = within;
          found = true;
        }
      };
      if (step.aim == Step::Aim::Platform) {
        const float feet = o.y - Simulation::kClimberHeight;
        for (const Mover& t : m.platforms) {
          const float rise = t.top - feet;
          if (rise > kLeastRise && rise < kReach) consider(t, t.halfWidth - o.halfWidth);
        }
      } else if (m.hasBird && m.bird.bottom < o.y + kReach && m.bird.top > o.y) {
        consider(m.bird, m.bird.halfWidth + o.halfWidth);
      }
      // At the nearest the target comes: the offset changed sign, or began to grow.
      if (found && o.grounded && havePrev && std::fabs(off) < room &&
          ((off > 0) != (prev > 0) || std::fabs(off) >= std::fabs(prev)))
        break;
      havePrev = found && o.grounded;
      prev = off;
      if (over(p.Play(step.keepMiddle ? BackToMiddle(sim) : 0))) return verdict();
    }
  }
  // The steer is timed from the press, which a swing under way puts off.
  if (!jump(&failed, &r.jumpFrame))
    return failed ? finish(false, "the jump did not leave the ground") : verdict();
  const int steerDelay = count(step.steerDelay, 1);
  for (int air = 0; !Landed(sim.last()); ++air) {
    if (air > kAirLimit) return finish(false, "the jump did not come down");
    const int sinceJump = sim.frames() - r.jumpFrame;
    const int dir = step.steerDir != 0 && sinceJump >= steerDelay ? step.steerDir : 0;
    if (over(p.Play(dir))) return verdict();
  }
  r.landFrame = sim.last().frame;
  // A person lets go of the steer when the climber has landed, a little late.
  const int holdOn = hand && step.steerDir != 0 ? std::abs(hand->Noise()) : 0;
  for (int i = 0; i < std::max(step.settle, holdOn + 1); ++i) {
    if (over(i < holdOn ? p.Play(step.steerDir) : stand())) return verdict();
    if (!sim.last().grounded) return finish(false, "did not stay on its feet");
  }
  if (sim.last().y < start.y + kRise) return finish(false, "did not get higher");
  return finish(true, "");
}

bool MoveHolds(Simulation& sim, const Recording& r, int from, int end, float startY, int startLife,
               std::string* why) {
  sim.Restart();
  Cursor c(r);
  while (sim.frames() < from) sim.Frame(c.Next());
  while (sim.frames() < end) {
    const Observation& o = sim.Frame(c.Next());
    if (o.Won()) return true;
    if (o.Lost(startLife)) {
      if (why) {
        const std::string enemy = sim.NearestEnemy();
        *why = o.levelCleared && o.inBonusStage ? "fell out of the bonus stage"
               : !o.inLevel                     ? "the level ended"
               : enemy.empty()                  ? "fell"
                                                : enemy;
      }
      return false;
    }
  }
  const Observation& o = sim.last();
  if (why) *why = o.Won() ? "" : "did not get there in time";
  return Landed(o) && o.y >= startY + kRise;
}

}  // namespace solve

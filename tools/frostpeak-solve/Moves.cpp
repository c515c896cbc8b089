#include "Moves.h"

#include <algorithm>
#include <cmath>

namespace solve {

namespace {

// Nearest columns tried for a climb.
constexpr int kColumns = 4;
// Columns to either side of a climb that a run played a few frames off may climb at instead.
constexpr int kRoom = 2;
constexpr float kCell = Simulation::kCell;
// How long the bonus stage lets the climber wait for a platform, in frames.
constexpr int kLongestWait = 320;
// Columns beyond which a climber walking to the side has gone through its passage (at x = ±1.278).
constexpr int kPassageColumn = 17;
// The waits a person tries before jumping at the next platform up, in frames.
constexpr int kPersonWaitStep = 20;
constexpr int kPersonLongestWait = 600;
// How long a person waits for something to come over to jump to, in frames.
constexpr int kPersonAimLimit = 300;

bool Solid(Cell c) {
  return c != Cell::Empty;
}
bool Unbreakable(Cell c) {
  return c == Cell::Steel || c == Cell::Conveyor;
}
bool Carries(Cell c) {
  return c == Cell::Conveyor || c == Cell::ConveyorBrick;
}

struct Timing {
  int waitBefore, breakDelay, jumpDelay, steerDelay;
};

// From the likeliest to the rarer: the middle of the windows at once, then after a wait for a
// creature to pass, then other delays and longer waits.
const Timing kTimings[] = {{0, 6, 10, 16},   {30, 6, 10, 16},  {60, 6, 10, 16}, {0, 6, 10, 10},
                           {0, 6, 10, 22},   {100, 6, 10, 16}, {15, 9, 5, 16},  {0, 7, 20, 13},
                           {150, 6, 10, 16}, {45, 6, 10, 10},  {240, 6, 10, 16}};

// A jump in the bonus stage, where there are no bricks to break: at once, settling briefly.
Step Leap() {
  Step s;
  s.jumpDelay = 0;
  s.settle = 4;
  s.twice = false;
  return s;
}

// Jump at the bird when it comes over, or at the next platform up; then, failing those, wait a
// while for anything to come over and jump straight up or steering.
std::vector<Step> BonusMoves(const Place& place, bool forPerson) {
  std::vector<Step> moves;
  std::vector<Step::Aim> aims;
  // A person under the birds keeps to the middle of the stage, where every bird comes.
  if (forPerson && place.birdAbove)
    for (int lead : {24, 18, 30}) {
      Step s = Leap();
      s.aim = Step::Aim::Bird;
      s.aimLead = lead;
      s.keepMiddle = true;
      moves.push_back(s);
    }
  if (place.birdAbove) aims.push_back(Step::Aim::Bird);
  if (place.platformAbove) aims.push_back(Step::Aim::Platform);
  for (Step::Aim aim : aims)
    for (int lead : aim == Step::Aim::Bird ? std::vector<int>{24, 18, 30, 12, 36}
                                           : std::vector<int>{33, 27, 39, 21, 45}) {
      Step s = Leap();
      s.aim = aim;
      s.aimLead = lead;
      moves.push_back(s);
    }
  // A person, who cannot go back, waits for the time that leads on: the next platform up jumped
  // at after a wait.
  if (forPerson && place.platformAbove && !place.birdAbove)
    for (int wait = kPersonWaitStep; wait <= kPersonLongestWait; wait += kPersonWaitStep) {
      Step s = Leap();
      s.waitBefore = wait;
      s.aim = Step::Aim::Platform;
      s.aimLead = 33;
      moves.push_back(s);
    }
  if (place.birdAbove) {
    // A bird flies only one half of the stage at a time: a few steps toward the middle along the
    // platform, then the same aims. Waiting is what the aims do already: a place under the bird
    // that none of these win is given up soon, for one reached at another time.
    for (int frames : {8, 16, 24})
      for (int lead : {24, 18}) {
        Step s = Leap();
        s.nudgeDir = place.obs.x > 0 ? -1 : 1;
        s.nudgeFrames = frames;
        s.aim = Step::Aim::Bird;
        s.aimLead = lead;
        moves.push_back(s);
      }
    return moves;
  }
  for (int wait = 0; wait <= kLongestWait; wait += 4)
    for (int dir : {0, 1, -1}) {
      Step s = Leap();
      s.waitBefore = wait;
      s.steerDir = dir;
      s.steerDelay = 8;
      moves.push_back(s);
    }
  return moves;
}

}  // namespace

std::vector<Step> MovesFrom(const Place& place, bool forPerson) {
  const Observation& o = place.obs;
  const Rows& rows = place.rows;
  // A climber that fell back through the way into the bonus stage has a floor overhead again.
  const bool floorOverhead = rows.overhead.find_first_not_of('.') != std::string::npos;
  if (o.inBonusStage && !floorOverhead) {
    std::vector<Step> moves = BonusMoves(place, forPerson);
    if (forPerson)
      for (Step& s : moves) s.aimLimit = kPersonAimLimit;
    return moves;
  }

  std::vector<Step> moves;

  struct Column {
    int column;
    bool walk;
    float cost;
    std::vector<int> dirs;
    int walkDir = 0;  // 0: straight there
  };
  // Whether the floor is whole from column a to column b (where the climber stands may be over
  // its hole), and, on the way to a passage, nothing stands on it.
  const auto wholeFrom = [&](int a, int b, int except, bool clear = false) {
    for (int k = std::min(a, b); k <= std::max(a, b); ++k) {
      if (k != except && !Solid(rows.Under(k))) return false;
      if (clear && Solid(rows.Beside(k))) return false;
    }
    return true;
  };
  std::vector<Column> columns;
  const int here = Simulation::ColumnAt(o.x);
  for (int c = kFirstColumn; c <= kLastColumn; ++c) {
    if (Unbreakable(rows.Overhead(c))) continue;
    // Where it stands it may hang over the hole it came up through; elsewhere it must stand.
    if (c != here && !Solid(rows.Under(c))) continue;
    Column col{c, c != here, std::fabs(Simulation::ColumnX(c) - o.x), {}};
    // Somewhere to land beside the hole, on the side steered to.
    const int first = forPerson && Simulation::ColumnX(c) > 0 ? -1 : 1;
    for (int d : {first, -first})
      if (Solid(rows.Overhead(c + d)) || Solid(rows.Overhead(c + 2 * d))) col.dirs.push_back(d);
    if (col.dirs.empty()) continue;
    // The floor on the way must be whole: a hole on the way is a fall. A person walks round
    // through the side passages where it is not.
    if (!wholeFrom(here, c, here)) {
      const int away = c > here ? -1 : 1;
      if (!forPerson || !wholeFrom(here, away * kPassageColumn, here, true) ||
          !wholeFrom(-away * kPassageColumn, c, here, true))
        continue;
      col.walkDir = away;
      col.cost = std::fabs(Simulation::ColumnX(away * kPassageColumn) - o.x) +
                 std::fabs(Simulation::ColumnX(c) - Simulation::ColumnX(-away * kPassageColumn));
    }
    // A conveyor carries the climber off the spot between its jumps.
    if (Carries(rows.Under(c))) col.cost += 0.5f;
    // A run played a few frames off climbs a little to the side: room around the spot, plain
    // floor under bricks, keeps it climbing.
    int room = 0;
    for (int k = c - kRoom; k <= c + kRoom; ++k)
      room += Solid(rows.Under(k)) && !Carries(rows.Under(k)) && !Unbreakable(rows.Overhead(k));
    col.cost += kCell * static_cast<float>(2 * kRoom + 1 - room);
    columns.push_back(col);
  }
  std::stable_sort(columns.begin(), columns.end(),
                   [](const Column& a, const Column& b) { return a.cost < b.cost; });
  if (columns.size() > kColumns) columns.resize(kColumns);

  // A person boxed in between holes and steel drops through the nearest hole of the floor and
  // climbs back through it, steering the other way.
  if (columns.empty() && forPerson) {
    int hole = 0;
    float nearest = 1e9f;
    for (int c = kFirstColumn; c <= kLastColumn; ++c) {
      const float d = std::fabs(Simulation::ColumnX(c) - o.x);
      if (c != here && !Solid(rows.Under(c)) && wholeFrom(here, c + (c > here ? -1 : 1), here) &&
          d < nearest) {
        hole = c;
        nearest = d;
      }
    }
    if (nearest < 1e9f) {
      Step s;
      s.walk = true;
      s.column = hole;
      s.walkDir = Simulation::ColumnX(hole) > o.x ? 1 : -1;
      s.steerDir = -s.walkDir;
      moves.push_back(s);
    }
  }

  for (const Timing& t : kTimings)
    for (const Column& col : columns)
      for (int d : col.dirs) {
        Step s;
        s.waitBefore = t.waitBefore;
        s.walk = col.walk;
        s.column = col.column;
        s.walkDir = col.walkDir ? col.walkDir : Simulation::ColumnX(col.column) > o.x ? 1 : -1;
        const bool carried = Carries(rows.Under(col.column));
        s.breakDelay = carried ? 0 : t.breakDelay;
        s.jumpDelay = carried ? 0 : t.jumpDelay;
        s.twice = !carried;
        s.steerDir = d;
        s.steerDelay = t.steerDelay;
        moves.push_back(s);
      }
  // The solver climbs from a belt only when nothing else comes off: the belt carries the climber
  // past the hole within a few frames, and a run that does so wins only when played to the frame.
  // (A person tries such a move with the person's own timing before counting on it.)
  if (!forPerson)
    std::stable_partition(moves.begin(), moves.end(),
                          [&](const Step& m) { return !Carries(rows.Under(m.column)); });
  return moves;
}

}  // namespace solve

#include "Search.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace solve {

namespace {

// Frames the climber stands still at the level's start before the first move.
constexpr int kFirstFrames = 10;
// Nearest columns tried for a climb, and the most moves tried from one place.
constexpr int kColumns = 4;
constexpr int kMountainTries = 90;
constexpr int kBonusTries = 240;
// Columns to either side of a climb that a run played a few frames off may climb at instead.
constexpr int kRoom = 2;
constexpr float kCell = Simulation::kCell;
// Moves that came off, enough to choose among.
constexpr int kEnoughMoves = 8;
// In the bonus stage, places reached at different times enough to choose among.
constexpr int kEnoughTimes = 4;
// A move that comes off in this share of its jittered replays needs no better one.
constexpr double kGoodEnough = 0.8;
// Places reached in the bonus stage closer in time than this count as one.
constexpr int kApartFrames = 45;
// How long the bonus stage lets the climber wait for a platform, in frames.
constexpr int kLongestWait = 320;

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

std::string Share(double x) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.0f%%", 100 * x);
  return buf;
}

// In the bonus stage what comes next depends on when the climber gets somewhere (the platforms
// and the bird keep their own time): of places reached at nearly the same frame, only the best
// is kept, so that going back tries another time.
void KeepApart(std::vector<Node>& found) {
  std::vector<Node> kept;
  for (Node& n : found) {
    bool near = false;
    for (const Node& k : kept) near = near || std::abs(k.frames - n.frames) < kApartFrames;
    if (!near) kept.push_back(std::move(n));
  }
  found = std::move(kept);
}

bool Better(const Node& a, const Node& b) {
  if (a.place.obs.Won() != b.place.obs.Won()) return a.place.obs.Won();
  if (a.robust != b.robust) return a.robust > b.robust;
  return a.frames < b.frames;
}

}  // namespace

Search::Search(Pool& pool, SearchOptions options) : pool_(pool), options_(options) {
  start_ = lastLine_ = std::chrono::steady_clock::now();
}

double Search::Elapsed() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void Search::Progress(const Node& node, const std::string& what, bool always) {
  const auto now = std::chrono::steady_clock::now();
  if (!always && std::chrono::duration<double>(now - lastLine_).count() < 10) return;
  lastLine_ = now;
  const Observation& o = node.place.obs;
  std::printf("floor %2d%s at frame %5d | %6llu runs, %9llu frames simulated | %6.1f s | %s\n",
              o.floorNo, o.inBonusStage ? " (bonus stage)" : "", node.frames,
              static_cast<unsigned long long>(runs_), static_cast<unsigned long long>(frames_),
              Elapsed(), what.c_str());
  std::fflush(stdout);
}

std::vector<Step> Search::Moves(const Node& node) const {
  const Observation& o = node.place.obs;
  const Rows& rows = node.place.rows;
  std::vector<Step> moves;
  if (o.inBonusStage) {
    // Jump at the bird when it comes over, or at the next platform up; then, failing those,
    // wait a while for anything to come over and jump straight up or steering.
    std::vector<Step::Aim> aims;
    if (node.place.birdAbove) aims.push_back(Step::Aim::Bird);
    if (node.place.platformAbove) aims.push_back(Step::Aim::Platform);
    for (Step::Aim aim : aims)
      for (int lead : aim == Step::Aim::Bird ? std::vector<int>{24, 18, 30, 12, 36}
                                             : std::vector<int>{33, 27, 39, 21, 45}) {
        Step s;
        s.aim = aim;
        s.aimLead = lead;
        s.jumpDelay = 0;
        s.settle = 4;
        s.twice = false;
        moves.push_back(s);
      }
    if (node.place.birdAbove) {
      // A bird flies only one half of the stage at a time: a few steps toward the middle along
      // the platform, then the same aims. Waiting is what the aims do already: a place under the
      // bird that none of these win is given up soon, for one reached at another time.
      for (int frames : {8, 16, 24})
        for (int lead : {24, 18}) {
          Step s;
          s.nudgeDir = o.x > 0 ? -1 : 1;
          s.nudgeFrames = frames;
          s.aim = Step::Aim::Bird;
          s.aimLead = lead;
          s.jumpDelay = 0;
          s.settle = 4;
          s.twice = false;
          moves.push_back(s);
        }
      return moves;
    }
    for (int wait = 0; wait <= kLongestWait; wait += 4)
      for (int dir : {0, 1, -1}) {
        Step s;
        s.waitBefore = wait;
        s.jumpDelay = 0;
        s.steerDir = dir;
        s.steerDelay = 8;
        s.settle = 4;
        s.twice = false;
        moves.push_back(s);
      }
    return moves;
  }

  struct Column {
    int column;
    bool walk;
    float cost;
    std::vector<int> dirs;
  };
  std::vector<Column> columns;
  const int here = Simulation::ColumnAt(o.x);
  for (int c = kFirstColumn; c <= kLastColumn; ++c) {
    if (Unbreakable(rows.Overhead(c))) continue;
    // Where it stands it may hang over the hole it came up through; elsewhere it must stand.
    if (c != here && !Solid(rows.Under(c))) continue;
    Column col{c, c != here, std::fabs(Simulation::ColumnX(c) - o.x), {}};
    // Somewhere to land beside the hole, on the side steered to.
    for (int d : {1, -1})
      if (Solid(rows.Overhead(c + d)) || Solid(rows.Overhead(c + 2 * d))) col.dirs.push_back(d);
    if (col.dirs.empty()) continue;
    // The floor on the way must be whole: a hole on the way is a fall.
    bool whole = true;
    for (int k = std::min(here, c); k <= std::max(here, c); ++k)
      whole = whole && (k == here || Solid(rows.Under(k)));
    if (!whole) continue;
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

  for (const Timing& t : kTimings)
    for (const Column& col : columns)
      for (int d : col.dirs) {
        Step s;
        s.waitBefore = t.waitBefore;
        s.walk = col.walk;
        s.column = col.column;
        s.walkDir = Simulation::ColumnX(col.column) > o.x ? 1 : -1;
        const bool carried = Carries(rows.Under(col.column));
        s.breakDelay = carried ? 0 : t.breakDelay;
        s.jumpDelay = carried ? 0 : t.jumpDelay;
        s.twice = !carried;
        s.steerDir = d;
        s.steerDelay = t.steerDelay;
        moves.push_back(s);
      }
  return moves;
}

double Search::Robustness(const Node& node, const Tried& tried) {
  if (options_.jitterSamples <= 0) return 1;
  std::vector<std::string> jobs;
  for (int i = 0; i < options_.jitterSamples; ++i) {
    std::mt19937_64 rng(0x5eed0000u + static_cast<unsigned>(i));
    // The move before this one is played off too: it leaves the climber a little to the side, and
    // the creatures, which start as the view rises, a few frames off.
    const Recording r = Jitter(tried.recording, options_.jitterFrames, rng, node.moveStart);
    jobs.push_back(HoldsJob(r, node.moveStart, tried.result.endFrame + options_.jitterFrames,
                            node.place.obs.y, node.place.obs.life));
  }
  int held = 0;
  for (const std::string& answer : pool_.Run(jobs)) held += ReadHolds(answer, &frames_) ? 1 : 0;
  runs_ += jobs.size();
  return static_cast<double>(held) / static_cast<double>(jobs.size());
}

bool Search::MoreToTry(const Node& node) const {
  const int limit = node.place.obs.inBonusStage ? kBonusTries : kMountainTries;
  return node.tried < limit && node.nextMove < Moves(node).size();
}

std::vector<Node> Search::Expand(Node& node) {
  const std::vector<Step> moves = Moves(node);
  const int limit = node.place.obs.inBonusStage ? kBonusTries : kMountainTries;
  std::vector<Node> found;
  size_t& next = node.nextMove;
  int& tried = node.tried;
  const size_t wave = static_cast<size_t>(2 * pool_.size());
  while (next < moves.size() && tried < limit && Elapsed() < options_.budgetSeconds) {
    std::vector<std::string> jobs;
    std::vector<const Step*> steps;
    for (; next < moves.size() && jobs.size() < wave; ++next) {
      jobs.push_back(TryJob(node.recording, node.frames, moves[next]));
      steps.push_back(&moves[next]);
    }
    const std::vector<std::string> answers = pool_.Run(jobs);
    runs_ += jobs.size();
    tried += static_cast<int>(jobs.size());
    for (size_t i = 0; i < answers.size(); ++i) {
      Tried t = ReadTried(answers[i], &frames_);
      if (!t.result.ok) {
        if (options_.verbose)
          std::printf("  %s: %s\n", steps[i]->Describe().c_str(), t.result.why.c_str());
        continue;
      }
      Node child;
      child.robust = Robustness(node, t);
      if (options_.verbose)
        std::printf("  %s: %s (%s played off)\n", steps[i]->Describe().c_str(),
                    t.result.won ? "caught the bird" : "came off", Share(child.robust).c_str());
      child.recording = std::move(t.recording);
      child.frames = t.result.endFrame;
      child.moveStart = node.frames;
      child.place = t.end;
      child.depth = node.depth + 1;
      child.moves = node.moves;
      child.moves.push_back(steps[i]->Describe());
      found.push_back(std::move(child));
    }
    std::stable_sort(found.begin(), found.end(), Better);
    if (node.place.obs.inBonusStage) KeepApart(found);
    if (!found.empty() && (found.front().place.obs.Won() || found.front().robust >= kGoodEnough))
      break;
    if (static_cast<int>(found.size()) >=
        (node.place.obs.inBonusStage ? kEnoughTimes : kEnoughMoves))
      break;
    Progress(node, "trying moves", false);
  }
  return found;
}

std::optional<Node> Search::Run() {
  std::vector<std::vector<Node>> open;
  {
    Node root;
    root.frames = root.moveStart = kFirstFrames;
    root.place = ReadPlace(pool_.Run({PlaceJob({}, kFirstFrames)}).front(), &frames_);
    ++runs_;
    open.push_back({root});
  }
  while (Elapsed() < options_.budgetSeconds) {
    // The deepest place not yet tried, the best of its depth.
    int depth = static_cast<int>(open.size()) - 1;
    while (depth >= 0 && open[static_cast<size_t>(depth)].empty()) --depth;
    if (depth < 0) break;
    std::vector<Node>& level = open[static_cast<size_t>(depth)];
    Node node = std::move(level.front());
    level.erase(level.begin());
    if (node.depth > bestDepth_) {
      bestDepth_ = node.depth;
      bestFloor_ = std::max(bestFloor_, node.place.obs.floorNo);
      Progress(node,
               node.moves.empty()
                   ? "start"
                   : "reached by " + node.moves.back() + " (" + Share(node.robust) + " played off)",
               true);
    }
    std::vector<Node> children = Expand(node);
    if (MoreToTry(node)) {
      level.push_back(node);
      std::stable_sort(level.begin(), level.end(), Better);
    }
    if (children.empty()) {
      Progress(node, "no move comes off from here; going back", true);
      continue;
    }
    if (children.front().place.obs.Won()) {
      Progress(children.front(), "caught the bonus bird by " + children.front().moves.back(), true);
      return std::move(children.front());
    }
    if (open.size() <= static_cast<size_t>(depth + 1)) open.resize(static_cast<size_t>(depth + 2));
    std::vector<Node>& into = open[static_cast<size_t>(depth + 1)];
    for (Node& c : children) into.push_back(std::move(c));
    std::stable_sort(into.begin(), into.end(), Better);
  }
  return std::nullopt;
}

}  // namespace solve

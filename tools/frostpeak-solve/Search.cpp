#include "Search.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Moves.h"

namespace solve {

namespace {

// The most moves tried from one place.
constexpr int kMountainTries = 90;
constexpr int kBonusTries = 240;
// Moves that came off, enough to choose among.
constexpr int kEnoughMoves = 8;
// In the bonus stage, places reached at different times enough to choose among.
constexpr int kEnoughTimes = 4;
// A move that comes off in this share of its jittered replays needs no better one.
constexpr double kGoodEnough = 0.8;
// Places reached in the bonus stage closer in time than this count as one.
constexpr int kApartFrames = 45;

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
  return node.tried < limit && node.nextMove < MovesFrom(node.place).size();
}

std::vector<Node> Search::Expand(Node& node) {
  const std::vector<Step> moves = MovesFrom(node.place);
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

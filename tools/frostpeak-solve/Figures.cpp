#include "Figures.h"

#include <algorithm>
#include <cstdlib>
#include <random>

#include "Recording.h"
#include "Step.h"

namespace solve {

namespace {

// Hold starts looked at after a jump, in frames; presses looked at either side of the run's.
constexpr int kLatestHold = 60;
constexpr int kPressesAround = 10;
// A height no landing reaches: only the catch counts.
constexpr float kOnlyTheCatch = 1e9f;

// Tallies: one more of `what` (or of a floor); the commonest first, the first seen first of equals.
void Count(std::vector<std::pair<std::string, int>>& tally, const std::string& what) {
  for (auto& [name, n] : tally)
    if (name == what) {
      ++n;
      return;
    }
  tally.push_back({what, 1});
}

void Commonest(std::vector<std::pair<std::string, int>>& tally) {
  std::stable_sort(tally.begin(), tally.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
}

void CountFloor(std::vector<int>& tally, int floor) {
  const size_t f = static_cast<size_t>(std::max(0, floor));
  if (tally.size() <= f) tally.resize(f + 1);
  ++tally[f];
}

// One of a few well-mixed seeds from a seed and a number (splitmix64's finaliser).
uint64_t Mix(uint64_t seed, uint64_t n) {
  uint64_t z = seed * 0x9e3779b97f4a7c15ull + n + 0x632be59bd9b4e019ull;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

// The run's climbing jump played again at once (its bricks broken already), steering `dir` from
// `steerDelay` frames after the press.
Step Climb(int dir, int steerDelay) {
  Step s;
  s.breakBricks = false;
  s.jumpDelay = 0;
  s.steerDir = dir;
  s.steerDelay = steerDelay;
  return s;
}

}  // namespace

std::vector<JitterShare> JitterFigure(Pool& pool, const std::string& text, const Trace& trace,
                                      int samples, uint64_t seed, uint64_t* frames) {
  const Recording r = FromText(text, "recording");
  // Time to catch the bird a little later than the run itself does.
  const int end = trace.catchFrame + 120;
  std::vector<JitterShare> shares;
  for (int k = 1; k <= 3; ++k) {
    std::mt19937_64 rng(seed * 1000003u + static_cast<uint64_t>(k));
    std::vector<std::string> jobs;
    for (int i = 0; i < samples; ++i)
      jobs.push_back(HoldsJob(Jitter(r, k, rng), 0, end, kOnlyTheCatch, 1));
    JitterShare s;
    s.frames = k;
    s.runs = samples;
    for (const std::string& a : pool.Run(jobs)) {
      Observation last;
      std::string why;
      if (ReadHolds(a, frames, &last, &why)) {
        ++s.won;
        continue;
      }
      Count(s.lostTo, why);
      CountFloor(s.lostOnFloor, last.floorNo);
    }
    Commonest(s.lostTo);
    shares.push_back(s);
  }
  return shares;
}

PlayerShare PlayerFigure(Pool& pool, int games, uint64_t seed, const PersonOptions& options,
                         uint64_t* frames) {
  std::vector<std::string> jobs;
  for (int i = 0; i < games; ++i)
    jobs.push_back(GameJob(Mix(seed, static_cast<uint64_t>(i)), options));
  PlayerShare s;
  s.games = games;
  double allFrames = 0;
  for (const std::string& answer : pool.Run(jobs)) {
    const Game g = ReadGame(answer, frames);
    s.reachedBonus += g.reachedBonus;
    s.caught += g.caught;
    s.triesLost += g.triesLost;
    s.gamesOver += g.triesLost >= 2;
    for (size_t i = 0; i < g.lostOn.size(); ++i) {
      CountFloor(s.lostOnFloor, g.lostOn[i]);
      Count(s.lostTo, g.lostTo[i]);
      Count(s.lostWhere, "floor " + std::to_string(g.lostOn[i]) + ": " + g.lostTo[i]);
    }
    Count(s.ends, g.end);
    allFrames += g.frames;
  }
  Commonest(s.lostTo);
  Commonest(s.lostWhere);
  Commonest(s.ends);
  s.meanFrames = games ? allFrames / games : 0;
  return s;
}

std::vector<HoleWindow> HoleWindows(Pool& pool, const std::string& text, const Trace& trace,
                                    uint64_t* frames) {
  const Recording r = FromText(text, "recording");
  std::vector<HoleWindow> windows;
  for (const Jump& j : trace.jumps) {
    if (j.inBonusStage || j.steerDir == 0 || j.landFrame < 0 || j.toY < j.fromY + kRise) continue;
    Recording before;
    for (const Event& e : r)
      if (e.frame < j.frame) before.push_back(e);
    HoleWindow w;
    w.fromFloor = j.fromFloor;
    w.toFloor = j.toFloor > j.fromFloor ? j.toFloor : 0;
    w.jumpFrame = j.frame;
    w.dir = j.steerDir;
    for (int dir : {j.steerDir, -j.steerDir}) {
      std::vector<std::string> jobs;
      for (int a = 0; a <= kLatestHold; ++a) jobs.push_back(TryJob(before, j.frame, Climb(dir, a)));
      const std::vector<std::string> answers = pool.Run(jobs);
      int width = 0;
      for (int a = 0; a <= kLatestHold; ++a) {
        if (!ReadTried(answers[static_cast<size_t>(a)], frames).result.ok) continue;
        ++width;
        if (dir == j.steerDir) {
          if (w.first < 0) w.first = a;
          w.last = a;
        }
      }
      (dir == j.steerDir ? w.width : w.otherWidth) = width;
    }
    // The press moved: the run's steer delay kept; nothing else pressed between the run's last
    // event before the jump and the press (standing, or carried by a belt).
    int steerDelay = 0;
    for (const Event& e : r)
      if (e.frame > j.frame && e.kind == Event::Kind::Hold) {
        steerDelay = e.frame - j.frame;
        break;
      }
    const int lastBefore = before.empty() ? 0 : before.back().frame;
    std::vector<std::string> jobs;
    std::vector<int> shifts;
    for (int d = -kPressesAround; d <= kPressesAround; ++d) {
      if (j.frame + d <= lastBefore) continue;
      jobs.push_back(TryJob(before, j.frame + d, Climb(j.steerDir, steerDelay)));
      shifts.push_back(d);
    }
    const std::vector<std::string> answers = pool.Run(jobs);
    bool any = false;
    for (size_t i = 0; i < answers.size(); ++i) {
      if (!ReadTried(answers[i], frames).result.ok) continue;
      ++w.pressWidth;
      if (!any) w.pressFirst = shifts[i];
      w.pressLast = shifts[i];
      any = true;
    }
    windows.push_back(w);
  }
  return windows;
}

}  // namespace solve

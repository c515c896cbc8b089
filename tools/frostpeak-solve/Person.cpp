#include "Person.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <optional>

#include "Jobs.h"
#include "Moves.h"
#include "Step.h"

namespace solve {

namespace {

// A game that has not ended by then is given up (a won level takes 1,500 to 3,500 frames).
constexpr int kGameLimit = 30000;
// A person looks at the level for a second before the first move. By then the interstitial the
// level asks for at its start has been loaded, and until the level ends the advertising service
// has nothing to do: a copy of the game (below) can play on without the service's worker thread,
// which a copy does not have.
constexpr int kFirstLook = 60;
// Moves in a row that bring the climber no higher than it has been, before the person gives up.
constexpr int kStuckMoves = 12;
// Frames standing still when there is nothing to try, before looking again.
constexpr int kLookAgain = 30;
// Frames a climber may take to come down and stand, or to come back after a lost try.
constexpr int kStandLimit = 240;
constexpr int kComeBackLimit = 600;
// Moves tried from where a move would leave the climber, to see that there is a way on. In the
// bonus stage, where when the climber gets where decides whether the bird can be caught, a person
// looks further: the whole way up, each platform jumped at as soon as it comes over and the bird
// waited for in the middle (from the floor: three platforms and the bird).
constexpr int kAheadTries = 4;
constexpr int kBonusAheadTries = 1;
constexpr int kBonusAhead = 4;
// Frames played in copies of the game, at most, to choose one move (when something has come off
// by then): a move takes 100 to 300, a way up the bonus stage 400 to 1,200.
constexpr uint64_t kThinking = 80000;
constexpr uint64_t kBonusThinking = 60000;
// Moves tried as meant, at most, when none of the first has come off.
constexpr int kLookFurther = 90;
// A copy that has not answered by then is stuck, and its move counts as not coming off.
constexpr unsigned kCopySeconds = 60;

// What a try was lost to, from a move's account of it.
std::string LostTo(const std::string& why) {
  const std::string to = "lost a try to ";
  return why.rfind(to, 0) == 0 ? why.substr(to.size()) : "fell";
}

// Runs `trial` in a copy of this process (fork: the whole game, physics and all, as it stands
// now) and returns its answer; the game here is untouched. A copy that dies answers 0.
uint64_t InCopy(const std::function<uint64_t()>& trial) {
  std::fflush(nullptr);
  int fds[2];
  if (::pipe(fds) != 0) return 0;
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return 0;
  }
  if (pid == 0) {
    ::close(fds[0]);
    ::alarm(kCopySeconds);
    const uint64_t answer = trial();
    std::fflush(nullptr);
    while (::write(fds[1], &answer, sizeof answer) < 0 && errno == EINTR) {
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  uint64_t answer = 0;
  ssize_t n;
  while ((n = ::read(fds[0], &answer, sizeof answer)) < 0 && errno == EINTR) {
  }
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return n == sizeof answer ? answer : 0;
}

class Person {
 public:
  Person(Simulation& sim, uint64_t seed, const PersonOptions& o)
      : sim_(sim),
        o_(o),
        seed_(seed),
        hand_(seed, o.hand),
        imagination_(seed ^ 0x9e3779b97f4a7c15ull),
        meant_(0, Meant(o.hand)) {}

  Game Play() {
    sim_.Restart();
    sim_.KeepSight(o_.hand.reaction + 1);
    while (sim_.frames() < kFirstLook) Stand();
    float highest = sim_.last().y;
    int stuck = 0;
    while (Going()) {
      if (!StandUp()) break;
      if (const char* end = Ended(sim_.last())) return End(end);
      if (Hurt(sim_.last())) {
        // Hurt after the last move, on the way down or standing up.
        const std::string enemy = sim_.NearestEnemy();
        const bool fell = sim_.last().y < y_ - kRise || enemy.empty();
        if (!LoseTry(floor_, fell ? "fell" : enemy)) return End("game over");
        continue;
      }
      const Place place = Look(sim_);
      floor_ = place.obs.floorNo;
      y_ = place.obs.y;
      life_ = place.obs.life;
      const std::vector<Step> moves = MovesFrom(place, true);
      if (o_.verbose) Describe(place);
      if (moves.empty()) {
        for (int i = 0; i < kLookAgain && Going(); ++i) Stand();
        if (++stuck >= kStuckMoves) return End("stuck");
        continue;
      }
      const Step step =
          Choose(moves, place.obs.inBonusStage ? o_.bonusPlanTries : o_.planTries, stuck);
      Recording events;
      const StepResult result = PlayStep(sim_, step, events, &hand_);
      ++game_.moves;
      if (o_.verbose)
        std::fprintf(stderr, "  game %llx frame %5d floor %d%s: %s (%d of %d imagined): %s\n",
                     static_cast<unsigned long long>(seed_), place.obs.frame + 1, place.obs.floorNo,
                     place.obs.inBonusStage ? " (bonus stage)" : "", step.Describe().c_str(),
                     chosenHeld_, o_.judge, result.ok ? "came off" : result.why.c_str());
      const Observation& o = sim_.last();
      if (const char* end = Ended(o)) return End(end);
      if (Hurt(o)) {
        if (!LoseTry(place.obs.floorNo, LostTo(result.why))) return End("game over");
        stuck = 0;
        continue;
      }
      if (o.y > highest + kRise) {
        highest = o.y;
        stuck = 0;
      } else if (++stuck >= kStuckMoves) {
        return End("stuck");
      }
    }
    return End(game_.triesLost >= 2 ? "game over" : "the level ended");
  }

 private:
  static HandOptions Meant(HandOptions h) {
    h.noise = 0;
    h.hesitation = 0;
    return h;
  }

  bool Going() const {
    const Observation& o = sim_.last();
    return o.inLevel && o.life >= 0 && sim_.frames() < kGameLimit;
  }

  // A frame with nothing pressed (an advertisement that came up closed at once).
  const Observation& Stand() {
    engine::input::InputState in;
    in.adClose = sim_.AdOnScreen();
    return sim_.Frame(in);
  }

  // Stands still until the climber stands, or is hurt; false when neither comes.
  bool StandUp() {
    for (int i = 0; i < kStandLimit && Going(); ++i) {
      const Observation& o = sim_.last();
      if ((o.grounded && !o.attacking) || Hurt(o)) return true;
      Stand();
    }
    return false;
  }

  // How the level has ended, or is ending, without a try lost; nothing while it goes on.
  const char* Ended(const Observation& o) {
    if (o.inBonusStage) game_.reachedBonus = true;
    if (o.Won()) {
      game_.caught = true;
      return "caught the bird";
    }
    // A fall out of the bonus stage costs no try and wins the level, without the bird.
    if (o.levelCleared && o.inBonusStage) return "fell out of the bonus stage";
    if (o.countdownOut) return "the countdown ran out";
    return nullptr;
  }

  // A try is being lost, or has been since the last move began.
  bool Hurt(const Observation& o) const { return o.damaged || o.life < life_; }

  // Counts a try lost from `floor` to `to`, and waits for the climber to come back; false when
  // the game is over instead.
  bool LoseTry(int floor, const std::string& to) {
    ++game_.triesLost;
    game_.lostOn.push_back(floor);
    game_.lostTo.push_back(to);
    const bool back = ComeBack();
    life_ = sim_.last().life;
    return back;
  }

  // After a lost try: waits until the climber is back and may be hurt again; false when the game
  // is over instead.
  bool ComeBack() {
    for (int i = 0; i < kComeBackLimit && Going(); ++i) {
      const Observation& o = sim_.last();
      if (!o.damaged && o.grounded) return true;
      Stand();
    }
    return false;
  }

  enum Outcome { kFailed = 0, kCameOff = 1, kLeadsOn = 2 };

  // How `step`, played from here by `hand` in a copy of the game, goes: not at all, it comes off,
  // or it comes off and leads on (looking `ahead` moves on, see LeadsOn). The frames played for
  // it, in all the copies, are added to `work`.
  Outcome Try(const Step& step, Hand* hand, int ahead, uint64_t* work) {
    const uint64_t answer = InCopy([&]() -> uint64_t {
      const int from = sim_.frames();
      Recording events;
      const StepResult r = PlayStep(sim_, step, events, hand);
      if (o_.verbose && hand == &meant_)
        std::fprintf(stderr, "    %*stried at frame %d %s: %s\n", 2 * depth_, "", from,
                     step.Describe().c_str(), r.ok ? "came off" : r.why.c_str());
      uint64_t played = static_cast<uint64_t>(sim_.frames() - from);
      Outcome o = kFailed;
      ++depth_;
      if (r.ok) o = ahead > 0 && LeadsOn(ahead, &played) ? kLeadsOn : kCameOff;
      return played << 2 | o;
    });
    *work += answer >> 2;
    return static_cast<Outcome>(answer & 3);
  }

  // Whether, from here, a move comes off as meant, and from where it ends the next, and so on,
  // `ahead` moves on (or to the catch): a person does not climb where there is no way on (a spot
  // between steel and the hole just climbed through, a platform the bird will not come over in
  // time).
  bool LeadsOn(int ahead, uint64_t* work) {
    if (sim_.last().Won()) return true;
    const Place place = Look(sim_);
    const int most = place.obs.inBonusStage ? kBonusAheadTries : kAheadTries;
    int tries = 0;
    for (const Step& step : MovesFrom(place, true)) {
      if (tries++ >= most) break;
      const Outcome o = Try(step, &meant_, ahead - 1, work);
      if (o == kLeadsOn || (ahead <= 1 && o == kCameOff)) return true;
    }
    return false;
  }

  // The move the person makes from here: the first that comes off as meant, leads on, and comes
  // off in every imagined try (and leads on from there, in the bonus stage, where where the
  // climber gets to and when decides whether the bird can be caught); else the one of those that
  // did so in most of them; else the first that came off as meant; else (nothing did) something
  // anyway, another move each time the person is stuck.
  Step Choose(const std::vector<Step>& moves, int planTries, int stuck) {
    const bool bonus = sim_.last().inBonusStage;
    std::optional<Step> best, cameOff;
    int bestHeld = -1;
    int tries = 0, found = 0;
    uint64_t work = 0;
    for (const Step& step : moves) {
      // Where nothing has come off, a person looks further; but there is an end to thinking.
      if (tries++ >= planTries && (cameOff || tries > kLookFurther)) break;
      if (work > (bonus ? kBonusThinking : kThinking) && (best || cameOff)) break;
      const Outcome meant = Try(step, &meant_, bonus ? kBonusAhead : 1, &work);
      if (meant == kFailed) continue;
      if (!cameOff) cameOff = step;
      if (meant != kLeadsOn) continue;
      ++found;
      int held = 0;
      for (int i = 0; i < o_.judge; ++i) {
        // Drawn here: a copy's draws are lost with it.
        Hand hand(imagination_(), o_.hand);
        const Outcome imagined = Try(step, &hand, bonus ? 1 : 0, &work);
        held += imagined == (bonus ? kLeadsOn : kCameOff) ? 1 : 0;
      }
      if (held > bestHeld) {
        best = step;
        bestHeld = held;
      }
      if (held == o_.judge || found >= o_.enough) break;
    }
    chosenHeld_ = bestHeld;
    return best ? *best : cameOff ? *cameOff : moves[static_cast<size_t>(stuck) % moves.size()];
  }

  void Describe(const Place& place) {
    std::fprintf(stderr, "  at frame %d x %.3f y %.3f\n   under    %s\n   overhead %s\n",
                 place.obs.frame + 1, place.obs.x, place.obs.y, place.rows.under.c_str(),
                 place.rows.overhead.c_str());
    const Movers m = sim_.MoversNow();
    if (m.hasBird) std::fprintf(stderr, "   bird x %.3f vx %.3f\n", m.bird.x, m.bird.vx);
    for (const Mover& p : m.platforms)
      std::fprintf(stderr, "   platform x %.3f y %.3f vx %.3f\n", p.x, p.y, p.vx);
  }

  Game End(const char* how) {
    game_.end = how;
    game_.frames = sim_.frames();
    return game_;
  }

  Simulation& sim_;
  PersonOptions o_;
  uint64_t seed_;
  Hand hand_;                    // the person's hands in the game
  std::mt19937_64 imagination_;  // seeds the same hands in the tries before a move
  Hand meant_;                   // the move as meant: seen late, played without noise
  int depth_ = 0;                // copies within copies, for the account of the tries
  int chosenHeld_ = -1;          // imagined tries the chosen move came off in (-1: none came off)
  int floor_ = 1;                // where the last move began
  int life_ = 1;                 // tries left then
  float y_ = 0;                  // the climber's height then
  Game game_;
};

}  // namespace

Game PlayGame(Simulation& sim, uint64_t seed, const PersonOptions& options) {
  return Person(sim, seed, options).Play();
}

}  // namespace solve

#include "Jobs.h"

#include <stdexcept>

#include "Wire.h"
#include "engine/input/ScriptedInput.h"

namespace solve {

namespace {

void WriteObservation(Writer& w, const Observation& o) {
  w.Int(o.frame).Float(o.x).Float(o.y).Float(o.vx).Float(o.vy).Float(o.halfWidth);
  w.Bool(o.grounded).Bool(o.damaged).Bool(o.attacking).Int(o.floorNo).Int(o.life);
  w.Bool(o.inBonusStage).Bool(o.levelCleared).Bool(o.winnerBonus).Bool(o.countdownOut);
  w.Bool(o.inLevel).Int(o.score);
}

Observation ReadObservation(Reader& r) {
  Observation o;
  o.frame = static_cast<int>(r.Int());
  o.x = r.Float();
  o.y = r.Float();
  o.vx = r.Float();
  o.vy = r.Float();
  o.halfWidth = r.Float();
  o.grounded = r.Bool();
  o.damaged = r.Bool();
  o.attacking = r.Bool();
  o.floorNo = static_cast<int>(r.Int());
  o.life = static_cast<int>(r.Int());
  o.inBonusStage = r.Bool();
  o.levelCleared = r.Bool();
  o.winnerBonus = r.Bool();
  o.countdownOut = r.Bool();
  o.inLevel = r.Bool();
  o.score = static_cast<int>(r.Int());
  return o;
}

void WriteStep(Writer& w, const Step& s) {
  w.Int(s.waitBefore).Bool(s.walk).Int(s.column).Int(s.walkDir).Int(s.breakDelay);
  w.Int(s.jumpDelay).Int(s.steerDir).Int(s.steerDelay).Int(s.settle).Bool(s.twice);
  w.Int(static_cast<int>(s.aim)).Int(s.aimLead).Int(s.aimLimit).Bool(s.guard);
  w.Int(s.nudgeDir).Int(s.nudgeFrames).Bool(s.keepMiddle).Bool(s.breakBricks);
}

Step ReadStep(Reader& r) {
  Step s;
  s.waitBefore = static_cast<int>(r.Int());
  s.walk = r.Bool();
  s.column = static_cast<int>(r.Int());
  s.walkDir = static_cast<int>(r.Int());
  s.breakDelay = static_cast<int>(r.Int());
  s.jumpDelay = static_cast<int>(r.Int());
  s.steerDir = static_cast<int>(r.Int());
  s.steerDelay = static_cast<int>(r.Int());
  s.settle = static_cast<int>(r.Int());
  s.twice = r.Bool();
  s.aim = static_cast<Step::Aim>(r.Int());
  s.aimLead = static_cast<int>(r.Int());
  s.aimLimit = static_cast<int>(r.Int());
  s.guard = r.Bool();
  s.nudgeDir = static_cast<int>(r.Int());
  s.nudgeFrames = static_cast<int>(r.Int());
  s.keepMiddle = r.Bool();
  s.breakBricks = r.Bool();
  return s;
}

}  // namespace

Place Look(Simulation& sim) {
  Place p;
  p.obs = sim.last();
  p.rows.standing = Simulation::StandingRow(p.obs.y);
  for (int c = kFirstColumn; c <= kLastColumn; ++c) {
    p.rows.under += static_cast<char>(sim.At(c, p.rows.standing));
    p.rows.overhead += static_cast<char>(sim.At(c, p.rows.standing + 6));
    p.rows.beside += static_cast<char>(sim.At(c, p.rows.standing + 1));
  }
  const Movers m = sim.MoversNow();
  const float feet = p.obs.y - Simulation::kClimberHeight;
  for (float y : m.streams)
    p.platformAbove = p.platformAbove || (y > feet + kLeastRise && y < feet + kReach);
  p.birdAbove = m.summit > p.obs.y && m.summit < p.obs.y + kReach + 0.1f;
  return p;
}

namespace {

void WritePlace(Writer& w, const Place& p) {
  WriteObservation(w, p.obs);
  w.Int(p.rows.standing).Str(p.rows.under).Str(p.rows.overhead).Str(p.rows.beside);
  w.Bool(p.platformAbove).Bool(p.birdAbove);
}

Place ReadPlaceFrom(Reader& r) {
  Place p;
  p.obs = ReadObservation(r);
  p.rows.standing = static_cast<int>(r.Int());
  p.rows.under = r.Str();
  p.rows.overhead = r.Str();
  p.rows.beside = r.Str();
  p.platformAbove = r.Bool();
  p.birdAbove = r.Bool();
  return p;
}

// Plays a whole recording from the start and notes its jumps, the first catch and the end of the
// level. The text is parsed twice: `input` drives the simulation, while `events` is walked
// alongside to learn which frame pressed jump and which way was held. Playing stops at `limit`
// frames or when the level is left, whichever comes first.
std::string DoTrace(Simulation& sim, const std::string& text, int limit, int64_t playedBefore) {
  const Recording events = FromText(text, "recording");
  engine::input::ScriptedInput input(text, "recording");
  sim.Restart();
  Trace t;
  size_t nextEvent = 0;
  int held = 0;
  Jump* open = nullptr;  // the jump in the air
  bool airborne = false;
  Observation before;
  for (int f = 0; f < limit; ++f) {
    // The presses and the axis as the events give them on this frame.
    bool pressed = false;
    // Events due on this frame are applied before it is played, in list order, so a hold followed
    // by a release on the same frame leaves `held` at 0.
    for (; nextEvent < events.size() && events[nextEvent].frame <= f; ++nextEvent) {
      const Event& e = events[nextEvent];
      if (e.kind == Event::Kind::Hold) held = e.dir;
      if (e.kind == Event::Kind::Release) held = 0;
      if (e.kind == Event::Kind::Jump) pressed = true;
    }
    const Observation o = sim.Frame(input.Poll());
    if (f == 0) t.floorCount = sim.FloorCount();
    // The frame before is what counts, since `o` may already show the climber off the ground. A
    // press in the air, or while another jump is being followed, starts no record.
    if (pressed && before.grounded && !open) {
      t.jumps.push_back({});
      // This pointer into the vector stays good because nothing is pushed until it is null again;
      // a push could move the elements.
      open = &t.jumps.back();
      open->frame = f;
      open->fromY = before.y;
      open->fromFloor = before.floorNo;
      open->inBonusStage = before.inBonusStage;
      airborne = false;
    }
    if (open) {
      if (!o.grounded) airborne = true;
      // Keeps the first direction held in the air, including one held since before the takeoff.
      // Later changes of direction are not recorded.
      if (airborne && held != 0 && open->steerDir == 0) open->steerDir = held;
      // Being grounded means a landing only once the climber has left the ground, as it may still
      // stand there on the press frame.
      if (airborne && o.grounded) {
        open->landFrame = f;
        open->toY = o.y;
        open->toFloor = o.floorNo;
        open = nullptr;
      }
      // A press that never left the ground is no jump.
      if (!airborne && f > open->frame + 4) {
        // A press on frame 100 with the climber still grounded is dropped on frame 105. The open
        // jump is the last entry, so pop_back removes the right one.
        t.jumps.pop_back();
        open = nullptr;
      }
    }
    // The negative catchFrame serves as "not yet", so later frames with the flag still set do not
    // overwrite the first.
    if (t.catchFrame < 0 && o.winnerBonus) {
      t.catchFrame = f;
      t.atCatch = o;
    }
    if (!o.inLevel) {
      t.levelEndFrame = f;
      break;
    }
    // Kept for the next frame's takeoff test, so it must come after the uses of `before` above.
    before = o;
  }
  t.framesPlayed = sim.frames();
  Writer w;
  // The job's cost is a difference, because the simulation's counter also holds what was played
  // before this job.
  w.Int(static_cast<int64_t>(sim.framesPlayed()) - playedBefore);
  // The count goes ahead of the jumps, as ReadTrace sizes its list from it.
  w.Int(static_cast<int64_t>(t.jumps.size()));
  for (const Jump& j : t.jumps)
    w.Int(j.frame)
        .Int(j.landFrame)
        .Float(j.fromY)
        .Float(j.toY)
        .Int(j.steerDir)
        .Bool(j.inBonusStage)
        .Int(j.fromFloor)
        .Int(j.toFloor);
  w.Int(t.catchFrame).Int(t.levelEndFrame).Int(t.framesPlayed).Int(t.floorCount);
  WriteObservation(w, t.atCatch);
  return w.text();
}

}  // namespace

// A column outside the stored row reads as steel, so callers can look past either edge without a
// check of their own.
Cell Rows::At(const std::string& row, int column) {
  const int i = column - kFirstColumn;
  if (i < 0 || i >= static_cast<int>(row.size())) return Cell::Steel;
  return static_cast<Cell>(row[static_cast<size_t>(i)]);
}

// Asks for `prefix` to be replayed up to frame `from` and for `step` to be played from there.
std::string TryJob(const Recording& prefix, int from, const Step& step) {
  Writer w;
  w.Str("try").Events(prefix).Int(from);
  WriteStep(w, step);
  return w.text();
}

std::string HoldsJob(const Recording& r, int from, int end, float startY, int startLife) {
  Writer w;
  w.Str("holds").Events(r).Int(from).Int(end).Float(startY).Int(startLife);
  return w.text();
}

std::string PlaceJob(const Recording& r, int end) {
  Writer w;
  w.Str("place").Events(r).Int(end);
  return w.text();
}

// Sends the recording as its raw text, not as events, because DoTrace needs the text for the
// scripted input.
std::string TraceJob(const std::string& recordingText, int frameLimit) {
  Writer w;
  w.Str("trace").Str(recordingText).Int(frameLimit);
  return w.text();
}

std::string GameJob(uint64_t seed, const PersonOptions& o) {
  Writer w;
  w.Str("game").Int(static_cast<int64_t>(seed));
  w.Float(static_cast<float>(o.hand.noise)).Float(static_cast<float>(o.hand.hesitation));
  w.Int(o.hand.hesitationLeast).Int(o.hand.hesitationMost).Int(o.hand.reaction);
  w.Int(o.judge).Int(o.planTries).Int(o.bonusPlanTries).Int(o.enough).Bool(o.verbose);
  return w.text();
}

// Takes apart the answer of a "try" job. `frames` is added to, not set, so one counter can run
// over many answers, and it must not be null.
Tried ReadTried(const std::string& answer, uint64_t* frames) {
  Reader r(answer);
  *frames += static_cast<uint64_t>(r.Int());
  Tried t;
  t.result.ok = r.Bool();
  t.result.won = r.Bool();
  t.result.why = r.Str();
  t.result.breaks = static_cast<int>(r.Int());
  t.result.jumpFrame = static_cast<int>(r.Int());
  t.result.landFrame = static_cast<int>(r.Int());
  t.result.endFrame = static_cast<int>(r.Int());
  t.recording = r.Events();
  t.end = ReadPlaceFrom(r);
  // The final observation is sent once, inside the place, and copied into the result here.
  t.result.end = t.end.obs;
  return t;
}

// `last` and `why` may be null, but both values are still read from the answer in their turn.
bool ReadHolds(const std::string& answer, uint64_t* frames, Observation* last, std::string* why) {
  Reader r(answer);
  *frames += static_cast<uint64_t>(r.Int());
  const bool ok = r.Bool();
  const Observation o = ReadObservation(r);
  const std::string w = r.Str();
  if (last) *last = o;
  if (why) *why = w;
  return ok;
}

Place ReadPlace(const std::string& answer, uint64_t* frames) {
  Reader r(answer);
  *frames += static_cast<uint64_t>(r.Int());
  return ReadPlaceFrom(r);
}

// Mirrors the end of DoTrace: the frame count, the jumps, the four totals, then the observation at
// the catch.
Trace ReadTrace(const std::string& answer, uint64_t* frames) {
  Reader r(answer);
  *frames += static_cast<uint64_t>(r.Int());
  Trace t;
  t.jumps.resize(static_cast<size_t>(r.Int()));
  for (Jump& j : t.jumps) {
    j.frame = static_cast<int>(r.Int());
    j.landFrame = static_cast<int>(r.Int());
    j.fromY = r.Float();
    j.toY = r.Float();
    j.steerDir = static_cast<int>(r.Int());
    j.inBonusStage = r.Bool();
    j.fromFloor = static_cast<int>(r.Int());
    j.toFloor = static_cast<int>(r.Int());
  }
  t.catchFrame = static_cast<int>(r.Int());
  t.levelEndFrame = static_cast<int>(r.Int());
  t.framesPlayed = static_cast<int>(r.Int());
  t.floorCount = static_cast<int>(r.Int());
  t.atCatch = ReadObservation(r);
  return t;
}

Game ReadGame(const std::string& answer, uint64_t* frames) {
  Reader r(answer);
  *frames += static_cast<uint64_t>(r.Int());
  Game g;
  g.reachedBonus = r.Bool();
  g.caught = r.Bool();
  g.triesLost = static_cast<int>(r.Int());
  g.lostOn.resize(static_cast<size_t>(r.Int()));
  for (int& f : g.lostOn) f = static_cast<int>(r.Int());
  g.lostTo.resize(g.lostOn.size());
  for (std::string& to : g.lostTo) to = r.Str();
  g.frames = static_cast<int>(r.Int());
  g.moves = static_cast<int>(r.Int());
  g.end = r.Str();
  return g;
}

std::string DoJob(Simulation& sim, const std::string& job) {
  Reader r(job);
  const std::string kind = r.Str();
  const uint64_t before = sim.framesPlayed();
  const auto played = [&]() { return static_cast<int64_t>(sim.framesPlayed() - before); };
  if (kind == "try") {
    Recording rec = r.Events();
    const int from = static_cast<int>(r.Int());
    const Step step = ReadStep(r);
    sim.Restart();
    sim.Replay(rec, from);
    const StepResult res = PlayStep(sim, step, rec);
    Writer w;
    w.Int(played()).Bool(res.ok).Bool(res.won).Str(res.why).Int(res.breaks);
    w.Int(res.jumpFrame).Int(res.landFrame).Int(res.endFrame).Events(rec);
    WritePlace(w, Look(sim));
    return w.text();
  }
  if (kind == "holds") {
    const Recording rec = r.Events();
    const int from = static_cast<int>(r.Int());
    const int end = static_cast<int>(r.Int());
    const float startY = r.Float();
    const int startLife = static_cast<int>(r.Int());
    std::string why;
    const bool ok = MoveHolds(sim, rec, from, end, startY, startLife, &why);
    Writer w;
    w.Int(played()).Bool(ok);
    WriteObservation(w, sim.last());
    w.Str(why);
    return w.text();
  }
  if (kind == "place") {
    const Recording rec = r.Events();
    const int end = static_cast<int>(r.Int());
    sim.Restart();
    sim.Replay(rec, end);
    Writer w;
    w.Int(played());
    WritePlace(w, Look(sim));
    return w.text();
  }
  if (kind == "trace") {
    const std::string text = r.Str();
    const int limit = static_cast<int>(r.Int());
    return DoTrace(sim, text, limit, static_cast<int64_t>(before));
  }
  if (kind == "game") {
    const uint64_t seed = static_cast<uint64_t>(r.Int());
    PersonOptions o;
    o.hand.noise = r.Float();
    o.hand.hesitation = r.Float();
    o.hand.hesitationLeast = static_cast<int>(r.Int());
    o.hand.hesitationMost = static_cast<int>(r.Int());
    o.hand.reaction = static_cast<int>(r.Int());
    o.judge = static_cast<int>(r.Int());
    o.planTries = static_cast<int>(r.Int());
    o.bonusPlanTries = static_cast<int>(r.Int());
    o.enough = static_cast<int>(r.Int());
    o.verbose = r.Bool();
    const Game g = PlayGame(sim, seed, o);
    Writer w;
    w.Int(played()).Bool(g.reachedBonus).Bool(g.caught).Int(g.triesLost);
    w.Int(static_cast<int64_t>(g.lostOn.size()));
    for (int f : g.lostOn) w.Int(f);
    for (const std::string& to : g.lostTo) w.Str(to);
    w.Int(g.frames).Int(g.moves).Str(g.end);
    return w.text();
  }
  throw std::runtime_error("unknown solver job '" + kind + "'");
}

}  // namespace solve

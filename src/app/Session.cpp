#include "app/Session.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>
#endif

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

#include "app/AdOverlayDraw.h"
#include "app/AppPlatform.h"
#include "app/Commands.h"
#include "app/LevelPicture.h"
#include "app/NoticeDraw.h"
#include "app/Options.h"
#include "app/SceneButtons.h"
#include "app/StartFloor.h"
#include "app/StateDump.h"
#include "app/StorageWatch.h"
#include "app/Systems.h"
#include "app/WebPage.h"
#include "engine/ads/AdSystem.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/core/Display.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneError.h"
#include "engine/core/Settings.h"
#include "engine/core/Templates.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/AssetsDir.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/Log.h"
#include "engine/platform/SqliteStore.h"
#include "engine/render/DrawList.h"
#include "engine/render/GameAssetCatalog.h"
#include "engine/render/NullScreen.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlSurfaceScreen.h"
#include "engine/sdl/SdlWindowScreen.h"
#include "engine/sdl/SoundFile.h"
#include "engine/sdl/VideoStart.h"
#include "engine/ui/KeyRouter.h"
#include "flow/ProcessValues.h"
#include "flow/SaveData.h"

namespace app {

namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;
#ifdef __EMSCRIPTEN__
constexpr bool kWindowCanQuit = false;  // the window is a page's canvas
#else
constexpr bool kWindowCanQuit = true;
#endif

std::string AssetsDir(const Options& o) {
  return o.assetsDir.empty() ? engine::FindAssetsDir() : o.assetsDir;
}

bool WriteDump(const Options& o, engine::Engine& e, const std::string& dataDir, engine::Log& log,
               const std::string& notice) {
  if (o.dumpFile.empty()) return true;
  const std::string text = StateDump(e, dataDir, notice).dump(2) + "\n";
  if (o.dumpFile == "-") {
    std::cout << text;
    return true;
  }
  std::ofstream out(o.dumpFile, std::ios::binary);
  out << text;
  if (!out) {
    log.Write("frostpeak: cannot write the dump to " + o.dumpFile);
    return false;
  }
  return true;
}

// SDL's own messages (a sound device that will not open, a gamepad that will not) go to the
// game's log, not only to standard error, for as long as a run lasts.
class SdlLogToGameLog {
 public:
  explicit SdlLogToGameLog(engine::Log& log) {
    SDL_LogGetOutputFunction(&previous_, &previousData_);
    SDL_LogSetOutputFunction(
        [](void* to, int, SDL_LogPriority, const char* message) {
          static_cast<engine::Log*>(to)->Write(message);
        },
        &log);
  }
  ~SdlLogToGameLog() { SDL_LogSetOutputFunction(previous_, previousData_); }
  SdlLogToGameLog(const SdlLogToGameLog&) = delete;
  SdlLogToGameLog& operator=(const SdlLogToGameLog&) = delete;

 private:
  SDL_LogOutputFunction previous_ = nullptr;
  void* previousData_ = nullptr;
};

}  // namespace

struct Run {
  const Options& options;
  std::string dataDir, assets;
  engine::Log log;
  SdlLogToGameLog sdlLog{log};
  engine::ProjectSettings settings;
  std::unique_ptr<engine::SqliteStore> store;
  std::unique_ptr<engine::Random> random;
  std::unique_ptr<engine::Templates> templates;
  std::unique_ptr<engine::render::SpriteLibrary> sprites;
  std::unique_ptr<engine::render::GameAssetCatalog> catalog;
  std::unique_ptr<AppPlatform> platform;
  std::unique_ptr<StorageWatch> storage;  // made with the platform, gone before it and the store
  // The output the interface is laid out for; 16:9 until a screen says otherwise.
  engine::Display display;
  std::unique_ptr<engine::ads::AdSystem> ads;  // outlives the engine, whose scenes hold its ads
  std::unique_ptr<engine::Engine> engine;

  Run(const Options& o, std::string dir)
      : options(o), dataDir(std::move(dir)), assets(AssetsDir(o)), log(dataDir) {
    settings = engine::ProjectSettings::Load(assets + "/settings.json");
    display.reducedMotion = o.reducedMotion;
    store = std::make_unique<engine::SqliteStore>(dataDir, &log);
    random = std::make_unique<engine::Random>(o.seed ? *o.seed : engine::Random::SystemSeed());
    templates = std::make_unique<engine::Templates>(assets + "/templates");
    sprites = std::make_unique<engine::render::SpriteLibrary>(assets);
    catalog = std::make_unique<engine::render::GameAssetCatalog>(*sprites);
    ads = std::make_unique<engine::ads::AdSystem>(settings, &log, store.get(),
                                                  engine::ads::ParseLocalAdConfig(o.ads));
  }

  void SetPlatform(std::unique_ptr<AppPlatform> p) {
    storage.reset();
    platform = std::move(p);
    storage = std::make_unique<StorageWatch>(platform->Files(), store.get(), log,
                                             game::SaveData::SavePath(dataDir));
  }

  engine::Services BaseServices() {
    engine::Services s;
    s.log = &log;
    s.random = random.get();
    s.store = store.get();
    s.platform = platform.get();
    s.templates = templates.get();
    s.sprites = sprites.get();
    s.assets = catalog.get();
    s.settings = &settings;
    s.ads = &ads->service();
    s.display = &display;
    return s;
  }

  // The engine of this run over its services, the frame's input and the sound device, with the
  // game's systems and the ads installed.
  engine::Engine& MakeEngine(engine::audio::AudioDevice& audio,
                             const engine::input::InputState& input) {
    engine::Services s = BaseServices();
    s.audio = &audio;
    s.input = &input;
    engine = std::make_unique<engine::Engine>(s, assets + "/scenes");
    InstallSystems(*engine);
    ads->Install(*engine);
    return *engine;
  }
};

namespace {

// Destroys the run's engine when it goes out of scope. Declared after the devices, input and
// screen a run gives its engine, it makes the engine (and the scene's sounds and sprites) go
// before them on every way out, an exception from a broken scene included.
struct EngineGoesFirst {
  Run& run;
  ~EngineGoesFirst() { run.engine.reset(); }
};

// One frame of a headless run, as the game plays it: the sound log is stamped, the advertisement
// on screen takes its share of the input, then the engine's frame between the app's own steps.
void HeadlessFrame(Run& run, engine::audio::RecordingAudio& audio, engine::input::InputState& input,
                   int frame) {
  engine::Engine& e = *run.engine;
  audio.SetFrame(frame);
  AdInput(*run.ads, e, input);
  BeforeFrame(e, input);
  e.RunFrame(kHeadlessFrame);
  AfterFrame(e);
  run.storage->Update(kHeadlessFrame);
  audio.Update(kHeadlessFrame);
}

double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

int RunHeadless(Run& run, HeadlessProbe* probe) {
  const Options& o = run.options;
  run.SetPlatform(std::make_unique<AppPlatform>(run.dataDir, run.log, nullptr));
  engine::audio::RecordingAudio audio(run.assets, engine::sdl::CheckSoundFile);
  audio.SetKeep(1024);  // nothing reads a run's sound events: a long run's memory stays flat
  std::unique_ptr<engine::input::ScriptedInput> input =
      o.inputFile.empty() ? std::make_unique<engine::input::ScriptedInput>("", "(no input)")
                          : std::make_unique<engine::input::ScriptedInput>(
                                engine::input::ScriptedInput::FromFile(o.inputFile));
  std::unique_ptr<engine::render::Screen> screen;
  // Headless runs keep a 16:9 canvas of exactly 1920 x 1080, screenshot or not, so a recording
  // plays the same either way; a screenshot of a size of its own is of a screen of that shape,
  // whose interface is laid out for it.
  const bool drawAll = probe && probe->drawEveryFrame;
  if (drawAll) {
    screen = std::make_unique<engine::sdl::SdlSurfaceScreen>(*run.sprites, probe->drawWidth,
                                                             probe->drawHeight);
  } else if (!o.screenshotFile.empty() && o.screenshotWidth > 0) {
    screen = std::make_unique<engine::sdl::SdlSurfaceScreen>(*run.sprites, o.screenshotWidth,
                                                             o.screenshotHeight);
    run.display.outputSize = screen->OutputSize();
  } else if (!o.screenshotFile.empty()) {
    screen = std::make_unique<engine::sdl::SdlSurfaceScreen>(*run.sprites);
  }

  engine::input::InputState current;
  EngineGoesFirst engineGoesFirst{run};
  engine::Engine& e = run.MakeEngine(audio, current);
  FrameCost cost;
  if (probe) {
    auto step = e.systems().physicsStep;
    e.systems().physicsStep = [step, &cost](engine::World& w, float dt) {
      const double t0 = CpuSeconds();
      step(w, dt);
      cost.physics += CpuSeconds() - t0;
      ++cost.physicsSteps;
    };
  }
  StartScene(e, o);
  const int shotFrame = o.screenshotFrame >= 0 ? o.screenshotFrame : o.frames - 1;
  bool shotTaken = false;
  for (int frame = 0; frame < o.frames && !run.platform->QuitRequested(); ++frame) {
    current = input->Poll();
    if (current.quitRequested) break;
    cost = {};
    const double t0 = probe ? CpuSeconds() : 0;
    HeadlessFrame(run, audio, current, frame);
    const double t1 = probe ? CpuSeconds() : 0;
    const bool shot = !o.screenshotFile.empty() && frame == shotFrame;
    if (screen && (shot || drawAll)) {
      engine::render::DrawList drawn = BuildFrame(e, *run.sprites);
      DrawAdOverlay(run.ads->Overlay(), run.display.CanvasSize(), *run.sprites,
                    e.hasWorld() && engine::ui::FocusShown(e.world()), drawn);
      DrawNotice(run.storage->Notice(), run.display, drawn);
      screen->Present(drawn);
    }
    if (probe && probe->frame) {
      cost.behaviours = t1 - t0 - cost.physics;
      cost.drawing = CpuSeconds() - t1;
      probe->frame(cost, e);
    }
    if (shot) {
      if (!screen->SaveScreenshot(o.screenshotFile)) {
        run.log.Write("frostpeak: cannot write the screenshot " + o.screenshotFile);
        return 1;
      }
      shotTaken = true;
    }
  }
  if (!o.screenshotFile.empty() && !shotTaken) {
    run.log.Write("frostpeak: no screenshot written: the run ended before frame " +
                  std::to_string(shotFrame));
    WriteDump(o, e, run.dataDir, run.log, run.storage->Notice());
    return 1;
  }
  if (!o.levelPicture.empty()) {
    const std::string why =
        WriteLevelPicture(e.world(), *run.sprites, e.time().time(), o.levelPicture);
    if (!why.empty()) {
      run.log.Write("frostpeak: " + why);
      return 1;
    }
  }
  return WriteDump(o, e, run.dataDir, run.log, run.storage->Notice()) ? 0 : 1;
}

// A page learns of a gamepad's buttons only by looking at them in a frame (the browser sends no
// event for a press), so with a pad plugged in it does not rest: a press on the pause panel would
// go unseen. A window's wait for events hears the pads.
#ifdef __EMSCRIPTEN__
constexpr bool kPadsOnlyByLooking = true;
#else
constexpr bool kPadsOnlyByLooking = false;
#endif

// A run in a window, one frame per call of Frame(): a blocking loop drives it on the desktop, the
// browser's frame callback on the web, where the loop must give the browser back its thread after
// every frame.
class WindowLoop {
 public:
  explicit WindowLoop(Run& run, WindowProbe* probe = nullptr) : run_(run), probe_(probe) {
    // Sound and gamepads start on their own (after the first frame), and a machine without them
    // plays silently or by keyboard: only the window is needed.
    if (!engine::sdl::StartVideo())
      throw std::runtime_error(std::string("cannot start SDL: ") + SDL_GetError());
    Reached("video");
    run.SetPlatform(std::make_unique<AppPlatform>(
        run.dataDir, run.log, [](const std::string& url) { return OpenWebPage(url); },
        kWindowCanQuit));
    screen_ = std::make_unique<engine::sdl::SdlWindowScreen>(*run.sprites, "Frostpeak");
    if (probe_) probe_->renderer = screen_->RendererName();
    Reached("window");
    audio_ = std::make_unique<engine::sdl::SdlAudio>(run.assets);
    input_ = std::make_unique<engine::sdl::SdlInput>(
        [this](engine::Vec2 p) { return screen_->WindowToCanvas(p); });
    input_->SetEventObserver([this](const SDL_Event& event) { screen_->Notice(event); });
    run.display.outputSize = screen_->OutputSize();
    engineGoesFirst_ = std::make_unique<EngineGoesFirst>(EngineGoesFirst{run});
    engine_ = &run.MakeEngine(*audio_, current_);
    StartScene(*engine_, run.options);
    Reached("scene");
    last_ = Clock::now();
  }

  // One frame: input, the engine's frame, sound and drawing. False when the run is over (nothing
  // of this frame ran then). `at`: when the frame began, where its caller knows (a page's frame
  // callback is given it); else now.
  bool Frame(std::optional<std::chrono::steady_clock::time_point> at = std::nullopt) {
    Run& run = run_;
    engine::Engine& e = *engine_;
    if (run.options.frames >= 0 && frame_ >= run.options.frames) return false;
    current_ = input_->Poll();
    if (current_.quitRequested || run.platform->QuitRequested()) return false;
    run.platform->Update();
    // Touches were just mapped onto the canvas of the window as it is now: hit tests use the same.
    run.display.outputSize = screen_->OutputSize();
    AdInput(*run.ads, e, current_);
    if (current_.toggleFullscreen) screen_->ToggleFullscreen();
    frameStart_ = at ? std::max(*at, last_) : Clock::now();
    const float real = std::chrono::duration<float>(frameStart_ - last_).count();
    last_ = frameStart_;
    BeforeFrame(e, current_);
    e.RunFrame(real);
    AfterFrame(e);
    run.storage->Update(real);
    audio_->Update(real);
    // The frame is laid out for the output it is presented on, fullscreen toggles included.
    run.display.outputSize = screen_->OutputSize();
    BuildFrame(e, *run.sprites, drawn_);
    DrawAdOverlay(run.ads->Overlay(), run.display.CanvasSize(), *run.sprites,
                  e.hasWorld() && engine::ui::FocusShown(e.world()), drawn_);
    DrawNotice(run.storage->Notice(), run.display, drawn_);
    screen_->PresentTaking(drawn_);
    // What the first frame does not need starts once it is on screen: nothing sounds or reads a
    // gamepad before then. Sound played in it goes on from here.
    if (frame_ == 0) {
      Reached("first frame");
      input_->StartPads();
      audio_->Open();
      Reached("pads and sound");
    }
    ++frame_;
    return true;
  }

  // How long the loop may wait before the next frame, from now: the rest of the frame's time at
  // the scene's target frame rate when it sets one, else at the display's rate. The loop keeps
  // that rate itself: a frame that was not drawn (nothing on screen changed) waited for nothing,
  // and a renderer may say that it waits for the display and not do so (a virtual display). Where
  // vsync does wait, the frame's time is up when the drawing comes back, and nothing is left.
  //
  // A game at rest (it has drawn nothing new for half a second but what it foresaw, and cannot
  // change of itself: see SecondsToOwnChange) waits longer, until an event arrives, a timed
  // sequence or the drifting scenery's next move is due, a rewarded advertisement's count of
  // seconds goes down, or half a second has passed, whichever comes first. The drifting scenery
  // moves at times the game knows, so what it draws then keeps the game at rest: the menu's
  // drifting sky wakes the loop only for its moves. Called once after each frame.
  struct Wait {
    std::chrono::duration<double> span;  // from the frame's start
    bool atRest = false;                 // an event ends the wait
  };
  Wait NextWait() {
    const int fps = engine_->time().targetFrameRate();
    const int rate = fps > 0 ? fps : screen_->DisplayRate();
    auto wait = std::chrono::duration<double>(1.0 / rate);
    // (Within the millisecond the move's time is given late by, and the clocks' rounding.)
    const bool foreseen = frameStart_ + std::chrono::milliseconds(2) >= driftDue_;
    stillFrames_ = screen_->Drew() && !foreseen ? 0 : stillFrames_ + 1;
    double due = SecondsToOwnChange(*engine_);
    const double drift = due > 0 ? SecondsToDriftMove(*engine_) : 0;
    driftDue_ = drift > 0 && drift < 3600
                    ? frameStart_ + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(drift))
                    : Clock::time_point::max();
    const engine::ads::AdOverlay ad = run_.ads->Overlay();
    if (ad.active && ad.kind == engine::ads::AdKind::Rewarded && ad.secondsLeft > 0)
      due = std::min(due, ad.secondsLeft - (std::ceil(ad.secondsLeft) - 1) + 0.001);
    const bool atRest =
        stillFrames_ >= rate / 2 && due > 0 && !(kPadsOnlyByLooking && input_->GamepadCount() > 0);
    if (atRest) wait = std::max(wait, std::chrono::duration<double>(std::min(due, kLongestRest)));
    return {wait, atRest};
  }
  // What is left of the wait from now. (A page's clock is a call out of the game: it is read
  // only where the wait is kept.)
  std::chrono::duration<double> Left(const Wait& wait) const {
    return wait.span - (Clock::now() - frameStart_);
  }

  // The blocking loop's wait.
  void Pace() {
    const Wait wait = NextWait();
    const std::chrono::duration<double> left = Left(wait);
    if (left.count() <= 0) return;
    if (wait.atRest)
      SDL_WaitEventTimeout(nullptr, static_cast<int>(left.count() * 1000));
    else
      std::this_thread::sleep_for(left);
  }

  // Writes the dump and lets the engine go; the exit status.
  int Finish() {
    const bool ok =
        WriteDump(run_.options, *engine_, run_.dataDir, run_.log, run_.storage->Notice());
    run_.engine.reset();
    // The devices close while SDL is still up: its quitting destroys the window with its
    // renderer, and a texture destroyed after that is memory already freed.
    input_.reset();
    audio_.reset();
    screen_.reset();
    SDL_Quit();
    return ok ? 0 : 1;
  }

  engine::Engine& engine() { return *engine_; }
  // Whether the sound device plays anything now.
  bool Audible() const { return audio_->Audible(); }

 private:
  using Clock = std::chrono::steady_clock;
  Run& run_;
  std::unique_ptr<engine::sdl::SdlWindowScreen> screen_;
  std::unique_ptr<engine::sdl::SdlAudio> audio_;
  std::unique_ptr<engine::sdl::SdlInput> input_;
  engine::input::InputState current_;
  engine::render::DrawList drawn_;  // the frame's picture, its room kept for the next
  void Reached(const char* stage) const {
    if (probe_ && probe_->reached) probe_->reached(stage);
  }

  WindowProbe* probe_;
  std::unique_ptr<EngineGoesFirst> engineGoesFirst_;  // declared after what the engine is given
  engine::Engine* engine_ = nullptr;
  int frame_ = 0;
  int stillFrames_ = 0;  // frames in a row that drew nothing new but what was foreseen
  Clock::time_point last_, frameStart_;
  Clock::time_point driftDue_ = Clock::time_point::max();  // the drifting scenery's next move
  // The longest wait at rest: what the game finds out only by looking (a notice's time, the
  // sound gone quiet) waits no longer.
  static constexpr double kLongestRest = 0.5;
};

#ifndef __EMSCRIPTEN__
int RunWindow(Run& run, WindowProbe* probe) {
  WindowLoop loop(run, probe);
  while (loop.Frame()) loop.Pace();
  return loop.Finish();
}
#else
// In a browser the run outlives main: the browser's frame callback drives it after main has
// given the thread back, so everything it reaches is on the heap, its options included. The
// callback is the browser's own animation frame, which brings the frame's time (the page's clock
// is a call out of the game).
//
// At rest (see WindowLoop::NextWait) the frame callback is stopped and a timer runs the next
// frame; input starts the callback again (the page calls frostpeak_wake), as does a frame that
// finds the game no longer at rest. A page at rest asks the browser for no frames.
struct BrowserRun {
  Options options;
  Run run;
  WindowLoop loop;
  bool running = true;
  bool resting = false;    // the frame callback to stop, or stopped
  bool looping = false;    // the frame callback asked for
  long restTimer = 0;      // the timer of the next frame at rest, 0 when none is set
  bool soundHeld = false;  // the page was asked to hold its sound
  BrowserRun(const Options& o, const std::string& dataDir)
      : options(o), run(options, dataDir), loop(run) {}
};
BrowserRun* browserRun = nullptr;

void StopBrowserRun(const char* why) {
  browserRun->running = false;
  if (browserRun->restTimer) emscripten_clear_timeout(browserRun->restTimer);
  browserRun->restTimer = 0;
  if (why) std::cerr << "frostpeak: " << why << "\n";
  EM_ASM({
    if (Module.frostpeakStopped) Module.frostpeakStopped();
  });
}

// The page runs its sound in its own thread's time, a callback for every few thousand samples
// even while they are silence: at rest with nothing to hear, the page holds it (page.js).
void HoldBrowserSound(bool hold) {
  // Asked only when it changes: a call with arguments makes garbage for the page's collector.
  if (browserRun->soundHeld == hold) return;
  browserRun->soundHeld = hold;
  EM_ASM(
      {
        if (Module.frostpeakHoldSound) Module.frostpeakHoldSound($0);
      },
      hold);
}

EM_BOOL AnimationFrame(double ms, void*);

void WakeBrowserRun() {
  if (!browserRun || !browserRun->running) return;
  HoldBrowserSound(false);
  if (!browserRun->resting) return;
  browserRun->resting = false;
  if (browserRun->restTimer) emscripten_clear_timeout(browserRun->restTimer);
  browserRun->restTimer = 0;
  if (!browserRun->looping) {
    browserRun->looping = true;
    emscripten_request_animation_frame_loop(AnimationFrame, nullptr);
  }
}

void BrowserFrame(std::optional<double> ms = std::nullopt);

// The page's animation frame: a frame at the time it gives, and another asked for unless the
// run rests or is over.
EM_BOOL AnimationFrame(double ms, void*) {
  if (browserRun->running && !browserRun->resting) BrowserFrame(ms);
  browserRun->looping = browserRun->running && !browserRun->resting;
  return browserRun->looping;
}

void RestTimerDone(void*) {
  browserRun->restTimer = 0;
  BrowserFrame();
}

// After a frame: rest until the next frame is due, or go on at the display's rate.
void RestIfStill() {
  BrowserRun& b = *browserRun;
  const WindowLoop::Wait wait = b.loop.NextWait();
  if (!wait.atRest) {
    WakeBrowserRun();
    return;
  }
  b.resting = true;  // the frame callback asks for no more
  HoldBrowserSound(!b.loop.Audible());
  if (b.restTimer) emscripten_clear_timeout(b.restTimer);
  b.restTimer = emscripten_set_timeout(RestTimerDone,
                                       std::max(1.0, b.loop.Left(wait).count() * 1000), nullptr);
}

void BrowserFrame(std::optional<double> ms) {
  if (!browserRun || !browserRun->running) return;
  try {
    // The animation frame's time is on the page's clock, which the steady clock reads.
    std::optional<std::chrono::steady_clock::time_point> at;
    if (ms)
      at = std::chrono::steady_clock::time_point(
          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
              std::chrono::duration<double, std::milli>(*ms)));
    if (browserRun->loop.Frame(at)) {
      RestIfStill();
      return;
    }
    browserRun->loop.Finish();
    StopBrowserRun(nullptr);
  } catch (const std::exception& e) {
    StopBrowserRun(e.what());
  }
}
#endif

}  // namespace

int RunHeadless(const Options& o, const std::string& dataDir, HeadlessProbe* probe) {
  Run run(o, dataDir);
  return RunHeadless(run, probe);
}

int RunWindow(const Options& o, const std::string& dataDir, WindowProbe* probe) {
#ifdef __EMSCRIPTEN__
  (void)probe;
  browserRun = new BrowserRun(o, dataDir);
  EM_ASM({
    if (Module.frostpeakStarted) Module.frostpeakStarted();
  });
  // At the display's rate; main gives the thread back to the page and does not return.
  browserRun->looping = true;
  emscripten_request_animation_frame_loop(AnimationFrame, nullptr);
  emscripten_exit_with_live_runtime();
#else
  Run run(o, dataDir);
  if (probe && probe->reached) probe->reached("services");
  return RunWindow(run, probe);
#endif
}

struct HeadlessRuns::State {
  Options options;
  Run run;
  engine::audio::RecordingAudio audio;
  engine::input::InputState current;
  int frame = 0;

  State(const Options& o, const std::string& dataDir)
      : options(o), run(options, dataDir), audio(run.assets, engine::sdl::CheckSoundFile) {
    run.SetPlatform(std::make_unique<AppPlatform>(run.dataDir, run.log, nullptr));
  }
};

HeadlessRuns::HeadlessRuns(const Options& o, const std::string& dataDir)
    : state_(std::make_unique<State>(o, dataDir)) {}

HeadlessRuns::~HeadlessRuns() {
  if (state_) state_->run.engine.reset();
}

void HeadlessRuns::SetLogToStderr(bool on) {
  state_->run.log.SetEchoToStderr(on);
}

void HeadlessRuns::Begin(uint64_t seed, const game::GameData* save) {
  State& s = *state_;
  Run& run = s.run;
  // The old scene goes first: its objects still reach the services and the process-wide values.
  run.engine.reset();
  game::ResetProcessValues();
  std::filesystem::remove(game::SaveData::SavePath(run.dataDir));
  run.platform->Files().Forget(game::SaveData::SavePath(run.dataDir));
  if (save && !game::SaveData::SaveGame(run.dataDir, *save, run.log))
    throw std::runtime_error("cannot write the save in " + run.dataDir);
  run.random = std::make_unique<engine::Random>(seed);
  run.ads = std::make_unique<engine::ads::AdSystem>(run.settings, &run.log, run.store.get(),
                                                    engine::ads::ParseLocalAdConfig(s.options.ads));
  s.audio = engine::audio::RecordingAudio(run.assets, engine::sdl::CheckSoundFile);
  s.current = engine::input::InputState{};
  s.frame = 0;
  StartScene(run.MakeEngine(s.audio, s.current), s.options);
}

void HeadlessRuns::Frame(const engine::input::InputState& input) {
  State& s = *state_;
  s.current = input;
  HeadlessFrame(s.run, s.audio, s.current, s.frame++);
}

engine::Engine& HeadlessRuns::engine() {
  return *state_->run.engine;
}

bool HeadlessRuns::AdOnScreen() const {
  return state_->run.ads->Overlay().active;
}

}  // namespace app

#ifdef __EMSCRIPTEN__
// What the page may ask of the game.
extern "C" {

// The state dump of the game as it is now (the --dump document), for the page's tests.
EMSCRIPTEN_KEEPALIVE const char* frostpeak_dump() {
  static std::string text;
  if (!app::browserRun || !app::browserRun->run.engine) return "null";
  const app::Run& run = app::browserRun->run;
  text = app::StateDump(*run.engine, run.dataDir, run.storage->Notice()).dump();
  return text.c_str();
}

// Runs a frame now, from inside a touch or key handler of the page: a button that opens a web
// page does so within the player's gesture, which popup blockers ask for.
EMSCRIPTEN_KEEPALIVE void frostpeak_frame() {
  app::BrowserFrame();
}

// The page is put away (hidden, or held upright under the note to turn it) or back: the game goes
// to the background as a phone's app does, pausing where it may and held otherwise, and comes
// back as it does when the window's focus returns. A frame runs at once, as the browser gives a
// hidden page no more frames to notice it in.
EMSCRIPTEN_KEEPALIVE void frostpeak_away(int away) {
  SDL_Event e{};
  e.type = away ? SDL_APP_WILLENTERBACKGROUND : SDL_APP_DIDENTERFOREGROUND;
  SDL_PushEvent(&e);
  app::BrowserFrame();
}

// Every button of the scene with its picture's rectangle and the area a finger finds it in, and
// the canvas's size (canvas units, y up): the page's tests measure them in CSS pixels.
EMSCRIPTEN_KEEPALIVE const char* frostpeak_buttons() {
  static std::string text;
  if (!app::browserRun || !app::browserRun->run.engine) return "null";
  engine::Engine& e = *app::browserRun->run.engine;
  if (!e.hasWorld()) return "null";
  text = app::SceneButtons(e.world()).dump();
  return text.c_str();
}

// The player did something (a key, a touch, the mouse, the window's size or focus): a game at
// rest goes back to the display's rate.
EMSCRIPTEN_KEEPALIVE void frostpeak_wake() {
  app::WakeBrowserRun();
}
}
#endif

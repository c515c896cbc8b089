#pragma once
// The one way the tests (and the benchmarks) run the real engine headless: the engine with the
// app's per-scene systems (physics, touch routing, animators) on the scenes of a folder, and the
// services a scene reaches, each one switched on where a run needs it. A frame is the app's
// frame: the sound log is stamped, input is read (from a script or as set by hand), the
// advertisement on screen takes its share, then the engine's frame between the app's own steps.
//
//   HeadlessGame g;
//   g.Folder(dir).WithStore().WithAudio();
//   g.Open("Level");
//   g.Frames(30);
//   g.Get<game::Player>("Climber").grounded;
//
// The game's process-wide values are as a fresh process has them while the run is built, and are
// put back when it ends. Header-only: the benchmarks use it too.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/Systems.h"
#include "creatures/Timer.h"
#include "engine/ads/AdSystem.h"
#include "engine/ads/LocalAdConfig.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/core/Display.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Platform.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/Log.h"
#include "engine/platform/MemoryStore.h"
#include "engine/render/GameAssetCatalog.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/RectTransform.h"
#include "flow/ProcessValues.h"
#include "player/Player.h"
#include "presentation/CanvasManager.h"

namespace testsupport {

constexpr float kFrame = 1.0f / 60.0f;

// The game's process-wide values as a fresh process has them.
inline void ResetGameState() {
  game::ResetProcessValues();
}

// A platform whose private directory is a fresh temporary folder, removed with it. It remembers
// the pages it was asked to open and whether the game asked to quit.
class TestPlatform : public engine::Platform {
 public:
  TestPlatform() {
    static int serial = 0;
    dir_ = (std::filesystem::temp_directory_path() /
            ("frostpeak-test-" + std::to_string(::getpid()) + "-" + std::to_string(++serial)))
               .string();
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  ~TestPlatform() override { std::filesystem::remove_all(dir_); }
  TestPlatform(const TestPlatform&) = delete;
  TestPlatform& operator=(const TestPlatform&) = delete;

  void Quit() override { quit_ = true; }
  bool QuitRequested() const override { return quit_; }
  bool CanQuit() const override { return canQuit; }
  void OpenURL(const std::string& url) override { opened.push_back(url); }
  const std::string& DataDir() const override { return dir_; }

  std::vector<std::string> opened;
  bool canQuit = true;  // false: as a page in a browser, which cannot close itself

 private:
  std::string dir_;
  bool quit_ = false;
};

struct HeadlessGame {
  static constexpr float kFrame = testsupport::kFrame;

  HeadlessGame() { ResetGameState(); }
  ~HeadlessGame() {
    engine.reset();
    ads.reset();
    ResetGameState();
  }
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  // --- What the run is made of: set before Build() (or the first Open()).

  // The scenes/ and templates/ under `dir`, and the sprite sheets and tile sets under it.
  HeadlessGame& Folder(const std::string& dir) {
    return ScenesFrom(dir + "/scenes").TemplatesFrom(dir + "/templates").SpritesFrom(dir);
  }
  // The game as it ships from the assets folder `dir`: its scenes, templates, sprites and project
  // settings, with a store, a platform and sound, as the app runs it.
  HeadlessGame& AsShipped(const std::string& dir) {
    return Folder(dir)
        .WithSettings(engine::ProjectSettings::Load(dir + "/settings.json"))
        .WithStore()
        .WithPlatform()
        .WithAudio();
  }
  HeadlessGame& ScenesFrom(std::string dir) {
    scenesDir_ = std::move(dir);
    return *this;
  }
  HeadlessGame& TemplatesFrom(std::string dir) {
    templatesDir_ = std::move(dir);
    return *this;
  }
  // The assets folder the sprite sheets (sprites/) and tile sets are read from; empty for none.
  HeadlessGame& SpritesFrom(std::string dir) {
    spritesDir_ = std::move(dir);
    return *this;
  }
  HeadlessGame& Seed(uint64_t seed) {
    random = engine::Random(seed);
    return *this;
  }
  // The project settings (collision layers, ad units); without them the engine's defaults hold.
  HeadlessGame& WithSettings(engine::ProjectSettings s) {
    settings = std::move(s);
    useSettings_ = true;
    return *this;
  }
  HeadlessGame& WithStore() {
    useStore_ = true;
    return *this;
  }
  // A platform with a fresh data directory (made at once, so its path is known before Build()).
  HeadlessGame& WithPlatform() {
    if (!platform) platform = std::make_unique<TestPlatform>();
    return *this;
  }
  HeadlessGame& WithAudio() {
    useAudio_ = true;
    return *this;
  }
  // Scene references are checked through the game's asset catalog of the sprites.
  HeadlessGame& WithCatalog() {
    useCatalog_ = true;
    return *this;
  }
  // The local advertising service behaving as `config` says, installed as the app installs it.
  HeadlessGame& WithAds(engine::ads::LocalAdConfig config = {}) {
    useAds_ = true;
    adConfig_ = config;
    return *this;
  }

  // (Re)makes the engine from what is set now; no scene is loaded yet.
  void Build() {
    engine.reset();
    ads.reset();
    catalog.reset();
    templates = std::make_unique<engine::Templates>(templatesDir_);
    sprites = spritesDir_.empty() ? nullptr
                                  : std::make_unique<engine::render::SpriteLibrary>(spritesDir_);
    catalog = useCatalog_ && sprites ? std::make_unique<engine::render::GameAssetCatalog>(*sprites)
                                     : nullptr;
    if (useAds_)
      ads = std::make_unique<engine::ads::AdSystem>(settings, &log, useStore_ ? &store : nullptr,
                                                    adConfig_);
    engine::Services s;
    s.log = &log;
    s.random = &random;
    s.templates = templates.get();
    s.sprites = sprites.get();
    s.assets = catalog.get();
    s.input = &input;
    s.display = &display;
    s.platform = platform.get();
    if (useSettings_) s.settings = &settings;
    if (useStore_) s.store = &store;
    if (useAudio_) s.audio = &audio;
    if (ads) s.ads = &ads->service();
    engine = std::make_unique<engine::Engine>(s, scenesDir_);
    app::InstallSystems(*engine);
    if (ads) ads->Install(*engine);
  }

  // Loads the scene (building the engine first if there is none): its load steps run now, its
  // start steps in the first frame.
  void Open(const std::string& scene) {
    if (!engine) Build();
    engine->Start(scene);
  }

  // --- Running.

  // Input for the frames to come, in the recorded-input format, counted from the next frame.
  void Script(const std::string& text) {
    script = std::make_unique<engine::input::ScriptedInput>(text, "test script");
  }
  // Back to input set by hand, starting from none.
  void StopScript() {
    script.reset();
    input = engine::input::InputState{};
  }

  // One frame as the app runs it. Keys that went down and touches set by hand count for that
  // frame only.
  void Frame(float dt = kFrame) {
    if (useAudio_) audio.SetFrame(static_cast<int>(engine->frameCount()) + 1);
    if (script) input = script->Poll();
    if (ads) app::AdInput(*ads, *engine, input);
    app::BeforeFrame(*engine, input);
    engine->RunFrame(dt);
    app::AfterFrame(*engine);
    if (useAudio_) audio.Update(dt);
    input.keysDown.reset();
    input.touches.clear();
  }
  void Frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) Frame(dt);
  }
  // Frames until `seconds` of real time have passed.
  void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }
  // Frames until `done` holds after one; the number of frames it took, or -1 past `limit`.
  template <class F>
  int FramesUntil(F done, int limit = 2000) {
    for (int i = 1; i <= limit; ++i) {
      Frame();
      if (done()) return i;
    }
    return -1;
  }

  // A finger down on the middle of the interface element at `path`, and up again the next frame.
  void Tap(const std::string& path) {
    const engine::Rect r = CanvasRect(path);
    const engine::Vec2 at{r.x + r.w / 2, r.y + r.h / 2};
    input.touches.push_back({0, at, engine::input::Phase::Began});
    Frame();
    input.touches.push_back({0, at, engine::input::Phase::Ended});
    Frame();
  }

  // --- Looking.

  engine::World& world() { return engine->world(); }
  engine::Time& time() { return engine->time(); }
  std::string Scene() const { return engine->ActiveSceneName(); }
  const std::string& DataDir() const { return platform->DataDir(); }

  // The object at `path` from the scene's root ("Grid/BrickMap").
  engine::Object& Find(const std::string& path) {
    engine::Object* o = world().FindByPath(path);
    if (!o) throw std::runtime_error("the scene has no object " + path);
    return *o;
  }
  // The first object of that name, wherever it hangs.
  engine::Object& Named(const std::string& name) {
    engine::Object* o = world().Find(name);
    if (!o) throw std::runtime_error("the scene has no object named " + name);
    return *o;
  }
  template <class T>
  T& Get(const std::string& path) {
    T* c = Find(path).Get<T>();
    if (!c) throw std::runtime_error(path + " has no " + T::kKind);
    return *c;
  }
  // Where the interface element at `path` lies on the canvas.
  engine::Rect CanvasRect(const std::string& path) {
    return Get<engine::ui::RectTransform>(path).CanvasRect(display.CanvasSize());
  }
  // The scene's one component of a kind.
  template <class T>
  T& Only() {
    T* c = world().FindOfKind<T>();
    if (!c) throw std::runtime_error(std::string("the scene has no ") + T::kKind);
    return *c;
  }

  // --- The services, in reach of the tests (declared before the engine, which goes first).
  engine::Log log = engine::Log::Capturing();
  engine::Random random{1};
  engine::MemoryStore store;
  engine::audio::RecordingAudio audio;
  engine::ProjectSettings settings;
  engine::input::InputState input;
  engine::Display display;  // 16:9 unless a test gives it another output
  std::unique_ptr<TestPlatform> platform;
  std::unique_ptr<engine::Templates> templates;
  std::unique_ptr<engine::render::SpriteLibrary> sprites;
  std::unique_ptr<engine::render::GameAssetCatalog> catalog;
  std::unique_ptr<engine::ads::AdSystem> ads;
  std::unique_ptr<engine::input::ScriptedInput> script;
  std::unique_ptr<engine::Engine> engine;

 private:
  std::string scenesDir_, templatesDir_, spritesDir_;
  bool useSettings_ = false, useStore_ = false, useAudio_ = false, useCatalog_ = false;
  bool useAds_ = false;
  engine::ads::LocalAdConfig adConfig_;
};

}  // namespace testsupport

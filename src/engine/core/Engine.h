#pragma once
// The frame loop. One call of RunFrame is one frame, in this order:
//   1. the clocks advance (game time = real time x time scale, a stall clamped to a third of a
//   second);
//   2. the beforeFrame hook runs, then pending start steps (every behaviour created since the
//      last frame);
//   3. physics steps of 0.02 s of game time while the accumulator holds one (none at time scale 0),
//      each followed by its contact handlers and then the sequences waiting for a physics step;
//      start steps of objects created by them;
//   4. every active behaviour's per-frame step;
//   5. sequences waiting one frame, then elapsed game-time waits, then elapsed real-time waits;
//   6. timed destroys come due; objects marked for destruction go; an asked-for scene load
//      replaces the scene (its load steps now, its start steps at step 2 of the next frame),
//      unless the game is suspended (see suspended()).
// Drawing is the caller's, after RunFrame.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Platform.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

class Engine : public SceneControl {
 public:
  // Per-scene systems the app plugs in (physics lives outside the object model's core files).
  struct Systems {
    // A fresh world was created and is about to be filled.
    std::function<void(World&)> sceneCreated;
    // Take one physics step of `dt` and deliver its contact events.
    std::function<void(World&, float dt)> physicsStep;
    // The world is about to be destroyed.
    std::function<void(World&)> sceneDestroying;
    // At the start of every frame, before the start steps: work that other threads handed over
    // (the advertising service's answers) reaches the game here.
    std::function<void(World&)> beforeFrame;
    // Whether something the platform shows covers the game now (a full-screen advertisement):
    // asked before every frame and before a scene switch.
    std::function<bool()> covering;
  };

  Engine(Services services, std::string scenesDir);
  ~Engine() override;

  Services& services() { return services_; }
  Time& time() { return time_; }
  Systems& systems() { return systems_; }
  World& world() { return *world_; }
  bool hasWorld() const { return world_ != nullptr; }

  // Loads the first scene at once (no frame runs before it). Throws SceneError.
  void Start(const std::string& sceneName);
  void RunFrame(float realSeconds);
  uint64_t frameCount() const { return time_.frameCount(); }

  // The app is in the background and the game could not pause itself there.
  void SetInBackground(bool inBackground);
  // While the game is covered (see Systems::covering) or in the background, it stands as a phone
  // suspends an app: game time is held at 0 (a time scale set meanwhile takes effect after), the
  // sound is held, and a scene load asked for waits for the end, happening at the end of the frame
  // in which it ends. Real-time waits go on.
  bool suspended() const { return suspension_.on; }

  // SceneControl
  void LoadScene(const std::string& name) override { pendingScene_ = name; }
  const std::string& ActiveSceneName() const override { return active_; }
  const std::string& PreviousSceneName() const override { return previous_; }
  bool SceneExists(const std::string& name) const override;
  std::string SceneFile(const std::string& name) const { return scenesDir_ + "/" + name + ".json"; }

 private:
  void SwitchScene(const std::string& name);
  // Starts or ends the suspension as the covering and the background say now.
  void UpdateSuspension();
  void OpenScene(const std::string& name);

  Services services_;
  std::string scenesDir_;
  Time time_;
  Systems systems_;
  std::unique_ptr<World> world_;
  std::string active_;
  std::string previous_;
  std::string pendingScene_;
  bool inBackground_ = false;
  struct {
    bool on = false;
    bool soundWasPaused = false;  // the listener's pause when it began, put back at its end
  } suspension_;
};

}  // namespace engine

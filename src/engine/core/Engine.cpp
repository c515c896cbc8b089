#include "engine/core/Engine.h"

#include <filesystem>

#include "engine/audio/AudioDevice.h"
#include "engine/core/SceneLoader.h"
#include "engine/platform/Log.h"

namespace engine {

Engine::Engine(Services services, std::string scenesDir)
    : services_(services), scenesDir_(std::move(scenesDir)) {
  services_.time = &time_;
  services_.scenes = this;
}

Engine::~Engine() {
  if (world_ && systems_.sceneDestroying) systems_.sceneDestroying(*world_);
  world_.reset();
}

bool Engine::SceneExists(const std::string& name) const {
  // Scene names are plain names: nothing that could leave the scenes folder.
  if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
      name.find("..") != std::string::npos)
    return false;
  // Whatever is there is the scene, and is read as one: a file that is no scene (a directory, a
  // device) is refused then, saying why, not taken for a missing one.
  std::error_code ec;
  return std::filesystem::exists(SceneFile(name), ec);
}

void Engine::OpenScene(const std::string& name) {
  world_ = std::make_unique<World>(name, services_, time_.clock());
  active_ = name;
  // The hook gets the world while it is still empty, and the active name is already the new one
  // when the load steps run.
  if (systems_.sceneCreated) systems_.sceneCreated(*world_);
  LoadSceneFile(*world_, SceneFile(name));
  world_->RunPendingLoads();
}

void Engine::Start(const std::string& sceneName) {
  if (!SceneExists(sceneName))
    throw std::runtime_error("no scene named \"" + sceneName + "\" (" + SceneFile(sceneName) + ")");
  previous_.clear();
  OpenScene(sceneName);
}

void Engine::SwitchScene(const std::string& name) {
  std::string target = name;
  if (!SceneExists(target)) {
    // A level number past the last level, or a scene not made yet: say so and go to the menu.
    if (services_.log)
      services_.log->Write("No scene named \"" + name + "\"; going back to \"Entry\".");
    target = "Entry";
    if (!SceneExists(target)) {
      if (services_.log) services_.log->Write("No scene named \"Entry\" either; quitting.");
      if (services_.platform) services_.platform->Quit();
      return;
    }
  }
  if (world_ && systems_.sceneDestroying) systems_.sceneDestroying(*world_);
  world_.reset();
  previous_ = active_;
  OpenScene(target);
}

void Engine::SetInBackground(bool inBackground) {
  inBackground_ = inBackground;
  UpdateSuspension();
}

void Engine::UpdateSuspension() {
  const bool on = inBackground_ || (systems_.covering && systems_.covering());
  // Acting only on a change means the sound's state is noted once per suspension. Noted again on a
  // later frame, it would be the pause set here, and the sound would stay off afterwards.
  if (on == suspension_.on) return;
  suspension_.on = on;
  time_.SetSuspended(on);
  audio::AudioDevice* audio = services_.audio;
  if (!audio) return;
  if (on) {
    suspension_.soundWasPaused = audio->Paused();
    audio->SetPaused(true);
  } else {
    audio->SetPaused(suspension_.soundWasPaused);
  }
}

void Engine::RunFrame(float realSeconds) {
  World* w = world_.get();
  UpdateSuspension();
  time_.BeginFrame(realSeconds);
  if (systems_.beforeFrame) systems_.beforeFrame(*w);
  w->RunPendingStarts();
  while (time_.TakePhysicsStep()) {
    time_.SetInPhysicsStep(true);
    if (systems_.physicsStep) systems_.physicsStep(*w, Time::kFixedStep);
    w->scheduler().ResumePhysicsStep();
    time_.SetInPhysicsStep(false);
  }
  w->RunPendingStarts();
  w->RunUpdates();
  w->scheduler().ResumeFrame();
  w->scheduler().ResumeGameTime();
  w->scheduler().ResumeRealTime();
  w->RunDueDestroys();
  w->EndOfFrame();
  // Asked again because a cover may have appeared or gone during this frame, which decides whether
  // the scene load below may happen.
  UpdateSuspension();
  if (!pendingScene_.empty() && !suspension_.on) {
    const std::string next = std::move(pendingScene_);
    // Cleared before the switch, so that a load asked for by the new scene's load steps stays
    // pending for a later frame.
    pendingScene_.clear();
    SwitchScene(next);
  }
}

}  // namespace engine

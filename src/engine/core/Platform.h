#pragma once
// What the app asks of the platform: leaving, opening a web page, and its private directory.
#include <string>

#include "engine/platform/DataFiles.h"

namespace engine {

class Platform {
 public:
  virtual ~Platform() = default;
  virtual void Quit() = 0;
  virtual bool QuitRequested() const = 0;
  // Whether the app can leave by itself: a page in a browser cannot, so it shows no way to.
  virtual bool CanQuit() const { return true; }
  // Opens the page in the platform's browser; never through a shell.
  virtual void OpenURL(const std::string& url) = 0;
  // The app's private persistent directory.
  virtual const std::string& DataDir() const = 0;
  // Its files that are replaced whole, with what the disk refused to take kept for the run.
  DataFiles& Files() { return files_; }
  const DataFiles& Files() const { return files_; }

 private:
  DataFiles files_;
};

// Scene loading by name; the load happens at the end of the frame.
class SceneControl {
 public:
  virtual ~SceneControl() = default;
  virtual void LoadScene(const std::string& name) = 0;
  virtual const std::string& ActiveSceneName() const = 0;
  // The scene the active one replaced; empty for the first scene of a run.
  virtual const std::string& PreviousSceneName() const = 0;
  // Whether a scene of that name can be loaded (level scenes are files: the last level is the one
  // whose next number names none).
  virtual bool SceneExists(const std::string& name) const = 0;
};

}  // namespace engine

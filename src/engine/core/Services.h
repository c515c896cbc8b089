#pragma once
// The platform services a scene reaches, owned by the engine for the whole run. Behaviours get at
// them through their component (services()), never through globals.
namespace engine {

class Time;
class Random;
class Log;
class KeyValueStore;
class Platform;
class SceneControl;
class Templates;
class AssetCatalog;
struct ProjectSettings;
struct Display;
namespace input {
class InputState;
}
namespace audio {
class AudioDevice;
}
namespace render {
class SpriteLibrary;
}
namespace ads {
class AdService;
}

struct Services {
  Time* time = nullptr;
  Random* random = nullptr;
  Log* log = nullptr;
  KeyValueStore* store = nullptr;
  Platform* platform = nullptr;
  SceneControl* scenes = nullptr;
  Templates* templates = nullptr;
  AssetCatalog* assets = nullptr;
  const ProjectSettings* settings = nullptr;
  const Display* display = nullptr;  // null: a 16:9 screen
  const input::InputState* input = nullptr;
  audio::AudioDevice* audio = nullptr;
  render::SpriteLibrary* sprites = nullptr;
  ads::AdService* ads = nullptr;
};

}  // namespace engine

#include "app/StartFloor.h"

#include <stdexcept>

#include "app/Options.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "mountain/CaveGenerator.h"
#include "player/Player.h"
#include "presentation/CameraMovement.h"

namespace app {

void StartScene(engine::Engine& e, const Options& o) {
  e.Start(o.scene);
  if (!o.startFloor.empty()) PlaceOnStartFloor(e.world(), o.startFloor);
}

std::string NotALevel(engine::World& w, const std::string& option) {
  if (w.FindOfKind<game::CaveGenerator>() && w.FindOfKind<game::Player>()) return "";
  return option + ": the scene \"" + w.sceneName() +
         "\" is no level (it has no level builder and climber)";
}

void PlaceOnStartFloor(engine::World& w, const std::string& floor) {
  if (const std::string why = NotALevel(w, "--start-floor"); !why.empty())
    throw std::runtime_error(why);
  const auto* builder = w.FindOfKind<game::CaveGenerator>();
  game::Player* climber = w.FindOfKind<game::Player>();
  const int32_t count = builder->floorCount;
  int32_t number = count + 1;  // the bonus stage: its entrance stands on the top row
  if (floor != "bonus") {
    number = game::CaveGenerator::IsFloorName(floor) && floor.size() < 6 ? std::stoi(floor) : 0;
    if (number < 1 || number > count)
      throw std::runtime_error("--start-floor: level \"" + w.sceneName() + "\" has floors 1 to " +
                               std::to_string(count) + " and the bonus stage (\"bonus\"), not \"" +
                               floor + "\"");
  }

  // Floors are whole floor heights apart, so the climber stands on floor F as it stood on floor 1.
  const float rise =
      game::CaveGenerator::FloorHeight(number - 1) - game::CaveGenerator::FloorHeight(0);
  engine::Object& body = climber->object();
  body.SetPosition(body.Position() + engine::Vec3{0, rise, 0});
  // The floor it last stood on; standing in the floor's trigger says the same from the first step.
  climber->floorNo = number > count ? count : number;

  // The view as the climb would have left it: at the floor line of the floor, never lower.
  engine::render::Camera* camera = engine::render::Camera::Main(w);
  auto* follow = camera ? camera->object().Get<game::CameraMovement>() : nullptr;
  if (!follow) return;
  follow->currentY = camera->object().Position().y;
  engine::Vec3 goal;
  if (follow->Goal(climber->floorNo, goal)) camera->object().SetPosition(goal);
}

}  // namespace app

#include "presentation/CanvasManager.h"

namespace game {

int32_t CanvasManager::score = 0;
bool CanvasManager::winnerBonus = false;

}  // namespace game

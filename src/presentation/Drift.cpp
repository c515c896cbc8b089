#include "presentation/Drift.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Kinds.h"
#include "engine/core/Object.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"
#include "flow/PlayerPrefs.h"

FP_REGISTER_KIND(game::Drift)

namespace game {

namespace {

constexpr float kPixel = 0.01f;  // one world pixel at the standard view

// `v` brought into [-size/2, size/2).
float Wrap(float v, float size) {
  if (size <= 0) return v;
  return v - size * std::floor(v / size + 0.5f);
}

float Snap(float v) {
  return std::round(v / kPixel) * kPixel;
}

}  // namespace

void Drift::Start() {
  // The player's reduced-motion switch (or the system's wish) holds the scenery still too.
  if (PlayerPrefs::Load(services()).ReducedMotion(services())) still = true;
  starts_.clear();
  for (engine::Object* child : object().children()) {
    const engine::Vec3 p = child->localPosition();
    starts_.push_back({p.x, p.y});
  }
  Place();
}

void Drift::Update() {
  if (still) return;
  time += services().time->deltaTime();
  Place();
}

double Drift::SecondsToNextMove() const {
  if (still || !(rate > 0)) return std::numeric_limits<double>::infinity();
  // A millisecond past the move, so that the frame woken for it finds it due.
  const double next = (static_cast<double>(step_) + 1) / static_cast<double>(rate);
  return std::max(0.0, next - static_cast<double>(time)) + 0.001;
}

void Drift::Place() {
  const int step = rate > 0 ? static_cast<int>(std::floor(time * rate)) : -2;
  if (step == step_ && step != -2) return;
  step_ = step;
  const float t = rate > 0 ? static_cast<float>(step) / rate : time;
  const auto& children = object().children();
  for (size_t i = 0; i < children.size() && i < starts_.size(); ++i) {
    // Five speeds in turn, from (1 - spread) to (1 + spread) of the velocity, and a swing whose
    // phase differs child by child.
    const float k = 1 + spread * (static_cast<float>(i % 5) - 2) / 2;
    const float phase = static_cast<float>(i) * 2.39996f;
    const float swing = sway != 0 ? sway * std::sin(t * 1.7f + phase) : 0;
    const float x = Wrap(starts_[i].x + velocity.x * k * t + swing, area.x);
    const float y = Wrap(starts_[i].y + velocity.y * k * t, area.y);
    const engine::Vec3 p = children[i]->localPosition();
    children[i]->SetLocalPosition({Snap(x), Snap(y), p.z});
  }
}

}  // namespace game

/*
 * Evaluates a cubic curve from where its control points stand at the time of the call, so moving
 * one changes the next guide sampled.
 */
#include "creatures/BezierRoute.h"

#include "engine/core/Kinds.h"
#include "engine/core/Object.h"

FP_REGISTER_KIND(game::BezierRoute)

namespace game {

engine::Vec2 BezierRoute::CurvePoint(engine::Vec2 p0, engine::Vec2 p1, engine::Vec2 p2,
                                     engine::Vec2 p3, float t) {
  const float u = 1 - t;
  // The weights sum to 1: at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
  const float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
  return {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y};
}

std::vector<engine::Vec2> BezierRoute::SampleGuide() {
  std::vector<engine::Vec2> points;
  if (controlPoints.size() < 4) return points;
  engine::Vec2 p[4];
  for (size_t i = 0; i < 4; ++i) {
    // One empty handle ends the call before any sampling, so guidePosition keeps its old value.
    if (!controlPoints[i]) return points;
    p[i] = controlPoints[i]->Position().xy();
  }
  for (float t = 0; t <= 1; t += kGuideStep) {
    guidePosition = CurvePoint(p[0], p[1], p[2], p[3], t);
    points.push_back(guidePosition);
  }
  return points;
}

}  // namespace game

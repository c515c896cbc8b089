#pragma once
// One leg of a route bird's circuit: a cubic curve through four control points (the route
// object's first four children, in order). The level author's guide samples it so the flown path
// can be seen.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace game {

class BezierRoute : public engine::Behaviour {
  FP_KIND(BezierRoute)
 public:
  std::vector<engine::ObjectHandle> controlPoints;  // p0 to p3
  engine::Vec2 guidePosition;                       // the last guide point sampled

  static constexpr float kGuideStep = 0.05f;
  static constexpr float kGuideRadius = 0.025f;  // of the dot drawn at each guide point

  void Fields(engine::FieldVisitor& v) override {
    v("controlPoints", controlPoints);
    v("guidePosition", guidePosition);
  }

  // The point at parameter t of the curve p0..p3 (not clamped: t past 1 runs on beyond p3).
  static engine::Vec2 CurvePoint(engine::Vec2 p0, engine::Vec2 p1, engine::Vec2 p2, engine::Vec2 p3,
                                 float t);

  // The guide: t from 0 in steps of 0.05 while t <= 1, summed in single precision, so twenty
  // points from t = 0 to 0.95 (the end point itself is not among them). Each is stored in
  // guidePosition as it is sampled. Empty without four control points.
  std::vector<engine::Vec2> SampleGuide();
};

}  // namespace game

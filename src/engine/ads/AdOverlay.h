#pragma once
// What the screen shows while an advertisement of the local service is up: a full-screen panel of
// our own with a close button and, for a rewarded advertisement, the seconds until the reward is
// earned. Plain data; the app draws it and routes the close.
#include "engine/ads/AdTypes.h"
#include "engine/core/Math.h"

namespace engine::ads {

struct AdOverlay {
  bool active = false;
  AdKind kind = AdKind::Interstitial;
  // Rewarded: seconds still to watch before the reward is earned (0 once earned). Interstitial: 0.
  double secondsLeft = 0;
  bool rewardEarned() const { return kind == AdKind::Rewarded && secondsLeft <= 0; }
};

// The close button on an interface canvas of `canvasSize` (origin bottom-left): in the top-right
// corner, so it stays on screen whatever the screen's shape.
inline Rect AdCloseButton(Vec2 canvasSize) {
  constexpr float kSide = 140, kMargin = 40;
  return {canvasSize.x - kMargin - kSide, canvasSize.y - kMargin - kSide, kSide, kSide};
}

}  // namespace engine::ads

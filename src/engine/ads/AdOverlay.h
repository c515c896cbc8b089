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

// The close button, on the 1920 x 1080 interface canvas (origin bottom-left): the top-right corner.
inline constexpr Rect kAdCloseButton{1920.0f - 40.0f - 140.0f, 1080.0f - 40.0f - 140.0f, 140.0f,
                                     140.0f};

}  // namespace engine::ads

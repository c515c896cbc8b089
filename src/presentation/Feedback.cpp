#include "presentation/Feedback.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Kinds.h"
#include "engine/core/Object.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "flow/PlayerPrefs.h"
#include "player/Player.h"
#include "presentation/CanvasManager.h"
#include "presentation/SoundManager.h"

FP_REGISTER_KIND(game::Feedback)

namespace game {

using engine::Vec2;
using engine::render::EffectSprite;

namespace {

// Over the climber, the creatures and the bricks; under the interface, which is drawn apart.
constexpr int kSortingOrder = 40;
// The points' glyphs: 6x8 pixels of the font, drawn at this scale.
constexpr float kGlyphScale = 1.0f, kGlyphWidth = 0.06f * kGlyphScale;
constexpr float kPointsRise = 0.22f, kDustDrift = 0.09f;
constexpr float kPi = 3.14159265f;

}  // namespace

void Feedback::Fields(engine::FieldVisitor& v) {
  v("dust", dust);
  v("flash", flash);
  v("font", font);
  v("pointsColor", pointsColor);
  v("outlineColor", outlineColor);
  v("shakeSize", shakeSize);
  v("reducedMotion", reducedMotion);
}

void Feedback::Start() {
  player = world().FindOfKind<Player>();
  sound = world().FindOfKind<SoundManager>();
  effects = object().Get<engine::render::Effects>();
  reducedMotion = PlayerPrefs::Load(services()).ReducedMotion(services());
}

void Feedback::Update() {
  const engine::Time& time = *services().time;
  Age(dust_, time.deltaTime(), kDustTime);
  Age(points_, time.deltaTime(), kPointsTime);
  Age(flashes_, time.deltaTime(), kFlashTime);
  shakeAge_ += time.unscaledDeltaTime();
  Notice();
  Draw();
}

void Feedback::Age(std::vector<Mark>& marks, float dt, float life) {
  for (Mark& m : marks) m.age += dt;
  marks.erase(
      std::remove_if(marks.begin(), marks.end(), [&](const Mark& m) { return m.age >= life; }),
      marks.end());
}

// What changed in the climber's world since the last frame.
void Feedback::Notice() {
  if (!player) return;
  const Player& p = *player;
  const int32_t hits = sound ? sound->hammerHits : 0;
  if (!watching_) {
    watching_ = true;
    wasGrounded_ = p.grounded;
    wasDamaged_ = p.isDamaged;
    lastScore_ = CanvasManager::score;
    lastHits_ = hits;
    lastBricks_ = p.brickCount;
    return;
  }
  const engine::Rect body = p.collider ? p.collider->Bounds() : engine::Rect{};
  const Vec2 head{body.Center().x, body.MaxY() + 0.04f};
  Vec2 hammer = head;
  if (p.hammerCol) hammer = p.hammerCol->Bounds().Center();

  if (p.grounded && !wasGrounded_ && airFrames_ >= kDustAirFrames && !p.isDamaged) {
    for (int32_t side : {-1, 1}) dust_.push_back({{body.Center().x, body.MinY()}, 0, side});
  }
  airFrames_ = p.grounded ? 0 : airFrames_ + 1;
  wasGrounded_ = p.grounded;

  if (hits != lastHits_) flashes_.push_back({hammer, 0, 0});
  const int32_t gained = CanvasManager::score - lastScore_;
  if (gained > 0) {
    // A brick pays above the head, a blow at the hammer, the rest (the item, the bird) on the
    // climber.
    const Vec2 at = p.brickCount != lastBricks_ ? head
                    : hits != lastHits_         ? hammer
                                                : Vec2{body.Center().x, body.MaxY()};
    points_.push_back({at, 0, gained});
  }
  lastScore_ = CanvasManager::score;
  lastHits_ = hits;
  lastBricks_ = p.brickCount;

  if (p.isDamaged && !wasDamaged_) shakeAge_ = 0;
  wasDamaged_ = p.isDamaged;
}

void Feedback::Draw() {
  if (!effects) return;
  effects->sprites.clear();
  for (const Mark& m : dust_) {
    if (dust.empty()) break;
    const float t = m.age / kDustTime;
    const size_t frame = std::min(dust.size() - 1, static_cast<size_t>(t * dust.size()));
    const float eased = 1 - (1 - t) * (1 - t);
    EffectSprite s{dust[frame].path,
                   {m.at.x + static_cast<float>(m.points) * (0.03f + kDustDrift * eased), m.at.y},
                   {static_cast<float>(m.points), 1},
                   {1, 1, 1, 1 - t * t},
                   kSortingOrder};
    effects->sprites.push_back(s);
  }
  for (const Mark& m : flashes_) {
    const float t = m.age / kFlashTime;
    effects->sprites.push_back(
        {flash.path, m.at, {1 + t, 1 + t}, {1, 1, 1, 1 - t}, kSortingOrder + 1});
  }
  for (const Mark& m : points_) DrawPoints(m);

  effects->nudge = {};
  if (!reducedMotion && shakeAge_ < kShakeTime) {
    // Two quick wobbles at unrelated rates, dying away: the same at every death, and from no
    // random numbers.
    const float strength = shakeSize * (1 - shakeAge_ / kShakeTime);
    effects->nudge = {strength * std::sin(shakeAge_ * 2 * kPi * 23),
                      strength * std::cos(shakeAge_ * 2 * kPi * 17)};
  }
}

void Feedback::DrawPoints(const Mark& m) {
  const std::string text = "+" + std::to_string(m.points);
  const float t = m.age / kPointsTime;
  const float rise = kPointsRise * (1 - (1 - t) * (1 - t));
  // Fully there for the first half, then fading.
  const float alpha = t < 0.5f ? 1 : 1 - (t - 0.5f) * 2;
  const float left = m.at.x - kGlyphWidth * static_cast<float>(text.size()) / 2;
  const float px = 0.01f * kGlyphScale;
  for (size_t i = 0; i < text.size(); ++i) {
    const std::string glyph = font + "/g" + std::to_string(static_cast<int>(text[i]));
    const Vec2 at{left + kGlyphWidth * static_cast<float>(i), m.at.y + rise};
    engine::Color ring = outlineColor;
    ring.a *= alpha;
    for (const Vec2 d : {Vec2{-px, 0}, Vec2{px, 0}, Vec2{0, -px}, Vec2{0, px}})
      effects->sprites.push_back(
          {glyph, at + d, {kGlyphScale, kGlyphScale}, ring, kSortingOrder + 2});
  }
  for (size_t i = 0; i < text.size(); ++i) {
    const std::string glyph = font + "/g" + std::to_string(static_cast<int>(text[i]));
    engine::Color c = pointsColor;
    c.a *= alpha;
    effects->sprites.push_back({glyph,
                                {left + kGlyphWidth * static_cast<float>(i), m.at.y + rise},
                                {kGlyphScale, kGlyphScale},
                                c,
                                kSortingOrder + 3});
  }
}

}  // namespace game

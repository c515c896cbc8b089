/*
 * Paints a loaded level into one tall PNG and draws coloured marks over it. WriteLevelPicture
 * moves the main camera up the level a view at a time, presents each view to an offscreen surface
 * and copies it into its place in the picture. A Frame made from the same scale and edges then
 * turns world positions into picture pixels, and MarkLevel walks the scene's objects and draws
 * through a Marker. The views must come before the marks, and the Marker must be gone before the
 * picture is saved.
 */
#include "app/LevelPicture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <memory>
#include <vector>

#include "app/StartFloor.h"
#include "creatures/BezierRoute.h"
#include "creatures/BigBirdCreator.h"
#include "creatures/Bird.h"
#include "creatures/MonsterController.h"
#include "creatures/PickUps.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Presentation.h"
#include "engine/render/ScreenLayout.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sdl/SdlSurfaceScreen.h"
#include "engine/tiles/TileLayer.h"
#include "engine/tiles/TileMap.h"
#include "mountain/BrickCreator.h"
#include "mountain/LevelReach.h"
#include "mountain/PlatformController.h"
#include "mountain/PlatformCreator.h"
#include "player/Player.h"

namespace app {

namespace {

namespace render = engine::render;

// Output pixels per world-image pixel: the picture is drawn at twice the game's own resolution.
constexpr int kScale = 2;
// The bonus bird flies between these and the middle (BigBirdCreator's entry points).
constexpr float kBigBirdEdge = 1.445f;

struct Colour {
  Uint8 r, g, b, a;
};
constexpr Colour kRoute{255, 40, 200, 255};
constexpr Colour kHandle{255, 170, 235, 255};
constexpr Colour kMonster{255, 40, 40, 255};
constexpr Colour kBird{255, 150, 0, 255};
constexpr Colour kClimber{40, 220, 60, 255};
constexpr Colour kItem{255, 235, 0, 255};
constexpr Colour kIcicle{0, 230, 255, 255};
constexpr Colour kPlatform{255, 255, 255, 255};

// World to picture pixels: x from the left edge, y down from the top.
struct Frame {
  float left = 0, top = 0, ppu = 0;
  // World y grows upward and picture y downward, hence top - p.y. With left -1, top 2 and ppu 100,
  // the point (0.5, 1.5) lands on pixel (150, 50).
  SDL_FPoint At(engine::Vec2 p) const { return {(p.x - left) * ppu, (top - p.y) * ppu}; }
};

// Things the picture shows that the level hides at its start, shown while it is drawn.
class ShownForThePicture {
 public:
  // Pickups are switched on and whatever hangs below the camera is switched off; a pickup below
  // the camera counts as a pickup. The destructor undoes both, so the guard has to live as long as
  // the views are being drawn, and the scene's objects have to outlive it.
  explicit ShownForThePicture(engine::World& w, const engine::Object& camera) {
    for (engine::Object* o : w.objects()) {
      // The countdown's digits ride on the camera and would be drawn in every view.
      bool onCamera = false;
      // The walk starts at the parent and goes up to the root, so a deeply nested child of the
      // camera is found too, while the camera object itself is not counted.
      for (const engine::Object* p = o->parent(); p; p = p->parent()) onCamera |= p == &camera;
      const bool item = o->Get<game::PickUps>() != nullptr;
      if (!onCamera && !item) continue;
      for (const auto& c : o->components())
        if (auto* r = dynamic_cast<render::SpriteRenderer*>(c.get())) {
          // The old state is noted before it is overwritten, because a sprite may have been off
          // already and must not come back on.
          kept_.push_back({r, r->enabled});
          r->enabled = item;
        }
    }
  }
  ~ShownForThePicture() {
    for (auto& [r, enabled] : kept_) r->enabled = enabled;
  }

 private:
  std::vector<std::pair<render::SpriteRenderer*, bool>> kept_;
};

// Draws in world coordinates straight onto a surface it does not own. It owns the software
// renderer, so copying is forbidden: two copies would destroy the same renderer twice.
class Marker {
 public:
  Marker(SDL_Surface* surface, const Frame& frame)
      : renderer_(SDL_CreateSoftwareRenderer(surface)), frame_(frame) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  }
  ~Marker() {
    // SDL may hold drawing commands back in a batch; presenting carries them out on the surface
    // before the renderer goes.
    SDL_RenderPresent(renderer_);
    SDL_DestroyRenderer(renderer_);
  }
  Marker(const Marker&) = delete;
  Marker& operator=(const Marker&) = delete;
  bool ok() const { return renderer_ != nullptr; }

  void Line(engine::Vec2 a, engine::Vec2 b, Colour c) {
    Use(c);
    const SDL_FPoint p = frame_.At(a), q = frame_.At(b);
    // The line is drawn twice shifted sideways and twice shifted up and down, so it gets its
    // thickness whether it runs upright or flat.
    for (float d : {-0.5f, 0.5f}) {  // two pixels wide
      SDL_RenderDrawLineF(renderer_, p.x + d, p.y, q.x + d, q.y);
      SDL_RenderDrawLineF(renderer_, p.x, p.y + d, q.x, q.y + d);
    }
  }
  // Fills a circle with one horizontal line per pixel row. With r = 5, the row at dy = 3 reaches
  // sqrt(25 - 9) = 4 pixels to each side.
  void Dot(engine::Vec2 centre, float radius, Colour c) {
    Use(c);
    const SDL_FPoint p = frame_.At(centre);
    // Small radii are raised to 1.5 pixels so that the dot stays visible at the picture's scale.
    const float r = std::max(1.5f, radius * frame_.ppu);
    for (float dy = -r; dy <= r; dy += 1) {
      // Rounding can push r * r - dy * dy just below zero at the rim, and the square root would
      // then be NaN.
      const float dx = std::sqrt(std::max(0.0f, r * r - dy * dy));
      SDL_RenderDrawLineF(renderer_, p.x - dx, p.y + dy, p.x + dx, p.y + dy);
    }
  }
  void Box(const engine::Rect& r, Colour c) {
    Line({r.MinX(), r.MinY()}, {r.MaxX(), r.MinY()}, c);
    Line({r.MaxX(), r.MinY()}, {r.MaxX(), r.MaxY()}, c);
    Line({r.MaxX(), r.MaxY()}, {r.MinX(), r.MaxY()}, c);
    Line({r.MinX(), r.MaxY()}, {r.MinX(), r.MinY()}, c);
  }
  // Cuts the way into 24 equal pieces and draws the even ones: 0 to 1/24, 2/24 to 3/24 and so on.
  // The last dash ends at 23/24, one gap short of b.
  void Dashes(engine::Vec2 a, engine::Vec2 b, Colour c) {
    const int n = 24;
    for (int i = 0; i < n; i += 2) {
      const float s = static_cast<float>(i) / n, t = static_cast<float>(i + 1) / n;
      Line(a + (b - a) * s, a + (b - a) * t, c);
    }
  }

 private:
  void Use(Colour c) { SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a); }
  SDL_Renderer* renderer_;
  Frame frame_;
};

// The box around every collider of an object and its children.
bool BoundsOf(const engine::Object& o, engine::Rect& out) {
  // Tells the first collider from the later ones. Growing the box from the zeros below would pull
  // the world's origin into it. Without a collider the result is false and out is a zero
  // rectangle, so callers test the result first.
  bool any = false;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  std::vector<const engine::Object*> todo{&o};
  while (!todo.empty()) {
    const engine::Object* p = todo.back();
    todo.pop_back();
    for (const auto& c : p->components())
      if (const auto* box = dynamic_cast<const engine::physics::BoxCollider*>(c.get())) {
        const engine::Rect r = box->Bounds();
        x0 = any ? std::min(x0, r.MinX()) : r.MinX();
        y0 = any ? std::min(y0, r.MinY()) : r.MinY();
        x1 = any ? std::max(x1, r.MaxX()) : r.MaxX();
        y1 = any ? std::max(y1, r.MaxY()) : r.MaxY();
        any = true;
      }
    for (const engine::Object* child : p->children()) todo.push_back(child);
  }
  out = {x0, y0, x1 - x0, y1 - y0};
  return any;
}

// Two sources are drawn: the curve comes from the route object's first four children, the guide
// and handles from its controlPoints. Each part is left out when its points are not all there.
void MarkRoute(Marker& m, game::BezierRoute& route) {
  const engine::Object& o = route.object();
  if (o.ChildCount() >= 4) {
    engine::Vec2 p[4];
    for (size_t i = 0; i < 4; ++i) p[i] = o.Child(i)->Position().xy();
    // The curve the bird flies, through its children.
    engine::Vec2 last = p[0];
    // 48 straight pieces stand in for the curve; the last has parameter 48/48 = 1, so the line
    // reaches the curve's end.
    for (int i = 1; i <= 48; ++i) {
      const engine::Vec2 next =
          game::BezierRoute::CurvePoint(p[0], p[1], p[2], p[3], static_cast<float>(i) / 48);
      m.Line(last, next, kRoute);
      last = next;
    }
  }
  // The guide, as the route draws it for the author: dots along the curve and the two handles.
  const engine::Vec2 kept = route.guidePosition;
  for (engine::Vec2 g : route.SampleGuide()) m.Dot(g, game::BezierRoute::kGuideRadius, kRoute);
  route.guidePosition = kept;
  if (route.controlPoints.size() >= 4 && route.controlPoints[0] && route.controlPoints[1] &&
      route.controlPoints[2] && route.controlPoints[3]) {
    const auto at = [&](size_t i) { return route.controlPoints[i]->Position().xy(); };
    m.Line(at(0), at(1), kHandle);
    m.Line(at(2), at(3), kHandle);
  }
}

// Where the spawner hangs an icicle for each brick: under it, or under the brick below it.
void MarkIcicles(Marker& m, const engine::tiles::TileMap& bricks) {
  bricks.Layer().ForEachCell([&](const engine::tiles::Cell& c, engine::tiles::TileId) {
    // For a brick in row 5 the dot is measured from the centre of row 4, or of row 3 when row 4
    // holds a brick too, and then lowered by kHangBelow.
    const bool stacked = bricks.HasTile({c.x, c.y - 1, 0});
    const engine::Vec3 centre = bricks.GetCellCenterWorld({c.x, c.y - (stacked ? 2 : 1), 0});
    m.Dot({centre.x, centre.y - game::BrickCreator::kHangBelow}, 0.012f, kIcicle);
  });
}

// The tests are independent of each other, so an object with several of these components gets
// several marks, and later ones cover earlier ones.
void MarkLevel(Marker& m, engine::World& w) {
  for (engine::Object* o : w.objects()) {
    // Objects that are destroyed or inactive, themselves or through a parent, get no mark.
    if (o->destroyed() || !o->ActiveInHierarchy()) continue;
    engine::Rect box;
    if (auto* route = o->Get<game::BezierRoute>()) MarkRoute(m, *route);
    if (o->Get<game::MonsterController>() && BoundsOf(*o, box)) m.Box(box, kMonster);
    if (o->Get<game::Bird>() && BoundsOf(*o, box)) m.Box(box, kBird);
    if (o->Get<game::Player>() && BoundsOf(*o, box)) m.Box(box, kClimber);
    if (o->Get<game::PickUps>() && BoundsOf(*o, box)) m.Box(box, kItem);
    if (o->Get<game::BigBirdCreator>()) {
      // Only the height is taken from the creator object; the line's ends are fixed at the same
      // distance on both sides of x = 0.
      const float y = o->Position().y;
      m.Dashes({-kBigBirdEdge, y}, {kBigBirdEdge, y}, kBird);
    }
    if (const auto* stream = o->Get<game::PlatformCreator>()) {
      // The platforms' way, from their source to where they leave.
      const engine::Vec2 from = o->Position().xy();
      // The direction flag picks the exit; the line stays at the source's height.
      const float exit = stream->moveToRight ? game::PlatformController::kRightExit
                                             : game::PlatformController::kLeftExit;
      m.Dashes(from, {exit, from.y}, kPlatform);
    }
    if (o->Get<game::BrickCreator>())
      if (const auto* bricks = o->Get<engine::tiles::TileMap>()) MarkIcicles(m, *bricks);
  }
}

}  // namespace

// Each failure comes back as a sentence for the caller to report. The checks run before anything
// in the scene is touched.
std::string WriteLevelPicture(engine::World& w, const render::SpriteLibrary& sprites,
                              double gameTime, const std::string& pngFile) {
  if (std::string why = NotALevel(w, "--level-picture"); !why.empty()) return why;
  render::Camera* camera = render::Camera::Main(w);
  const std::optional<game::LevelReach> reach = game::ReachOf(w);
  if (!camera || !reach) return "the scene has no main camera to picture the level with";
  engine::Object& eye = camera->object();
  const engine::Vec3 kept = eye.Position();

  // Views stacked from the bottom, a whole view apart and on whole world pixels, so they join
  // without a seam.
  const render::CameraView look{kept.xy(), camera->orthographicSize};
  // World pixels per unit at this camera size. The scale is used both for placing the views and
  // for the marks' Frame, which keeps the two aligned.
  const float wppu = render::WorldPixelsPerUnit(look);
  const float bottomPx = std::round(reach->bottom * wppu);
  // Rounded up so that the top is covered: a reach of 2.3 view heights takes 3 views. The lower
  // limit of 1 keeps the picture from having no height.
  const int views = std::max(
      1, static_cast<int>(std::ceil((reach->top * wppu - bottomPx) / render::kWorldTargetHeight)));
  const int width = render::kWorldTargetWidth * kScale,
            height = render::kWorldTargetHeight * kScale;
  SDL_Surface* picture =
      SDL_CreateRGBSurfaceWithFormat(0, width, height * views, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!picture) return std::string("cannot make the picture: ") + SDL_GetError();
  // Frees the surface on every return below.
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> own(picture, SDL_FreeSurface);
  {
    engine::sdl::SdlSurfaceScreen view(sprites, width, height);
    const ShownForThePicture shown(w, eye);
    for (int k = 0; k < views; ++k) {
      const float centrePx = bottomPx + render::kWorldTargetHeight * (0.5f + static_cast<float>(k));
      // Only y changes from view to view, so all views share the camera's x, from which frame.left
      // is worked out later.
      eye.SetPosition({kept.x, centrePx / wppu, kept.z});
      render::DrawList list = render::BuildDrawList(w, sprites, gameTime);
      list.ui.clear();  // the HUD belongs to the screen, not the level
      view.Present(list);
      // Copies the pixels as they are; blending would mix them with the empty picture underneath.
      SDL_SetSurfaceBlendMode(view.Surface(), SDL_BLENDMODE_NONE);
      // Views are counted from the bottom but surface rows from the top: with 3 views, view 0 goes
      // to y = 2 * height and view 2 to y = 0.
      SDL_Rect at{0, height * (views - 1 - k), width, height};
      SDL_BlitSurface(view.Surface(), nullptr, picture, &at);
    }
    eye.SetPosition(kept);
  }

  Frame frame;
  frame.ppu = wppu * kScale;
  frame.left = kept.x - static_cast<float>(render::kWorldTargetWidth) / 2 / wppu;
  // The world height of the picture's first row. It comes from the whole number of views, not from
  // reach->top, since the last view may extend past the reach.
  frame.top = (bottomPx + static_cast<float>(render::kWorldTargetHeight * views)) / wppu;
  {
    // The inner block ends the Marker's life, and with it the drawing, before the surface is
    // saved.
    Marker marker(picture, frame);
    if (!marker.ok()) return std::string("cannot draw on the picture: ") + SDL_GetError();
    MarkLevel(marker, w);
  }
  if (IMG_SavePNG(picture, pngFile.c_str()) != 0)
    return "cannot write " + pngFile + ": " + IMG_GetError();
  return "";
}

}  // namespace app

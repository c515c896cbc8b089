#include "presentation/Hint.h"

#include "engine/core/KindList.h"
#include "engine/core/Kinds.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/KeyRouter.h"
#include "flow/PlayerPrefs.h"
#include "player/Player.h"

FP_REGISTER_KIND(game::Hint)

namespace game {

namespace {

void Show(engine::ObjectHandle& o, bool on) {
  if (o && o->activeSelf() != on) o->SetActive(on);
}

}  // namespace

void Hint::Fields(engine::FieldVisitor& v) {
  v("topic", topic);
  v("after", after);
  v("sign", sign);
  v("keys", keys);
  v("touch", touch);
  v("pad", pad);
  v("besideClimber", besideClimber);
  v("learned", learned);
  v("shown", shown);
}

void Hint::Start() {
  player = world().FindOfKind<Player>();
  const PlayerPrefs prefs = PlayerPrefs::Load(services());
  learned = prefs.learned.count(topic) > 0;
  afterLearned_ = after.empty() || prefs.learned.count(after) > 0;
  Update();
}

bool Hint::Made() const {
  if (!player) return false;
  if (topic == "jump") return player->brickCount > 0;
  if (topic == "climb") return firstFloor_ > 0 && player->floorNo > firstFloor_;
  if (topic == "hammer") return player->attacking;
  return false;
}

void Hint::PlaceBesideClimber() {
  if (placed_ || besideClimber <= 0 || !player) return;
  placed_ = true;
  const float x = player->object().Position().x;
  engine::Vec3 at = object().Position();
  at.x = x > 0 ? x - besideClimber : x + besideClimber;
  object().SetPosition(at);
}

void Hint::Update() {
  if (player && firstFloor_ == 0) firstFloor_ = player->floorNo;
  if (!learned && Made()) {
    learned = true;
    PlayerPrefs prefs = PlayerPrefs::Load(services());
    if (prefs.learned.insert(topic).second) PlayerPrefs::Save(services(), prefs);
  }
  bool ready = !learned;
  if (ready && !after.empty() && !afterLearned_) {
    // The sign before it, in this scene, says when its move is made.
    for (const Hint* h : engine::KindList<Hint>::Of(world()))
      if (h->topic == after && h->learned) afterLearned_ = true;
    ready = afterLearned_;
  }
  if (ready && !shown) PlaceBesideClimber();
  shown = ready;
  Show(sign, shown);
  const bool byKeys = engine::ui::FocusShown(world());
  // A sign with no pad picture names the keys to a pad player too.
  const bool byPad = byKeys && pad && engine::ui::PadShown(world());
  Show(keys, shown && byKeys && !byPad);
  Show(pad, shown && byPad);
  Show(touch, shown && !byKeys);
}

}  // namespace game

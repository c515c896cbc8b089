#pragma once
// The heads-up display of a level: the mountain label, the marks of tries, the touch buttons, pause
// and the sound switch. It owns two process-wide values and the touch commands the climber reads.
// The touch buttons show only to a player who plays by touch; the pause button always shows.
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "flow/SaveManager.h"

namespace game {

class CanvasManager : public engine::Behaviour {
  FP_KIND(CanvasManager)
 public:
  using Rect = engine::Ref<engine::ui::RectTransform>;

  // The running game score.
  static int32_t score;
  // The bonus bird was caught in this level.
  static bool winnerBonus;

  // The four touch buttons (children 2 to 5) and the picture of each (its child 0).
  Rect leftDirR, rightDirR, jumpR, hitR;
  Rect leftDirImg, rightDirImg, jumpImg, hitImg;
  Rect pauseR;  // child 6
  engine::Ref<SaveManager> save;

  // Touch commands, one set per level scene.
  int32_t direction = 0;       // -1 left, 0 none, +1 right
  bool buttonPressed = false;  // a direction button is held
  bool jump = false;           // a jump was asked for and not yet made
  bool canJump = false;        // the climber stands on ground
  bool hit = false;            // a hammer swing was asked for

  engine::Ref<engine::ui::TextLabel> levelText;
  engine::Ref<engine::ui::Image> life1, life0;
  bool paused = false;
  engine::ObjectHandle pausePanel;
  engine::Ref<engine::ui::Button> soundButton;
  engine::SpriteRef onSprite, onSpritePressed, offSprite, offSpritePressed;
  // The running score beside the marks of tries, "SCORE " and `score`, kept up every frame.
  engine::Ref<engine::ui::TextLabel> scoreText;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  bool Call(const std::string& op) override;

  // Operations bound to the display's buttons.
  void DirRight();
  void DirLeft();
  void DirExit();
  void JumpButton();
  void HitButton();
  void Pause();
  void UnPause();
  void Options();
  void Exit();

 private:
  void LayOutButtons();
  // Pausing is allowed now (not on the last try, nor once the level is won or its countdown out).
  bool MayPause() const;
  // The pause button full and live when pausing is allowed, dimmed and dead when it is refused.
  void ShowPauseAllowed(bool allowed);
  // The four touch buttons' pictures, shown to a player who plays by touch (see the definition).
  void ShowTouchButtons();
  // The sound switch's pictures for sound on or off.
  void ShowSoundSwitch(bool on);
  int32_t shownScore_ = 0;  // what scoreText shows
};

}  // namespace game

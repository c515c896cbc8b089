#pragma once
// The tally's sky and ridges are those of the mountain just played, so the tally reads as that
// mountain's own end: on the main camera, it gives the camera's background and its sky's top the
// colours listed for the scene the tally replaced, and the ridges' renderers that scene's
// pictures. Opened after any other scene (or by itself) the tally keeps the look it was made with.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

class TallyScenery : public engine::Behaviour {
  FP_KIND(TallyScenery)
 public:
  // The level scenes whose look is known, by name; each list below has one entry for each.
  std::vector<std::string> scenes;
  // Their sky at the bottom of the view (the camera's background) and at its top.
  std::vector<engine::Color> bottoms;
  std::vector<engine::Color> tops;
  // Their far ridges and their foothills.
  std::vector<engine::SpriteRef> farPictures;
  std::vector<engine::SpriteRef> nearPictures;
  // The tally's renderers that show the far ridges and the foothills.
  std::vector<engine::ObjectHandle> far;
  std::vector<engine::ObjectHandle> near;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
};

}  // namespace game

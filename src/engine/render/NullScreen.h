#pragma once
// A screen that draws nothing, for headless runs. It keeps the last frame it was given so tests
// can look at what the game would have drawn.
#include "engine/render/Screen.h"

namespace engine::render {

class NullScreen : public Screen {
 public:
  explicit NullScreen(Vec2 outputSize = {1068, 600}) : size_(outputSize) {}

  void Present(const DrawList& list) override {
    last_ = list;
    ++frames_;
  }
  bool SaveScreenshot(const std::string&) override { return false; }
  Vec2 OutputSize() const override { return size_; }

  void SetOutputSize(Vec2 size) { size_ = size; }
  const DrawList& LastFrame() const { return last_; }
  int FramesPresented() const { return frames_; }

 private:
  Vec2 size_;
  DrawList last_;
  int frames_ = 0;
};

}  // namespace engine::render

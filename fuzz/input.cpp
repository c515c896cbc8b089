// The recorded-input reader: a script is read or refused with a line, never more; a read one
// plays out frame by frame.
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "engine/input/ScriptedInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    engine::input::ScriptedInput input(std::string_view(reinterpret_cast<const char*>(data), size),
                                       "fuzz");
    // Frames are given one by one up to the last event (bounded, so a huge frame number costs
    // nothing but a skip).
    for (int i = 0; i < 64 && !input.Finished(); ++i) input.Poll();
  } catch (const std::runtime_error&) {
  }
  return 0;
}

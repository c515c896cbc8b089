#pragma once
// The app's private files that are replaced whole (the save). A replacement the disk refuses (it
// is full, or fails) is kept here and read back in the file's place, so the game goes on with
// what it meant to write and loses nothing of it while it runs; Retry() writes what is kept.
// The file on disk keeps its last whole content meanwhile: it is never torn or emptied.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class DataFiles {
 public:
  struct Refusal {
    std::string why;        // the writer's reason, naming the file
    bool diskFull = false;  // the disk (or the player's quota of it) is full
  };

  // Replaces path's content with bytes (WriteFileAtomically); gives the refusal when it fails,
  // the bytes then being kept for path in place of any kept before.
  std::optional<Refusal> Replace(const std::string& path, std::vector<uint8_t> bytes);
  // What path holds as far as the game knows: the bytes kept for it, else the file's own (none
  // as ReadWholeFile gives none).
  std::optional<std::vector<uint8_t>> Read(const std::string& path, size_t maxBytes) const;
  bool Exists(const std::string& path) const;
  // Lets go of what is kept for path: the file was removed or written by other means.
  void Forget(const std::string& path);

  // Writes each kept content again; gives the paths written now. The others stay kept, with the
  // reason of this try.
  std::vector<std::string> Retry();
  // The paths whose content is kept, with why their last write failed.
  std::map<std::string, Refusal> Waiting() const;
  // Whether any content is kept, without copying what Waiting() gives (asked every frame).
  bool AnyWaiting() const { return !kept_.empty(); }
  // Every refusal so far, counted: a change says that a write has just failed.
  int refusals() const { return refusals_; }

 private:
  struct Kept {
    std::vector<uint8_t> bytes;
    Refusal refusal;
  };
  std::map<std::string, Kept> kept_;
  int refusals_ = 0;
};

}  // namespace engine

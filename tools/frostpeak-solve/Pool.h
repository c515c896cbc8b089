#pragma once
// The solver's helpers: processes forked once at the start, each with a game of its own (the
// game's process-wide values allow one game per process), that take pieces of work in turn and
// send back their answers. Linux only, like the solver.
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace solve {

class Pool {
 public:
  // Starts `workers` processes; each answers every message with `work` (run in that process).
  Pool(int workers, std::function<std::string(const std::string&)> work);
  ~Pool();
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  // The answers to `jobs`, in their order, the helpers working side by side. Throws
  // std::runtime_error when a helper has died.
  std::vector<std::string> Run(const std::vector<std::string>& jobs);
  int size() const { return static_cast<int>(workers_.size()); }

 private:
  struct Worker {
    pid_t pid = -1;
    int toWorker = -1;
    int fromWorker = -1;
  };
  std::vector<Worker> workers_;
};

}  // namespace solve

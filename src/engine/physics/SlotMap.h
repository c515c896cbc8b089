#pragma once
// A table of values addressed by (index, generation). Freed slots are reused last-freed first, so
// the same sequence of calls always hands out the same indices; each reuse bumps the generation so
// that handles to the old value go stale.
#include <cstdint>
#include <utility>
#include <vector>

namespace engine::physics {

template <class T>
class SlotMap {
 public:
  // Stores the value and returns its index; its generation is GenerationAt(index).
  std::uint32_t Insert(T value) {
    std::uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<std::uint32_t>(slots_.size());
      slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.value = std::move(value);
    slot.alive = true;
    ++slot.generation;
    return index;
  }

  void Erase(std::uint32_t index) {
    Slot& slot = slots_[index];
    slot.alive = false;
    slot.value = T{};
    free_.push_back(index);
  }

  // The live value with this index and generation, or null.
  T* Find(std::uint32_t index, std::uint32_t generation) {
    return Live(index, generation) ? &slots_[index].value : nullptr;
  }
  const T* Find(std::uint32_t index, std::uint32_t generation) const {
    return Live(index, generation) ? &slots_[index].value : nullptr;
  }

  // The value of a slot known to be live.
  T& At(std::uint32_t index) { return slots_[index].value; }
  const T& At(std::uint32_t index) const { return slots_[index].value; }
  std::uint32_t GenerationAt(std::uint32_t index) const { return slots_[index].generation; }
  bool IsLive(std::uint32_t index) const { return index < slots_.size() && slots_[index].alive; }

  // Visits the live values in index order.
  template <class F>
  void ForEach(F&& visit) {
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
      if (slots_[i].alive) visit(i, slots_[i].value);
    }
  }

 private:
  struct Slot {
    T value{};
    std::uint32_t generation = 0;
    bool alive = false;
  };

  bool Live(std::uint32_t index, std::uint32_t generation) const {
    return index < slots_.size() && slots_[index].alive && slots_[index].generation == generation;
  }

  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
};

}  // namespace engine::physics

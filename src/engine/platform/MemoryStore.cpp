#include "engine/platform/MemoryStore.h"

namespace engine {

int MemoryStore::GetInt(const std::string& key) const {
  auto it = values_.find(key);
  return it != values_.end() && it->second.kind == StoreValue::Kind::Int ? it->second.intValue : 0;
}

std::string MemoryStore::GetString(const std::string& key) const {
  auto it = values_.find(key);
  return it != values_.end() && it->second.kind == StoreValue::Kind::Text ? it->second.text : "";
}

void MemoryStore::SetInt(const std::string& key, int value) {
  // Overwriting the whole struct also drops any text the key held before.
  values_[key] = StoreValue{StoreValue::Kind::Int, value, ""};
}

void MemoryStore::SetString(const std::string& key, const std::string& value) {
  values_[key] = StoreValue{StoreValue::Kind::Text, 0, value};
}

bool MemoryStore::HasKey(const std::string& key) const {
  return values_.count(key) != 0;
}

void MemoryStore::DeleteAll() {
  values_.clear();
}

void MemoryStore::DeleteAllBut(const std::string& kept) {
  for (auto it = values_.begin(); it != values_.end();)
    it = it->first == kept ? std::next(it) : values_.erase(it);
}

std::vector<StoreEntry> MemoryStore::Keys() const {
  std::vector<StoreEntry> out;
  out.reserve(values_.size());
  // The map iterates in std::string order, which gives the byte order Keys() promises.
  for (const auto& [key, value] : values_) out.push_back({key, value});
  return out;
}

}  // namespace engine

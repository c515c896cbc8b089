#pragma once
// A key-value store that lives in memory only: for tests and headless runs.
#include <map>

#include "engine/platform/KeyValueStore.h"

namespace engine {

class MemoryStore : public KeyValueStore {
 public:
  int GetInt(const std::string& key) const override;
  std::string GetString(const std::string& key) const override;
  void SetInt(const std::string& key, int value) override;
  void SetString(const std::string& key, const std::string& value) override;
  bool HasKey(const std::string& key) const override;
  void DeleteAll() override;
  void DeleteAllBut(const std::string& kept) override;
  std::vector<StoreEntry> Keys() const override;

 private:
  std::map<std::string, StoreValue> values_;
};

}  // namespace engine

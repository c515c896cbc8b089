#pragma once
// The persistent store of named integers and texts that carries a level's counters to the tally
// and keeps the player's consent answer.
#include <string>
#include <vector>

namespace engine {

struct StoreValue {
  enum class Kind { Int, Text };
  Kind kind = Kind::Int;
  int intValue = 0;
  std::string text;
  friend bool operator==(const StoreValue&, const StoreValue&) = default;
};

struct StoreEntry {
  std::string key;
  StoreValue value;
  friend bool operator==(const StoreEntry&, const StoreEntry&) = default;
};

class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;

  // An absent key, or one holding the other kind of value, reads as 0 / "".
  virtual int GetInt(const std::string& key) const = 0;
  virtual std::string GetString(const std::string& key) const = 0;
  // Setting a key replaces whatever it held, of either kind.
  virtual void SetInt(const std::string& key, int value) = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual bool HasKey(const std::string& key) const = 0;
  virtual void DeleteAll() = 0;
  // Removes every key but `kept`, in one step: a game killed meanwhile leaves the store as it was
  // or with that key alone, never with none (a level's start keeps the consent answer so).
  virtual void DeleteAllBut(const std::string& kept) = 0;
  // Every key with its value, in byte order of the keys (for dumps and checks).
  virtual std::vector<StoreEntry> Keys() const = 0;
};

}  // namespace engine

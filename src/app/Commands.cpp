#include "app/Commands.h"

#include <charconv>
#include <filesystem>
#include <iostream>
#include <map>

#include "app/StateDump.h"
#include "engine/platform/Log.h"
#include "engine/platform/SqliteStore.h"
#include "flow/SaveData.h"

namespace app {

namespace {

// Parses into 64 bits first, so that 2147483648 is read and then refused by the range check
// instead of wrapping. The end pointer must reach the end of the text, which refuses "12x"; an
// empty text fails too. On failure `out` is left alone.
bool ParseInt32(const std::string& text, int32_t& out) {
  int64_t v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || p != text.data() + text.size() || v < INT32_MIN || v > INT32_MAX)
    return false;
  out = static_cast<int32_t>(v);
  return true;
}

int SaveSet(const Options& o, const std::string& dataDir, engine::Log& log) {
  std::map<std::string, int32_t> values;
  for (const auto& a : o.assignments) {
    const size_t eq = a.find('=');
    const std::string key = a.substr(0, eq), value = a.substr(eq + 1);
    int32_t n = 0;
    if (key != "levelNo" && key != "highScore" && key != "score") {
      std::cerr << "frostpeak: save set: unknown field \"" << key
                << "\" (levelNo, highScore, score)\n";
      return 2;
    }
    if (!ParseInt32(value, n)) {
      std::cerr << "frostpeak: save set: " << key << " needs a 32-bit whole number, not \"" << value
                << "\"\n";
      return 2;
    }
    values[key] = n;
  }
  // The map holds a repeated field once, with its last value, so levelNo=1 levelNo=2 score=3 has
  // two entries and is refused. Nothing has been written up to here.
  if (values.size() != 3) {
    std::cerr << "frostpeak: save set needs levelNo=N highScore=N score=N\n";
    return 2;
  }
  game::GameData d{values["levelNo"], values["highScore"], values["score"]};
  // A failed write has written its one line (why, and where) to the log and standard error; the
  // old file is as it was.
  if (!game::SaveData::SaveGame(dataDir, d, log)) return 1;
  std::cout << SaveJson(dataDir).dump(2) << "\n";
  return 0;
}

int StoreSet(const Options& o, engine::KeyValueStore& store) {
  for (const auto& a : o.assignments) {
    // The split is at the first equals sign, so a=b=c gives key "a" and value "b=c".
    const size_t eq = a.find('=');
    const std::string key = a.substr(0, eq);
    std::string value = a.substr(eq + 1);
    if (key.empty()) {
      std::cerr << "frostpeak: store set: empty key in \"" << a << "\"\n";
      return 2;
    }
    int32_t n = 0;
    // The length check keeps a lone quote mark, which is both first and last character, from
    // counting as a quoted text. So "12" in quotes is stored as text and a bare 12 as a number,
    // while a bare 3000000000 does not fit 32 bits and becomes text.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      store.SetString(key, value.substr(1, value.size() - 2));  // quoted: always a text
    } else if (ParseInt32(value, n)) {
      store.SetInt(key, n);
    } else {
      store.SetString(key, value);
    }
  }
  std::cout << StoreJson(store).dump(2) << "\n";
  return 0;
}

}  // namespace

int RunSaveOrStoreCommand(const Options& o, const std::string& dataDir) {
  engine::Log log = o.OnlyShows() ? engine::Log() : engine::Log(dataDir);
  // A store whose file refused the change holds it in memory only: the command says so.
  auto written = [](const engine::SqliteStore& store) {
    if (!store.Behind()) return true;
    std::cerr << "frostpeak: the key-value store could not be written: " << store.BehindWhy()
              << "\n";
    return false;
  };
  switch (o.command) {
    case Options::Command::SaveShow: {
      auto j = SaveJson(dataDir);
      if (j.is_null()) {
        std::cout << (game::SaveData::SaveExists(dataDir) ? "The save file cannot be read.\n"
                                                          : "There is no save file.\n");
        return 1;
      }
      std::cout << j.dump(2) << "\n";
      return 0;
    }
    case Options::Command::SaveSet:
      return SaveSet(o, dataDir, log);
    case Options::Command::SaveReset: {
      std::error_code ec;
      const bool removed = std::filesystem::remove(game::SaveData::SavePath(dataDir), ec);
      if (ec) {
        std::cerr << "frostpeak: save reset: " << ec.message() << "\n";
        return 1;
      }
      std::cout << (removed ? "The save file was removed.\n" : "There was no save file.\n");
      return 0;
    }
    case Options::Command::StoreShow: {
      engine::SqliteStore store(dataDir, &log, engine::SqliteStore::Access::ReadOnly);
      std::cout << StoreJson(store).dump(2) << "\n";
      return 0;
    }
    case Options::Command::StoreSet: {
      engine::SqliteStore store(dataDir, &log);
      const int status = StoreSet(o, store);
      return status == 0 && !written(store) ? 1 : status;
    }
    case Options::Command::StoreClear: {
      engine::SqliteStore store(dataDir, &log);
      store.DeleteAll();
      if (!written(store)) return 1;
      std::cout << "Every key was removed.\n";
      return 0;
    }
    default:
      return 2;
  }
}

}  // namespace app

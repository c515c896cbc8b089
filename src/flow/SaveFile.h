#pragma once
// The bytes of the save file: one GameData record in the MS-NRBF binary stream format (header,
// library, class record with its three Int32 members, end of message).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "flow/GameData.h"

namespace game {

// The library the record's class belongs to, as written into the stream.
inline constexpr const char* kSaveLibraryName =
    "Frostpeak, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// 88 + L bytes, L being the byte length of the library name.
std::vector<uint8_t> EncodeSave(const GameData& data);

// Reads the stream record by record. Gives the record when the root object is a class record
// named "GameData" with Int32 members "levelNo", "highScore" and "score" (in any order, among any
// others), from any library; gives none for anything it cannot read as such a stream.
std::optional<GameData> DecodeSave(const std::vector<uint8_t>& bytes);

}  // namespace game

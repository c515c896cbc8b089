#pragma once
// Writes binary streams of the save format by hand, field by field, so tests can build records the
// game itself never writes: members in another order, other libraries, broken fields.
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

using Bytes = std::vector<uint8_t>;

inline void Append(Bytes& out, const Bytes& more) {
  out.insert(out.end(), more.begin(), more.end());
}

inline Bytes I32(int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  return {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
          static_cast<uint8_t>(u >> 24)};
}

// A length-prefixed string with the shortest length prefix.
inline Bytes Lps(const std::string& s) {
  Bytes out;
  auto n = static_cast<uint32_t>(s.size());
  while (n >= 0x80) {
    out.push_back(static_cast<uint8_t>(n | 0x80));
    n >>= 7;
  }
  out.push_back(static_cast<uint8_t>(n));
  out.insert(out.end(), s.begin(), s.end());
  return out;
}

struct MemberLayout {
  std::string name;
  uint8_t binaryType = 0;  // Primitive
  Bytes additionalInfo;    // e.g. {8} for Int32
  Bytes value;             // raw value bytes, or a whole record for non-primitive members
};

inline MemberLayout Int32Member(const std::string& name, int32_t v) {
  return {name, 0, {8}, I32(v)};
}

// One stream: header, library, records before the class, the class record with its values,
// records after it, then the end record. Each field can be changed before Build().
struct StreamLayout {
  uint8_t headerRecord = 0;
  int32_t rootId = 1;
  int32_t headerId = -1;
  int32_t major = 1;
  int32_t minor = 0;
  int32_t libraryId = 2;
  Bytes libraryName = Lps("Frostpeak, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
  Bytes beforeClass;
  uint8_t classRecord = 5;  // ClassWithMembersAndTypes
  int32_t objectId = 1;
  std::string className = "GameData";
  std::vector<MemberLayout> members = {Int32Member("levelNo", 4), Int32Member("highScore", 900),
                                       Int32Member("score", 250)};
  int32_t classLibraryId = 2;
  Bytes afterClass;
  uint8_t endRecord = 11;

  Bytes Build() const {
    Bytes out{headerRecord};
    for (int32_t v : {rootId, headerId, major, minor}) Append(out, I32(v));
    out.push_back(12);
    Append(out, I32(libraryId));
    Append(out, libraryName);
    Append(out, beforeClass);
    out.push_back(classRecord);
    Append(out, I32(objectId));
    Append(out, Lps(className));
    Append(out, I32(static_cast<int32_t>(members.size())));
    for (const MemberLayout& m : members) Append(out, Lps(m.name));
    for (const MemberLayout& m : members) out.push_back(m.binaryType);
    for (const MemberLayout& m : members) Append(out, m.additionalInfo);
    Append(out, I32(classLibraryId));
    for (const MemberLayout& m : members) Append(out, m.value);
    Append(out, afterClass);
    out.push_back(endRecord);
    return out;
  }
};

}  // namespace testing_support

/*
 * Writes and reads the progress record as a .NET binary serialization stream. EncodeSave puts out
 * one fixed sequence of records; DecodeSave runs a StreamReader, which accepts a wider range of
 * streams but refuses record kinds it does not know. The reader goes through the bytes once,
 * gathering ids, references and class objects, and only at the end record looks for the root
 * object and its three numbers. Any failed read ends the whole attempt with no record, so partly
 * read data never gets out.
 */
#include "flow/SaveFile.h"

#include <array>
#include <set>

namespace game {

namespace {

// Record kinds of the stream format that this reader knows; every other kind is refused.
enum RecordType : uint8_t {
  kSerializedStreamHeader = 0,
  kClassWithMembersAndTypes = 5,
  kBinaryObjectString = 6,
  kMemberPrimitiveTyped = 8,
  kMemberReference = 9,
  kObjectNull = 10,
  kMessageEnd = 11,
  kBinaryLibrary = 12,
};

// How a member is stored. Only the values with extra type information are named; 1, 2, 5 and 6
// pass the range check in ReadClass too and carry none.
enum BinaryType : uint8_t {
  kPrimitive = 0,
  kSystemClass = 3,
  kClass = 4,
  kPrimitiveArray = 7,
};

enum PrimitiveType : uint8_t {
  kBoolean = 1,
  kByte = 2,
  kChar = 3,
  kDecimal = 5,
  kDouble = 6,
  kInt16 = 7,
  kInt32 = 8,
  kInt64 = 9,
  kSByte = 10,
  kSingle = 11,
  kTimeSpan = 12,
  kDateTime = 13,
  kUInt16 = 14,
  kUInt32 = 15,
  kUInt64 = 16,
};

constexpr int32_t kRootId = 1;
constexpr int32_t kLibraryId = 2;
// Written in this order and matched by name in Finish, which fills GameData by position, so the
// order must stay that of GameData's fields.
constexpr std::array<const char*, 3> kMemberNames = {"levelNo", "highScore", "score"};

// ---- Writing ----

void PutU8(std::vector<uint8_t>& out, uint8_t v) {
  out.push_back(v);
}

void PutI32(std::vector<uint8_t>& out, int32_t v) {
  // Unsigned, so the shifts are well defined for negatives. Low byte first: 258 becomes 02 01 00
  // 00, and -1 four FF bytes.
  const auto u = static_cast<uint32_t>(v);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(u >> shift));
}

// The byte count in 7-bit groups, low group first, high bit set on every byte but the last.
void PutString(std::vector<uint8_t>& out, const std::string& s) {
  auto length = static_cast<uint32_t>(s.size());
  // A length of 300 takes two bytes: AC (its low 7 bits, 2C, with the high bit set), then 02.
  while (length >= 0x80) {
    out.push_back(static_cast<uint8_t>(length | 0x80));
    length >>= 7;
  }
  out.push_back(static_cast<uint8_t>(length));
  out.insert(out.end(), s.begin(), s.end());
}

// ---- Reading ----

// Bounds-checked cursor over the bytes: every read either succeeds whole or fails.
class ByteReader {
 public:
  explicit ByteReader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}

  // Each read checks before it moves pos_, so pos_ never passes the end and this can't wrap below
  // zero.
  size_t Remaining() const { return bytes_.size() - pos_; }

  bool U8(uint8_t* out) {
    if (Remaining() < 1) return false;
    *out = bytes_[pos_++];
    return true;
  }

  bool I32(int32_t* out) {
    if (Remaining() < 4) return false;
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(bytes_[pos_ + i]) << (8 * i);
    pos_ += 4;
    *out = static_cast<int32_t>(u);
    return true;
  }

  bool Skip(size_t n) {
    if (Remaining() < n) return false;
    pos_ += n;
    return true;
  }

  // A length of one to five 7-bit groups, at most 2^31 - 1, then that many bytes.
  bool String(std::string* out) {
    uint32_t length = 0;
    for (int i = 0;; ++i) {
      uint8_t b;
      if (i == 5 || !U8(&b)) return false;
      // The fifth group may fill only bits 28 to 30, which keeps the length within 31 bits; the
      // same test refuses a continuation bit there.
      if (i == 4 && b > 0x07) return false;
      length |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
      if ((b & 0x80) == 0) break;
    }
    // Checked before the copy, so a forged length can't ask for memory the input does not back.
    if (length > Remaining()) return false;
    const auto begin = bytes_.begin() + static_cast<std::ptrdiff_t>(pos_);
    out->assign(begin, begin + length);
    pos_ += length;
    return true;
  }

 private:
  // Not a copy: the bytes must outlive the reader.
  const std::vector<uint8_t>& bytes_;
  size_t pos_ = 0;
};

struct Member {
  std::string name;
  uint8_t binaryType = 0;
  uint8_t primitiveType = 0;
  std::optional<int32_t> int32Value;  // set for Int32 primitives once read
};

struct ClassObject {
  int32_t objectId = 0;
  std::string name;
  std::vector<Member> members;
};

// 4 lies inside the range but names no type here, so it is refused.
bool IsValuePrimitive(uint8_t type) {
  return type >= kBoolean && type <= kUInt64 && type != 4;
}

class StreamReader {
 public:
  explicit StreamReader(const std::vector<uint8_t>& bytes) : in_(bytes) {}

  std::optional<GameData> Read() {
    uint8_t type;
    if (!in_.U8(&type) || type != kSerializedStreamHeader || !ReadHeader()) return std::nullopt;
    for (;;) {
      if (!in_.U8(&type)) return std::nullopt;  // no end record
      bool ok = false;
      switch (type) {
        case kMessageEnd:
          return Finish();
        case kBinaryLibrary:
          ok = ReadLibrary();
          break;
        case kClassWithMembersAndTypes:
          ok = ReadClass();
          break;
        case kBinaryObjectString:
          ok = ReadStringObject();
          break;
        default:
          break;
      }
      if (!ok) return std::nullopt;
    }
  }

 private:
  // The values are tested only once all four have been read; the header id may be anything.
  bool ReadHeader() {
    int32_t headerId, major, minor;
    return in_.I32(&rootId_) && in_.I32(&headerId) && in_.I32(&major) && in_.I32(&minor) &&
           rootId_ != 0 && major == 1 && minor == 0;
  }

  bool ReadLibrary() {
    int32_t id;
    std::string name;  // any library: the record is recognised by its class name
    return in_.I32(&id) && in_.String(&name) && libraries_.insert(id).second;
  }

  // Strings and classes share one id space; 0 and an id already taken are refused.
  bool NewObject(int32_t id) { return id != 0 && objects_.insert(id).second; }

  bool ReadStringObject() {
    int32_t id;
    std::string value;
    return in_.I32(&id) && in_.String(&value) && NewObject(id);
  }

  // Reads in stream order: id, name, member count, all names, all types, all extra type
  // information, library id, then the values. The loops over the members can't be merged, as each
  // list is stored whole before the next.
  bool ReadClass() {
    ClassObject object;
    int32_t count;
    if (!in_.I32(&object.objectId) || !in_.String(&object.name) || !in_.I32(&count)) return false;
    // Each member takes at least a name byte and a type byte, which bounds a forged count.
    if (count < 0 || static_cast<size_t>(count) > in_.Remaining() / 2) return false;
    for (int32_t i = 0; i < count; ++i) {
      Member& m = object.members.emplace_back();
      if (!in_.String(&m.name)) return false;
    }
    for (Member& m : object.members) {
      if (!in_.U8(&m.binaryType) || m.binaryType > kPrimitiveArray) return false;
    }
    for (Member& m : object.members) {
      if (!ReadAdditionalInfo(&m)) return false;
    }
    int32_t libraryId;
    if (!in_.I32(&libraryId) || libraries_.count(libraryId) == 0) return false;
    // The id is taken before the members are read, so a string among them can't claim it too.
    if (!NewObject(object.objectId)) return false;
    for (Member& m : object.members) {
      if (!(m.binaryType == kPrimitive ? ReadPrimitive(m.primitiveType, &m.int32Value)
                                       : ReadMemberRecord())) {
        return false;
      }
    }
    classes_.push_back(std::move(object));
    return true;
  }

  bool ReadAdditionalInfo(Member* m) {
    std::string typeName;
    int32_t libraryId;
    switch (m->binaryType) {
      case kPrimitive:
      case kPrimitiveArray:
        return in_.U8(&m->primitiveType) && IsValuePrimitive(m->primitiveType);
      case kSystemClass:
        return in_.String(&typeName);
      case kClass:
        // The library must have been declared earlier in the stream.
        return in_.String(&typeName) && in_.I32(&libraryId) && libraries_.count(libraryId) != 0;
      default:
        return true;  // String, Object and the array kinds carry no extra information
    }
  }

  // A member that is not a primitive is a record of its own. Objects nested in place are beyond
  // what a save file holds and are refused.
  bool ReadMemberRecord() {
    uint8_t type;
    if (!in_.U8(&type)) return false;
    switch (type) {
      case kObjectNull:
        return true;
      case kMemberReference: {
        int32_t idRef;
        if (!in_.I32(&idRef)) return false;
        // Checked in Finish, because the object may come later in the stream.
        references_.push_back(idRef);
        return true;
      }
      case kBinaryObjectString:
        return ReadStringObject();
      case kMemberPrimitiveTyped: {
        uint8_t primitive;
        std::optional<int32_t> ignored;
        return in_.U8(&primitive) && IsValuePrimitive(primitive) &&
               ReadPrimitive(primitive, &ignored);
      }
      default:
        return false;
    }
  }

  // Keeps the value of an Int32 only; other types are stepped over by their stored size, so that
  // the next member is read from the right place.
  bool ReadPrimitive(uint8_t type, std::optional<int32_t>* int32Out) {
    switch (type) {
      case kInt32: {
        int32_t v;
        if (!in_.I32(&v)) return false;
        *int32Out = v;
        return true;
      }
      case kBoolean:
      case kByte:
      case kSByte:
        return in_.Skip(1);
      case kInt16:
      case kUInt16:
        return in_.Skip(2);
      case kSingle:
      case kUInt32:
        return in_.Skip(4);
      case kDouble:
      case kInt64:
      case kTimeSpan:
      case kDateTime:
      case kUInt64:
        return in_.Skip(8);
      case kDecimal: {
        std::string text;
        return in_.String(&text);
      }
      case kChar:
        return SkipUtf8Char();
      default:
        return false;
    }
  }

  // The lead byte tells how many continuation bytes follow: C3 takes one, as in C3 A9. Leads from
  // 80 to C1 and above F4 are refused.
  bool SkipUtf8Char() {
    uint8_t lead;
    if (!in_.U8(&lead)) return false;
    size_t more;
    if (lead < 0x80) {
      more = 0;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      more = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      more = 2;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      more = 3;
    } else {
      return false;
    }
    for (size_t i = 0; i < more; ++i) {
      uint8_t b;
      if (!in_.U8(&b) || (b & 0xC0) != 0x80) return false;
    }
    return true;
  }

  std::optional<GameData> Finish() const {
    for (int32_t ref : references_) {
      if (objects_.count(ref) == 0) return std::nullopt;
    }
    for (const ClassObject& object : classes_) {
      // Object ids are unique, so at most one class matches the root.
      if (object.objectId != rootId_) continue;
      if (object.name != "GameData") return std::nullopt;
      std::array<int32_t, 3> values{};
      // Members are looked up by name, so their order in the file is free and extra ones are
      // ignored; each of the three must be there once, as an Int32.
      for (size_t i = 0; i < kMemberNames.size(); ++i) {
        const Member* found = nullptr;
        for (const Member& m : object.members) {
          if (m.name != kMemberNames[i]) continue;
          if (found != nullptr) return std::nullopt;  // the same name twice: which one is meant?
          found = &m;
        }
        if (found == nullptr || found->binaryType != kPrimitive || found->primitiveType != kInt32 ||
            !found->int32Value) {
          return std::nullopt;
        }
        values[i] = *found->int32Value;
      }
      return GameData{values[0], values[1], values[2]};
    }
    return std::nullopt;  // the root is missing or is not a class record
  }

  ByteReader in_;
  int32_t rootId_ = 0;
  std::set<int32_t> libraries_;
  std::set<int32_t> objects_;
  std::vector<int32_t> references_;
  std::vector<ClassObject> classes_;
};

}  // namespace

// The records follow the order that StreamReader needs: the library before the class that names
// it, and the class under the root id given in the header. The texts are fixed and each number
// takes four bytes, so the length is the same whatever the progress.
std::vector<uint8_t> EncodeSave(const GameData& data) {
  std::vector<uint8_t> out;
  PutU8(out, kSerializedStreamHeader);
  PutI32(out, kRootId);
  PutI32(out, -1);  // header id
  PutI32(out, 1);   // major version
  PutI32(out, 0);   // minor version

  PutU8(out, kBinaryLibrary);
  PutI32(out, kLibraryId);
  PutString(out, kSaveLibraryName);

  PutU8(out, kClassWithMembersAndTypes);
  PutI32(out, kRootId);
  PutString(out, "GameData");
  PutI32(out, static_cast<int32_t>(kMemberNames.size()));
  for (const char* name : kMemberNames) PutString(out, name);
  // First the type of each member, then, as a second list, the extra information that a primitive
  // type needs.
  for (size_t i = 0; i < kMemberNames.size(); ++i) PutU8(out, kPrimitive);
  for (size_t i = 0; i < kMemberNames.size(); ++i) PutU8(out, kInt32);
  PutI32(out, kLibraryId);
  PutI32(out, data.levelNo);
  PutI32(out, data.highScore);
  PutI32(out, data.score);

  PutU8(out, kMessageEnd);
  return out;
}

std::optional<GameData> DecodeSave(const std::vector<uint8_t>& bytes) {
  return StreamReader(bytes).Read();
}

}  // namespace game

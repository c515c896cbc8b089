/*
 * Checks the save record's writer, EncodeSave, and its reader, DecodeSave, against each other and
 * against streams assembled by hand. The first test pins the written bytes and shows that a
 * StreamLayout given the same members builds the same stream. The acceptance and refusal tables
 * rest on that: each case alters a fresh StreamLayout, builds it and hands the bytes to
 * DecodeSave. The last tests cut or damage encoded bytes directly, at offsets that follow from the
 * pinned layout.
 */
#include "flow/SaveFile.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "flow/NrbfBuilder.h"

namespace {

using game::DecodeSave;
using game::EncodeSave;
using game::GameData;
using testing_support::Append;
using testing_support::Bytes;
using testing_support::I32;
using testing_support::Int32Member;
using testing_support::Lps;
using testing_support::MemberLayout;
using testing_support::StreamLayout;

// Its 64 characters fit a one-byte length prefix, which the expected bytes spell out as 64.
// Offsets past the name are written as a constant plus this length.
const std::string kLibrary = "Frostpeak, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Reads four bytes, lowest first: FE FF FF FF becomes 0xFFFFFFFE and so -2. Each byte is widened
// to unsigned before the shift, since a byte of 0x80 or more moved up by 24 would not fit a signed
// int.
int32_t Int32At(const Bytes& b, size_t at) {
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(b.at(at + i)) << (8 * i);
  return static_cast<int32_t>(u);
}

Bytes Ascii(const std::string& s) {
  return Bytes(s.begin(), s.end());
}

// The values differ in sign and byte pattern, so swapped fields, a wrong byte order or a lost sign
// would all show.
TEST(SaveFile, EncodesTheKnownRecordByteForByte) {
  const Bytes bytes = EncodeSave(GameData{7, -2, 0x12345678});

  // Seventeen header bytes (record type 0, root id 1, header id -1, version 1.0), then library
  // record 12 with id 2 and the length of its name. The name therefore starts at offset 23.
  Bytes expected = {0x00, 0x01, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0, 0,
                    0,    0x00, 0, 0, 0, 0x0C, 0x02, 0,    0,    0,    64};
  Append(expected, Ascii(kLibrary));
  // Class record 5 with object id 1, the id the header names as root, and the length of the class
  // name.
  Append(expected, {0x05, 0x01, 0, 0, 0, 8});
  Append(expected, Ascii("GameData"));
  // The member count, 3, followed by the length of the first member's name.
  Append(expected, {0x03, 0, 0, 0, 7});
  Append(expected, Ascii("levelNo"));
  expected.push_back(9);
  Append(expected, Ascii("highScore"));
  expected.push_back(5);
  Append(expected, Ascii("score"));
  // Three binary types 0 (primitive), three primitive types 8 (Int32), and the id of the library
  // declared above.
  Append(expected, {0, 0, 0, 8, 8, 8, 0x02, 0, 0, 0});
  Append(expected, {0x07, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12, 0x0B});
  EXPECT_EQ(bytes, expected);

  const size_t L = kLibrary.size();
  ASSERT_EQ(L, 64u);
  ASSERT_EQ(bytes.size(), 88 + L);
  EXPECT_EQ(bytes[17], 12);
  EXPECT_EQ(bytes[23 + L], 5);
  EXPECT_EQ(Int32At(bytes, 75 + L), 7);
  EXPECT_EQ(Int32At(bytes, 79 + L), -2);
  EXPECT_EQ(Int32At(bytes, 83 + L), 0x12345678);
  EXPECT_EQ(bytes[87 + L], 11);

  // The hand-built stream used by the tests below is the same record.
  StreamLayout stream;
  // Only the members are set, so the comparison also pins the StreamLayout defaults that later
  // cases lean on: root and object id 1, library id 2, and the same library and class names.
  stream.members = {Int32Member("levelNo", 7), Int32Member("highScore", -2),
                    Int32Member("score", 0x12345678)};
  EXPECT_EQ(stream.Build(), bytes);
}

// The extremes use the sign bit and the full width of each field; negative levels and scores must
// come back unchanged, as the format puts no range on them.
TEST(SaveFile, RoundTripsEveryInt32) {
  const GameData cases[] = {
      {1, 0, 0},
      {-5, -100, -1},
      {INT32_MIN, INT32_MAX, INT32_MIN},
      {INT32_MAX, INT32_MIN, 0},
  };
  for (const GameData& data : cases) {
    const auto back = DecodeSave(EncodeSave(data));
    ASSERT_TRUE(back) << data.levelNo;
    EXPECT_EQ(*back, data);
  }
}

// Every case must decode to level 4, high score 900 and score 250. Cases that leave the three
// members alone take those values from the StreamLayout defaults.
TEST(SaveFile, AcceptsOtherWritersOfTheSameRecord) {
  struct Case {
    const char* what;
    std::function<void(StreamLayout&)> change;
    Bytes trailing = {};
  } cases[] = {
      {"members in another order",
       [](StreamLayout& s) {
         // The values follow their names into the new order, so a reader that went by position
         // would return 250 as the level.
         s.members = {Int32Member("score", 250), Int32Member("levelNo", 4),
                      Int32Member("highScore", 900)};
       }},
      {"another library",
       [](StreamLayout& s) {
         s.libraryName = Lps("Climb.Game, Version=2.1.0.0, Culture=neutral");
       }},
      {"a library name of 200 bytes (two-byte length)",
       [](StreamLayout& s) { s.libraryName = Lps(std::string(200, 'x')); }},
      {"a longer than needed length prefix",
       [](StreamLayout& s) {
         // The low seven bits of 0x83 give 3 and its top bit announces another byte, which adds 0;
         // the name is the three characters that follow.
         s.libraryName = {0x83, 0x00, 'A', 'b', 'c'};
       }},
      {"other ids",
       [](StreamLayout& s) {
         // Both pairs change together: the root must still name the class object, and the class
         // must still name a declared library.
         s.rootId = s.objectId = 7;
         s.libraryId = s.classLibraryId = 9;
       }},
      {"members of other kinds among the three",
       [](StreamLayout& s) {
         // Values of 8, 1, 2 and 4 bytes now precede levelNo. The reader has to step over each by
         // its own size, including a char of two UTF-8 bytes and a number stored as text, or it
         // loses its place.
         s.members.insert(s.members.begin(), {MemberLayout{"ticks", 0, {9}, Bytes(8, 0xAB)},
                                              MemberLayout{"sound", 0, {1}, {1}},
                                              MemberLayout{"initial", 0, {3}, {0xC3, 0xA9}},
                                              MemberLayout{"ratio", 0, {5}, Lps("1.5")}});
         s.members.push_back({"player", 1, {}, [] {
                                Bytes r{6};
                                Append(r, I32(3));
                                Append(r, Lps("Ann"));
                                return r;
                              }()});
         // A primitive inside a record of its own: record type 8, primitive type 8, then the Int32
         // 17.
         s.members.push_back({"boxed", 2, {}, [] {
                                Bytes r{8, 8};
                                Append(r, I32(17));
                                return r;
                              }()});
         s.members.push_back({"version", 3, Lps("System.Version"), {10}});
         s.members.push_back({"nickname", 1, {}, [] {
                                Bytes r{9};
                                Append(r, I32(4));
                                return r;
                              }()});
         // Defines string 4 after the class, so the reference in "nickname" points forward. The
         // reader can settle references only once it has seen the later records.
         s.afterClass = {6};
         Append(s.afterClass, I32(4));
         Append(s.afterClass, Lps("Annie"));
       }},
      {"bytes after the end record", [](StreamLayout&) {}, {0xDE, 0xAD}},
  };
  for (const Case& c : cases) {
    StreamLayout stream;
    c.change(stream);
    Bytes bytes = stream.Build();
    Append(bytes, c.trailing);
    const auto data = DecodeSave(bytes);
    ASSERT_TRUE(data) << c.what;
    EXPECT_EQ(*data, (GameData{4, 900, 250})) << c.what;
  }
}

TEST(SaveFile, RefusesStreamsThatAreNotTheRecord) {
  // These helpers capture their argument by value because the returned function runs later, in the
  // loop, when the argument is gone.
  auto withLevelNo = [](MemberLayout m) { return [m](StreamLayout& s) { s.members[0] = m; }; };
  auto before = [](Bytes records) {
    return [records](StreamLayout& s) { s.beforeClass = records; };
  };
  Bytes stringObject3{6};
  Append(stringObject3, I32(3));
  Append(stringObject3, Lps("x"));
  Bytes library2{12};
  Append(library2, I32(2));
  Append(library2, Lps("Again"));
  // Reuses id 1, which the class object already has.
  Bytes object1{6};
  Append(object1, I32(1));
  Append(object1, Lps("x"));
  Bytes danglingRef{9};
  Append(danglingRef, I32(44));
  Bytes nestedClass{5};
  Append(nestedClass, I32(5));
  Append(nestedClass, Lps("Inner"));
  Append(nestedClass, I32(0));
  Append(nestedClass, I32(2));

  struct Case {
    const char* what;
    std::function<void(StreamLayout&)> change;
  } cases[] = {
      {"another class", [](StreamLayout& s) { s.className = "GameDatum"; }},
      {"a system class record", [](StreamLayout& s) { s.classRecord = 4; }},
      {"a class record without types", [](StreamLayout& s) { s.classRecord = 3; }},
      {"a member missing", [](StreamLayout& s) { s.members.pop_back(); }},
      {"a member twice", [](StreamLayout& s) { s.members.push_back(Int32Member("levelNo", 5)); }},
      {"levelNo as Int64", withLevelNo({"levelNo", 0, {9}, Bytes(8, 0)})},
      {"levelNo as a string", withLevelNo({"levelNo", 1, {}, stringObject3})},
      {"binary type 8", withLevelNo({"levelNo", 8, {8}, I32(4)})},
      {"primitive type 0", withLevelNo({"levelNo", 0, {0}, I32(4)})},
      {"primitive type 4", withLevelNo({"levelNo", 0, {4}, I32(4)})},
      {"primitive type Null", withLevelNo({"levelNo", 0, {17}, I32(4)})},
      {"primitive type String", withLevelNo({"levelNo", 0, {18}, I32(4)})},
      {"primitive type 19", withLevelNo({"levelNo", 0, {19}, I32(4)})},
      {"an invalid UTF-8 char member",
       [](StreamLayout& s) {
         // 0xFF cannot begin a UTF-8 sequence, so the char has no readable length.
         s.members.push_back({"c", 0, {3}, {0xFF}});
       }},
      {"an object nested in a member",
       [&](StreamLayout& s) {
         // The nested object is well formed and its library, 2, is declared; the nesting alone is
         // the ground for refusal.
         s.members.push_back({"inner", 4,
                              [] {
                                Bytes a = Lps("Inner");
                                Append(a, I32(2));
                                return a;
                              }(),
                              nestedClass});
       }},
      {"a member type from an unknown library",
       [](StreamLayout& s) {
         // The value is a plain null record, leaving the undeclared library 8 in the type
         // information as the only fault.
         s.members.push_back({"inner",
                              4,
                              [] {
                                Bytes a = Lps("Inner");
                                Append(a, I32(8));
                                return a;
                              }(),
                              {10}});
       }},
      {"a reference to nothing",
       [&](StreamLayout& s) {
         s.members.push_back({"r", 1, {}, danglingRef});
       }},
      {"no header", [](StreamLayout& s) { s.headerRecord = 12; }},
      {"major version 2", [](StreamLayout& s) { s.major = 2; }},
      {"minor version 1", [](StreamLayout& s) { s.minor = 1; }},
      {"no root", [](StreamLayout& s) { s.rootId = 0; }},
      {"root is another object", [](StreamLayout& s) { s.rootId = 3; }},
      {"root is a string",
       [&](StreamLayout& s) {
         // Id 3 does exist here, unlike in the case before, but it belongs to a string rather than
         // the class.
         s.rootId = 3;
         s.beforeClass = stringObject3;
       }},
      {"class of an unknown library", [](StreamLayout& s) { s.classLibraryId = 5; }},
      {"a library id twice", before(library2)},
      {"an object id twice", [&](StreamLayout& s) { s.afterClass = object1; }},
      {"a binary array", before({7})},
      {"a primitive array", before({15, 1, 0, 0, 0, 0, 0, 0, 0, 8})},
      {"a method call", before({21, 0, 0, 0, 0})},
      {"record type 0xFF", before({0xFF})},
      {"a second header", before({0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0})},
      {"no end record", [](StreamLayout& s) { s.endRecord = 10; }},
      {"a six-byte length",
       [](StreamLayout& s) { s.libraryName = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}; }},
      {"a length above 2^31 - 1",
       [](StreamLayout& s) {
         // Four groups of seven set bits give 2^28 - 1 and the last byte adds 8 * 2^28, for
         // 2415919103. With 7 as last byte, as in the next case, the length is exactly 2^31 - 1
         // and fails only for want of data.
         s.libraryName = {0xFF, 0xFF, 0xFF, 0xFF, 0x08};
       }},
      {"a length past the end",
       [](StreamLayout& s) { s.libraryName = {0xFF, 0xFF, 0xFF, 0xFF, 0x07, 'a'}; }},
  };
  for (const Case& c : cases) {
    StreamLayout stream;
    c.change(stream);
    EXPECT_FALSE(DecodeSave(stream.Build())) << c.what;
  }

  // A forged member count.
  const size_t countAt = 37 + kLibrary.size();
  // The count sits after the class record's type byte, its 4-byte id, the length byte and the
  // 8-letter name: 23 + 1 + 4 + 1 + 8 = 37, plus the library name. It is overwritten in place, so
  // the three real members stay as they were.
  for (int32_t count : {-1, 4, 1000, INT32_MAX}) {
    Bytes bytes = EncodeSave({1, 2, 3});
    const Bytes field = I32(count);
    std::copy(field.begin(), field.end(), bytes.begin() + countAt);
    EXPECT_FALSE(DecodeSave(bytes)) << "member count " << count;
  }
}

// Runs from the empty stream to one lacking just its final byte, the end record. Even then, with
// all three values present, the reader must refuse.
TEST(SaveFile, EveryTruncationIsRefused) {
  const Bytes whole = EncodeSave({3, 40, 50});
  for (size_t n = 0; n < whole.size(); ++n) {
    EXPECT_FALSE(DecodeSave(Bytes(whole.begin(), whole.begin() + n))) << "first " << n << " bytes";
  }
}

// Run under the sanitizers this shows that no damaged byte makes the reader step outside the data.
TEST(SaveFile, AnySingleDamagedByteIsReadSafely) {
  const Bytes whole = EncodeSave({3, 40, 50});
  // The twelve bytes of the three integers; valuesEnd is the offset of the end record and lies
  // outside the range.
  const size_t valuesBegin = 75 + kLibrary.size(), valuesEnd = 87 + kLibrary.size();
  for (size_t at = 0; at < whole.size(); ++at) {
    for (int v = 0; v < 256; ++v) {
      Bytes damaged = whole;
      damaged[at] = static_cast<uint8_t>(v);
      const auto data = DecodeSave(damaged);
      // Bytes inside the values only change the values.
      if (at >= valuesBegin && at < valuesEnd) {
        // Elsewhere either answer is accepted, since some changes, such as another letter in the
        // library name, still leave a valid record.
        EXPECT_TRUE(data) << at;
      }
    }
  }
}

}  // namespace

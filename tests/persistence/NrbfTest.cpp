// The binary object stream: the writer against the published format's own example bytes, the
// game's classes through write and read, and a reader that refuses damaged streams safely.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "persistence/Nrbf.h"
#include "persistence/StoredJson.h"
#include "persistence/StoredNrbf.h"

namespace {

using namespace Nrbf;

// Checks the object stream code at three levels: RecordWriter calls against known bytes, Write and
// Read between a Graph and bytes, and StoredNrbf, which maps game classes to and from a Graph. A
// round trip therefore runs ToGraph, Write, Read and FromGraph, and the last two report a reason
// through an error string. Hex turns spaced byte listings into vectors, and the two board builders
// supply a small and a larger input. The later tests feed in cut, hand-broken and randomly edited
// streams.
std::vector<uint8_t> Hex(std::string_view text) {
  std::vector<uint8_t> out;
  // Holds the first digit of a pair, or -1 between pairs, so spaces may fall anywhere; 1B gives 1
  // and then 11, pushed as 1 * 16 + 11 = 27. Lower-case letters are skipped like spaces, and an
  // unpaired last digit is dropped.
  int high = -1;
  for (char c : text) {
    int v = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (v < 0) continue;
    if (high < 0) {
      high = v;
    } else {
      out.push_back(static_cast<uint8_t>(high * 16 + v));
      high = -1;
    }
  }
  return out;
}

// The published format's example: a remote call SendAddress(Address) whose argument is one
// object of a user library with four string members.
const std::vector<uint8_t> PublishedExample =
    Hex("00 01 00 00 00 FF FF FF FF 01 00 00 00 00 00 00"  // 0000
        "00 15 14 00 00 00 12 0B 53 65 6E 64 41 64 64 72"  // 0010
        "65 73 73 12 6F 44 4F 4A 52 65 6D 6F 74 69 6E 67"  // 0020
        "4D 65 74 61 64 61 74 61 2E 4D 79 53 65 72 76 65"  // 0030
        "72 2C 20 44 4F 4A 52 65 6D 6F 74 69 6E 67 4D 65"  // 0040
        "74 61 64 61 74 61 2C 20 56 65 72 73 69 6F 6E 3D"  // 0050
        "31 2E 30 2E 32 36 32 32 2E 33 31 33 32 36 2C 20"  // 0060
        "43 75 6C 74 75 72 65 3D 6E 65 75 74 72 61 6C 2C"  // 0070
        "20 50 75 62 6C 69 63 4B 65 79 54 6F 6B 65 6E 3D"  // 0080
        "6E 75 6C 6C 10 01 00 00 00 01 00 00 00 09 02 00"  // 0090
        "00 00 0C 03 00 00 00 51 44 4F 4A 52 65 6D 6F 74"  // 00A0
        "69 6E 67 4D 65 74 61 64 61 74 61 2C 20 56 65 72"  // 00B0
        "73 69 6F 6E 3D 31 2E 30 2E 32 36 32 32 2E 33 31"  // 00C0
        "33 32 36 2C 20 43 75 6C 74 75 72 65 3D 6E 65 75"  // 00D0
        "74 72 61 6C 2C 20 50 75 62 6C 69 63 4B 65 79 54"  // 00E0
        "6F 6B 65 6E 3D 6E 75 6C 6C 05 02 00 00 00 1B 44"  // 00F0
        "4F 4A 52 65 6D 6F 74 69 6E 67 4D 65 74 61 64 61"  // 0100
        "74 61 2E 41 64 64 72 65 73 73 04 00 00 00 06 53"  // 0110
        "74 72 65 65 74 04 43 69 74 79 05 53 74 61 74 65"  // 0120
        "03 5A 69 70 01 01 01 01 03 00 00 00 06 04 00 00"  // 0130
        "00 11 4F 6E 65 20 4D 69 63 72 6F 73 6F 66 74 20"  // 0140
        "57 61 79 06 05 00 00 00 07 52 65 64 6D 6F 6E 64"  // 0150
        "06 06 00 00 00 02 57 41 06 07 00 00 00 05 39 38"  // 0160
        "30 35 34 0B");                                    // 0170
// One record type byte plus four 32-bit integers: 1 + 4 * 4 = 17.
constexpr size_t HeaderBytes = 17;                         // the stream header
// Offset 148 is 0x94, the byte 10 in the 0090 row, where the record for the one-element array
// begins.
constexpr size_t MethodCallEnd = 148;  // the call record, which a file of objects never holds, ends here

const std::string ExampleLibrary = "DOJRemotingMetadata, Version=1.0.2622.31326, Culture=neutral, PublicKeyToken=null";

std::vector<uint8_t> ExampleWithoutCall() {
  // Header and tail can be joined because records refer to each other by id, not by byte offset,
  // so cutting out the call leaves the references intact.
  std::vector<uint8_t> bytes(PublishedExample.begin(), PublishedExample.begin() + HeaderBytes);
  bytes.insert(bytes.end(), PublishedExample.begin() + MethodCallEnd, PublishedExample.end());
  return bytes;
}

// The example's object graph: an array of one object (id 1) holding the address (id 2).
Graph ExampleGraph() {
  Graph graph;
  graph.rootId = 1;
  // The array holds Ref{2} rather than the object itself, so the writer emits a reference here and
  // the address as a later record.
  graph.nodes[1] = Array{TypeInfo{BinaryType::Object, PrimitiveType::Null, {}, {}}, {Ref{2}}};
  Object address{"DOJRemotingMetadata.Address", ExampleLibrary, {}, false};
  for (const auto& [name, value] : {std::pair{"Street", "One Microsoft Way"}, std::pair{"City", "Redmond"},
                                    std::pair{"State", "WA"}, std::pair{"Zip", "98054"}}) {
    address.members.push_back(Member{name, TypeInfo::String(), std::string(value)});
  }
  graph.nodes[2] = std::move(address);
  return graph;
}

// A board small enough that a test can try every cut of its stream.
GameData TinyBoard() {
  IArray grid(2, 2);
  grid.data[1].Set(1, 4, Square::Type::Ruby);
  std::vector<BoardData> layers;
  layers.emplace_back(std::move(grid));
  GameData game(std::move(layers));
  game.squares.push_back(std::make_shared<Square>(0, 4, Square::Type::Ruby));
  return game;
}

// Adds values, tiles and a time on top of the layers, so a round trip has more than defaults to
// carry.
GameData FourLayerBoard() {
  GameData game(4);
  game.AddValues(3, 12);
  game.squares.push_back(std::make_shared<Square>(17, 5, Square::Type::Ruby));
  game.squares.push_back(std::make_shared<Square>(3, 5, Square::Type::Ruby));
  game.RestoreTime(61.3f);
  return game;
}

// Leaves the failing stage's reason in error and returns none, whether Read rejected the bytes or
// FromGraph rejected the graph. T must be default-constructible, since FromGraph fills an existing
// object.
template <class T>
std::optional<T> RoundTrip(const T& value, std::string& error) {
  const std::vector<uint8_t> bytes = Write(StoredNrbf::ToGraph(value));
  std::optional<Graph> graph = Read(bytes, error);
  if (!graph) return std::nullopt;
  T out{};
  if (!StoredNrbf::FromGraph(*graph, out, error)) return std::nullopt;
  return out;
}

}  // namespace

TEST(NrbfTest, RecordsMatchThePublishedExampleByteForByte) {
  RecordWriter w;
  w.Header(1);
  EXPECT_EQ(w.bytes, std::vector<uint8_t>(PublishedExample.begin(), PublishedExample.begin() + HeaderBytes));

  RecordWriter tail;
  // Ids are passed by hand and must follow the example: array 1, address 2, library 3, strings 4
  // to 7. The reference to 2 comes before the object it names, which the format allows.
  tail.ArraySingleObject(1, 1);
  tail.MemberReference(2);
  tail.Library(3, ExampleLibrary);
  // The empty list before the final library id is for members of class type, and four strings need
  // no entry; the nesting test passes {2} there for its one class member.
  tail.ClassWithMembersAndTypes(2, "DOJRemotingMetadata.Address", {"Street", "City", "State", "Zip"},
                                {TypeInfo::String(), TypeInfo::String(), TypeInfo::String(), TypeInfo::String()}, {},
                                3);
  tail.ObjectString(4, "One Microsoft Way");
  tail.ObjectString(5, "Redmond");
  tail.ObjectString(6, "WA");
  tail.ObjectString(7, "98054");
  tail.MessageEnd();
  EXPECT_EQ(tail.bytes, std::vector<uint8_t>(PublishedExample.begin() + MethodCallEnd, PublishedExample.end()));
}

// The graph itself fixes just ids 1 and 2, so the library takes 3 and the strings 4 to 7 in member
// order; the byte comparison depends on that numbering.
TEST(NrbfTest, TheGraphWriterOrdersRecordsAsTheExampleDoes) {
  // Ids for the library and the inline strings are handed out as the records are written.
  EXPECT_EQ(Write(ExampleGraph()), ExampleWithoutCall());

  std::string error;
  std::optional<Graph> graph = Read(ExampleWithoutCall(), error);
  ASSERT_TRUE(graph) << error;
  const Object* address = graph->GetObject(Ref{2});
  ASSERT_NE(address, nullptr);
  EXPECT_EQ(address->library, ExampleLibrary);
  ASSERT_NE(graph->GetString(*address->Find("City")), nullptr);
  EXPECT_EQ(*graph->GetString(*address->Find("City")), "Redmond");
  // A string can also be looked up by the id it had in the stream: 7 is Zip, the fourth string
  // after library 3.
  EXPECT_EQ(*graph->GetString(Ref{7}), "98054");

  // The full example is a remote call, which a file of objects never holds: refused, not misread.
  EXPECT_FALSE(Read(PublishedExample, error));
}

TEST(NrbfTest, ASystemListWithSpareCapacityAndARunOfNulls) {
  // A list of two strings in an array of four, as the reference serializer lays out the list class.
  const std::string listName =
      "System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, Culture=neutral, "
      "PublicKeyToken=b77a5c561934e089]]";
  // After the 17-byte header comes record 04, a class without a library id, then id 1 and the name
  // length 7F, which is 127 and still fits a one-byte length prefix.
  std::vector<uint8_t> expected = Hex("00 01 00 00 00 FF FF FF FF 01 00 00 00 00 00 00 00 04 01 00 00 00 7F");
  expected.insert(expected.end(), listName.begin(), listName.end());
  const std::vector<uint8_t> rest =
      Hex("03 00 00 00 06 5F 69 74 65 6D 73 05 5F 73 69 7A 65 08 5F 76 65 72 73 69 6F 6E"  // 3 members
          "06 00 00 08 08"                                                                 // string[], Int32, Int32
          "09 02 00 00 00 02 00 00 00 02 00 00 00"                 // _items -> 2, _size, _version
          "11 02 00 00 00 04 00 00 00"                             // string array of 4
          "06 03 00 00 00 03 42 6F 62 06 04 00 00 00 03 52 6F 62"  // "Bob", "Rob"
          "0D 02 0B");                                             // two nulls, end
  expected.insert(expected.end(), rest.begin(), rest.end());

  Graph graph;
  graph.rootId = 1;
  graph.nodes[1] = Object{listName,
                          "",
                          {Member{"_items", TypeInfo{BinaryType::StringArray, PrimitiveType::Null, {}, {}}, Ref{2}},
                           Member{"_size", TypeInfo::Of(PrimitiveType::Int32), int32_t{2}},
                           Member{"_version", TypeInfo::Of(PrimitiveType::Int32), int32_t{2}}},
                          false};
  // Both strings take the next free ids, 3 and 4, after the graph's own 1 and 2, and the two
  // trailing nulls shrink into one record, 0D 02.
  graph.nodes[2] = Array{TypeInfo::String(), {std::string("Bob"), std::string("Rob"), Null{}, Null{}}};
  EXPECT_EQ(Write(graph), expected);

  std::string error;
  std::optional<Graph> back = Read(expected, error);
  ASSERT_TRUE(back) << error;
  const Array* items = back->GetArray(*back->GetObject(Ref{1})->Find("_items"));
  ASSERT_NE(items, nullptr);
  ASSERT_EQ(items->items.size(), 4u);
  EXPECT_EQ(*back->GetString(items->items[1]), "Rob");
  // The run must expand into separate entries again: slot 3 is the second of its two nulls.
  EXPECT_TRUE(std::holds_alternative<Null>(items->items[3]));
}

TEST(NrbfTest, PrimitivesOfEveryWidthComeBack) {
  //  primitive type            value written                 value read back
  const struct {
    PrimitiveType type;
    // The variant alternative is part of the comparison: integers of 8 and 16 bits travel as
    // int32_t, while UInt32 uses int64_t because 4000000000 exceeds 2147483647. Char and Decimal
    // travel as text.
    Value value;
    Value expected;
  } cases[] = {
      {PrimitiveType::Boolean, true, true},
      {PrimitiveType::Byte, int32_t{200}, int32_t{200}},
      {PrimitiveType::SByte, int32_t{-5}, int32_t{-5}},
      {PrimitiveType::Int16, int32_t{-144}, int32_t{-144}},
      {PrimitiveType::UInt16, int32_t{65535}, int32_t{65535}},
      {PrimitiveType::Int32, int32_t{-2000000000}, int32_t{-2000000000}},
      {PrimitiveType::UInt32, int64_t{4000000000}, int64_t{4000000000}},
      {PrimitiveType::Int64, int64_t{-9000000000000}, int64_t{-9000000000000}},
      {PrimitiveType::UInt64, uint64_t{18000000000000000000u}, uint64_t{18000000000000000000u}},
      {PrimitiveType::Single, 0.1f, 0.1f},
      {PrimitiveType::Double, 1.0 / 3.0, 1.0 / 3.0},
      {PrimitiveType::Char, std::string("\xC3\xA9"), std::string("\xC3\xA9")},
      {PrimitiveType::Decimal, std::string("12.50"), std::string("12.50")},
  };
  for (const auto& c : cases) {
    Graph graph;
    graph.rootId = 1;
    graph.nodes[1] = Object{"Probe", "Lib", {Member{"v", TypeInfo::Of(c.type), c.value}}, false};
    std::string error;
    std::optional<Graph> back = Read(Write(graph), error);
    ASSERT_TRUE(back) << static_cast<int>(c.type) << ": " << error;
    EXPECT_EQ(*back->GetObject(Ref{1})->Find("v"), c.expected) << static_cast<int>(c.type);
  }
}

TEST(NrbfTest, TheGameClassesComeBackWhole) {
  std::string error;
  const GameData game = FourLayerBoard();
  std::optional<GameData> board = RoundTrip(game, error);
  ASSERT_TRUE(board) << error;
  EXPECT_EQ(ToJson(*board), ToJson(game));

  ReviewData review;
  review.SetItem(2, 3);
  review.SetItem(0, 1);
  std::optional<ReviewData> reviewBack = RoundTrip(review, error);
  ASSERT_TRUE(reviewBack) << error;
  EXPECT_EQ(ToJson(*reviewBack), ToJson(review));

  DataLevel list;
  list.gameDatas.push_back(FourLayerBoard());
  list.gameDatas.emplace_back();
  std::optional<DataLevel> listBack = RoundTrip(list, error);
  ASSERT_TRUE(listBack) << error;
  EXPECT_EQ(ToJson(*listBack), ToJson(list));

  std::optional<QuestProgress> quest = RoundTrip(QuestProgress{7, 2}, error);
  ASSERT_TRUE(quest) << error;
  EXPECT_EQ(quest->Progress, 7);
  EXPECT_EQ(quest->Level, 2);
}

TEST(NrbfTest, EachClassIsDescribedOnceAndItsLibraryDeclaredOnce) {
  const std::vector<uint8_t> bytes = Write(StoredNrbf::ToGraph(FourLayerBoard()));
  const auto count = [&](std::string_view text) {
    size_t n = 0;
    for (auto it = bytes.begin(); (it = std::search(it, bytes.end(), text.begin(), text.end())) != bytes.end(); ++it)
      ++n;
    return n;
  };
  // 0x3E is 62, so prefix and name make 63 bytes. The assertion stops the test if the library name
  // changes length, since the count below would then search for a prefix that no longer fits.
  std::string libraryRecord = "\x3E";  // the name's length, then the name
  libraryRecord += StoredNrbf::Library;
  ASSERT_EQ(libraryRecord.size(), 63u);
  EXPECT_EQ(count(libraryRecord), 1u);      // lists name the library inside their class names too, without a length
  EXPECT_EQ(count("value__"), 1u);          // later tiles use the class record by id
  EXPECT_EQ(count("\x0BSquare+Type"), 2u);  // once as the enum class, once as the Square's member type
}

TEST(NrbfTest, AStreamOfAnotherClassIsRefusedWithTheReason) {
  std::string error;
  std::optional<Graph> graph = Read(Write(StoredNrbf::ToGraph(QuestProgress{1, 1})), error);
  // Reading succeeds because the stream itself is well formed; the refusal comes from FromGraph,
  // whose reason must name the class it found.
  ASSERT_TRUE(graph);
  GameData out;
  EXPECT_FALSE(StoredNrbf::FromGraph(*graph, out, error));
  EXPECT_NE(error.find("QuestProgress"), std::string::npos) << error;
}

TEST(NrbfTest, DamagedStreamsAreRefusedNeverOverread) {
  const std::vector<uint8_t> good = Write(StoredNrbf::ToGraph(TinyBoard()));
  std::string error;
  ASSERT_TRUE(Read(good, error)) << error;
  // Tries each proper prefix, from zero bytes up to all but the last. The span ends at the cut, so
  // even the loss of the closing 0B has to be noticed.
  for (size_t cut = 0; cut < good.size(); ++cut) {
    EXPECT_FALSE(Read(std::span(good.data(), cut), error)) << cut;
  }

  //  stream                                                                       what is wrong
  const char* cases[] = {
      "00 01 00 00 00 FF FF FF FF 02 00 00 00 00 00 00 00 0B",                             // version 2.0
      "00 01 00 00 00 FF FF FF FF 01 00 00 00 00 00 00 00 63 0B",                          // unknown record 0x63
      "00 01 00 00 00 FF FF FF FF 01 00 00 00 00 00 00 00 09 05 00 00 00 0B",              // reference to nothing
      "00 01 00 00 00 FF FF FF FF 01 00 00 00 00 00 00 00 0B",                             // root 1 is missing
      "00 01 00 00 00 FF FF FF FF 01 00 00 00 00 00 00 00 11 01 00 00 00 FF FF FF 7F 0B",  // 2^31-1 elements
      "00 01 00 00 00 FF FF FF FF 01 00 00 00 00 00 00 00 0F 01 00 00 00 00 00 10 00 08",  // longer than the stream
      "00 01 00 00 00 FF FF FF FF 01 00 00 00 00 00 00 00 06 01 00 00 00 01 41 06 01 00 00 00 01 42 0B",     // id twice
      "00 01 00 00 00 FF FF FF FF 01 00 00 00 00 00 00 00 05 01 00 00 00 01 41 00 00 00 00 09 00 00 00 0B",  // no
                                                                                                             // library
                                                                                                             // 9
      "00 01 00 00 00 FF FF FF FF 01 00 00 00 00 00 00 00 06 01 00 00 00 FF FF FF FF 0F",  // string length past 2^31
      "00 01 00 00 00 FF FF FF FF 01 00 00 00 00 00 00 00 11 01 00 00 00 02 00 00 00 0D 05 0B",  // 5 nulls in 2 slots
  };
  // All but the first text open with a well-formed header for root 1, so the refusal has to come
  // from what follows. The array longer than its stream declares 00 00 10 00, or 1048576 Int32
  // values, 4 MiB in all, and then ends.
  for (const char* text : cases) EXPECT_FALSE(Read(Hex(text), error)) << text;
}

TEST(NrbfTest, ValueTypesNestedTooDeeplyAreRefused) {
  // An object whose only member is an inline object of its own class, a thousand times over.
  RecordWriter w;
  w.Header(1);
  w.Library(2, "L");
  const std::vector<TypeInfo> types = {TypeInfo::Class("Deep", "L")};
  w.ClassWithMembersAndTypes(1, "Deep", {"next"}, types, {2}, 2);
  // Ids start at 3 because 1 is the outer object and 2 the library; they run to 1002 without a
  // duplicate, which would be refused for a different reason.
  for (int i = 0; i < 1000; ++i) w.ClassWithId(3 + i, 1);
  // Null fills the innermost next, so the chain is complete and its depth is what remains to
  // refuse.
  w.ObjectNull();
  w.MessageEnd();
  std::string error;
  EXPECT_FALSE(Read(w.bytes, error));
  // The search is case-sensitive, so the class name Deep cannot satisfy it; the reason has to
  // speak of the nesting.
  EXPECT_NE(error.find("deep"), std::string::npos) << error;
}

TEST(NrbfTest, ShortFuzzRunOfRandomAndMutatedStreams) {
  // All draws share this one sequence, so an added or removed rng call changes the inputs after
  // it.
  std::mt19937 rng(4242);  // fixed: the same inputs on every run
  std::vector<std::vector<uint8_t>> seeds = {Write(StoredNrbf::ToGraph(TinyBoard())), ExampleWithoutCall()};
  ReviewData review;
  review.SetItem(1, 2);
  seeds.push_back(Write(StoredNrbf::ToGraph(review)));
  DataLevel list;
  list.gameDatas.push_back(TinyBoard());
  seeds.push_back(Write(StoredNrbf::ToGraph(list)));

  size_t accepted = 0;
  for (int round = 0; round < 3000; ++round) {
    std::vector<uint8_t> input;
    // Every eighth round, 375 of the 3000, uses raw random bytes of length 0 to 199; the other
    // rounds edit a copy of a seed.
    if (round % 8 == 0) {
      input.resize(rng() % 200);
      for (auto& b : input) b = static_cast<uint8_t>(rng());
      if (!input.empty()) input[0] = 0;  // past the header check now and then
    } else {
      input = seeds[rng() % seeds.size()];
      const int edits = 1 + static_cast<int>(rng() % 4);
      // An erase can shrink the input, so emptiness is checked before each edit; the size serves
      // as a divisor below.
      for (int e = 0; e < edits && !input.empty(); ++e) {
        const size_t at = rng() % input.size();
        switch (rng() % 4) {
          case 0:
            input[at] ^= static_cast<uint8_t>(1u << (rng() % 8));
            break;
          case 1:
            input[at] = static_cast<uint8_t>(rng());
            break;
          case 2:
            input.erase(input.begin() + static_cast<std::ptrdiff_t>(at));
            break;
          default:
            input.insert(input.begin() + static_cast<std::ptrdiff_t>(at), static_cast<uint8_t>(rng()));
            break;
        }
      }
    }
    std::string error;
    std::optional<Graph> graph = Read(input, error);
    if (!graph) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    ++accepted;
    GameData game;
    DataLevel levels;
    ReviewData reviewOut;
    // The results go unchecked because an edited graph may or may not still fit a class; what
    // counts is that the three calls return on whatever Read accepted.
    StoredNrbf::FromGraph(*graph, game, error);
    StoredNrbf::FromGraph(*graph, levels, error);
    StoredNrbf::FromGraph(*graph, reviewOut, error);
  }
  EXPECT_GT(accepted, 0u);  // the mutations reach past the reader into the class mapping
}

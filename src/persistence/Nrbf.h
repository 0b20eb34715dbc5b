// Our reader and writer of the [MS-NRBF] binary object stream: an object graph of class
// instances, arrays and strings, written as header, library and class records, member values,
// references, nulls and the message end; and read back from any well-formed stream of them.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Nrbf {

enum class RecordType : uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
};

enum class BinaryType : uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class PrimitiveType : uint8_t {
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

struct Null {
  bool operator==(const Null&) const = default;
};
// A reference to a node of the graph by its object id.
struct Ref {
  int32_t id = 0;
  bool operator==(const Ref&) const = default;
};

// One value: null, a primitive, an inline string, or a reference to an object, array or string.
// Small integer types read as int32; UInt32, Int64, TimeSpan and DateTime as int64; Char and
// Decimal as their text.
using Value = std::variant<Null, bool, int32_t, int64_t, uint64_t, float, double, std::string, Ref>;

// The declared type of a member or of an array's elements.
struct TypeInfo {
  BinaryType binaryType = BinaryType::Primitive;
  PrimitiveType primitive = PrimitiveType::Int32;  // for Primitive and PrimitiveArray
  std::string className;                           // for SystemClass and Class
  std::string library;                             // for Class: the library's name

  static TypeInfo Of(PrimitiveType p) { return TypeInfo{BinaryType::Primitive, p, {}, {}}; }
  static TypeInfo String() { return TypeInfo{BinaryType::String, PrimitiveType::Null, {}, {}}; }
  static TypeInfo Class(std::string name, std::string lib) {
    return TypeInfo{BinaryType::Class, PrimitiveType::Null, std::move(name), std::move(lib)};
  }
  static TypeInfo SystemClass(std::string name) {
    return TypeInfo{BinaryType::SystemClass, PrimitiveType::Null, std::move(name), {}};
  }
};

struct Member {
  std::string name;  // the field's name
  TypeInfo type;     // its declared type
  Value value;       // its value (Ref for objects and arrays)
};

// A class instance. An empty library means a class of the system library.
struct Object {
  std::string className;
  std::string library;
  std::vector<Member> members;  // in declaration order
  bool valueType = false;       // written inline where it is used, as value types are

  const Value* Find(std::string_view memberName) const;
};

// A single-dimension array.
struct Array {
  TypeInfo element;
  std::vector<Value> items;
};

using Node = std::variant<Object, Array, std::string>;

// An object graph: every object, array and shared string under its id, and the root's id.
struct Graph {
  std::map<int32_t, Node> nodes;
  int32_t rootId = 0;

  // Adds node under the next free id (1, 2, ...) and answers the id.
  int32_t Add(Node node);
  const Node* Get(int32_t id) const;
  const Object* GetObject(const Value& value) const;  // the object a Ref names, or null
  const Array* GetArray(const Value& value) const;    // the array a Ref names, or null
  // The text of an inline string or of the string node a Ref names, or null.
  const std::string* GetString(const Value& value) const;
};

// The most array elements, plus members, a stream may hold; far above any stored board list,
// and low enough that a damaged length cannot make the reader reserve gigabytes.
inline constexpr size_t MaxValues = size_t{1} << 20;
// The deepest nesting of inline records (value types inside value types) the reader follows.
inline constexpr int MaxDepth = 64;

// The whole stream for graph: header, records in the order a reader meets them, message end.
std::vector<uint8_t> Write(const Graph& graph);

// Reads a stream back into a graph. A stream that is cut short, names unknown records or
// types, refers to undeclared libraries or classes, or is larger than a stored object can be
// answers none with the reason in error. Never reads past the input.
std::optional<Graph> Read(std::span<const uint8_t> bytes, std::string& error);

// The records one at a time, little-endian, as the published format lays them out. Write uses
// these; tests check them against the format's own example bytes.
class RecordWriter {
 public:
  void Header(int32_t rootId, int32_t headerId = -1);
  void Library(int32_t libraryId, std::string_view name);
  // ClassWithMembersAndTypes (libraryId > 0) or SystemClassWithMembersAndTypes (libraryId 0).
  // libraryIds gives the library id of each Class-typed member's library.
  void ClassWithMembersAndTypes(int32_t objectId, std::string_view name, const std::vector<std::string>& memberNames,
                                const std::vector<TypeInfo>& memberTypes, const std::vector<int32_t>& libraryIds,
                                int32_t libraryId);
  void ClassWithId(int32_t objectId, int32_t metadataId);
  void ObjectString(int32_t objectId, std::string_view value);
  void MemberReference(int32_t idRef);
  void ObjectNull();
  void Nulls(int32_t count);  // ObjectNull, ObjectNullMultiple256 or ObjectNullMultiple
  void ArraySingleObject(int32_t objectId, int32_t length);
  void ArraySingleString(int32_t objectId, int32_t length);
  void ArraySinglePrimitive(int32_t objectId, int32_t length, PrimitiveType type);
  // A single-dimension BinaryArray of elementType (libraryId for a Class element type).
  void BinaryArray(int32_t objectId, int32_t length, const TypeInfo& elementType, int32_t libraryId);
  void MemberPrimitiveTyped(PrimitiveType type, const Value& value);
  void PrimitiveValue(PrimitiveType type, const Value& value);  // raw, no record byte
  void MessageEnd();

  void Byte(uint8_t b) { bytes.push_back(b); }
  void Int32(int32_t v);
  void LengthPrefixedString(std::string_view text);

  std::vector<uint8_t> bytes;  // everything written so far
};

}  // namespace Nrbf

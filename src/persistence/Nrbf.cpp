// The binary object stream: the record writer, the graph writer that orders records the way a
// reader meets them, and a bounds-checked reader that accepts any well-formed stream of them.
#include "persistence/Nrbf.h"

#include <algorithm>
#include <bit>
#include <deque>
#include <set>
#include <type_traits>

namespace Nrbf {

// ---- graph ----

const Value* Object::Find(std::string_view memberName) const {
  // A linear scan in stored order, so the first of two members with the same name wins. The
  // pointer leads into this object's own member list and lasts only as long as that list is left
  // unchanged.
  for (const Member& m : members) {
    if (m.name == memberName) return &m.value;
  }
  return nullptr;
}

int32_t Graph::Add(Node node) {
  // The map is ordered, so its last key is the highest id: ids 1, 2 and 7 give 8, and gaps are not
  // filled. The max keeps new ids positive when the graph holds only negative ones, and 0 is never
  // handed out because a root id of 0 stands for no object.
  const int32_t id = nodes.empty() ? 1 : std::max(1, nodes.rbegin()->first + 1);
  nodes.emplace(id, std::move(node));
  return id;
}

const Node* Graph::Get(int32_t id) const {
  // An unknown id gives nullptr, which the typed getters below and the graph writer rely on to
  // spot references that lead nowhere.
  const auto it = nodes.find(id);
  return it == nodes.end() ? nullptr : &it->second;
}

const Object* Graph::GetObject(const Value& value) const {
  // Three checks fall through to the same nullptr: the value is not a reference, its id is not in
  // the graph, or the node there is of another kind. Callers can therefore pass a member's value
  // without testing it first.
  const Ref* ref = std::get_if<Ref>(&value);
  const Node* node = ref != nullptr ? Get(ref->id) : nullptr;
  return node != nullptr ? std::get_if<Object>(node) : nullptr;
}

const Array* Graph::GetArray(const Value& value) const {
  const Ref* ref = std::get_if<Ref>(&value);
  const Node* node = ref != nullptr ? Get(ref->id) : nullptr;
  return node != nullptr ? std::get_if<Array>(node) : nullptr;
}

const std::string* Graph::GetString(const Value& value) const {
  // A text can sit directly in the value or be a node of its own that several values refer to.
  // Both forms are accepted, so callers need not know which one the stream used.
  if (const auto* text = std::get_if<std::string>(&value)) return text;
  const Ref* ref = std::get_if<Ref>(&value);
  const Node* node = ref != nullptr ? Get(ref->id) : nullptr;
  return node != nullptr ? std::get_if<std::string>(node) : nullptr;
}

// ---- records ----

namespace {

// Appends the value lowest byte first, whatever the byte order of the machine: 0x01020304 goes out
// as 04 03 02 01. The work is done on the unsigned form, so negative numbers keep their two's
// complement bits.
template <class T>
void Little(std::vector<uint8_t>& out, T value) {
  using U = std::make_unsigned_t<T>;
  U bits = static_cast<U>(value);
  for (size_t i = 0; i < sizeof(T); ++i) {
    out.push_back(static_cast<uint8_t>(bits & 0xFF));
    // A one-byte value has nothing left after its only push, so the shift is compiled only for
    // wider types.
    if constexpr (sizeof(T) > 1) bits = static_cast<U>(bits >> 8);
  }
}

// Brings any number in a value to 64 bits, so that PrimitiveValue can cut it down to the width of
// the declared type. Floating values lose their fraction, and texts, references and nulls count as
// 0.
int64_t AsInt(const Value& value) {
  return std::visit(
      [](const auto& v) -> int64_t {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, bool>)
          return v ? 1 : 0;
        else if constexpr (std::is_integral_v<V>)
          return static_cast<int64_t>(v);
        else if constexpr (std::is_floating_point_v<V>)
          return static_cast<int64_t>(v);
        else
          return 0;
      },
      value);
}

double AsDouble(const Value& value) {
  if (const auto* d = std::get_if<double>(&value)) return *d;
  if (const auto* f = std::get_if<float>(&value)) return *f;
  // Taken before the AsInt fallback, which would turn unsigned values above the signed 64-bit
  // maximum into negative numbers.
  if (const auto* u = std::get_if<uint64_t>(&value)) return static_cast<double>(*u);
  return static_cast<double>(AsInt(value));
}

}  // namespace

void RecordWriter::Int32(int32_t v) { Little(bytes, v); }

void RecordWriter::LengthPrefixedString(std::string_view text) {
  // The length in bytes, seven bits at a time, low group first, high bit set on all but the last.
  uint32_t length = static_cast<uint32_t>(text.size());
  // A do loop, because an empty text still needs its single length byte of 0. A length of 300
  // becomes AC 02: the low seven bits are 2C and get the high bit since 2 remains, then 02 ends
  // the length.
  do {
    uint8_t group = length & 0x7F;
    length >>= 7;
    if (length != 0) group |= 0x80;
    bytes.push_back(group);
  } while (length != 0);
  bytes.insert(bytes.end(), text.begin(), text.end());
}

void RecordWriter::Header(int32_t rootId, int32_t headerId) {
  Byte(static_cast<uint8_t>(RecordType::SerializedStreamHeader));
  Int32(rootId);
  Int32(headerId);
  Int32(1);  // major version
  Int32(0);  // minor version
}

void RecordWriter::Library(int32_t libraryId, std::string_view name) {
  Byte(static_cast<uint8_t>(RecordType::BinaryLibrary));
  Int32(libraryId);
  LengthPrefixedString(name);
}

void RecordWriter::ClassWithMembersAndTypes(int32_t objectId, std::string_view name,
                                            const std::vector<std::string>& memberNames,
                                            const std::vector<TypeInfo>& memberTypes,
                                            const std::vector<int32_t>& libraryIds, int32_t libraryId) {
  // The library id decides both the record type here and whether a library id closes the record
  // below. The two tests must agree, because the reader expects that last field exactly when it
  // sees the type with a library.
  Byte(static_cast<uint8_t>(libraryId > 0 ? RecordType::ClassWithMembersAndTypes
                                          : RecordType::SystemClassWithMembersAndTypes));
  Int32(objectId);
  LengthPrefixedString(name);
  Int32(static_cast<int32_t>(memberNames.size()));
  for (const std::string& m : memberNames) LengthPrefixedString(m);
  // The type bytes of all members come first as one block, and only then the extra information of
  // those that need it. Merging the two loops would break the layout, which the reader also takes
  // in two passes.
  for (const TypeInfo& t : memberTypes) Byte(static_cast<uint8_t>(t.binaryType));
  for (size_t i = 0; i < memberTypes.size(); ++i) {
    const TypeInfo& t = memberTypes[i];
    switch (t.binaryType) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        Byte(static_cast<uint8_t>(t.primitive));
        break;
      case BinaryType::SystemClass:
        LengthPrefixedString(t.className);
        break;
      case BinaryType::Class:
        LengthPrefixedString(t.className);
        // libraryIds runs parallel to memberTypes; the caller fills in the id for each member of
        // binary type Class and must have declared that library beforehand.
        Int32(i < libraryIds.size() ? libraryIds[i] : 0);
        break;
      default:
        break;
    }
  }
  if (libraryId > 0) Int32(libraryId);
}

void RecordWriter::ClassWithId(int32_t objectId, int32_t metadataId) {
  // Repeats a class without its names and types. metadataId is the object id of an earlier full
  // class record, and the member values that follow must match that record in number, order and
  // type.
  Byte(static_cast<uint8_t>(RecordType::ClassWithId));
  Int32(objectId);
  Int32(metadataId);
}

void RecordWriter::ObjectString(int32_t objectId, std::string_view value) {
  Byte(static_cast<uint8_t>(RecordType::BinaryObjectString));
  Int32(objectId);
  LengthPrefixedString(value);
}

void RecordWriter::MemberReference(int32_t idRef) {
  Byte(static_cast<uint8_t>(RecordType::MemberReference));
  Int32(idRef);
}

void RecordWriter::ObjectNull() { Byte(static_cast<uint8_t>(RecordType::ObjectNull)); }

void RecordWriter::Nulls(int32_t count) {
  // Writes nothing for an empty run, so WriteArray can call this before each element without
  // testing first.
  if (count <= 0) return;
  if (count == 1) {
    // The shortest form for each length: one null takes 1 byte, 2 to 255 take 2 bytes since the
    // count fits in one, and from 256 on the count needs an Int32, 5 bytes in all.
    ObjectNull();
  } else if (count < 256) {
    Byte(static_cast<uint8_t>(RecordType::ObjectNullMultiple256));
    Byte(static_cast<uint8_t>(count));
  } else {
    Byte(static_cast<uint8_t>(RecordType::ObjectNullMultiple));
    Int32(count);
  }
}

void RecordWriter::ArraySingleObject(int32_t objectId, int32_t length) {
  Byte(static_cast<uint8_t>(RecordType::ArraySingleObject));
  Int32(objectId);
  Int32(length);
}

void RecordWriter::ArraySingleString(int32_t objectId, int32_t length) {
  Byte(static_cast<uint8_t>(RecordType::ArraySingleString));
  Int32(objectId);
  Int32(length);
}

void RecordWriter::ArraySinglePrimitive(int32_t objectId, int32_t length, PrimitiveType type) {
  Byte(static_cast<uint8_t>(RecordType::ArraySinglePrimitive));
  Int32(objectId);
  Int32(length);
  Byte(static_cast<uint8_t>(type));
}

void RecordWriter::BinaryArray(int32_t objectId, int32_t length, const TypeInfo& elementType, int32_t libraryId) {
  Byte(static_cast<uint8_t>(RecordType::BinaryArray));
  Int32(objectId);
  // Arrays are written with a single dimension, so exactly one length follows the rank and no
  // lower bounds.
  Byte(0);   // BinaryArrayType Single
  Int32(1);  // rank
  Int32(length);
  Byte(static_cast<uint8_t>(elementType.binaryType));
  switch (elementType.binaryType) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray:
      Byte(static_cast<uint8_t>(elementType.primitive));
      break;
    case BinaryType::SystemClass:
      LengthPrefixedString(elementType.className);
      break;
    case BinaryType::Class:
      LengthPrefixedString(elementType.className);
      Int32(libraryId);
      break;
    default:
      break;
  }
}

void RecordWriter::MemberPrimitiveTyped(PrimitiveType type, const Value& value) {
  Byte(static_cast<uint8_t>(RecordType::MemberPrimitiveTyped));
  Byte(static_cast<uint8_t>(type));
  // Unlike a member declared with a primitive type, this value carries its type in front, because
  // the declaration around it says only that some object comes here.
  PrimitiveValue(type, value);
}

void RecordWriter::PrimitiveValue(PrimitiveType type, const Value& value) {
  // The declared type alone fixes how many bytes are written, whatever alternative the value
  // holds. A reader finds the next field by that width, so a value of the wrong kind is converted,
  // never left out.
  switch (type) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
      Byte(static_cast<uint8_t>(AsInt(value)));
      break;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
      // Signed and unsigned types of one width share a branch because the cast keeps the low bits:
      // -1 becomes FF FF either way.
      Little(bytes, static_cast<uint16_t>(AsInt(value)));
      break;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
      Little(bytes, static_cast<uint32_t>(AsInt(value)));
      break;
    case PrimitiveType::Int64:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
      Little(bytes, static_cast<uint64_t>(AsInt(value)));
      break;
    case PrimitiveType::UInt64: {
      // An unsigned value is taken as it is; any other number goes through AsInt and keeps its 64
      // bits.
      const auto* u = std::get_if<uint64_t>(&value);
      Little(bytes, u != nullptr ? *u : static_cast<uint64_t>(AsInt(value)));
      break;
    }
    case PrimitiveType::Single:
      // Narrowed to float first and then copied bit for bit, so the stream holds the pattern of
      // the float, not a rounded integer.
      Little(bytes, std::bit_cast<uint32_t>(static_cast<float>(AsDouble(value))));
      break;
    case PrimitiveType::Double:
      Little(bytes, std::bit_cast<uint64_t>(AsDouble(value)));
      break;
    case PrimitiveType::Char: {
      // One character in UTF-8, its bytes as they are.
      const auto* text = std::get_if<std::string>(&value);
      if (text != nullptr && !text->empty()) {
        bytes.insert(bytes.end(), text->begin(), text->end());
      } else {
        // A character without text still has to take up its place, so a zero byte stands in.
        Byte(0);
      }
      break;
    }
    case PrimitiveType::Decimal:
    case PrimitiveType::String: {
      const auto* text = std::get_if<std::string>(&value);
      // Both types travel as length-prefixed text, and a value that holds no text is written as
      // "0".
      LengthPrefixedString(text != nullptr ? *text : std::string_view("0"));
      break;
    }
    case PrimitiveType::Null:
      break;
  }
}

void RecordWriter::MessageEnd() { Byte(static_cast<uint8_t>(RecordType::MessageEnd)); }

// ---- graph writer ----

namespace {

// Writes one graph and is used once, since Run moves the bytes out. The root goes first; objects
// and arrays met on the way are only referred to and wait in pending, while strings and value
// types are written on the spot. This keeps recursion down to inline values, so a long chain of
// linked objects does not deepen the call stack.
class GraphWriter {
 public:
  explicit GraphWriter(const Graph& graph_) : graph(graph_) {
    // Starts above every id in the graph, because libraries and inline strings draw their ids from
    // here and share one id space with the nodes. A clash would make the reader refuse the stream.
    nextId = graph.nodes.empty() ? 1 : std::max(1, graph.nodes.rbegin()->first + 1);
  }

  std::vector<uint8_t> Run() {
    w.Header(graph.rootId);
    if (graph.Get(graph.rootId) != nullptr) {
      WriteNode(graph.rootId);
    } else {
      // The header still carries the root id as given. With a root id of 0 the reader takes such a
      // stream as an empty graph.
      w.ObjectNull();  // a stream that holds no object
    }
    while (!pending.empty()) {
      const int32_t id = pending.front();
      pending.pop_front();
      // An id can wait here more than once: two members that refer to the same object before it is
      // written both queue it. The second turn must be skipped, as an id may appear only once.
      if (!written.contains(id)) WriteNode(id);
    }
    w.MessageEnd();
    return std::move(w.bytes);
  }

 private:
  // Returns the id of a library and writes its record the first time the name is seen. Since it
  // can emit bytes, it must be called between records, never while one is half written. An empty
  // name means the system library and gives 0.
  int32_t LibraryId(const std::string& name) {
    if (name.empty()) return 0;
    auto it = libraries.find(name);
    if (it != libraries.end()) return it->second;
    const int32_t id = nextId++;
    libraries.emplace(name, id);
    w.Library(id, name);
    return id;
  }

  void WriteNode(int32_t id) {
    // Marked before its content is written, so a value type that leads back to itself meets a
    // plain reference the second time instead of recursing forever. The id must exist in the
    // graph; both callers look it up first.
    written.insert(id);
    const Node& node = *graph.Get(id);
    if (const auto* object = std::get_if<Object>(&node)) {
      WriteObject(id, *object);
    } else if (const auto* array = std::get_if<Array>(&node)) {
      WriteArray(id, *array);
    } else {
      w.ObjectString(id, std::get<std::string>(node));
    }
  }

  void WriteObject(int32_t id, const Object& object) {
    // Libraries come before the record that names them: the class's own, then its members'.
    const int32_t libraryId = LibraryId(object.library);
    std::vector<int32_t> memberLibraries;
    memberLibraries.reserve(object.members.size());
    for (const Member& m : object.members) {
      memberLibraries.push_back(m.type.binaryType == BinaryType::Class ? LibraryId(m.type.library) : 0);
    }
    // Name and library together identify a class, so equal names from two libraries keep separate
    // metadata.
    const auto key = std::make_pair(object.className, object.library);
    if (const auto it = classes.find(key); it != classes.end()) {
      // Only the first object of a class describes its members. Later ones write bare values
      // against that description, so all objects of one class in a graph must list the same
      // members in the same order with the same types.
      w.ClassWithId(id, it->second);
    } else {
      classes.emplace(key, id);
      std::vector<std::string> names;
      std::vector<TypeInfo> types;
      for (const Member& m : object.members) {
        names.push_back(m.name);
        types.push_back(m.type);
      }
      w.ClassWithMembersAndTypes(id, object.className, names, types, memberLibraries, libraryId);
    }
    for (const Member& m : object.members) WriteValue(m.type, m.value);
  }

  void WriteArray(int32_t id, const Array& array) {
    const int32_t length = static_cast<int32_t>(array.items.size());
    switch (array.element.binaryType) {
      case BinaryType::Primitive:
        w.ArraySinglePrimitive(id, length, array.element.primitive);
        // The elements follow as raw values without record bytes, so there are no null runs to
        // collect and the method ends here.
        for (const Value& v : array.items) w.PrimitiveValue(array.element.primitive, v);
        return;
      case BinaryType::String:
        w.ArraySingleString(id, length);
        break;
      case BinaryType::Object:
        w.ArraySingleObject(id, length);
        break;
      default: {
        // The library has to be declared before the array record begins, because LibraryId may
        // write a record of its own.
        const int32_t libraryId = array.element.binaryType == BinaryType::Class ? LibraryId(array.element.library) : 0;
        w.BinaryArray(id, length, array.element, libraryId);
        break;
      }
    }
    // Runs of nulls share one record.
    int32_t nulls = 0;
    // For null, null, x, null this writes one record for two nulls, then x, then a single null. A
    // run is flushed before each real element to keep the order.
    for (const Value& v : array.items) {
      if (std::holds_alternative<Null>(v)) {
        ++nulls;
        continue;
      }
      w.Nulls(nulls);
      nulls = 0;
      WriteValue(array.element, v);
    }
    // Nulls at the end have no element after them to trigger the flush, and without this the array
    // would fall short of its stated length.
    w.Nulls(nulls);
  }

  void WriteValue(const TypeInfo& type, const Value& value) {
    // The declared type decides first: a primitive member has no record byte in front, and the
    // reader knows from the class metadata that it must not look for one.
    if (type.binaryType == BinaryType::Primitive) {
      w.PrimitiveValue(type.primitive, value);
      return;
    }
    if (std::holds_alternative<Null>(value)) {
      w.ObjectNull();
    } else if (const auto* text = std::get_if<std::string>(&value)) {
      // A text held directly in the value gets a fresh id at each use, so equal texts are written
      // again. Only strings that are nodes of the graph are shared through references.
      w.ObjectString(nextId++, *text);
    } else if (const auto* ref = std::get_if<Ref>(&value)) {
      const Node* node = graph.Get(ref->id);
      if (node == nullptr) {
        // A reference that leads nowhere becomes null, since a stream that refers to an object it
        // does not hold is refused on reading.
        w.ObjectNull();
      } else if (written.contains(ref->id)) {
        // This test comes before the inline cases, so a string or value type met again is referred
        // to instead of being written twice under one id.
        w.MemberReference(ref->id);
      } else if (const auto* object = std::get_if<Object>(node); object != nullptr && object->valueType) {
        WriteNode(ref->id);  // value types sit where they are used
      } else if (std::holds_alternative<std::string>(*node)) {
        WriteNode(ref->id);  // a string is written at its first use, referenced afterwards
      } else {
        // The reference may go out before its target. Queuing the target makes sure that it
        // follows as a top-level record before the message end.
        w.MemberReference(ref->id);
        pending.push_back(ref->id);
      }
    } else {
      // A boxed primitive in a member declared as an object.
      PrimitiveType p = PrimitiveType::Int32;
      if (std::holds_alternative<bool>(value))
        p = PrimitiveType::Boolean;
      else if (std::holds_alternative<int64_t>(value))
        p = PrimitiveType::Int64;
      else if (std::holds_alternative<uint64_t>(value))
        p = PrimitiveType::UInt64;
      else if (std::holds_alternative<float>(value))
        p = PrimitiveType::Single;
      else if (std::holds_alternative<double>(value))
        p = PrimitiveType::Double;
      // Int32 is left as the default because null, text and references were handled above and the
      // other number types are tested one by one.
      w.MemberPrimitiveTyped(p, value);
    }
  }

  const Graph& graph;
  RecordWriter w;
  int32_t nextId = 1;
  std::map<std::string, int32_t> libraries;                        // library name -> its id
  std::map<std::pair<std::string, std::string>, int32_t> classes;  // class -> first object written with it
  std::set<int32_t> written;
  std::deque<int32_t> pending;  // referenced objects and arrays not yet written, in order of first reference
};

}  // namespace

// Each call gets its own writer, so ids, library records and class metadata never carry over from
// one stream to the next.
std::vector<uint8_t> Write(const Graph& graph) { return GraphWriter(graph).Run(); }

// ---- reader ----

namespace {

// The member vectors run parallel, one entry per member in stream order. Library ids stay numbers
// here because the names are looked up only in Resolve.
struct ClassInfo {
  std::string name;
  std::vector<std::string> memberNames;
  std::vector<TypeInfo> memberTypes;
  std::vector<int32_t> memberLibraries;  // library id of each Class-typed member
  int32_t libraryId = 0;                 // 0 for the system library
};

// One step of the reader: a record may stand for one value, or for several nulls in an array.
struct Item {
  Value value;
  int32_t nullCount = 0;  // > 0 for a run of nulls in an array
};

// Reads one stream into one graph and is used once. Record is the centre: it turns a record into a
// value and calls itself, through ReadObject and ReadElements, for what is nested inside. The
// first problem clears ok, after which no more bytes are taken. The input is only viewed, so it
// must outlive the reader.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes_) : bytes(bytes_) {}

  std::optional<Graph> Run(std::string& error) {
    // The order matters: the header sets the root id, the loop gathers nodes and notes open
    // questions, and Resolve answers them when all records are known. The graph is handed out only
    // if each stage succeeds, so a caller never sees half of one.
    if (!ReadHeader()) return Fail(error);
    while (ok) {
      uint8_t type = 0;
      if (!U8(type)) break;
      // Reading stops at the message end, and bytes after it are not looked at.
      if (type == static_cast<uint8_t>(RecordType::MessageEnd)) {
        done = true;
        break;
      }
      Item item;
      if (!Record(type, item, 0)) break;
      // Top-level records are the objects that earlier records referred to; a stray value
      // (a null between them) carries nothing.
    }
    if (ok && !done) Problem("the stream ends before its message end");
    if (ok) Resolve();
    if (!ok) return Fail(error);
    return std::move(graph);
  }

 private:
  std::optional<Graph> Fail(std::string& error) {
    error = problem;
    return std::nullopt;
  }

  bool Problem(std::string text) {
    // Only the first problem is kept, because later ones tend to be its consequences. The result
    // is always false, so a failing check can report and return in one statement.
    if (ok) problem = std::move(text) + " (at byte " + std::to_string(pos) + ")";
    ok = false;
    return false;
  }

  // ---- raw values ----

  bool Take(size_t n, const uint8_t*& out) {
    if (!ok) return false;
    // pos never passes the size, so the subtraction cannot wrap, whereas pos + n could overflow
    // for a huge n.
    if (bytes.size() - pos < n) return Problem("the stream is cut short");
    out = bytes.data() + pos;
    pos += n;
    return true;
  }

  template <class T>
  bool Raw(T& out) {
    const uint8_t* p = nullptr;
    if (!Take(sizeof(T), p)) return false;
    std::make_unsigned_t<T> bits = 0;
    // Goes from the last byte to the first, as the stream has the lowest byte first: 2C 01 gives
    // 01, then 012C, which is 300. Shifting the unsigned form avoids trouble with the sign bit.
    for (size_t i = sizeof(T); i-- > 0;) bits = static_cast<decltype(bits)>((bits << 8) | p[i]);
    out = static_cast<T>(bits);
    return true;
  }

  bool U8(uint8_t& out) { return Raw(out); }
  bool I32(int32_t& out) { return Raw(out); }

  bool Count(int32_t& out, const char* what) {
    if (!I32(out)) return false;
    // Refusing negative counts here lets callers cast to size_t directly; the upper limit keeps
    // one bad field from asking for a huge allocation.
    if (out < 0 || static_cast<size_t>(out) > MaxValues) return Problem(std::string("a bad count of ") + what);
    return true;
  }

  bool String(std::string& out) {
    uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      uint8_t group = 0;
      if (!U8(group)) return false;
      // The fifth group starts at bit 28, so only its low three bits fit below 2^31. The mask also
      // covers the continuation bit, which limits a length to five bytes and the shift to 28.
      if (shift == 28 && (group & 0xF8) != 0) return Problem("a string length beyond 2^31");
      // AC 02 reads as 2C plus 2 shifted by seven, 44 + 256 = 300, the reverse of
      // LengthPrefixedString.
      length |= static_cast<uint32_t>(group & 0x7F) << shift;
      if ((group & 0x80) == 0) break;
    }
    const uint8_t* p = nullptr;
    if (!Take(length, p)) return false;
    out.assign(reinterpret_cast<const char*>(p), length);
    return true;
  }

  // One raw value of type R, stored in the graph as V.
  template <class R, class V>
  bool As(Value& out) {
    R v{};
    if (!Raw(v)) return false;
    // The cast to V picks which alternative of Value is filled. Small integers all become int32_t,
    // so users of the graph have fewer cases to test, and any nonzero byte read as bool becomes
    // true.
    out = static_cast<V>(v);
    return true;
  }

  bool Primitive(PrimitiveType type, Value& out) {
    switch (type) {
      case PrimitiveType::Boolean:
        return As<uint8_t, bool>(out);
      case PrimitiveType::Byte:
        return As<uint8_t, int32_t>(out);
      case PrimitiveType::SByte:
        return As<int8_t, int32_t>(out);
      case PrimitiveType::Int16:
        return As<int16_t, int32_t>(out);
      case PrimitiveType::UInt16:
        return As<uint16_t, int32_t>(out);
      case PrimitiveType::Int32:
        return As<int32_t, int32_t>(out);
      case PrimitiveType::UInt32:
        // Widened to 64 bits, since the upper half of the unsigned range does not fit in int32_t.
        return As<uint32_t, int64_t>(out);
      case PrimitiveType::Int64:
      case PrimitiveType::TimeSpan:
      case PrimitiveType::DateTime:
        return As<int64_t, int64_t>(out);
      case PrimitiveType::UInt64:
        return As<uint64_t, uint64_t>(out);
      case PrimitiveType::Single: {
        uint32_t v = 0;
        if (!Raw(v)) return false;
        out = std::bit_cast<float>(v);
        return true;
      }
      case PrimitiveType::Double: {
        uint64_t v = 0;
        if (!Raw(v)) return false;
        out = std::bit_cast<double>(v);
        return true;
      }
      case PrimitiveType::Char: {
        // One UTF-8 character: its lead byte tells how many bytes follow.
        uint8_t lead = 0;
        if (!U8(lead)) return false;
        // C3 announces one more byte and E2 two. A lead from 80 to BF can only continue a
        // character, so it gets the marker 4 and is refused below.
        const size_t extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 4;
        if (extra > 3) return Problem("a bad character");
        const uint8_t* p = nullptr;
        if (!Take(extra, p)) return false;
        std::string text(1, static_cast<char>(lead));
        text.append(reinterpret_cast<const char*>(p), extra);
        out = std::move(text);
        return true;
      }
      case PrimitiveType::Decimal:
      case PrimitiveType::String: {
        std::string text;
        if (!String(text)) return false;
        out = std::move(text);
        return true;
      }
      case PrimitiveType::Null:
        out = Null{};
        return true;
    }
    return Problem("an unknown primitive type " + std::to_string(static_cast<int>(type)));
  }

  bool PrimitiveTypeByte(PrimitiveType& out) {
    uint8_t t = 0;
    if (!U8(t)) return false;
    // Checked before the cast, so that no number without a primitive type reaches the switches as
    // an enum value. Null and String pass here; the array records refuse them on their own.
    if (t < 1 || t > 18 || t == 4) return Problem("an unknown primitive type " + std::to_string(t));
    out = static_cast<PrimitiveType>(t);
    return true;
  }

  // The additional information of one binary type; libraryId receives a Class type's library.
  bool AdditionalInfo(TypeInfo& type, int32_t& libraryId) {
    // Cleared for every type, so that 0 reliably means that no library was named and ReadElements
    // can test for it.
    libraryId = 0;
    switch (type.binaryType) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        return PrimitiveTypeByte(type.primitive);
      case BinaryType::SystemClass:
        return String(type.className);
      case BinaryType::Class:
        return String(type.className) && I32(libraryId);
      default:
        return true;
    }
  }

  bool BinaryTypeByte(BinaryType& out) {
    uint8_t t = 0;
    if (!U8(t)) return false;
    if (t > 7) return Problem("an unknown binary type " + std::to_string(t));
    out = static_cast<BinaryType>(t);
    return true;
  }

  // ---- records ----

  bool NewId(int32_t id) {
    if (id == 0 || graph.nodes.contains(id) || ids.contains(id))
      return Problem("object id " + std::to_string(id) + " twice or zero");
    ids.insert(id);
    return true;
  }

  bool ReadHeader() {
    uint8_t type = 0;
    if (!U8(type)) return false;
    if (type != static_cast<uint8_t>(RecordType::SerializedStreamHeader)) return Problem("no stream header");
    int32_t headerId = 0, major = 0, minor = 0;
    if (!I32(graph.rootId) || !I32(headerId) || !I32(major) || !I32(minor)) return false;
    // Only the version that RecordWriter::Header writes is accepted, as the rest of the layout
    // depends on it.
    if (major != 1 || minor != 0)
      return Problem("format version " + std::to_string(major) + "." + std::to_string(minor));
    return true;
  }

  // Reads the record whose type byte was just read; item receives the value it stands for.
  bool Record(uint8_t typeByte, Item& item, int depth) {
    // Nested records are read by recursion, so the limit protects the call stack from a stream
    // that nests without end.
    if (depth > MaxDepth) return Problem("records nested too deeply");
    // Libraries announce the record that follows them; read them in a loop, not by recursion.
    while (typeByte == static_cast<uint8_t>(RecordType::BinaryLibrary)) {
      int32_t id = 0;
      std::string name;
      if (!I32(id) || !String(name) || !NewId(id)) return false;
      libraries[id] = std::move(name);
      if (!U8(typeByte)) return false;
      if (typeByte == static_cast<uint8_t>(RecordType::MessageEnd)) {
        // The type byte is given back so that the loop in Run reads it again and sees the end
        // itself.
        --pos;  // the library was the last record: leave the end to the caller
        item.value = Null{};
        return true;
      }
    }
    switch (static_cast<RecordType>(typeByte)) {
      case RecordType::BinaryLibrary:
        return Problem("unreachable");
      case RecordType::ClassWithMembersAndTypes:
      case RecordType::SystemClassWithMembersAndTypes: {
        const bool user = typeByte == static_cast<uint8_t>(RecordType::ClassWithMembersAndTypes);
        int32_t id = 0, memberCount = 0;
        ClassInfo info;
        if (!I32(id) || !String(info.name) || !Count(memberCount, "members")) return false;
        // Charged against the budget before the vectors grow, so an inflated member count fails
        // without allocating.
        if (!Spend(static_cast<size_t>(memberCount))) return false;
        info.memberNames.resize(static_cast<size_t>(memberCount));
        for (std::string& n : info.memberNames) {
          if (!String(n)) return false;
        }
        info.memberTypes.resize(static_cast<size_t>(memberCount));
        info.memberLibraries.assign(static_cast<size_t>(memberCount), 0);
        for (TypeInfo& t : info.memberTypes) {
          if (!BinaryTypeByte(t.binaryType)) return false;
        }
        for (size_t i = 0; i < info.memberTypes.size(); ++i) {
          if (!AdditionalInfo(info.memberTypes[i], info.memberLibraries[i])) return false;
        }
        if (user && !I32(info.libraryId)) return false;
        // The id is claimed before the metadata is stored: a duplicate would otherwise overwrite a
        // ClassInfo that earlier fixups still point to.
        if (!NewId(id)) return false;
        classes[id] = info;
        // The metadata is stored before the members are read, so a nested object of the same class
        // can already refer to it. The reference stays valid while nested records add classes,
        // because map entries do not move.
        return ReadObject(id, classes[id], item, depth);
      }
      case RecordType::ClassWithId: {
        int32_t id = 0, metadataId = 0;
        if (!I32(id) || !I32(metadataId)) return false;
        // Only full class records enter classes, so metadataId must name one of those, read
        // earlier, and not an object that itself borrowed its metadata.
        const auto it = classes.find(metadataId);
        if (it == classes.end()) return Problem("a class record names unknown metadata " + std::to_string(metadataId));
        if (!NewId(id)) return false;
        return ReadObject(id, it->second, item, depth);
      }
      case RecordType::SystemClassWithMembers:
      case RecordType::ClassWithMembers:
        // Without member types there is no way to tell how many bytes each value takes, so reading
        // cannot go on past such a record.
        return Problem("a class record without member types");
      case RecordType::BinaryObjectString: {
        int32_t id = 0;
        std::string text;
        if (!I32(id) || !String(text) || !NewId(id)) return false;
        // Kept twice: as a node, so that later references to this id find it, and as plain text in
        // the value, so that the member can be read without a lookup.
        graph.nodes.emplace(id, text);
        item.value = std::move(text);
        return true;
      }
      case RecordType::MemberPrimitiveTyped: {
        PrimitiveType p{};
        return PrimitiveTypeByte(p) && Primitive(p, item.value);
      }
      case RecordType::MemberReference: {
        int32_t id = 0;
        if (!I32(id)) return false;
        // The target may come later in the stream, so its existence is checked in Resolve and not
        // here.
        references.push_back(id);
        item.value = Ref{id};
        return true;
      }
      case RecordType::ObjectNull:
        item.value = Null{};
        return true;
      case RecordType::ObjectNullMultiple256: {
        uint8_t count = 0;
        if (!U8(count)) return false;
        item.value = Null{};
        item.nullCount = count;
        return true;
      }
      case RecordType::ObjectNullMultiple: {
        int32_t count = 0;
        if (!Count(count, "nulls")) return false;
        item.value = Null{};
        item.nullCount = count;
        return true;
      }
      case RecordType::ArraySinglePrimitive: {
        int32_t id = 0, length = 0;
        Array array;
        array.element.binaryType = BinaryType::Primitive;
        if (!I32(id) || !Count(length, "array elements") || !PrimitiveTypeByte(array.element.primitive)) return false;
        if (!NewId(id)) return false;
        if (array.element.primitive == PrimitiveType::Null || array.element.primitive == PrimitiveType::String) {
          return Problem("an array of a type that is not a primitive");
        }
        // Every element takes at least one byte.
        if (static_cast<size_t>(length) > bytes.size() - pos) return Problem("an array longer than the stream");
        // Spent only after the length has been held against the bytes left, and before the items
        // are allocated.
        if (!Spend(static_cast<size_t>(length))) return false;
        array.items.resize(static_cast<size_t>(length));
        for (Value& v : array.items) {
          if (!Primitive(array.element.primitive, v)) return false;
        }
        graph.nodes.emplace(id, std::move(array));
        item.value = Ref{id};
        return true;
      }
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString: {
        int32_t id = 0, length = 0;
        Array array;
        array.element.binaryType =
            typeByte == static_cast<uint8_t>(RecordType::ArraySingleObject) ? BinaryType::Object : BinaryType::String;
        if (!I32(id) || !Count(length, "array elements") || !NewId(id)) return false;
        return ReadElements(id, std::move(array), static_cast<size_t>(length), 0, item, depth);
      }
      case RecordType::BinaryArray: {
        int32_t id = 0, rank = 0;
        uint8_t shape = 0;
        if (!I32(id) || !U8(shape) || !I32(rank)) return false;
        if (shape > 5) return Problem("an unknown array shape");
        if (rank < 1 || rank > 32) return Problem("a bad array rank");
        size_t total = 1;
        for (int32_t r = 0; r < rank; ++r) {
          int32_t length = 0;
          if (!Count(length, "array elements")) return false;
          // Capping each step just above the limit keeps the product from overflowing over many
          // dimensions, while an excess still shows in the test below. A 3 by 4 array gives 12
          // elements, kept as one flat list in stream order.
          total = std::min(total * static_cast<size_t>(length), MaxValues + 1);
        }
        if (total > MaxValues) return Problem("an array larger than a stored object can be");
        if (shape >= 3) {  // offset shapes carry lower bounds, which a flat list does not need
          for (int32_t r = 0; r < rank; ++r) {
            int32_t bound = 0;
            if (!I32(bound)) return false;
          }
        }
        Array array;
        int32_t libraryId = 0;
        if (!BinaryTypeByte(array.element.binaryType) || !AdditionalInfo(array.element, libraryId)) return false;
        if (!NewId(id)) return false;
        return ReadElements(id, std::move(array), total, libraryId, item, depth);
      }
      case RecordType::SerializedStreamHeader:
        return Problem("a second stream header");
      case RecordType::MessageEnd:
        return Problem("a message end inside a value");
    }
    return Problem("an unknown record type " + std::to_string(typeByte));
  }

  // Counts values against the stream's budget.
  bool Spend(size_t n) {
    // spent never exceeds MaxValues, so the subtraction cannot wrap, while spent + n might.
    if (n > MaxValues - spent) return Problem("more values than a stored object can hold");
    spent += n;
    return true;
  }

  bool ReadObject(int32_t id, const ClassInfo& info, Item& item, int depth) {
    Object object;
    object.className = info.name;
    // Depth 0 is a record of its own at the top level. The writer acts on this flag by writing
    // such objects where they are used, so a graph that is read and written again keeps them
    // inline.
    object.valueType = depth > 0;  // written inline, where a value type sits
    object.members.reserve(info.memberNames.size());
    for (size_t i = 0; i < info.memberNames.size(); ++i) {
      Member m;
      m.name = info.memberNames[i];
      m.type = info.memberTypes[i];
      // The values come in the order of the metadata and carry no names, so one wrong type would
      // shift everything after it.
      if (!ReadValue(m.type, m.value, depth)) return false;
      object.members.push_back(std::move(m));
    }
    graph.nodes.emplace(id, std::move(object));
    // The object knows its class name but not the library ids behind it, so the metadata is
    // remembered until the library names can be filled in.
    fixups.push_back(Fixup{id, &info});
    item.value = Ref{id};
    return true;
  }

  bool ReadValue(const TypeInfo& type, Value& out, int depth) {
    // A primitive member has no record byte; everything else begins with one. This mirrors the
    // first test of WriteValue.
    if (type.binaryType == BinaryType::Primitive) return Primitive(type.primitive, out);
    uint8_t next = 0;
    if (!U8(next)) return false;
    Item item;
    if (!Record(next, item, depth + 1)) return false;
    // A member has a single slot, so a run record is accepted here only if it does not stand for
    // more than one null.
    if (item.nullCount > 1) return Problem("several nulls for one member");
    out = std::move(item.value);
    return true;
  }

  bool ReadElements(int32_t id, Array array, size_t length, int32_t libraryId, Item& item, int depth) {
    if (array.element.binaryType == BinaryType::Primitive) {
      if (array.element.primitive == PrimitiveType::Null || array.element.primitive == PrimitiveType::String) {
        return Problem("an array of a type that is not a primitive");
      }
      // Applies to primitives only, which take at least one byte each. For other elements a few
      // bytes can rightly stand for a long run of nulls.
      if (length > bytes.size() - pos) return Problem("an array longer than the stream");
    }
    if (!Spend(length)) return false;
    // Only a first guess at the space. Bounding it by the bytes left avoids a large allocation for
    // a short stream, and the list still grows if null runs need more.
    array.items.reserve(std::min(length, bytes.size() - pos));
    // Counts filled slots, not records, because one record of nulls can fill several at once.
    while (array.items.size() < length) {
      if (array.element.binaryType == BinaryType::Primitive) {
        Value v;
        if (!Primitive(array.element.primitive, v)) return false;
        array.items.push_back(std::move(v));
        continue;
      }
      uint8_t next = 0;
      if (!U8(next)) return false;
      Item element;
      if (!Record(next, element, depth + 1)) return false;
      if (element.nullCount > 0) {
        // With 5 slots of which 3 are filled, a run of 3 is refused, as only 2 are left. The check
        // comes before the insert, so the list never exceeds its stated length.
        if (static_cast<size_t>(element.nullCount) > length - array.items.size())
          return Problem("more nulls than array slots");
        array.items.insert(array.items.end(), static_cast<size_t>(element.nullCount), Value(Null{}));
      } else {
        array.items.push_back(std::move(element.value));
      }
    }
    // Arrays without a class element have no library to look up and are left out of the later
    // pass.
    if (libraryId != 0) arrayLibraries.emplace_back(id, libraryId);
    graph.nodes.emplace(id, std::move(array));
    item.value = Ref{id};
    return true;
  }

  // Library names and reference targets are checked once every record is in.
  void Resolve() {
    // Returns false after reporting the problem, so each loop below can stop at the first name it
    // cannot find.
    const auto libraryName = [this](int32_t libraryId, std::string& out) {
      const auto it = libraries.find(libraryId);
      if (it == libraries.end()) return Problem("an undeclared library " + std::to_string(libraryId));
      out = it->second;
      return true;
    };
    for (const Fixup& f : fixups) {
      // The lookup cannot fail, since ReadObject adds the node before it records the fixup.
      auto& object = std::get<Object>(graph.nodes.at(f.id));
      if (f.info->libraryId != 0 && !libraryName(f.info->libraryId, object.library)) return;
      for (size_t i = 0; i < object.members.size(); ++i) {
        // A member of type Class must name a declared library. An id of 0 fails here as well,
        // because NewId never lets a library use it.
        if (object.members[i].type.binaryType == BinaryType::Class &&
            !libraryName(f.info->memberLibraries[i], object.members[i].type.library)) {
          return;
        }
      }
    }
    for (const auto& [id, libraryId] : arrayLibraries) {
      if (!libraryName(libraryId, std::get<Array>(graph.nodes.at(id)).element.library)) return;
    }
    // By now all nodes are in, so forward references and cycles pass, and only ids that no record
    // ever defined are refused.
    for (int32_t id : references) {
      if (!graph.nodes.contains(id)) {
        Problem("a reference to object " + std::to_string(id) + ", which the stream does not hold");
        return;
      }
    }
    // A root id of 0 means that the stream holds no object, which is valid; any other id must have
    // been read.
    if (graph.rootId != 0 && !graph.nodes.contains(graph.rootId)) Problem("the root object is missing");
  }

  // Ties an object to the metadata it was read with, for the pass that turns library ids into
  // names.
  struct Fixup {
    int32_t id;
    const ClassInfo* info;  // in classes, whose entries never move
  };

  std::span<const uint8_t> bytes;
  size_t pos = 0;
  bool ok = true;
  bool done = false;
  std::string problem;
  size_t spent = 0;  // values read so far, against MaxValues
  Graph graph;
  std::set<int32_t> ids;                     // library ids (they share the id space with objects)
  std::map<int32_t, std::string> libraries;  // library id -> name
  std::map<int32_t, ClassInfo> classes;      // object id of a class record -> its metadata
  std::vector<Fixup> fixups;
  std::vector<std::pair<int32_t, int32_t>> arrayLibraries;  // array id -> library of its element class
  std::vector<int32_t> references;
};

}  // namespace

// Returns no graph on failure and puts the first problem with its byte position into error; on
// success error is left as it was.
std::optional<Graph> Read(std::span<const uint8_t> bytes, std::string& error) { return Reader(bytes).Run(error); }

}  // namespace Nrbf

// Building the object graph of a stored class, and reading one back with a check of every
// class name and member type, so a stream of some other shape is refused, never half-read.
#include "persistence/StoredNrbf.h"

#include <utility>

namespace StoredNrbf {

namespace {

using Nrbf::Array;
using Nrbf::Graph;
using Nrbf::Member;
using Nrbf::Object;
using Nrbf::PrimitiveType;
using Nrbf::Ref;
using Nrbf::TypeInfo;
using Nrbf::Value;

const TypeInfo Int32Type = TypeInfo::Of(PrimitiveType::Int32);
const TypeInfo SingleType = TypeInfo::Of(PrimitiveType::Single);

TypeInfo ClassType(const std::string& name) { return TypeInfo::Class(name, Library); }

// A list of a game class is the system list class over an array of that class.
std::string ListName(const std::string& element) {
  return "System.Collections.Generic.List`1[[" + element + ", " + std::string(Library) + "]]";
}

Object GameObject(std::string className, std::vector<Member> members) {
  return Object{std::move(className), Library, std::move(members), false};
}

class Builder {
 public:
  Graph graph;

  // Ids are taken before the members are built, so a parent's id comes before its children's.
  int32_t Reserve() { return graph.Add(Object{}); }

  Value Add(const Square& s) {
    const int32_t id = Reserve();
    const int32_t typeId =
        graph.Add(Object{"Square+Type", Library, {Member{"value__", Int32Type, static_cast<int32_t>(s.type)}}, true});
    graph.nodes[id] = GameObject("Square", {Member{"index", Int32Type, s.index}, Member{"value", Int32Type, s.value},
                                            Member{"type", ClassType("Square+Type"), Ref{typeId}}});
    return Ref{id};
  }

  Value Add(const Coordinates& c) {
    return Ref{graph.Add(GameObject("Coordinates", {Member{"x", Int32Type, c.x}, Member{"y", Int32Type, c.y}}))};
  }

  Value Add(const IArray& a) {
    const int32_t id = Reserve();
    const Value coordinates = Add(a.coordinates);
    const int32_t dataId = Reserve();
    Array data{ClassType("Square"), {}};
    data.items.reserve(a.data.size());
    for (const Square& s : a.data) data.items.push_back(Add(s));
    graph.nodes[dataId] = std::move(data);
    graph.nodes[id] = GameObject("IArray", {Member{"coordinates", ClassType("Coordinates"), coordinates},
                                            Member{"data", ClassType("Square[]"), Ref{dataId}}});
    return Ref{id};
  }

  Value Add(const BoardData& b) {
    const int32_t id = Reserve();
    const Value board = Add(b.board);
    graph.nodes[id] = GameObject("BoardData", {Member{"board", ClassType("IArray"), board}});
    return Ref{id};
  }

  Value Add(const GameData& g) {
    const int32_t id = Reserve();
    const Value layers = List("BoardData", g.boardDatas, [this](const BoardData& b) { return Add(b); });
    // A tray slot without a tile is kept as an empty cell, as the JSON text keeps it.
    const Value tray = List("Square", g.squares, [this](const SquareRef& s) { return Add(s ? *s : Square()); });
    graph.nodes[id] =
        GameObject("GameData", {Member{"CountLimit", Int32Type, g.CountLimit},
                                Member{"boardDatas", TypeInfo::SystemClass(ListName("BoardData")), layers},
                                Member{"squares", TypeInfo::SystemClass(ListName("Square")), tray},
                                Member{"time", SingleType, g.Time()}});
    return Ref{id};
  }

  Value Add(const ReviewData& r) {
    const int32_t id = Reserve();
    const Value datas = List("ReviewData+Data", r.datas, [this](const ReviewData::Data& d) {
      return Value(Ref{graph.Add(
          GameObject("ReviewData+Data", {Member{"value", Int32Type, d.value}, Member{"level", Int32Type, d.level}}))});
    });
    graph.nodes[id] =
        GameObject("ReviewData", {Member{"datas", TypeInfo::SystemClass(ListName("ReviewData+Data")), datas}});
    return Ref{id};
  }

  Value Add(const DataLevel& l) {
    const int32_t id = Reserve();
    const Value boards = List("GameData", l.gameDatas, [this](const GameData& g) { return Add(g); });
    graph.nodes[id] =
        GameObject("DataLevel", {Member{"gameDatas", TypeInfo::SystemClass(ListName("GameData")), boards}});
    return Ref{id};
  }

  Value Add(const QuestProgress& q) {
    return Ref{graph.Add(
        GameObject("QuestProgress", {Member{"Progress", Int32Type, q.Progress}, Member{"Level", Int32Type, q.Level}}))};
  }

 private:
  template <class T, class AddItem>
  Value List(const std::string& element, const std::vector<T>& items, AddItem add) {
    const int32_t id = Reserve();
    const int32_t arrayId = Reserve();
    Array array{ClassType(element), {}};
    array.items.reserve(items.size());
    for (const T& item : items) array.items.push_back(add(item));
    graph.nodes[arrayId] = std::move(array);
    const int32_t size = static_cast<int32_t>(items.size());
    graph.nodes[id] = Object{ListName(element),
                             "",
                             {Member{"_items", ClassType(element + "[]"), Ref{arrayId}},
                              Member{"_size", Int32Type, size}, Member{"_version", Int32Type, size}},
                             false};
    return Ref{id};
  }
};

template <class T>
Graph Build(const T& value) {
  Builder builder;
  builder.graph.rootId = std::get<Ref>(builder.Add(value)).id;
  return std::move(builder.graph);
}

class Loader {
 public:
  Loader(const Graph& graph_, std::string& error_) : graph(graph_), error(error_) {}

  Value Root() const { return Ref{graph.rootId}; }

  bool Read(const Value& v, Square& s) {
    const Object* o = Expect(v, "Square");
    if (o == nullptr || !Int(*o, "index", s.index) || !Int(*o, "value", s.value)) return false;
    if (const Value* t = o->Find("type")) {
      const Object* type = Expect(*t, "Square+Type");
      int32_t raw = 0;
      if (type == nullptr || !Int(*type, "value__", raw)) return false;
      if (raw != static_cast<int32_t>(Square::Type::None) && raw != static_cast<int32_t>(Square::Type::Ruby)) {
        return Fail("an unknown tile type " + std::to_string(raw));
      }
      s.type = static_cast<Square::Type>(raw);
    }
    return true;
  }

  bool Read(const Value& v, Coordinates& c) {
    const Object* o = Expect(v, "Coordinates");
    return o != nullptr && Int(*o, "x", c.x) && Int(*o, "y", c.y);
  }

  bool Read(const Value& v, IArray& a) {
    const Object* o = Expect(v, "IArray");
    if (o == nullptr) return false;
    if (const Value* c = o->Find("coordinates"); c != nullptr && !Read(*c, a.coordinates)) return false;
    if (const Value* d = o->Find("data")) {
      const Array* data = graph.GetArray(*d);
      if (data == nullptr) return Fail("IArray.data is not an array");
      a.data.clear();
      a.data.reserve(data->items.size());
      for (const Value& cell : data->items) {
        Square s;
        if (!Read(cell, s)) return false;
        a.data.push_back(s);
      }
    }
    // The grid code indexes data by x * y; a stream whose cell count disagrees would reach past it.
    const int64_t cells = static_cast<int64_t>(a.coordinates.x) * a.coordinates.y;
    if (a.coordinates.x < 0 || a.coordinates.y < 0 || cells != static_cast<int64_t>(a.data.size())) {
      return Fail("a grid whose cell count is not its size");
    }
    return true;
  }

  bool Read(const Value& v, BoardData& b) {
    const Object* o = Expect(v, "BoardData");
    if (o == nullptr) return false;
    const Value* board = o->Find("board");
    return board == nullptr || Read(*board, b.board);
  }

  bool Read(const Value& v, GameData& g) {
    const Object* o = Expect(v, "GameData");
    if (o == nullptr) return false;
    int32_t countLimit = GameData::DefaultCountLimit;
    float time = GameData::TimeMax;
    std::vector<BoardData> layers;
    std::vector<Square> tray;
    if (!Int(*o, "CountLimit", countLimit) || !Float(*o, "time", time) ||
        !List(*o, "boardDatas", "BoardData", layers) || !List(*o, "squares", "Square", tray)) {
      return false;
    }
    g = GameData(std::move(layers));
    g.squares.reserve(tray.size());
    for (const Square& s : tray) g.squares.push_back(std::make_shared<Square>(s));
    g.CountLimit = countLimit;
    g.RestoreTime(time);
    return true;
  }

  bool Read(const Value& v, ReviewData::Data& d) {
    const Object* o = Expect(v, "ReviewData+Data");
    return o != nullptr && Int(*o, "value", d.value) && Int(*o, "level", d.level);
  }

  bool Read(const Value& v, ReviewData& r) {
    const Object* o = Expect(v, "ReviewData");
    return o != nullptr && List(*o, "datas", "ReviewData+Data", r.datas);
  }

  bool Read(const Value& v, DataLevel& l) {
    const Object* o = Expect(v, "DataLevel");
    return o != nullptr && List(*o, "gameDatas", "GameData", l.gameDatas);
  }

  bool Read(const Value& v, QuestProgress& q) {
    const Object* o = Expect(v, "QuestProgress");
    return o != nullptr && Int(*o, "Progress", q.Progress) && Int(*o, "Level", q.Level);
  }

 private:
  bool Fail(std::string text) {
    if (error.empty()) error = std::move(text);
    return false;
  }

  const Object* Expect(const Value& v, const std::string& className) {
    // Shared references could make a small stream stand for a huge board list; the reader's
    // value budget bounds the objects built from it as well.
    if (++objectsRead > Nrbf::MaxValues) {
      Fail("more objects than a stored object can hold");
      return nullptr;
    }
    const Object* o = graph.GetObject(v);
    if (o == nullptr) {
      Fail("expected a " + className + " object");
      return nullptr;
    }
    if (o->className != className) {
      Fail("expected a " + className + ", found a " + o->className);
      return nullptr;
    }
    return o;
  }

  bool Int(const Object& o, const char* name, int32_t& out) {
    const Value* v = o.Find(name);
    if (v == nullptr) return true;
    const auto* i = std::get_if<int32_t>(v);
    if (i == nullptr) return Fail(o.className + "." + name + " is not an Int32");
    out = *i;
    return true;
  }

  bool Float(const Object& o, const char* name, float& out) {
    const Value* v = o.Find(name);
    if (v == nullptr) return true;
    const auto* f = std::get_if<float>(v);
    if (f == nullptr) return Fail(o.className + "." + name + " is not a Single");
    out = *f;
    return true;
  }

  template <class T>
  bool List(const Object& owner, const char* name, const std::string& element, std::vector<T>& out) {
    const Value* v = owner.Find(name);
    if (v == nullptr) return true;
    const Object* list = Expect(*v, ListName(element));
    if (list == nullptr) return false;
    const Value* itemsValue = list->Find("_items");
    const Array* items = itemsValue != nullptr ? graph.GetArray(*itemsValue) : nullptr;
    int32_t size = 0;
    if (items == nullptr || !Int(*list, "_size", size)) return Fail(owner.className + "." + name + " has no items");
    if (size < 0 || static_cast<size_t>(size) > items->items.size())
      return Fail(owner.className + "." + name + " has a bad size");
    out.clear();
    out.reserve(static_cast<size_t>(size));
    for (int32_t i = 0; i < size; ++i) {
      T item{};
      if (!Read(items->items[static_cast<size_t>(i)], item)) return false;
      out.push_back(std::move(item));
    }
    return true;
  }

  const Graph& graph;
  std::string& error;
  size_t objectsRead = 0;
};

template <class T>
bool Load(const Graph& graph, T& out, std::string& error) {
  error.clear();
  Loader loader(graph, error);
  T value{};
  if (!loader.Read(loader.Root(), value)) return false;
  out = std::move(value);
  return true;
}

}  // namespace

Nrbf::Graph ToGraph(const Square& square) { return Build(square); }
Nrbf::Graph ToGraph(const Coordinates& coordinates) { return Build(coordinates); }
Nrbf::Graph ToGraph(const IArray& array) { return Build(array); }
Nrbf::Graph ToGraph(const BoardData& board) { return Build(board); }
Nrbf::Graph ToGraph(const GameData& game) { return Build(game); }
Nrbf::Graph ToGraph(const ReviewData& review) { return Build(review); }
Nrbf::Graph ToGraph(const DataLevel& list) { return Build(list); }
Nrbf::Graph ToGraph(const QuestProgress& quest) { return Build(quest); }

bool FromGraph(const Nrbf::Graph& graph, Square& out, std::string& error) { return Load(graph, out, error); }
bool FromGraph(const Nrbf::Graph& graph, Coordinates& out, std::string& error) { return Load(graph, out, error); }
bool FromGraph(const Nrbf::Graph& graph, IArray& out, std::string& error) { return Load(graph, out, error); }
bool FromGraph(const Nrbf::Graph& graph, BoardData& out, std::string& error) { return Load(graph, out, error); }
bool FromGraph(const Nrbf::Graph& graph, GameData& out, std::string& error) { return Load(graph, out, error); }
bool FromGraph(const Nrbf::Graph& graph, ReviewData& out, std::string& error) { return Load(graph, out, error); }
bool FromGraph(const Nrbf::Graph& graph, DataLevel& out, std::string& error) { return Load(graph, out, error); }
bool FromGraph(const Nrbf::Graph& graph, QuestProgress& out, std::string& error) { return Load(graph, out, error); }

}  // namespace StoredNrbf

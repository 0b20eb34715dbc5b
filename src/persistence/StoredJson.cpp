// Stored objects to and from JSON text: the boards written straight to text, the rest through
// nlohmann-json's ordered objects (the member order is part of the format); read through
// nlohmann-json with strict shape checks.
#include "persistence/StoredJson.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <system_error>

namespace {

using Out = nlohmann::ordered_json;
using In = nlohmann::json;

// The shortest decimal that reads back to the same float, carried as the double of that decimal,
// so 0.1f is written "0.1" rather than "0.10000000149011612".
double JsonFloat(float value) {
  if (!std::isfinite(value)) return static_cast<double>(value);
  char buffer[32];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  double shortest = 0.0;
  // from_chars, unlike strtod, ignores the locale's decimal mark.
  const auto read = std::from_chars(buffer, written.ptr, shortest);
  if (read.ec != std::errc() || static_cast<float>(shortest) != value) return static_cast<double>(value);
  return shortest;
}

// ---- the board, straight to text ----
// A move stores the board and its newest undo snapshot, a few hundred cells each: building the
// ordered tree first (an allocation per cell, a map per object) took most of that frame. The
// board's family is written member for member exactly as the tree dumps it (compact, in member
// order); its one real number is dumped by the library itself, so its digits are the same.

void Append(std::string& out, int32_t v) {
  char buffer[12];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, v);
  out.append(buffer, written.ptr);
}

void Append(std::string& out, const Square& s) {
  out += "{\"index\":";
  Append(out, s.index);
  out += ",\"value\":";
  Append(out, s.value);
  out += ",\"type\":";
  Append(out, static_cast<int32_t>(s.type));
  out += '}';
}

void Append(std::string& out, const Coordinates& c) {
  out += "{\"x\":";
  Append(out, c.x);
  out += ",\"y\":";
  Append(out, c.y);
  out += '}';
}

void Append(std::string& out, const BoardData& b);
void Append(std::string& out, const GameData& g);

// A list, its items written by `each` (each item's own Append when none is given).
template <class List, class Each>
void AppendList(std::string& out, const List& list, Each each) {
  out += '[';
  for (size_t i = 0; i < list.size(); ++i) {
    if (i > 0) out += ',';
    each(list[i]);
  }
  out += ']';
}
template <class List>
void AppendList(std::string& out, const List& list) {
  AppendList(out, list, [&out](const auto& item) { Append(out, item); });
}

void Append(std::string& out, const IArray& a) {
  out += "{\"coordinates\":";
  Append(out, a.coordinates);
  out += ",\"data\":";
  AppendList(out, a.data);
  out += '}';
}

void Append(std::string& out, const BoardData& b) {
  out += "{\"board\":";
  Append(out, b.board);
  out += '}';
}

void Append(std::string& out, const GameData& g) {
  out += "{\"CountLimit\":";
  Append(out, g.CountLimit);
  out += ",\"boardDatas\":";
  AppendList(out, g.boardDatas);
  out += ",\"squares\":";
  // A tray slot without a tile is stored as an empty cell, so the list keeps its length.
  AppendList(out, g.squares, [&out](const SquareRef& s) { Append(out, s ? *s : Square()); });
  out += ",\"time\":";
  out += Out(JsonFloat(g.Time())).dump();
  out += '}';
}

void Append(std::string& out, const DataLevel& l) {
  out += "{\"gameDatas\":";
  AppendList(out, l.gameDatas);
  out += '}';
}

template <class T>
std::string Text(const T& value) {
  std::string out;
  Append(out, value);
  return out;
}

// ---- writers ----

Out Write(const ReviewData& r) {
  Out j = Out::object();
  Out datas = Out::array();
  for (const ReviewData::Data& d : r.datas) {
    Out e = Out::object();
    e["value"] = d.value;
    e["level"] = d.level;
    datas.push_back(std::move(e));
  }
  j["datas"] = std::move(datas);
  return j;
}

Out Write(const QuestProgress& q) {
  Out j = Out::object();
  j["Progress"] = q.Progress;
  j["Level"] = q.Level;
  return j;
}

// ---- readers: each answers false on the wrong shape; a missing member keeps its default ----

const In* Member(const In& j, const char* name) {
  const auto it = j.find(name);
  return it == j.end() ? nullptr : &*it;
}

bool ReadInt(const In& j, const char* name, int32_t& out) {
  const In* m = Member(j, name);
  if (m == nullptr) return true;
  if (m->is_number_unsigned()) {
    const auto v = m->get<uint64_t>();
    if (v > static_cast<uint64_t>(INT32_MAX)) return false;
    out = static_cast<int32_t>(v);
    return true;
  }
  if (!m->is_number_integer()) return false;
  const auto v = m->get<int64_t>();
  if (v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int32_t>(v);
  return true;
}

bool ReadFloat(const In& j, const char* name, float& out) {
  const In* m = Member(j, name);
  // JSON has no infinity or NaN: the writer's library prints them as null, read here as missing.
  if (m == nullptr || m->is_null()) return true;
  if (!m->is_number()) return false;
  const double v = m->get<double>();
  // Below FLT_MAX plus half an ulp a double still rounds to a finite float (the shortest text
  // of FLT_MAX itself reads as a double just above it); beyond that it is not a float of ours.
  if (!(std::fabs(v) < 0x1.ffffffp+127)) return false;
  out = static_cast<float>(v);
  return true;
}

template <class T, class Reader>
bool ReadList(const In& j, const char* name, std::vector<T>& out, Reader read) {
  const In* m = Member(j, name);
  if (m == nullptr) return true;
  if (!m->is_array()) return false;
  out.clear();
  out.reserve(m->size());
  for (const In& e : *m) {
    T item{};
    if (!read(e, item)) return false;
    out.push_back(std::move(item));
  }
  return true;
}

bool Read(const In& j, Square& s) {
  if (!j.is_object()) return false;
  int32_t type = static_cast<int32_t>(s.type);
  if (!ReadInt(j, "index", s.index) || !ReadInt(j, "value", s.value) || !ReadInt(j, "type", type)) return false;
  if (type != static_cast<int32_t>(Square::Type::None) && type != static_cast<int32_t>(Square::Type::Ruby))
    return false;
  s.type = static_cast<Square::Type>(type);
  s.Actived = false;  // not stored: recomputed by the cover rule after loading
  return true;
}

bool Read(const In& j, Coordinates& c) { return j.is_object() && ReadInt(j, "x", c.x) && ReadInt(j, "y", c.y); }

bool Read(const In& j, IArray& a) {
  if (!j.is_object()) return false;
  if (const In* c = Member(j, "coordinates"); c != nullptr && !Read(*c, a.coordinates)) return false;
  if (!ReadList(j, "data", a.data, [](const In& e, Square& s) { return Read(e, s); })) return false;
  // The grid code indexes data by x * y; a text whose cell count disagrees would reach past it.
  const int64_t cells = static_cast<int64_t>(a.coordinates.x) * a.coordinates.y;
  return a.coordinates.x >= 0 && a.coordinates.y >= 0 && cells == static_cast<int64_t>(a.data.size());
}

bool Read(const In& j, BoardData& b) {
  if (!j.is_object()) return false;
  const In* board = Member(j, "board");
  return board == nullptr || Read(*board, b.board);
}

bool Read(const In& j, GameData& g) {
  if (!j.is_object()) return false;
  int32_t countLimit = GameData::DefaultCountLimit;
  std::vector<BoardData> layers;
  std::vector<Square> tray;
  float time = GameData::TimeMax;
  if (!ReadInt(j, "CountLimit", countLimit) ||
      !ReadList(j, "boardDatas", layers, [](const In& e, BoardData& b) { return Read(e, b); }) ||
      !ReadList(j, "squares", tray, [](const In& e, Square& s) { return Read(e, s); }) || !ReadFloat(j, "time", time)) {
    return false;
  }
  std::vector<SquareRef> squares;
  squares.reserve(tray.size());
  for (const Square& s : tray) squares.push_back(std::make_shared<Square>(s));
  g = GameData(std::move(layers));
  g.squares = std::move(squares);
  g.CountLimit = countLimit;
  g.RestoreTime(time);
  return true;
}

bool Read(const In& j, ReviewData& r) {
  if (!j.is_object()) return false;
  return ReadList(j, "datas", r.datas, [](const In& e, ReviewData::Data& d) {
    return e.is_object() && ReadInt(e, "value", d.value) && ReadInt(e, "level", d.level);
  });
}

bool Read(const In& j, DataLevel& l) {
  if (!j.is_object()) return false;
  return ReadList(j, "gameDatas", l.gameDatas, [](const In& e, GameData& g) { return Read(e, g); });
}

bool Read(const In& j, QuestProgress& q) {
  return j.is_object() && ReadInt(j, "Progress", q.Progress) && ReadInt(j, "Level", q.Level);
}

// The deepest stored object (a list of boards) nests eight levels; a text nested far deeper is
// not one of ours, and refusing it early keeps the parser's work bounded.
constexpr int MaxDepth = 32;

bool NestingWithin(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

template <class T>
bool Parse(std::string_view text, T& out) {
  if (!NestingWithin(text, MaxDepth)) return false;
  const In j = In::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) return false;
  T value{};
  if (!Read(j, value)) return false;
  out = std::move(value);
  return true;
}

}  // namespace

std::string ToJson(const Square& square) { return Text(square); }
std::string ToJson(const Coordinates& coordinates) { return Text(coordinates); }
std::string ToJson(const IArray& array) { return Text(array); }
std::string ToJson(const BoardData& board) { return Text(board); }
std::string ToJson(const GameData& game) { return Text(game); }
std::string ToJson(const ReviewData& review) { return Write(review).dump(); }
std::string ToJson(const DataLevel& list) { return Text(list); }
std::string ToJson(const QuestProgress& quest) { return Write(quest).dump(); }

bool FromJson(std::string_view text, Square& out) { return Parse(text, out); }
bool FromJson(std::string_view text, Coordinates& out) { return Parse(text, out); }
bool FromJson(std::string_view text, IArray& out) { return Parse(text, out); }
bool FromJson(std::string_view text, BoardData& out) { return Parse(text, out); }
bool FromJson(std::string_view text, GameData& out) { return Parse(text, out); }
bool FromJson(std::string_view text, ReviewData& out) { return Parse(text, out); }
bool FromJson(std::string_view text, DataLevel& out) { return Parse(text, out); }
bool FromJson(std::string_view text, QuestProgress& out) { return Parse(text, out); }

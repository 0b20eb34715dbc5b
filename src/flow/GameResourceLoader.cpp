// The authored level list from JSON: checked board by board so that one bad board costs only
// the levels from it on, never the whole list.
#include "flow/GameResourceLoader.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/Debug.h"

namespace GameResourceLoader {
namespace {

// One layer from its rows; false with the reason when the rows are not a grid of known cells.
bool ReadLayer(const nlohmann::json& rows, BoardData& out, std::string& why) {
  if (!rows.is_array() || rows.empty()) {
    why = "a layer is not a list of rows";
    return false;
  }
  const int32_t sizeY = static_cast<int32_t>(rows.size());
  int32_t sizeX = -1;
  for (const auto& row : rows) {
    if (!row.is_string()) {
      why = "a row is not text";
      return false;
    }
    const int32_t length = static_cast<int32_t>(row.get_ref<const std::string&>().size());
    if (sizeX < 0) sizeX = length;
    if (length != sizeX || length == 0) {
      why = "rows of different lengths";
      return false;
    }
  }
  IArray grid(sizeX, sizeY);
  for (int32_t cy = 0; cy < sizeY; ++cy) {
    const std::string& row = rows[static_cast<size_t>(cy)].get_ref<const std::string&>();
    for (int32_t cx = 0; cx < sizeX; ++cx) {
      const char c = row[static_cast<size_t>(cx)];
      if (c == '.') continue;
      if (c != '#') {
        why = std::string("unknown cell '") + c + "'";
        return false;
      }
      Square& cell = grid.data[static_cast<size_t>(grid.Index(cx, cy))];
      cell.value = 1;
      cell.type = Square::Type::Ruby;
    }
  }
  out = BoardData(std::move(grid));
  return true;
}

bool ReadBoard(const nlohmann::json& entry, GameData& out, std::string& why) {
  const auto layers = entry.is_object() ? entry.find("layers") : entry.end();
  if (!entry.is_object() || layers == entry.end() || !layers->is_array() || layers->empty()) {
    why = "no \"layers\" list";
    return false;
  }
  std::vector<BoardData> boards;
  for (const auto& rows : *layers) {
    BoardData layer;
    if (!ReadLayer(rows, layer, why)) return false;
    boards.push_back(std::move(layer));
  }
  GameData board(std::move(boards));
  const int32_t tiles = board.SquareCount();
  if (tiles == 0 || tiles % GameData::CountPair != 0) {
    why = "a tile count of " + std::to_string(tiles) + ", not a positive multiple of 3";
    return false;
  }
  board.UpdateActiveSquare();
  out = std::move(board);
  return true;
}

GameResource FromDocument(const nlohmann::json& doc) {
  GameResource list;
  const auto boards = doc.is_object() ? doc.find("gameDatas") : doc.end();
  if (doc.is_discarded() || !doc.is_object() || boards == doc.end() || !boards->is_array()) {
    Debug::LogError("[GameResource] Not a level list: every level will be generated");
    return list;
  }
  for (size_t i = 0; i < boards->size(); ++i) {
    GameData board;
    std::string why;
    if (!ReadBoard((*boards)[i], board, why)) {
      Debug::LogError(Debug::Format("[GameResource] Level {0} is malformed ({1}): levels from it on are generated",
                                    {std::to_string(i), why}));
      break;
    }
    list.gameDatas.push_back(std::move(board));
  }
  return list;
}

}  // namespace

GameResource Parse(std::string_view text) { return FromDocument(nlohmann::json::parse(text, nullptr, false)); }

GameResource Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Debug::LogError("[GameResource] Cannot read " + path + ": every level will be generated");
    return {};
  }
  std::ostringstream text;
  text << in.rdbuf();
  const std::string body = text.str();
  // A damaged file (empty, cut short, overwritten) is not JSON at all: say which file, once. The
  // text is read once, not checked first and parsed again: it is read before the first frame.
  const nlohmann::json doc = nlohmann::json::parse(body, nullptr, false);
  if (doc.is_discarded()) {
    Debug::LogError("[GameResource] " + path + " is damaged (not JSON): every level will be generated");
    return {};
  }
  return FromDocument(doc);
}

}  // namespace GameResourceLoader

// Reading boards, the level list and the face list for the tools, with one line on what is wrong.
#include "common/ToolData.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "flow/GameResourceLoader.h"

namespace tool_data {

std::string SourceAssetDir() { return TESSERA_SOURCE_ASSETS; }

bool ReadBoardText(const std::string& path, BoardText& out, std::string& error) {
  std::vector<BoardData>& layers = out.layers;
  layers.clear();
  bool anyUndealt = false;
  bool anyFace = false;
  std::ifstream in(path);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::vector<std::vector<std::vector<std::string>>> blocks(1);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("---", 0) == 0) {
      blocks.emplace_back();
      continue;
    }
    std::istringstream tokens(line);
    std::vector<std::string> row;
    for (std::string t; tokens >> t;) row.push_back(t);
    if (!row.empty()) blocks.back().push_back(row);
  }
  for (const auto& rows : blocks) {
    if (rows.empty()) continue;
    const int32_t ly = static_cast<int32_t>(rows.size());
    const int32_t lx = static_cast<int32_t>(rows.front().size());
    IArray grid(lx, ly);
    for (int32_t cy = 0; cy < ly; ++cy) {
      const auto& cells = rows[static_cast<size_t>(cy)];
      if (static_cast<int32_t>(cells.size()) != lx) {
        error = "layer " + std::to_string(layers.size()) + " row " + std::to_string(cy) + " has " +
                std::to_string(cells.size()) + " cells, expected " + std::to_string(lx);
        return false;
      }
      for (int32_t cx = 0; cx < lx; ++cx) {
        const std::string& t = cells[static_cast<size_t>(cx)];
        if (t == ".") continue;
        long long face = 1;
        if (t == "#") {
          anyUndealt = true;
        } else {
          anyFace = true;
          char* end = nullptr;
          face = std::strtoll(t.c_str(), &end, 10);
          if (end == t.c_str() || *end != '\0' || face <= 0 || face > 1000000) {
            error = "bad cell \"" + t + "\" in layer " + std::to_string(layers.size());
            return false;
          }
        }
        Square& cell = grid.data[static_cast<size_t>(grid.Index(cx, cy))];
        cell.value = static_cast<int32_t>(face);
        cell.type = Square::Type::Ruby;
      }
    }
    layers.emplace_back(std::move(grid));
  }
  if (layers.empty()) {
    error = path + " holds no layer";
    return false;
  }
  if (anyUndealt && anyFace) {
    // Dealing such a board would overwrite the faces given; reading "#" as face 1 would play a
    // face the writer never chose. Neither is what was meant.
    error = path + " mixes \"#\" tiles with faces: write a shape (all \"#\") or a dealt board (all faces)";
    return false;
  }
  out.undealt = anyUndealt;
  return true;
}

GameResource LoadLevelList(const std::string& path) { return GameResourceLoader::Load(path); }

bool LoadWholeLevelList(const std::string& path, GameResource& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
  const auto boards = doc.is_object() ? doc.find("gameDatas") : doc.end();
  if (doc.is_discarded() || !doc.is_object() || boards == doc.end() || !boards->is_array()) {
    error = path + " is not a level list";
    return false;
  }
  GameResource list = GameResourceLoader::Parse(text.str());
  if (list.GameDataCount() != static_cast<int32_t>(boards->size())) {
    error = path + ": level " + std::to_string(list.GameDataCount() + 1) + " is malformed";
    return false;
  }
  out = std::move(list);
  return true;
}

int32_t FaceCountOf(const std::string& faceListPath) {
  std::ifstream in(faceListPath);
  if (!in) return 0;
  int32_t count = 0;
  std::string line;
  while (std::getline(in, line)) {
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    int32_t id = 0;
    std::string codePoint;
    if (words >> id >> codePoint) ++count;
  }
  return count;
}

}  // namespace tool_data

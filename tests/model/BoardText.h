// Small boards written as text for the model tests: one character per cell in storage order
// (first index major), '.' for an empty cell and 'A'.. for faces 1...
#pragma once

#include <string>
#include <vector>

#include "model/GameData.h"

inline int Face(char c) { return c - 'A' + 1; }

inline BoardData Layer(int x, int y, const std::string& cells) {
  IArray grid(x, y);
  for (size_t i = 0; i < cells.size() && i < grid.data.size(); ++i) {
    if (cells[i] == '.') continue;
    grid.data[i].value = Face(cells[i]);
    grid.data[i].type = Square::Type::Ruby;
  }
  return BoardData(std::move(grid));
}

// A layer of x by y cells, all holding a tile of face 1.
inline BoardData FullLayer(int x, int y) { return Layer(x, y, std::string(static_cast<size_t>(x * y), 'A')); }

// Tray text "A A B" to tiles.
inline std::vector<SquareRef> Tray(const std::string& faces) {
  std::vector<SquareRef> tray;
  for (char c : faces)
    if (c != ' ') tray.push_back(std::make_shared<Square>(0, Face(c), Square::Type::Ruby));
  return tray;
}

inline std::string TrayText(const GameData& g) {
  std::string text;
  for (const auto& t : g.squares) {
    if (!text.empty()) text += ' ';
    text += static_cast<char>('A' + t->value - 1);
  }
  return text;
}

inline std::string TilesText(const std::vector<SquareRef>& tiles) {
  std::string text;
  for (const auto& t : tiles) {
    if (!text.empty()) text += ' ';
    text += static_cast<char>('A' + t->value - 1);
  }
  return text;
}

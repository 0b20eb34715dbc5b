// What the developer tools read from the repository: boards written as text, the authored level
// list and the face list. Tools link the model and this, never the engine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/GameResource.h"

namespace tool_data {

// The asset folder of the source tree, so a tool sees an edited asset at once from any folder.
std::string SourceAssetDir();

// A board read from text, and whether its tiles still wait for their faces.
struct BoardText {
  std::vector<BoardData> layers;  // bottom first
  bool undealt = false;           // every tile is "#": a shape, dealt before it is analysed
};

// A board in text: layers bottom first, separated by a line starting "---"; one line per row
// cy, one token per column cx: "." empty, "#" a tile whose face is still to be dealt, a positive
// number a tile of that face (1 is a face like any other). A board is either all "#" or all
// faces. False with the reason in error when the text is not such a board.
bool ReadBoardText(const std::string& path, BoardText& out, std::string& error);

// The authored level list at path (the game's own loader and checks).
GameResource LoadLevelList(const std::string& path);

// The same, but only when every board of the file reads: false with the reason when the file cannot
// be read, is not a level list or holds a malformed board. A tool that writes the list back uses
// it, so the levels after a bad board are never dropped from the file.
bool LoadWholeLevelList(const std::string& path, GameResource& out, std::string& error);

// The number of face pictures the game's skin holds: one per entry of the face list, so faces 1 ..
// count-1 are dealt, as in play. 0 when the list cannot be read.
int32_t FaceCountOf(const std::string& faceListPath);

}  // namespace tool_data

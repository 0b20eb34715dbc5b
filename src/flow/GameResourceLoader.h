// Reads the authored level list ("GameResource") from its JSON asset. Each board is a list of
// layers, bottom first; a layer is a list of rows (row cy = 0 first), one character per column cx:
// "#" a tile, "." an empty cell. Faces are dealt at load time, so the asset holds none.
#pragma once

#include <string>
#include <string_view>

#include "model/GameResource.h"

namespace GameResourceLoader {

// The boards of the text, in level order. A text that is not the expected JSON gives an empty
// list; a board that is malformed (ragged rows, an unknown cell character, no tile, a tile count
// that is not a multiple of 3) ends the list there, so the levels before it keep their numbers
// and the levels from it on are generated. Either case logs one error line.
GameResource Parse(std::string_view text);

// Parse of the file at path; a file that cannot be read logs one error line and gives an empty list.
GameResource Load(const std::string& path);

}  // namespace GameResourceLoader

// Prints a board layer by layer as text: a generated one (seeded) or one read from a file.
// It is how a person looks at what the generator makes and at the cover rule.
//
//   board_tool --generate [--seed N] [--level L] [--faces N]   (faces: by default the game's own count,
//                                 one per entry of assets/faces.txt, so faces 1 .. N-1 are dealt)
//   board_tool --authored N [--levels FILE] [--seed N]   (level N of the authored list, dealt
//                                 as the game deals it; FILE defaults to the source tree's assets/GameResource.json)
//   board_tool --board FILE      (layers separated by a line "---"; each line is one row cy,
//                                 tokens per column cx: "." empty, "#" a tile, a number a face)
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "common/ToolData.h"
#include "core/Random.h"
#include "model/GameResource.h"

namespace {

struct Options {
  bool generate = false;
  std::string boardFile;
  int authored = -1;
  std::string levelsFile = tool_data::SourceAssetDir() + "/GameResource.json";
  uint64_t seed = 0;
  bool seeded = false;
  int level = 40;
  int faces = 0;  // 0: as many as the game's face list holds, so faces are dealt as in play
};

void Usage() {
  std::fprintf(stderr,
               "usage: board_tool --generate [--seed N] [--level L] [--faces N]\n"
               "       board_tool --authored N [--levels FILE] [--seed N]\n"
               "       board_tool --board FILE\n");
}

bool ParseInt(const char* text, long long& out) {
  char* end = nullptr;
  out = std::strtoll(text, &end, 10);
  return end != text && *end == '\0';
}

void Print(GameData& board) {
  const bool colour = isatty(fileno(stdout));
  const char* on = colour ? "\x1b[1;32m" : "";
  const char* dim = colour ? "\x1b[2m" : "";
  const char* off = colour ? "\x1b[0m" : "";
  for (size_t i = 0; i < board.boardDatas.size(); ++i) {
    const IArray& g = board.boardDatas[i].board;
    std::printf("Layer %zu  (%d x %d)\n", i, g.LengthX(), g.LengthY());
    std::printf("      ");
    for (int cx = 0; cx < g.LengthX(); ++cx) std::printf(" %2d  ", cx);
    std::printf("\n");
    for (int cy = 0; cy < g.LengthY(); ++cy) {
      std::printf("  %2d  ", cy);
      for (int cx = 0; cx < g.LengthX(); ++cx) {
        const Square& s = *g.At(cx, cy);
        if (s.type != Square::Type::Ruby)
          std::printf("  .  ");
        else if (s.Actived)
          std::printf("%s[%2d]%s ", on, s.value, off);
        else
          std::printf("%s(%2d)%s ", dim, s.value, off);
      }
      std::printf("\n");
    }
    std::printf("\n");
  }
  std::map<int, int> faces;
  for (auto& layer : board.boardDatas)
    for (auto& s : layer.board.data)
      if (s.type == Square::Type::Ruby) ++faces[s.value];
  int notTriple = 0;
  for (auto [face, n] : faces) notTriple += n % 3 != 0 ? 1 : 0;
  std::printf("[nn] uncovered tile   (nn) covered tile   .  empty      nn = face id\n");
  std::printf("tiles %d   uncovered %d   covered %d   faces %zu (%d not a multiple of 3)\n", board.SquareCount(),
              board.ActiveCount(), board.DeactiveCount(), faces.size(), notTriple);
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    long long n = 0;
    auto next = [&](long long& out) { return i + 1 < argc && ParseInt(argv[++i], out); };
    if (a == "--generate")
      o.generate = true;
    else if (a == "--board" && i + 1 < argc)
      o.boardFile = argv[++i];
    else if (a == "--authored" && next(n) && n >= 0 && n < 100000)
      o.authored = static_cast<int>(n);
    else if (a == "--levels" && i + 1 < argc)
      o.levelsFile = argv[++i];
    else if (a == "--seed" && next(n))
      o.seed = static_cast<uint64_t>(n), o.seeded = true;
    else if (a == "--level" && next(n) && n >= 0)
      o.level = static_cast<int>(n);
    else if (a == "--faces" && next(n) && n >= 2 && n <= 100000)
      o.faces = static_cast<int>(n);
    else {
      Usage();
      return 2;
    }
  }
  if (int{o.generate} + int{!o.boardFile.empty()} + int{o.authored >= 0} != 1) {
    Usage();
    return 2;
  }

  if (!o.boardFile.empty()) {
    tool_data::BoardText text;
    std::string error;
    if (!tool_data::ReadBoardText(o.boardFile, text, error)) {
      std::fprintf(stderr, "board_tool: %s\n", error.c_str());
      return 1;
    }
    GameData board(std::move(text.layers));
    board.UpdateActiveSquare();
    std::printf("Board from %s: %zu layers\n\n", o.boardFile.c_str(), board.boardDatas.size());
    Print(board);
    return 0;
  }

  if (o.faces == 0) {
    const std::string faceList = tool_data::SourceAssetDir() + "/faces.txt";
    o.faces = tool_data::FaceCountOf(faceList);
    if (o.faces < 2) {
      std::fprintf(stderr, "board_tool: cannot read the face list %s; give --faces N\n", faceList.c_str());
      return 1;
    }
  }
  if (!o.seeded) o.seed = std::random_device{}();
  Random::InitState(o.seed);

  if (o.authored >= 0) {
    const GameResource list = tool_data::LoadLevelList(o.levelsFile);
    if (o.authored >= list.GameDataCount()) {
      std::fprintf(stderr, "board_tool: %s holds %d levels; level %d would be generated\n", o.levelsFile.c_str(),
                   list.GameDataCount(), o.authored);
      return 1;
    }
    GameData board = list.Get(o.authored);
    board.AddValues(o.authored, o.faces);
    board.UpdateActiveSquare();
    std::printf("Authored level %d (shown as %d) of %s, dealt with seed %llu: %zu layers\n\n", o.authored,
                o.authored + 1, o.levelsFile.c_str(), static_cast<unsigned long long>(o.seed), board.boardDatas.size());
    Print(board);
    return 0;
  }

  GameData board = GameResource::GetData();
  const auto tries = GameResource::lastTries;
  board.AddValues(o.level, o.faces);
  board.UpdateActiveSquare();
  std::printf(
      "Generated board: seed %llu, level %d (shown as %d), %d face pictures, %zu layers, accepted after %lld tries\n\n",
      static_cast<unsigned long long>(o.seed), o.level, o.level + 1, o.faces, board.boardDatas.size(),
      static_cast<long long>(tries));
  Print(board);
  return 0;
}

// The deal search: depth first from one completed group to the next (the segments below), with
// a table of positions already proven lost and a move that is always safe taken alone.
#include "model/DealSolver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <unordered_map>

#include "core/Debug.h"
#include "model/ShapeFill.h"

namespace {

// ---- The board as the search sees it --------------------------------------------------------

// The fixed facts of one board: its tiles, what lies on what, the faces, the tray at the start.
// A position is then only the set of tiles taken: the tray follows from it, since a face's tiles
// in the tray are its tiles taken so far (plus those there at the start) modulo three.
struct Layout {
  std::vector<TilePlace> places;                // each tile's cell
  std::vector<int32_t> face;                    // each tile's face, renumbered 0 .. faces-1
  std::vector<std::vector<int32_t>> below;      // tiles lying directly under each tile (those it covers)
  std::vector<std::vector<int32_t>> above;      // tiles lying directly on each tile
  std::vector<std::vector<int32_t>> faceTiles;  // the tiles of each face
  std::vector<int32_t> tray;                    // each face's tiles in the tray at the start, 0 .. 2
  int32_t traySize = 0;                         // tiles in the tray at the start
  int32_t limit = GameData::DefaultCountLimit;  // the tray fills (and the level is lost) at this many
  int32_t faces = 0;

  int32_t Tiles() const { return static_cast<int32_t>(places.size()); }
};

Layout BuildLayout(const GameData& board) {
  Layout lay;
  lay.limit = board.CountLimit;
  std::unordered_map<int32_t, int32_t> faceIds;
  auto faceId = [&](int32_t value) {
    const auto [it, added] = faceIds.emplace(value, lay.faces);
    if (added) {
      ++lay.faces;
      lay.faceTiles.emplace_back();
      lay.tray.push_back(0);
    }
    return it->second;
  };

  // Tile number of each cell, per layer; -1 where there is none.
  std::vector<std::vector<int32_t>> ids(board.boardDatas.size());
  for (size_t l = 0; l < board.boardDatas.size(); ++l) {
    const IArray& g = board.boardDatas[l].board;
    ids[l].assign(g.data.size(), -1);
    for (size_t i = 0; i < g.data.size(); ++i) {
      const Square& cell = g.data[i];
      if (cell.type != Square::Type::Ruby || cell.value == 0) continue;
      const Coordinates p = g.GetCoordinates(static_cast<int32_t>(i));
      ids[l][i] = lay.Tiles();
      lay.places.push_back({static_cast<int32_t>(l), p.x, p.y});
      const int32_t f = faceId(cell.value);
      lay.face.push_back(f);
      lay.faceTiles[static_cast<size_t>(f)].push_back(ids[l][i]);
    }
  }
  lay.below.resize(lay.places.size());
  lay.above.resize(lay.places.size());
  // The cover rule of play: a tile of any higher layer within half a cell lies on it.
  for (size_t l = 0; l < board.boardDatas.size(); ++l) {
    const IArray& own = board.boardDatas[l].board;
    for (size_t i = 0; i < own.data.size(); ++i) {
      const int32_t t = ids[l][i];
      if (t < 0) continue;
      const Coordinates p = own.GetCoordinates(static_cast<int32_t>(i));
      for (size_t u = l + 1; u < board.boardDatas.size(); ++u) {
        const IArray& top = board.boardDatas[u].board;
        const shape_fill::Span xs = shape_fill::NearCells(p.x, own.LengthX(), top.LengthX());
        const shape_fill::Span ys = shape_fill::NearCells(p.y, own.LengthY(), top.LengthY());
        for (int32_t qx = xs.lo; qx <= xs.hi; ++qx) {
          for (int32_t qy = ys.lo; qy <= ys.hi; ++qy) {
            const int32_t on = ids[u][static_cast<size_t>(top.Index(qx, qy))];
            if (on < 0) continue;
            lay.above[static_cast<size_t>(t)].push_back(on);
            lay.below[static_cast<size_t>(on)].push_back(t);
          }
        }
      }
    }
  }
  // The tray as play would leave it: complete groups have gone.
  for (const SquareRef& tile : board.squares) {
    if (tile == nullptr || tile->value == 0) continue;
    ++lay.tray[static_cast<size_t>(faceId(tile->value))];
  }
  for (int32_t& n : lay.tray) {
    n %= GameData::CountPair;
    lay.traySize += n;
  }
  return lay;
}

// ---- Bit sets of tiles ----------------------------------------------------------------------

template <int W>
struct Bits {
  std::array<uint64_t, W> w{};

  void Set(int32_t i) { w[static_cast<size_t>(i >> 6)] |= uint64_t{1} << (i & 63); }
  void Clear(int32_t i) { w[static_cast<size_t>(i >> 6)] &= ~(uint64_t{1} << (i & 63)); }
  bool Test(int32_t i) const { return (w[static_cast<size_t>(i >> 6)] >> (i & 63)) & 1u; }
  bool operator==(const Bits&) const = default;
  // How many of these are not in taken.
  int32_t CountWithout(const Bits& taken) const {
    int32_t n = 0;
    for (int k = 0; k < W; ++k) n += std::popcount(w[static_cast<size_t>(k)] & ~taken.w[static_cast<size_t>(k)]);
    return n;
  }
  int32_t Count() const {
    int32_t c = 0;
    for (int k = 0; k < W; ++k) c += std::popcount(w[static_cast<size_t>(k)]);
    return c;
  }
  Bits Without(const Bits& o) const {
    Bits r;
    for (int k = 0; k < W; ++k) r.w[static_cast<size_t>(k)] = w[static_cast<size_t>(k)] & ~o.w[static_cast<size_t>(k)];
    return r;
  }
  // Calls fn with each member, lowest first.
  template <class Fn>
  void ForEach(Fn fn) const {
    for (int k = 0; k < W; ++k)
      for (uint64_t word = w[static_cast<size_t>(k)]; word != 0; word &= word - 1) fn(k * 64 + std::countr_zero(word));
  }
  Bits operator|(const Bits& o) const {
    Bits r;
    for (int k = 0; k < W; ++k) r.w[static_cast<size_t>(k)] = w[static_cast<size_t>(k)] | o.w[static_cast<size_t>(k)];
    return r;
  }
};

// Positions proven lost, keyed by the whole set of tiles taken (never by its hash alone, so a
// collision can never turn into a wrong verdict). Open addressing, grown at half full.
template <int W>
class DeadTable {
 public:
  DeadTable() { Resize(1 << 12); }

  bool Contains(const Bits<W>& key, uint64_t hash) const {
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
      if (tags[i] == 0) return false;
      if (tags[i] == Tag(hash) && keys[i] == key) return true;
    }
  }
  void Insert(const Bits<W>& key, uint64_t hash) {
    if (2 * (count + 1) > tags.size()) Resize(tags.size() * 2);
    Place(key, hash);
    ++count;
  }

 private:
  static uint64_t Tag(uint64_t hash) { return hash | 1u; }  // 0 marks an empty slot
  void Place(const Bits<W>& key, uint64_t hash) {
    size_t i = hash & mask;
    while (tags[i] != 0) i = (i + 1) & mask;
    tags[i] = Tag(hash);
    keys[i] = key;
  }
  void Resize(size_t size) {
    std::vector<Bits<W>> oldKeys = std::move(keys);
    std::vector<uint64_t> oldTags = std::move(tags);
    keys.assign(size, Bits<W>{});
    tags.assign(size, 0);
    mask = size - 1;
    for (size_t i = 0; i < oldTags.size(); ++i)
      if (oldTags[i] != 0) Place(oldKeys[i], oldTags[i]);
  }

  std::vector<Bits<W>> keys;
  std::vector<uint64_t> tags;  // the key's hash with its low bit set; 0 = empty
  size_t count = 0;
  size_t mask = 0;
};

// ---- The search -----------------------------------------------------------------------------

template <int W>
class Search {
 public:
  Search(const Layout& layout, int64_t budget_) : lay(layout), n(layout.Tiles()), budget(budget_) {
    closure.resize(static_cast<size_t>(n));
    zobrist.resize(static_cast<size_t>(n));
    RandomState keys{0x5eed0fdea1ull};  // a fixed private sequence: the game's random source is never drawn
    for (int32_t t = 0; t < n; ++t) {
      const auto ut = static_cast<size_t>(t);
      zobrist[ut] = (uint64_t{keys.Next()} << 32) | keys.Next();
    }
    // A tile's closure: itself and everything lying on it, directly or not. Upper layers come
    // later in tile order, so walking down the numbers finds each tile's coverers done.
    for (int32_t t = n - 1; t >= 0; --t) {
      const auto ut = static_cast<size_t>(t);
      closure[ut].Set(t);
      for (int32_t a : lay.above[ut]) closure[ut] = closure[ut] | closure[static_cast<size_t>(a)];
    }
    tray = lay.tray;
    traySize = lay.traySize;
    left.assign(static_cast<size_t>(lay.faces), 0);
    for (int32_t t = 0; t < n; ++t) ++left[static_cast<size_t>(lay.face[static_cast<size_t>(t)])];
    remaining = n;
    inside.assign(static_cast<size_t>(lay.faces), 0);
  }

  DealSolution Run() {
    DealSolution out;
    bool won = false;
    if (remaining == 0)
      won = true;
    else if (traySize < lay.limit)
      won = Dfs(0);
    out.nodes = nodes;
    if (won) {
      out.verdict = DealVerdict::Winnable;
      for (auto it = line.rbegin(); it != line.rend(); ++it) out.line.push_back(lay.places[static_cast<size_t>(*it)]);
    } else {
      out.verdict = aborted ? DealVerdict::Unknown : DealVerdict::Unwinnable;
    }
    return out;
  }

 private:
  int32_t FaceOf(int32_t t) const { return lay.face[static_cast<size_t>(t)]; }

  // Takes tile t; answers the face's count in the tray before, for Undo.
  int32_t Take(int32_t t) {
    const auto ut = static_cast<size_t>(t);
    taken.Set(t);
    hash ^= zobrist[ut];
    --remaining;
    const auto f = static_cast<size_t>(lay.face[ut]);
    --left[f];
    const int32_t before = tray[f];
    if (before == GameData::CountPair - 1) {
      tray[f] = 0;
      traySize -= GameData::CountPair - 1;
    } else {
      ++tray[f];
      ++traySize;
    }
    return before;
  }

  void Undo(int32_t t, int32_t before) {
    const auto ut = static_cast<size_t>(t);
    const auto f = static_cast<size_t>(lay.face[ut]);
    if (before == GameData::CountPair - 1) {
      tray[f] = before;
      traySize += GameData::CountPair - 1;
    } else {
      --tray[f];
      --traySize;
    }
    ++left[f];
    ++remaining;
    hash ^= zobrist[ut];
    taken.Clear(t);
  }

  // What can be completed next. A winning line can always be reordered so that it runs in
  // segments, each ending with the tap that completes a group and holding nothing but that
  // group's tiles still to be taken and every tile lying on them: any other tile taken before the
  // completion can wait until just after it, with the tray one tile emptier meanwhile and the same
  // position once it is taken. So the search steps from one completed group to the next, which
  // skips every ordering inside a segment (they cannot differ: nothing completes inside it).
  struct Segment {
    Bits<W> tiles;     // the tiles taken for the group, the group's own included
    int32_t size = 0;  // how many; the tray peaks at its size now plus size - 1
  };

  // Every segment that fits the tray's room and completes exactly its own group; a lone last tile
  // that completes its face's group in the tray comes back alone, since taking it at once is safe.
  void Segments(std::vector<Segment>& out) {
    out.clear();
    const int32_t room = lay.limit - traySize;  // takes until the tray fills, the completing one included
    for (int32_t f = 0; f < lay.faces; ++f) {
      const auto uf = static_cast<size_t>(f);
      const int32_t need = GameData::CountPair - tray[uf];
      if (need > room || left[uf] < need) continue;
      // The face's tiles on the board; only the first k are read, and clearing the whole array at
      // every node would cost the search more than the rest of the step.
      std::array<int32_t, DealSolver::MaxTiles> own;  // NOLINT(cppcoreguidelines-pro-type-member-init)
      int32_t k = 0;
      for (int32_t t : lay.faceTiles[uf])
        if (!taken.Test(t)) own[static_cast<size_t>(k++)] = t;
      std::array<int32_t, 3> pick{};
      const auto consider = [&](int32_t chosen) {
        Bits<W> tiles;
        for (int32_t i = 0; i < chosen; ++i) tiles = tiles | closure[static_cast<size_t>(pick[static_cast<size_t>(i)])];
        tiles = tiles.Without(taken);
        const int32_t size = tiles.Count();
        if (size > room) return;
        // No other tile of this face inside (that set is another choice), and no other group
        // completed inside (that group's segment comes first).
        int32_t ownInside = 0;
        for (int32_t i = 0; i < k; ++i) ownInside += tiles.Test(own[static_cast<size_t>(i)]) ? 1 : 0;
        if (ownInside != chosen) return;
        bool completesOther = false;
        tiles.ForEach([&](int32_t t) {
          const auto h = static_cast<size_t>(FaceOf(t));
          if (static_cast<int32_t>(h) != f && tray[h] + ++inside[h] >= GameData::CountPair) completesOther = true;
        });
        tiles.ForEach([&](int32_t t) { inside[static_cast<size_t>(FaceOf(t))] = 0; });
        if (!completesOther) out.push_back({tiles, size});
      };
      const auto cost = [&](int32_t t) { return closure[static_cast<size_t>(t)].CountWithout(taken); };
      for (int32_t i = 0; i < k; ++i) {
        const int32_t ti = own[static_cast<size_t>(i)];
        if (cost(ti) > room) continue;
        pick[0] = ti;
        if (need == 1) {
          const size_t before = out.size();
          consider(1);
          if (left[uf] == 1 && out.size() > before && out.back().size == 1) {
            out.erase(out.begin(), out.end() - 1);
            return;
          }
          continue;
        }
        for (int32_t j = i + 1; j < k; ++j) {
          const int32_t tj = own[static_cast<size_t>(j)];
          if (cost(tj) > room) continue;
          pick[1] = tj;
          if (need == 2) {
            consider(2);
            continue;
          }
          for (int32_t m = j + 1; m < k; ++m) {
            const int32_t tm = own[static_cast<size_t>(m)];
            if (cost(tm) > room) continue;
            pick[2] = tm;
            consider(3);
          }
        }
      }
    }
    // Cheapest first: the tray fills least, and winnable deals are found in a few steps.
    std::stable_sort(out.begin(), out.end(), [](const Segment& x, const Segment& y) { return x.size < y.size; });
  }

  // Takes the segment's tiles, upper layers first, so each is uncovered when its turn comes and
  // the last is one of the group's own (a tile of the lowest layer in it covers nothing in it).
  int32_t TakeAll(const Bits<W>& tiles, std::array<int32_t, DealSolver::MaxTiles>& order,
                  std::array<int32_t, DealSolver::MaxTiles>& befores) {
    int32_t count = 0;
    tiles.ForEach([&](int32_t t) { order[static_cast<size_t>(count++)] = t; });
    std::reverse(order.begin(), order.begin() + count);  // tile numbers rise from the bottom layer up
    for (int32_t i = 0; i < count; ++i) befores[static_cast<size_t>(i)] = Take(order[static_cast<size_t>(i)]);
    return count;
  }

  void UndoAll(int32_t count, const std::array<int32_t, DealSolver::MaxTiles>& order,
               const std::array<int32_t, DealSolver::MaxTiles>& befores) {
    for (int32_t i = count; i-- > 0;) Undo(order[static_cast<size_t>(i)], befores[static_cast<size_t>(i)]);
  }

  bool Dfs(size_t depth) {
    if (traySize + remaining <= lay.limit) {
      // Room for every tile left, groups or not: take them from the top down.
      for (int32_t t = 0; t < n; ++t)
        if (!taken.Test(t)) line.push_back(t);
      return true;
    }
    if (nodes >= budget) {
      aborted = true;
      return false;
    }
    ++nodes;
    if (dead.Contains(taken, hash)) return false;
    if (segmentsAt.size() <= depth) segmentsAt.resize(depth + 1);
    Segments(segmentsAt[depth]);
    // Filled before they are read, as own above.
    std::array<int32_t, DealSolver::MaxTiles> order;    // NOLINT(cppcoreguidelines-pro-type-member-init)
    std::array<int32_t, DealSolver::MaxTiles> befores;  // NOLINT(cppcoreguidelines-pro-type-member-init)
    for (size_t i = 0; i < segmentsAt[depth].size(); ++i) {
      const Bits<W> tiles = segmentsAt[depth][i].tiles;  // a copy: deeper calls may grow segmentsAt
      const int32_t count = TakeAll(tiles, order, befores);
      const bool won = Dfs(depth + 1);
      UndoAll(count, order, befores);
      if (won) {
        for (int32_t k = count; k-- > 0;) line.push_back(order[static_cast<size_t>(k)]);
        return true;
      }
      if (aborted) return false;
    }
    dead.Insert(taken, hash);
    return false;
  }

  const Layout& lay;
  const int32_t n;
  const int64_t budget;
  std::vector<Bits<W>> closure;   // each tile and everything lying on it
  std::vector<uint64_t> zobrist;  // a random key per tile; a position's hash is the xor over tiles taken

  Bits<W> taken;              // tiles that left the board
  std::vector<int32_t> tray;  // each face's tiles in the tray
  std::vector<int32_t> left;  // each face's tiles on the board
  int32_t traySize = 0;
  int32_t remaining = 0;
  uint64_t hash = 0;

  DeadTable<W> dead;
  std::vector<std::vector<Segment>> segmentsAt;  // the segments tried at each depth, kept to save allocations
  std::vector<int32_t> inside;                   // per face, its tiles inside the segment being weighed
  int64_t nodes = 0;
  bool aborted = false;
  std::vector<int32_t> line;  // the winning line, last tile first
};

// ---- The simple players ---------------------------------------------------------------------

// A plain replay of play on the layout, for the greedy and random players.
struct Play {
  const Layout& lay;
  std::vector<int32_t> blockers;
  std::vector<bool> taken;
  std::vector<int32_t> tray;
  int32_t traySize;
  int32_t remaining;

  explicit Play(const Layout& layout)
      : lay(layout),
        taken(layout.places.size(), false),
        tray(layout.tray),
        traySize(layout.traySize),
        remaining(layout.Tiles()) {
    for (const auto& a : lay.above) blockers.push_back(static_cast<int32_t>(a.size()));
  }
  bool Open(int32_t t) const { return !taken[static_cast<size_t>(t)] && blockers[static_cast<size_t>(t)] == 0; }
  // Takes t; false when that fills the tray.
  bool Take(int32_t t) {
    taken[static_cast<size_t>(t)] = true;
    --remaining;
    for (int32_t b : lay.below[static_cast<size_t>(t)]) --blockers[static_cast<size_t>(b)];
    int32_t& held = tray[static_cast<size_t>(lay.face[static_cast<size_t>(t)])];
    if (held == GameData::CountPair - 1) {
      held = 0;
      traySize -= GameData::CountPair - 1;
    } else {
      ++held;
      ++traySize;
    }
    return traySize < lay.limit || remaining == 0;
  }
};

template <class Choose>
bool PlayOut(const Layout& lay, Choose choose) {
  Play play(lay);
  if (play.traySize >= lay.limit && play.remaining > 0) return false;
  std::vector<int32_t> open;
  while (play.remaining > 0) {
    open.clear();
    for (int32_t t = 0; t < lay.Tiles(); ++t)
      if (play.Open(t)) open.push_back(t);
    if (open.empty()) return false;  // cannot happen: a tile of the highest layer holding any is uncovered
    if (!play.Take(choose(play, open))) return false;
  }
  return true;
}

}  // namespace

DealSolution DealSolver::Solve(const GameData& board, int64_t nodeBudget) {
  const Layout lay = BuildLayout(board);
  if (lay.Tiles() > MaxTiles) {
    Debug::LogWarning(Debug::Format("[DealSolver] A board of {0} tiles is larger than the search takes ({1})",
                                    {Debug::Str(lay.Tiles()), Debug::Str(MaxTiles)}));
    return {};
  }
  if (lay.Tiles() <= 64) return Search<1>(lay, nodeBudget).Run();
  if (lay.Tiles() <= 128) return Search<2>(lay, nodeBudget).Run();
  return Search<4>(lay, nodeBudget).Run();
}

bool DealSolver::PlayGreedy(const GameData& board) {
  const Layout lay = BuildLayout(board);
  std::vector<int32_t> onTop(static_cast<size_t>(lay.faces));
  return PlayOut(lay, [&](const Play& play, const std::vector<int32_t>& open) {
    std::fill(onTop.begin(), onTop.end(), 0);
    for (int32_t t : open) ++onTop[static_cast<size_t>(lay.face[static_cast<size_t>(t)])];
    int32_t best = open.front();
    int32_t bestScore = -1;
    for (int32_t t : open) {
      const auto f = static_cast<size_t>(lay.face[static_cast<size_t>(t)]);
      const int32_t held = play.tray[f];
      int32_t score;
      if (held == GameData::CountPair - 1)
        score = 1000;  // completes a set
      else if (held + onTop[f] >= GameData::CountPair)
        score = 800;  // the rest of its set is open too
      else if (held == 1)
        score = 400;  // pairs up
      else
        score = 100 * onTop[f];
      // Among equals, the tile that frees the most.
      for (int32_t b : lay.below[static_cast<size_t>(t)]) score += play.blockers[static_cast<size_t>(b)] == 1 ? 1 : 0;
      if (score > bestScore) {
        bestScore = score;
        best = t;
      }
    }
    return best;
  });
}

bool DealSolver::PlayRandom(const GameData& board, RandomState& source) {
  const Layout lay = BuildLayout(board);
  return PlayOut(lay, [&](const Play&, const std::vector<int32_t>& open) {
    return open[static_cast<size_t>(source.Range(0, static_cast<int>(open.size())))];
  });
}

DealSolver::DealReport DealSolver::DealValues(GameData& board, int32_t level, int32_t faceCount, bool onlyWinnable,
                                              int64_t nodeBudget) {
  DealReport report;
  for (;;) {
    board.AddValues(level, faceCount);
    ++report.deals;
    if (!onlyWinnable) return report;
    const DealSolution solution = Solve(board, nodeBudget);
    report.nodes += solution.nodes;
    report.verdict = solution.verdict;
    if (solution.verdict != DealVerdict::Unwinnable || report.deals >= MaxDeals || report.nodes >= MaxDealNodes) break;
  }
  // A dead deal kept is the caller's to report: the level flow draws a new shape instead.
  if (report.verdict != DealVerdict::Unwinnable && report.deals > 1)
    Debug::Log(Debug::Format("[DealSolver] Level {0} dealt {1} times: the deals before the last cannot be won",
                             {Debug::Str(level), Debug::Str(report.deals)}));
  return report;
}

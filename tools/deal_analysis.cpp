// Rates deals: whether each can be won without boosters (the model's deal search), how the greedy
// player fares on it, what the search cost and what the whole level load cost; per level, the
// difficulty curve; and a designer's mode that finds a board for a target win rate.
//
// Levels are numbered as the player sees them: the first level is 1.
//   deal_analysis --board FILE... [--level L --seeds A:B]   boards in the board tool's text format; a
//                                board of "#" tiles is dealt once per seed at level L
//   deal_analysis --level L --seeds A:B [--as-dealt]   the game's own deals of level L for those
//                                seeds; --as-dealt deals as play does, refusing deals proven dead
//   deal_analysis --authored [--deals N]          every authored level as the game deals it
//   deal_analysis --curve FROM:TO [--deals N] [--plot FILE.svg]   per level: winnable share, the
//                                greedy player's wins, the search's and the load's effort, a plot,
//                                and the steps that break the ramp's bounds
//   deal_analysis --design L --band LO:HI [shape options] [--into FILE]   searches shapes until the
//                                greedy player wins LO to HI percent of level L's deals, prints the
//                                board as an entry of the level list and, with --into, puts it there
//                                (--end-list: and drops the levels after it); --sample N
//                                --sample-band LO:HI holds the first N deals to a band as well
// Common: --json (a JSON object a line: per deal "board" or "level", "winnable" true, false or
// null when undecided, "nodes", "ms" of the kept deal's search, "load_nodes" and "load_ms" of the
// whole load, then a summary line with p50 / p99 times; per level of --authored and --curve,
// "level" with the shares as fractions), --budget NODES, --jobs N (threads for the search;
// dealing stays on one), --assets DIR, --faces N (default: the game's face list).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/LevelRamp.h"
#include "common/ToolData.h"
#include "core/Debug.h"
#include "core/Random.h"
#include "model/DealSolver.h"
#include "model/GameResource.h"

namespace {

struct Options {
  std::vector<std::string> boards;
  int level = -1;                                      // the code's index (shown level - 1); -1 none
  std::optional<std::pair<uint64_t, uint64_t>> seeds;  // inclusive
  bool authored = false;
  std::optional<std::pair<int, int>> curve;  // inclusive levels, as indexes
  int deals = 100;
  bool json = false;
  bool asDealt = false;
  int64_t budget = DealSolver::DefaultNodeBudget;
  int jobs = 1;
  std::string assets = tool_data::SourceAssetDir();
  int faces = 0;
  std::string plot = "deal-curve.svg";
  // --design: the level (as an index), the band of greedy wins (shares) and the shapes to try.
  int design = -1;
  std::optional<std::pair<double, double>> band;
  int tries = 200;
  uint64_t designSeed = 1;
  std::pair<int, int> layers{2, 3};
  std::pair<int, int> size{6, 6};  // bottom layer, columns x rows; each layer above one smaller
  double fill = 0.6;               // chance a drawn cell holds a tile
  std::pair<int, int> tiles{3, 255};
  std::pair<int, int> covered{0, 255};
  bool generatedShapes = false;  // candidates from the game's own generator instead
  std::string into;              // the level list to put the board in; empty: print only
  bool endList = false;          // --end-list: the list ends with the level written
  // --sample N --sample-band LO:HI: the first N of the deals must also fall in this band, so a
  // test that replays only those deals sees the same ramp.
  int sample = 0;
  std::optional<std::pair<double, double>> sampleBand;
};

void Usage() {
  std::fprintf(stderr,
               "usage: deal_analysis --board FILE... [--level L --seeds A:B]\n"
               "       deal_analysis --level L --seeds A:B [--as-dealt]\n"
               "       deal_analysis --authored [--deals N]\n"
               "       deal_analysis --curve FROM:TO [--deals N] [--plot FILE.svg]\n"
               "       deal_analysis --design L --band LO:HI [--deals N] [--tries N] [--seed S] [--layers A:B]\n"
               "                     [--size WxH] [--fill P] [--tiles A:B] [--covered A:B] [--generated]\n"
               "                     [--sample N --sample-band LO:HI] [--into FILE [--end-list]]\n"
               "  levels are numbered as shown to the player, from 1; LO and HI are percentages\n"
               "  common: --json --budget NODES --jobs N --assets DIR --faces N\n");
}

// Accepts text only when strtoll stops at its very end, so "12x" and "" fail. A number too large
// for long long comes back clamped to the limit, which the callers with an upper bound then
// refuse.
bool ParseInt(const std::string& text, long long& out) {
  char* end = nullptr;
  out = std::strtoll(text.c_str(), &end, 10);
  return !text.empty() && end != text.c_str() && *end == '\0';
}

// Splits at the first colon and needs a whole number on both sides: "3:7" gives 3 and 7, "5:5" is
// a range of one, "7:3" fails on order and "1:2:3" fails because "2:3" is no number. Negative ends
// pass here; the callers test for them.
bool ParseRange(const std::string& text, long long& a, long long& b) {
  const size_t colon = text.find(':');
  return colon != std::string::npos && ParseInt(text.substr(0, colon), a) && ParseInt(text.substr(colon + 1), b) &&
         a <= b;
}

bool ParseDouble(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return !text.empty() && end != text.c_str() && *end == '\0' && std::isfinite(out);
}

bool ParseBand(const std::string& text, double& lo, double& hi) {
  const size_t colon = text.find(':');
  return colon != std::string::npos && ParseDouble(text.substr(0, colon), lo) &&
         ParseDouble(text.substr(colon + 1), hi) && lo >= 0 && lo <= hi && hi <= 100;
}

bool ParseSize(const std::string& text, int& x, int& y) {
  const size_t by = text.find('x');
  long long a = 0, b = 0;
  if (by == std::string::npos || !ParseInt(text.substr(0, by), a) || !ParseInt(text.substr(by + 1), b)) return false;
  if (a < 1 || a > 12 || b < 1 || b > 12) return false;
  x = static_cast<int>(a);
  y = static_cast<int>(b);
  return true;
}

std::optional<Options> Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    long long x = 0, y = 0;
    if (a == "--board" && hasValue) {
      while (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0) o.boards.emplace_back(argv[++i]);
    } else if (a == "--level" && hasValue && ParseInt(argv[++i], x) && x >= 1 && x <= 1000000) {
      o.level = static_cast<int>(x - 1);
    } else if (a == "--seeds" && hasValue && ParseRange(argv[++i], x, y) && x >= 0) {
      o.seeds = std::pair{static_cast<uint64_t>(x), static_cast<uint64_t>(y)};
    } else if (a == "--authored") {
      o.authored = true;
    } else if (a == "--curve" && hasValue && ParseRange(argv[++i], x, y) && x >= 1 && y <= 1000000) {
      o.curve = std::pair{static_cast<int>(x - 1), static_cast<int>(y - 1)};
    } else if (a == "--deals" && hasValue && ParseInt(argv[++i], x) && x >= 1 && x <= 1000000) {
      o.deals = static_cast<int>(x);
    } else if (a == "--json") {
      o.json = true;
    } else if (a == "--as-dealt") {
      o.asDealt = true;
    } else if (a == "--budget" && hasValue && ParseInt(argv[++i], x) && x >= 1) {
      o.budget = x;
    } else if (a == "--jobs" && hasValue && ParseInt(argv[++i], x) && x >= 1 && x <= 64) {
      o.jobs = static_cast<int>(x);
    } else if (a == "--assets" && hasValue) {
      o.assets = argv[++i];
    } else if (a == "--faces" && hasValue && ParseInt(argv[++i], x) && x >= 2 && x <= 100000) {
      o.faces = static_cast<int>(x);
    } else if (a == "--plot" && hasValue) {
      o.plot = argv[++i];
    } else if (a == "--design" && hasValue && ParseInt(argv[++i], x) && x >= 1 && x <= 1000000) {
      o.design = static_cast<int>(x - 1);
    } else if (a == "--band" && hasValue) {
      double lo = 0, hi = 0;
      if (!ParseBand(argv[++i], lo, hi)) return std::nullopt;
      o.band = std::pair{lo / 100, hi / 100};
    } else if (a == "--tries" && hasValue && ParseInt(argv[++i], x) && x >= 1 && x <= 1000000) {
      o.tries = static_cast<int>(x);
    } else if (a == "--seed" && hasValue && ParseInt(argv[++i], x) && x >= 0) {
      o.designSeed = static_cast<uint64_t>(x);
    } else if (a == "--layers" && hasValue && ParseRange(argv[++i], x, y) && x >= 1 && y <= 6) {
      o.layers = std::pair{static_cast<int>(x), static_cast<int>(y)};
    } else if (a == "--size" && hasValue) {
      if (!ParseSize(argv[++i], o.size.first, o.size.second)) return std::nullopt;
    } else if (a == "--fill" && hasValue) {
      if (!ParseDouble(argv[++i], o.fill) || o.fill <= 0 || o.fill > 1) return std::nullopt;
    } else if (a == "--tiles" && hasValue && ParseRange(argv[++i], x, y) && x >= 3 && y <= DealSolver::MaxTiles) {
      o.tiles = std::pair{static_cast<int>(x), static_cast<int>(y)};
    } else if (a == "--covered" && hasValue && ParseRange(argv[++i], x, y) && x >= 0 && y <= DealSolver::MaxTiles) {
      o.covered = std::pair{static_cast<int>(x), static_cast<int>(y)};
    } else if (a == "--generated") {
      o.generatedShapes = true;
    } else if (a == "--into" && hasValue) {
      o.into = argv[++i];
    } else if (a == "--end-list") {
      o.endList = true;
    } else if (a == "--sample" && hasValue && ParseInt(argv[++i], x) && x >= 1 && x <= 1000000) {
      o.sample = static_cast<int>(x);
    } else if (a == "--sample-band" && hasValue) {
      double lo = 0, hi = 0;
      if (!ParseBand(argv[++i], lo, hi)) return std::nullopt;
      o.sampleBand = std::pair{lo / 100, hi / 100};
    } else {
      return std::nullopt;
    }
  }
  const int modes = int{!o.boards.empty()} + int{o.authored} + int{o.curve.has_value()} +
                    int{o.boards.empty() && o.level >= 0} + int{o.design >= 0};
  if (modes != 1) return std::nullopt;
  if ((o.design >= 0) != o.band.has_value()) return std::nullopt;
  if ((o.sample > 0) != o.sampleBand.has_value() || o.sample > o.deals) return std::nullopt;
  if (o.size.first - o.layers.second + 1 < 1 || o.size.second - o.layers.second + 1 < 1) return std::nullopt;
  if (o.boards.empty() && o.level >= 0 && !o.seeds) return std::nullopt;
  return o;
}

// ---- One deal, rated ------------------------------------------------------------------------

struct Job {
  GameData board;
  std::string file;  // --board: the file; else empty
  int level = -1;    // the code's index; shown as level + 1
  uint64_t seed = 0;
  bool seeded = false;
  int dealsTried = 1;     // --as-dealt: deals the game made before it kept this one
  int64_t loadNodes = 0;  // search nodes of the whole load, every deal included
  double loadMs = 0;      // the whole load: the board (generated or copied), every deal, every search
};

struct Rating {
  DealVerdict verdict = DealVerdict::Unknown;
  int64_t nodes = 0;
  double ms = 0;
  size_t lineLength = 0;
  bool greedy = false;
};

Rating Rate(const Job& job, int64_t budget) {
  Rating r;
  const auto start = std::chrono::steady_clock::now();
  const DealSolution solution = DealSolver::Solve(job.board, budget);
  r.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  r.verdict = solution.verdict;
  r.nodes = solution.nodes;
  r.lineLength = solution.line.size();
  r.greedy = DealSolver::PlayGreedy(job.board);
  return r;
}

// Rates every job, on jobs threads; the search touches no shared state.
std::vector<Rating> RateAll(const std::vector<Job>& jobs, int64_t budget, int threads) {
  // Sized before any thread starts: each thread writes only the elements whose index it drew, so
  // no lock is needed and the results stay in job order.
  std::vector<Rating> ratings(jobs.size());
  std::atomic<size_t> next{0};
  auto work = [&] {
    // The atomic counter hands out each index once. A thread stuck on a hard deal holds up only
    // that deal, as the others go on drawing the rest.
    for (size_t i = next++; i < jobs.size(); i = next++) ratings[i] = Rate(jobs[i], budget);
  };
  std::vector<std::thread> pool;
  // Starts at 1 because the calling thread works too: with one thread the pool stays empty and
  // everything runs here.
  for (int t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  // The lambda holds references to local variables, so every thread must end before this function
  // returns.
  for (auto& t : pool) t.join();
  return ratings;
}

// Takes the value at the nearest rank, without interpolating. For 100 values and q = 0.99, 0.99 *
// 99 + 0.5 = 98.51 gives index 98, the second largest; q = 1 gives the maximum. The list is passed
// by value since sorting must not disturb the caller's order. An empty list gives 0.
double Percentile(std::vector<double> values, double q) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto at = static_cast<size_t>(q * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(at, values.size() - 1)];
}

const char* VerdictJson(DealVerdict v) {
  return v == DealVerdict::Winnable ? "true" : v == DealVerdict::Unwinnable ? "false" : "null";
}

const char* VerdictText(DealVerdict v) {
  return v == DealVerdict::Winnable ? "winnable" : v == DealVerdict::Unwinnable ? "unwinnable" : "unknown";
}

// Quotes a file name for JSON: a quote or backslash gets a backslash in front, control characters
// are dropped. The cast to unsigned char matters where char is signed, since bytes of UTF-8 text
// would otherwise be negative and dropped too.
std::string JsonText(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    if (static_cast<unsigned char>(c) < 0x20) continue;
    out += c;
  }
  return out + "\"";
}

using Clock = std::chrono::steady_clock;

double MillisSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Deals faces onto job.board as the game does at level job.level, timing the whole of it.
void DealOnto(Job& job, int faces, bool asDealt, Clock::time_point loadStart) {
  if (asDealt) {
    const DealSolver::DealReport report = DealSolver::DealValues(job.board, job.level, faces, true);
    job.dealsTried = report.deals;
    job.loadNodes = report.nodes;
  } else {
    job.board.AddValues(job.level, faces);
  }
  job.board.UpdateActiveSquare();
  job.loadMs = MillisSince(loadStart);
}

// A deal of level for seed, as the game makes it: the level's board, then its faces.
Job Deal(const GameResource& list, int level, uint64_t seed, int faces, bool asDealt) {
  Random::InitState(seed);
  const Clock::time_point start = Clock::now();
  Job job{list.Get(level), "", level, seed, true, 1};
  DealOnto(job, faces, asDealt, start);
  return job;
}

// ---- Deal by deal ---------------------------------------------------------------------------

int PrintDeals(const std::vector<Job>& jobs, const Options& o) {
  const std::vector<Rating> ratings = RateAll(jobs, o.budget, o.jobs);
  std::vector<double> millis, nodes, loadMillis;
  int winnable = 0, unwinnable = 0, unknown = 0, greedy = 0;
  for (size_t i = 0; i < jobs.size(); ++i) {
    const Job& job = jobs[i];
    const Rating& r = ratings[i];
    millis.push_back(r.ms);
    nodes.push_back(static_cast<double>(r.nodes));
    winnable += r.verdict == DealVerdict::Winnable ? 1 : 0;
    unwinnable += r.verdict == DealVerdict::Unwinnable ? 1 : 0;
    unknown += r.verdict == DealVerdict::Unknown ? 1 : 0;
    greedy += r.greedy ? 1 : 0;
    if (job.seeded) loadMillis.push_back(job.loadMs);
    const std::string shown = std::to_string(job.level + 1);
    if (o.json) {
      std::string head = job.file.empty() ? "{\"level\": " + shown : "{\"board\": " + JsonText(job.file);
      if (!job.file.empty() && job.level >= 0) head += ", \"level\": " + shown;
      if (job.seeded) head += ", \"seed\": " + std::to_string(job.seed);
      std::string load;
      if (job.seeded)
        load = ", \"load_nodes\": " + std::to_string(job.loadNodes) + ", \"load_ms\": " + std::to_string(job.loadMs);
      std::printf(
          "%s, \"tiles\": %d, \"winnable\": %s, \"nodes\": %lld, \"ms\": %.3f, \"greedy\": %s, \"deals\": %d%s}\n",
          head.c_str(), job.board.SquareCount(), VerdictJson(r.verdict), static_cast<long long>(r.nodes), r.ms,
          r.greedy ? "true" : "false", job.dealsTried, load.c_str());
    } else {
      std::string head = job.file.empty() ? "level " + shown : job.file;
      if (job.seeded) head += " seed " + std::to_string(job.seed);
      std::string load;
      if (job.seeded) {
        char text[96];
        std::snprintf(text, sizeof text, "; load %.2f ms, %lld nodes", job.loadMs,
                      static_cast<long long>(job.loadNodes));
        load = text;
        if (job.dealsTried > 1) load += ", dealt " + std::to_string(job.dealsTried) + " times";
      }
      std::printf("%s: %d tiles, %s, %lld nodes, %.2f ms; greedy %s%s\n", head.c_str(), job.board.SquareCount(),
                  VerdictText(r.verdict), static_cast<long long>(r.nodes), r.ms, r.greedy ? "wins" : "loses",
                  load.c_str());
    }
  }
  const double n = static_cast<double>(std::max<size_t>(jobs.size(), 1));
  if (o.json) {
    std::string load;
    if (!loadMillis.empty()) {
      char text[96];
      std::snprintf(text, sizeof text, ", \"p50_load_ms\": %.3f, \"p99_load_ms\": %.3f", Percentile(loadMillis, 0.5),
                    Percentile(loadMillis, 0.99));
      load = text;
    }
    std::printf(
        "{\"summary\": true, \"boards\": %zu, \"winnable\": %d, \"unwinnable\": %d, \"unknown\": %d, "
        "\"greedy\": %.4f, \"p50_ms\": %.3f, \"p99_ms\": %.3f, \"max_ms\": %.3f, "
        "\"p50_nodes\": %.0f, \"p99_nodes\": %.0f%s}\n",
        jobs.size(), winnable, unwinnable, unknown, greedy / n, Percentile(millis, 0.5), Percentile(millis, 0.99),
        Percentile(millis, 1.0), Percentile(nodes, 0.5), Percentile(nodes, 0.99), load.c_str());
  } else {
    std::string load;
    if (!loadMillis.empty()) {
      char text[96];
      std::snprintf(text, sizeof text, "; whole load p50 %.2f ms, p99 %.2f ms", Percentile(loadMillis, 0.5),
                    Percentile(loadMillis, 0.99));
      load = text;
    }
    std::printf(
        "%zu deals: %d winnable, %d unwinnable, %d unknown; greedy wins %.1f %%; search p50 %.2f ms, "
        "p99 %.2f ms, max %.2f ms; nodes p50 %.0f, p99 %.0f%s\n",
        jobs.size(), winnable, unwinnable, unknown, 100 * greedy / n, Percentile(millis, 0.5), Percentile(millis, 0.99),
        Percentile(millis, 1.0), Percentile(nodes, 0.5), Percentile(nodes, 0.99), load.c_str());
  }
  return 0;
}

// ---- Per level: the curve -------------------------------------------------------------------

struct LevelRow {
  int level = 0;  // the code's index
  int deals = 0;
  double winnable = 0, greedy = 0;  // shares, 0 .. 1
  int unknown = 0;
  double meanNodes = 0, p50ms = 0, p99ms = 0;
  double meanLoadNodes = 0, p50LoadMs = 0, p99LoadMs = 0;  // the whole load, re-deals included
};

std::vector<LevelRow> RateLevels(const GameResource& list, int from, int to, const Options& o) {
  std::vector<LevelRow> rows;
  for (int level = from; level <= to; ++level) {
    std::vector<Job> jobs;
    jobs.reserve(static_cast<size_t>(o.deals));
    for (int i = 0; i < o.deals; ++i)
      jobs.push_back(Deal(list, level, level_ramp::DealSeed(level, i), o.faces, o.asDealt));
    const std::vector<Rating> ratings = RateAll(jobs, o.budget, o.jobs);
    LevelRow row;
    row.level = level;
    row.deals = o.deals;
    std::vector<double> millis, loadMillis;
    for (size_t i = 0; i < ratings.size(); ++i) {
      const Rating& r = ratings[i];
      row.winnable += r.verdict == DealVerdict::Winnable ? 1 : 0;
      row.unknown += r.verdict == DealVerdict::Unknown ? 1 : 0;
      row.greedy += r.greedy ? 1 : 0;
      row.meanNodes += static_cast<double>(r.nodes);
      row.meanLoadNodes += static_cast<double>(jobs[i].loadNodes);
      millis.push_back(r.ms);
      loadMillis.push_back(jobs[i].loadMs);
    }
    row.winnable /= o.deals;
    row.greedy /= o.deals;
    row.meanNodes /= o.deals;
    row.meanLoadNodes /= o.deals;
    row.p50ms = Percentile(millis, 0.5);
    row.p99ms = Percentile(millis, 0.99);
    row.p50LoadMs = Percentile(loadMillis, 0.5);
    row.p99LoadMs = Percentile(loadMillis, 0.99);
    rows.push_back(row);
    const char* kind = level < list.GameDataCount() ? "authored" : "generated";
    if (o.json) {
      std::printf(
          "{\"level\": %d, \"kind\": \"%s\", \"deals\": %d, \"winnable\": %.4f, \"greedy\": %.4f, \"unknown\": %d, "
          "\"nodes\": %.0f, \"ms\": %.3f, \"p99_ms\": %.3f, \"load_nodes\": %.0f, \"load_ms\": %.3f, "
          "\"p99_load_ms\": %.3f}\n",
          level + 1, kind, row.deals, row.winnable, row.greedy, row.unknown, row.meanNodes, row.p50ms, row.p99ms,
          row.meanLoadNodes, row.p50LoadMs, row.p99LoadMs);
    } else {
      if (level == from)
        std::printf(
            "level  %-9s deals  winnable  greedy  unknown  search: nodes(mean) ms p50 ms p99  "
            "load: nodes(mean) ms p50 ms p99\n",
            "kind");
      std::printf("%5d  %-9s %5d  %7.1f%%  %5.1f%%  %7d  %19.0f %6.2f %6.2f  %17.0f %6.2f %6.2f\n", level + 1, kind,
                  row.deals, 100 * row.winnable, 100 * row.greedy, row.unknown, row.meanNodes, row.p50ms, row.p99ms,
                  row.meanLoadNodes, row.p50LoadMs, row.p99LoadMs);
    }
    std::fflush(stdout);
  }
  return rows;
}

// The steps of the curve that break the ramp's bounds, one line each, then a line saying whether
// the curve keeps them.
void PrintRampBreaks(const std::vector<LevelRow>& rows, bool json) {
  if (rows.empty()) return;
  std::vector<double> shares;
  shares.reserve(rows.size());
  for (const LevelRow& row : rows) shares.push_back(row.greedy);
  const std::vector<level_ramp::RampBreak> breaks = level_ramp::RampBreaks(shares, rows.front().level + 1);
  if (json) {
    std::string list;
    for (const auto& b : breaks) list += (list.empty() ? "" : ", ") + std::to_string(b.shown);
    std::printf("{\"ramp\": true, \"max_harder\": %.2f, \"max_easier\": %.2f, \"breaks\": [%s]}\n",
                level_ramp::MaxHarderStep, level_ramp::MaxEasierStep, list.c_str());
    return;
  }
  for (const auto& b : breaks) std::printf("ramp break: %s\n", b.Describe().c_str());
  std::printf(
      "ramp: %zu of %zu steps break the bounds (at most %.0f points harder, %.0f easier than the level before)\n",
      breaks.size(), rows.size() - 1, 100 * level_ramp::MaxHarderStep, 100 * level_ramp::MaxEasierStep);
}

// The curve as a small SVG: shares over the levels as shown to the player, the last authored
// level marked.
bool WritePlot(const std::string& path, const std::vector<LevelRow>& rows, int authoredCount) {
  if (rows.empty()) return false;
  std::ofstream out(path);
  if (!out) return false;
  const double w = 640, h = 320, left = 48, right = 16, top = 28, bottom = 40;
  const int first = rows.front().level, last = rows.back().level;
  const double span = std::max(1, last - first);
  auto px = [&](int level) { return left + (w - left - right) * (level - first) / span; };
  auto py = [&](double share) { return top + (h - top - bottom) * (1 - share); };
  char buf[256];
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h
      << "\" font-family=\"sans-serif\" font-size=\"11\">\n<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  for (int pct = 0; pct <= 100; pct += 25) {
    std::snprintf(buf, sizeof buf,
                  "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#ddd\"/><text x=\"%.1f\" y=\"%.1f\" "
                  "text-anchor=\"end\">%d%%</text>\n",
                  left, py(pct / 100.0), w - right, py(pct / 100.0), left - 4, py(pct / 100.0) + 4, pct);
    out << buf;
  }
  const int step = std::max(1, static_cast<int>(span / 10));
  for (int level = first; level <= last; level += step) {
    std::snprintf(buf, sizeof buf, "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\">%d</text>\n", px(level),
                  h - bottom + 14, level + 1);
    out << buf;
  }
  std::snprintf(buf, sizeof buf, "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\">level (as shown)</text>\n",
                (left + w - right) / 2, h - 6);
  out << buf;
  if (authoredCount > first && authoredCount <= last) {
    const double x = (px(authoredCount - 1) + px(authoredCount)) / 2;
    std::snprintf(buf, sizeof buf,
                  "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#888\" stroke-dasharray=\"4 3\"/>"
                  "<text x=\"%.1f\" y=\"%.1f\" fill=\"#666\">generated from here</text>\n",
                  x, top, x, h - bottom, x + 4, top + 10);
    out << buf;
  }
  const struct {
    const char* name;
    const char* colour;
    double LevelRow::*share;
  } series[] = {{"winnable", "#2a7f2a", &LevelRow::winnable}, {"greedy player", "#c0392b", &LevelRow::greedy}};
  double legendX = left;
  for (const auto& s : series) {
    out << "<polyline fill=\"none\" stroke-width=\"2\" stroke=\"" << s.colour << "\" points=\"";
    for (const LevelRow& row : rows) {
      std::snprintf(buf, sizeof buf, "%.1f,%.1f ", px(row.level), py(row.*(s.share)));
      out << buf;
    }
    out << "\"/>\n";
    std::snprintf(
        buf, sizeof buf,
        "<rect x=\"%.1f\" y=\"8\" width=\"12\" height=\"4\" fill=\"%s\"/><text x=\"%.1f\" y=\"14\">%s</text>\n",
        legendX, s.colour, legendX + 16, s.name);
    out << buf;
    legendX += 120;
  }
  std::snprintf(buf, sizeof buf, "<text x=\"%.1f\" y=\"14\" fill=\"#666\">%d deals a level</text>\n", legendX,
                rows.front().deals);
  out << buf << "</svg>\n";
  return static_cast<bool>(out);
}

// ---- The designer's mode: a board for a target win rate ----------------------------------

// One layer of a candidate: x by y cells, a drawn region filled with chance fill and mirrored
// into the rest, so that the board looks composed (mirrored across the middle column, across both
// middle lines, or unchanged by a half turn). The middle column and row are drawn too.
IArray CandidateLayer(RandomState& source, int x, int y, double fill) {
  IArray grid(x, y);
  const int symmetry = source.Range(0, 3);
  const int halfX = (x + 1) / 2, halfY = (y + 1) / 2;
  auto put = [&](int cx, int cy) {
    Square& cell = grid.data[static_cast<size_t>(grid.Index(cx, cy))];
    cell.value = 1;
    cell.type = Square::Type::Ruby;
  };
  for (int cx = 0; cx < x; ++cx) {
    for (int cy = 0; cy < y; ++cy) {
      const bool drawn = symmetry == 0   ? cx < halfX
                         : symmetry == 1 ? cx < halfX && cy < halfY
                                         : cx * y + cy < (x * y + 1) / 2;
      if (!drawn || source.Value() >= fill) continue;
      put(cx, cy);
      if (symmetry == 0) {
        put(x - 1 - cx, cy);
      } else if (symmetry == 1) {
        put(x - 1 - cx, cy);
        put(cx, y - 1 - cy);
        put(x - 1 - cx, y - 1 - cy);
      } else {
        put(x - 1 - cx, y - 1 - cy);
      }
    }
  }
  return grid;
}

bool WithinShapeBounds(const GameData& board, const Options& o) {
  const int tiles = board.SquareCount();
  const int covered = board.DeactiveCount();
  for (const BoardData& layer : board.boardDatas)
    if (layer.board.GetSquareCount(Square::Type::Ruby) == 0) return false;
  return tiles % GameData::CountPair == 0 && tiles >= o.tiles.first && tiles <= o.tiles.second &&
         board.ActiveCount() <= GameResource::MaxUncovered && covered >= o.covered.first && covered <= o.covered.second;
}

// Candidate try of the search: a shape within the options' bounds, or none when a few thousand
// draws found none (bounds that no shape of that size meets).
std::optional<GameData> Candidate(const Options& o, int attempt) {
  RandomState source{o.designSeed * 0x9e3779b97f4a7c15ull + static_cast<uint64_t>(attempt) * 7919u + 1};
  for (int draw = 0; draw < 20000; ++draw) {
    GameData board;
    if (o.generatedShapes) {
      Random::SetState(source);
      board = GameResource::GetData();
      source = Random::GetState();
    } else {
      const int layers = source.Range(o.layers.first, o.layers.second + 1);
      std::vector<BoardData> grids;
      grids.reserve(static_cast<size_t>(layers));
      for (int i = 0; i < layers; ++i)
        grids.emplace_back(CandidateLayer(source, o.size.first - i, o.size.second - i, o.fill));
      board = GameData(std::move(grids));
    }
    board.UpdateActiveSquare();
    if (WithinShapeBounds(board, o)) return board;
  }
  return std::nullopt;
}

int Design(const Options& o) {
  const auto [lo, hi] = *o.band;
  const double centre = (lo + hi) / 2;
  // A first look at a few deals throws out shapes far off the band before the full count is spent.
  const int firstLook = std::min(o.deals, 200);
  const double firstLookSlack = 0.08;
  std::optional<GameData> best;
  double bestShare = -1;
  int bestTry = -1;
  for (int t = 0; t < o.tries; ++t) {
    std::optional<GameData> shape = Candidate(o, t);
    if (!shape) {
      std::fprintf(stderr, "deal_analysis: no shape meets the bounds (size, layers, fill, tiles, covered)\n");
      return 1;
    }
    double share = level_ramp::GreedyShareOfShape(*shape, o.design, firstLook, o.faces);
    if (share < lo - firstLookSlack || share > hi + firstLookSlack) continue;
    if (o.sample > 0) {
      const double sampled =
          o.sample == firstLook ? share : level_ramp::GreedyShareOfShape(*shape, o.design, o.sample, o.faces);
      if (sampled < o.sampleBand->first || sampled > o.sampleBand->second) continue;
    }
    if (firstLook < o.deals) share = level_ramp::GreedyShareOfShape(*shape, o.design, o.deals, o.faces);
    if (!best || std::abs(share - centre) < std::abs(bestShare - centre)) {
      best = std::move(shape);
      bestShare = share;
      bestTry = t;
    }
    if (bestShare >= lo && bestShare <= hi) break;
  }
  if (!best) {
    std::fprintf(stderr, "deal_analysis: level %d: none of %d shapes came near %.1f to %.1f %%\n", o.design + 1,
                 o.tries, 100 * lo, 100 * hi);
    return 1;
  }
  const bool inBand = bestShare >= lo && bestShare <= hi;
  std::fprintf(
      stderr,
      "level %d: greedy wins %.1f %% of %d deals (band %.1f to %.1f %%): %d tiles, %d covered, %zu layers, try %d%s\n",
      o.design + 1, 100 * bestShare, o.deals, 100 * lo, 100 * hi, best->SquareCount(), best->DeactiveCount(),
      best->boardDatas.size(), bestTry, inBand ? "" : "; NOT in the band, nothing written");
  std::printf("%s\n", level_ramp::LevelJson(*best, "").c_str());
  if (!inBand) return 1;
  if (o.into.empty()) return 0;
  GameResource list;
  std::string error;
  if (!tool_data::LoadWholeLevelList(o.into, list, error)) {
    std::fprintf(stderr, "deal_analysis: %s; nothing written\n", error.c_str());
    return 1;
  }
  if (o.design > list.GameDataCount()) {
    std::fprintf(stderr, "deal_analysis: %s holds %d levels; level %d would leave a gap\n", o.into.c_str(),
                 list.GameDataCount(), o.design + 1);
    return 1;
  }
  // Stored as the asset holds it: placeholders, no cover flags.
  GameData entry = best->Clone();
  if (o.design == list.GameDataCount())
    list.gameDatas.push_back(std::move(entry));
  else
    list.gameDatas[static_cast<size_t>(o.design)] = std::move(entry);
  if (o.endList) list.gameDatas.resize(static_cast<size_t>(o.design) + 1);
  if (!level_ramp::WriteLevelList(o.into, list)) {
    std::fprintf(stderr, "deal_analysis: cannot write %s\n", o.into.c_str());
    return 1;
  }
  std::fprintf(stderr, "level %d written to %s\n", o.design + 1, o.into.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<Options> parsed = Parse(argc, argv);
  if (!parsed) {
    Usage();
    return 2;
  }
  Options o = *parsed;
  if (o.faces == 0) {
    o.faces = tool_data::FaceCountOf(o.assets + "/faces.txt");
    if (o.faces < 2) {
      std::fprintf(stderr, "deal_analysis: cannot read the face list %s/faces.txt; give --faces N\n", o.assets.c_str());
      return 1;
    }
  }

  if (!o.boards.empty()) {
    std::vector<Job> jobs;
    for (const std::string& file : o.boards) {
      tool_data::BoardText text;
      std::string error;
      if (!tool_data::ReadBoardText(file, text, error)) {
        std::fprintf(stderr, "deal_analysis: %s\n", error.c_str());
        return 1;
      }
      GameData shape(std::move(text.layers));
      if (!text.undealt) {
        shape.UpdateActiveSquare();
        jobs.push_back(Job{std::move(shape), file, -1, 0, false, 1});
        continue;
      }
      // Only a shape: deal it as the game would deal it at that level, once per seed.
      const int level = o.level >= 0 ? o.level : 40;
      const auto [a, b] = o.seeds.value_or(std::pair<uint64_t, uint64_t>{1, 100});
      for (uint64_t seed = a; seed <= b; ++seed) {
        Random::InitState(seed);
        const Clock::time_point start = Clock::now();
        Job job{shape.Clone(), file, level, seed, true, 1};
        DealOnto(job, o.faces, o.asDealt, start);
        jobs.push_back(std::move(job));
      }
    }
    return PrintDeals(jobs, o);
  }

  if (o.design >= 0) return Design(o);

  const GameResource list = tool_data::LoadLevelList(o.assets + "/GameResource.json");
  if (o.level >= 0 && !o.curve && !o.authored) {
    std::vector<Job> jobs;
    for (uint64_t seed = o.seeds->first; seed <= o.seeds->second; ++seed)
      jobs.push_back(Deal(list, o.level, seed, o.faces, o.asDealt));
    return PrintDeals(jobs, o);
  }

  const auto [from, to] = o.authored ? std::pair{0, list.GameDataCount() - 1} : *o.curve;
  if (to < from) {
    std::fprintf(stderr, "deal_analysis: the level list %s/GameResource.json holds no level\n", o.assets.c_str());
    return 1;
  }
  const std::vector<LevelRow> rows = RateLevels(list, from, to, o);
  if (o.curve) {
    if (!WritePlot(o.plot, rows, list.GameDataCount())) {
      std::fprintf(stderr, "deal_analysis: cannot write the plot %s\n", o.plot.c_str());
      return 1;
    }
    if (!o.json) std::printf("plot written to %s\n", o.plot.c_str());
  }
  PrintRampBreaks(rows, o.json);
  return 0;
}

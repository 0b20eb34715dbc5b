// Rates deals: whether each can be won without boosters (the model's deal search), how the greedy
// and random players fare on it, and what the search cost; per level, the difficulty curve.
//
//   deal_analysis --board FILE... [--level L --seeds A:B]   boards in the board tool's text format; a
//                                board of "#" tiles is dealt once per seed at level L
//   deal_analysis --level L --seeds A:B [--as-dealt]   the game's own deals of level L for those
//                                seeds; --as-dealt deals as play does, refusing deals proven dead
//   deal_analysis --authored [--deals N]          every authored level as the game deals it
//   deal_analysis --curve FROM:TO [--deals N] [--plot FILE.svg]   per level: winnable share,
//                                greedy and random players' wins, the search's effort; and a plot
// Common: --json (a JSON object a line: per deal "board" or "level", "winnable" true, false or
// null when undecided, "nodes", "ms", then a summary line with p50 / p99 times; per level of
// --authored and --curve, "level" with the shares as fractions), --budget NODES, --jobs N (threads
// for the search; dealing stays on one), --assets DIR, --faces N (default: the game's face list).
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

#include "common/ToolData.h"
#include "core/Debug.h"
#include "core/Random.h"
#include "model/DealSolver.h"
#include "model/GameResource.h"

namespace {

// Dealt boards come in hundreds, so this multiplies the playing time of a run; the printed shares
// divide by it, while Rating::randomWins stays a raw count from 0 to this number.
constexpr int kRandomTries = 10;  // random players per deal: one alone is too noisy a figure

struct Options {
  std::vector<std::string> boards;
  // 0-based, -1 when not given. With --board it only names the level at which "#" boards are
  // dealt; without boards it selects a mode of its own.
  int level = -1;
  std::optional<std::pair<uint64_t, uint64_t>> seeds;  // inclusive
  bool authored = false;
  std::optional<std::pair<int, int>> curve;  // inclusive levels, 0-based
  int deals = 100;
  bool json = false;
  bool asDealt = false;
  int64_t budget = DealSolver::DefaultNodeBudget;
  int jobs = 1;
  std::string assets = tool_data::SourceAssetDir();
  // 0 means not given, which Parse can never store from the command line because it demands at
  // least 2; main then replaces it by the size of the face list.
  int faces = 0;
  std::string plot = "deal-curve.svg";
};

void Usage() {
  std::fprintf(stderr,
               "usage: deal_analysis --board FILE... [--level L --seeds A:B]\n"
               "       deal_analysis --level L --seeds A:B [--as-dealt]\n"
               "       deal_analysis --authored [--deals N]\n"
               "       deal_analysis --curve FROM:TO [--deals N] [--plot FILE.svg]\n"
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

// Each branch tests the option name before it steps to the value. If the value is then refused, i
// has already moved on, but no later branch has the same name, so the chain ends in the last else
// and the whole command line is rejected. Keep names unique in the chain for this to hold.
std::optional<Options> Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    long long x = 0, y = 0;
    // Takes every argument up to the next one starting with "--", so a file name of that form
    // needs a path such as ./ in front. A repeated --board adds to the list.
    if (a == "--board" && hasValue) {
      while (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0) o.boards.emplace_back(argv[++i]);
    } else if (a == "--level" && hasValue && ParseInt(argv[++i], x) && x >= 0 && x < 1000000) {
      o.level = static_cast<int>(x);
    } else if (a == "--seeds" && hasValue && ParseRange(argv[++i], x, y) && x >= 0) {
      o.seeds = std::pair{static_cast<uint64_t>(x), static_cast<uint64_t>(y)};
    } else if (a == "--authored") {
      o.authored = true;
    } else if (a == "--curve" && hasValue && ParseRange(argv[++i], x, y) && x >= 0 && y < 1000000) {
      o.curve = std::pair{static_cast<int>(x), static_cast<int>(y)};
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
    } else {
      return std::nullopt;
    }
  }
  // Exactly one mode must be chosen. --level counts as a mode only without boards, so --board with
  // --level is one mode, while --level with --curve makes two and is refused.
  const int modes =
      int{!o.boards.empty()} + int{o.authored} + int{o.curve.has_value()} + int{o.boards.empty() && o.level >= 0};
  if (modes != 1) return std::nullopt;
  // main dereferences seeds in the --level mode without looking, and relies on this test.
  if (o.boards.empty() && o.level >= 0 && !o.seeds) return std::nullopt;
  return o;
}

// ---- One deal, rated ------------------------------------------------------------------------

struct Job {
  GameData board;
  std::string file;  // --board: the file; else empty
  // -1 for a board file that came with its faces: it belongs to no level and the output names
  // none.
  int level = -1;
  uint64_t seed = 0;
  bool seeded = false;
  int dealsTried = 1;  // --as-dealt: deals the game made before it kept this one
};

struct Rating {
  DealVerdict verdict = DealVerdict::Unknown;
  int64_t nodes = 0;
  double ms = 0;
  size_t lineLength = 0;
  bool greedy = false;
  int randomWins = 0;
};

// Only the search is timed; the greedy and random players run after the clock has been read. The
// time is wall-clock time, so threads competing for cores raise it, while the node count is the
// figure to compare between runs.
Rating Rate(const Job& job, int64_t budget) {
  Rating r;
  const auto start = std::chrono::steady_clock::now();
  const DealSolution solution = DealSolver::Solve(job.board, budget);
  r.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  r.verdict = solution.verdict;
  r.nodes = solution.nodes;
  r.lineLength = solution.line.size();
  r.greedy = DealSolver::PlayGreedy(job.board);
  // The source is made from the job's own seed and not from the global Random, so the thread that
  // picks the job has no influence on the tries. The product wraps round in unsigned arithmetic,
  // and a board without a seed has seed 0 and starts from 17.
  RandomState source{job.seed * 0x9e3779b97f4a7c15ull + 17};
  for (int k = 0; k < kRandomTries; ++k) r.randomWins += DealSolver::PlayRandom(job.board, source) ? 1 : 0;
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

// A deal of level for seed, as the game makes it: the level's board, then its faces.
Job Deal(const GameResource& list, int level, uint64_t seed, int faces, bool asDealt) {
  // Must come before list.Get, since a generated level draws its board shape from the global
  // generator as well as its faces. Seeding later would make the shape depend on the deals made
  // before.
  Random::InitState(seed);
  Job job{list.Get(level), "", level, seed, true, 1};
  if (asDealt)
    job.dealsTried = DealSolver::DealValues(job.board, level, faces, true).deals;
  else
    job.board.AddValues(level, faces);
  // Every path that builds a job does this once the faces are in place and before the board is
  // rated.
  job.board.UpdateActiveSquare();
  return job;
}

// ---- Deal by deal ---------------------------------------------------------------------------

int PrintDeals(const std::vector<Job>& jobs, const Options& o) {
  // Everything is rated before the first line is printed, so the output follows job order whatever
  // the number of threads.
  const std::vector<Rating> ratings = RateAll(jobs, o.budget, o.jobs);
  std::vector<double> millis, nodes;
  int winnable = 0, unwinnable = 0, unknown = 0, greedy = 0, random = 0;
  for (size_t i = 0; i < jobs.size(); ++i) {
    const Job& job = jobs[i];
    const Rating& r = ratings[i];
    millis.push_back(r.ms);
    nodes.push_back(static_cast<double>(r.nodes));
    winnable += r.verdict == DealVerdict::Winnable ? 1 : 0;
    unwinnable += r.verdict == DealVerdict::Unwinnable ? 1 : 0;
    unknown += r.verdict == DealVerdict::Unknown ? 1 : 0;
    greedy += r.greedy ? 1 : 0;
    random += r.randomWins;
    if (o.json) {
      // Opens the JSON object that the format string below closes, so anything added to head must
      // be a complete member with its comma in front.
      std::string head =
          job.file.empty() ? "{\"level\": " + std::to_string(job.level) : "{\"board\": " + JsonText(job.file);
      if (!job.file.empty() && job.level >= 0) head += ", \"level\": " + std::to_string(job.level);
      if (job.seeded) head += ", \"seed\": " + std::to_string(job.seed);
      std::printf(
          "%s, \"tiles\": %d, \"winnable\": %s, \"nodes\": %lld, \"ms\": %.3f, \"greedy\": %s, \"random\": %.2f, "
          "\"deals\": %d}\n",
          head.c_str(), job.board.SquareCount(), VerdictJson(r.verdict), static_cast<long long>(r.nodes), r.ms,
          r.greedy ? "true" : "false", static_cast<double>(r.randomWins) / kRandomTries, job.dealsTried);
    } else {
      std::string head = job.file.empty() ? "level " + std::to_string(job.level) : job.file;
      if (job.seeded) head += " seed " + std::to_string(job.seed);
      // The "dealt N times" text is a temporary string that lives until the printf call is over;
      // keeping its c_str() in a variable first would leave a dangling pointer.
      std::printf("%s: %d tiles, %s, %lld nodes, %.2f ms; greedy %s, random %d/%d%s\n", head.c_str(),
                  job.board.SquareCount(), VerdictText(r.verdict), static_cast<long long>(r.nodes), r.ms,
                  r.greedy ? "wins" : "loses", r.randomWins, kRandomTries,
                  job.dealsTried > 1 ? (", dealt " + std::to_string(job.dealsTried) + " times").c_str() : "");
    }
  }
  // At least 1, to keep the shares from dividing by zero. Being a double, it also makes the
  // divisions below fractional.
  const double n = static_cast<double>(std::max<size_t>(jobs.size(), 1));
  if (o.json) {
    // Random wins are counted per try, not per deal: 12 wins over 3 deals are 12 / (3 * 10) = 0.4.
    std::printf(
        "{\"summary\": true, \"boards\": %zu, \"winnable\": %d, \"unwinnable\": %d, \"unknown\": %d, "
        "\"greedy\": %.4f, \"random\": %.4f, \"p50_ms\": %.3f, \"p99_ms\": %.3f, \"max_ms\": %.3f, "
        "\"p50_nodes\": %.0f, \"p99_nodes\": %.0f}\n",
        jobs.size(), winnable, unwinnable, unknown, greedy / n, random / (n * kRandomTries), Percentile(millis, 0.5),
        Percentile(millis, 0.99), Percentile(millis, 1.0), Percentile(nodes, 0.5), Percentile(nodes, 0.99));
  } else {
    std::printf(
        "%zu deals: %d winnable, %d unwinnable, %d unknown; greedy wins %.1f %%, random %.1f %%; search p50 %.2f ms, "
        "p99 %.2f ms, max %.2f ms; nodes p50 %.0f, p99 %.0f\n",
        jobs.size(), winnable, unwinnable, unknown, 100 * greedy / n, 100 * random / (n * kRandomTries),
        Percentile(millis, 0.5), Percentile(millis, 0.99), Percentile(millis, 1.0), Percentile(nodes, 0.5),
        Percentile(nodes, 0.99));
  }
  // The status is 0 whatever the verdicts were; a script has to read them from the output.
  return 0;
}

// ---- Per level: the curve -------------------------------------------------------------------

struct LevelRow {
  int level = 0;
  int deals = 0;
  // The winnable share counts proven wins only. Deals the search left undecided are in unknown, so
  // the true share lies between winnable and winnable + unknown / deals.
  double winnable = 0, greedy = 0, random = 0;  // shares, 0 .. 1
  int unknown = 0;
  double meanNodes = 0, p50ms = 0, p99ms = 0;
};

// Seeds for the deals of a level: apart from every other level's, since generated levels with the
// same seed would otherwise all share one board shape.
uint64_t CurveSeed(int level, int i) {
  // Levels are 1000003 seeds apart and Parse allows at most 1000000 deals, so two levels never
  // share a seed. Deal 2 of level 4 has seed 5 * 1000003 + 2 = 5000017, and --level 4 --seeds
  // 5000017:5000017 brings it back, given the same faces and --as-dealt setting.
  return static_cast<uint64_t>(level + 1) * 1000003ull + static_cast<uint64_t>(i);
}

std::vector<LevelRow> RateLevels(const GameResource& list, int from, int to, const Options& o) {
  std::vector<LevelRow> rows;
  for (int level = from; level <= to; ++level) {
    std::vector<Job> jobs;
    jobs.reserve(static_cast<size_t>(o.deals));
    // All deals of the level are made here, one after another, before RateAll starts its threads,
    // because dealing uses the global random generator.
    for (int i = 0; i < o.deals; ++i) jobs.push_back(Deal(list, level, CurveSeed(level, i), o.faces, o.asDealt));
    const std::vector<Rating> ratings = RateAll(jobs, o.budget, o.jobs);
    LevelRow row;
    row.level = level;
    row.deals = o.deals;
    std::vector<double> millis;
    // Up to the divisions below, the row's fields hold sums and not yet shares or means.
    for (const Rating& r : ratings) {
      row.winnable += r.verdict == DealVerdict::Winnable ? 1 : 0;
      row.unknown += r.verdict == DealVerdict::Unknown ? 1 : 0;
      row.greedy += r.greedy ? 1 : 0;
      row.random += r.randomWins;
      row.meanNodes += static_cast<double>(r.nodes);
      millis.push_back(r.ms);
    }
    row.winnable /= o.deals;
    row.greedy /= o.deals;
    // With 100 deals there are 1000 random tries, so 340 wins become 0.34.
    row.random /= static_cast<double>(o.deals) * kRandomTries;
    row.meanNodes /= o.deals;
    row.p50ms = Percentile(millis, 0.5);
    row.p99ms = Percentile(millis, 0.99);
    rows.push_back(row);
    if (o.json) {
      std::printf(
          "{\"level\": %d, \"deals\": %d, \"winnable\": %.4f, \"greedy\": %.4f, \"random\": %.4f, \"unknown\": %d, "
          "\"nodes\": %.0f, \"ms\": %.3f, \"p99_ms\": %.3f}\n",
          level, row.deals, row.winnable, row.greedy, row.random, row.unknown, row.meanNodes, row.p50ms, row.p99ms);
    } else {
      if (level == from)
        std::printf("level  shown  %-9s deals  winnable  greedy  random  unknown  nodes(mean)  ms p50  ms p99\n",
                    "kind");
      std::printf("%5d  %5d  %-9s %5d  %7.1f%%  %5.1f%%  %5.1f%%  %7d  %11.0f  %6.2f  %6.2f\n", level, level + 1,
                  level < list.GameDataCount() ? "authored" : "generated", row.deals, 100 * row.winnable,
                  100 * row.greedy, 100 * row.random, row.unknown, row.meanNodes, row.p50ms, row.p99ms);
    }
    // Shows each level as soon as it is rated, even when the output goes to a pipe or file, where
    // stdout would otherwise hold it back.
    std::fflush(stdout);
  }
  return rows;
}

// The curve as a small SVG: shares over the levels as shown to the player, the last authored
// level marked.
bool WritePlot(const std::string& path, const std::vector<LevelRow>& rows, int authoredCount) {
  // front() and back() below need at least one row.
  if (rows.empty()) return false;
  std::ofstream out(path);
  if (!out) return false;
  const double w = 640, h = 320, left = 48, right = 16, top = 28, bottom = 40;
  const int first = rows.front().level, last = rows.back().level;
  // At least 1, so that a curve of a single level does not divide by zero; its point then sits at
  // the left edge.
  const double span = std::max(1, last - first);
  // Spreads the levels over the 576 units between the margins: for levels 0 to 100, level 50 lies
  // at 48 + 576 * 0.5 = 336.
  auto px = [&](int level) { return left + (w - left - right) * (level - first) / span; };
  // SVG counts y downwards, hence 1 - share: a share of 1 lies at 28, 0 at 280 and 0.75 at 28 +
  // 252 * 0.25 = 91.
  auto py = [&](double share) { return top + (h - top - bottom) * (1 - share); };
  // Each fragment goes through this buffer in turn. snprintf cuts off what does not fit, which
  // would leave broken markup with no error, so a longer fragment needs a larger buffer.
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
  // Labels about every tenth of the range: a span of 100 gives step 10. A span below 10 would give
  // 0 and an endless loop, hence the minimum of 1.
  const int step = std::max(1, static_cast<int>(span / 10));
  for (int level = first; level <= last; level += step) {
    std::snprintf(buf, sizeof buf, "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\">%d</text>\n", px(level),
                  h - bottom + 14, level + 1);
    out << buf;
  }
  std::snprintf(buf, sizeof buf, "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\">level (as shown)</text>\n",
                (left + w - right) / 2, h - 6);
  out << buf;
  // authoredCount is also the 0-based index of the first generated level. The mark is drawn only
  // if the range holds levels of both kinds, half way between the two: with 40 authored levels,
  // between those shown as 40 and 41.
  if (authoredCount > first && authoredCount <= last) {
    const double x = (px(authoredCount - 1) + px(authoredCount)) / 2;
    std::snprintf(buf, sizeof buf,
                  "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#888\" stroke-dasharray=\"4 3\"/>"
                  "<text x=\"%.1f\" y=\"%.1f\" fill=\"#666\">generated from here</text>\n",
                  x, top, x, h - bottom, x + 4, top + 10);
    out << buf;
  }
  // The pointer to member lets one loop draw all three curves; another share of LevelRow needs
  // just one more entry here, and room in the legend.
  const struct {
    const char* name;
    const char* colour;
    double LevelRow::*share;
  } series[] = {{"winnable", "#2a7f2a", &LevelRow::winnable},
                {"greedy player", "#c0392b", &LevelRow::greedy},
                {"random player", "#7f8c8d", &LevelRow::random}};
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
    // A fixed width per legend entry, whatever its text: three entries starting at 48 put the deal
    // count at 408.
    legendX += 120;
  }
  std::snprintf(buf, sizeof buf, "<text x=\"%.1f\" y=\"14\" fill=\"#666\">%d deals a level</text>\n", legendX,
                rows.front().deals);
  out << buf << "</svg>\n";
  return static_cast<bool>(out);
}

}  // namespace

// Exit status 2 is a wrong command line, 1 an input that cannot be used or a plot that cannot be
// written, 0 a finished run.
int main(int argc, char** argv) {
  std::optional<Options> parsed = Parse(argc, argv);
  if (!parsed) {
    Usage();
    return 2;
  }
  Options o = *parsed;
  if (o.faces == 0) {
    o.faces = tool_data::FaceCountOf(o.assets + "/faces.txt");
    // Face 0 is not dealt, so a count of 2 is the smallest that leaves a face to deal. An
    // unreadable list gives 0 and ends here too.
    if (o.faces < 2) {
      std::fprintf(stderr, "deal_analysis: cannot read the face list %s/faces.txt; give --faces N\n", o.assets.c_str());
      return 1;
    }
  }

  if (!o.boards.empty()) {
    std::vector<Job> jobs;
    for (const std::string& file : o.boards) {
      std::vector<BoardData> layers;
      std::string error;
      // Boards are all read before any is rated, so one bad file ends the run with no results
      // printed.
      if (!tool_data::ReadBoardText(file, layers, error)) {
        std::fprintf(stderr, "deal_analysis: %s\n", error.c_str());
        return 1;
      }
      GameData shape(std::move(layers));
      if (!tool_data::HasUndealtTiles(shape.boardDatas)) {
        shape.UpdateActiveSquare();
        // A board with its faces given is rated once as it stands; --level and --seeds have no
        // effect on it. The level of -1 and seeded = false keep both out of its output.
        jobs.push_back(Job{std::move(shape), file, -1, 0, false, 1});
        continue;
      }
      // Only a shape: deal it as the game would deal it at that level, once per seed.
      const int level = o.level >= 0 ? o.level : 40;
      // Without --seeds the shape is dealt 100 times, with seeds 1 to 100, both ends included.
      const auto [a, b] = o.seeds.value_or(std::pair<uint64_t, uint64_t>{1, 100});
      for (uint64_t seed = a; seed <= b; ++seed) {
        // Seeding anew for each deal makes it depend on its seed alone, so a single seed picked
        // from a range gives the same deal again.
        Random::InitState(seed);
        // Dealing fills in the faces of the job's board, so each seed needs its own clone and
        // shape keeps its undealt tiles for the next.
        Job job{shape.Clone(), file, level, seed, true, 1};
        if (o.asDealt)
          job.dealsTried = DealSolver::DealValues(job.board, level, o.faces, true).deals;
        else
          job.board.AddValues(level, o.faces);
        job.board.UpdateActiveSquare();
        jobs.push_back(std::move(job));
      }
    }
    return PrintDeals(jobs, o);
  }

  const GameResource list = tool_data::LoadLevelList(o.assets + "/GameResource.json");
  if (o.level >= 0 && !o.curve && !o.authored) {
    std::vector<Job> jobs;
    for (uint64_t seed = o.seeds->first; seed <= o.seeds->second; ++seed)
      jobs.push_back(Deal(list, o.level, seed, o.faces, o.asDealt));
    return PrintDeals(jobs, o);
  }

  // Parse has made sure that a curve is present when neither a board, a level nor --authored was
  // chosen. An empty level list turns the authored range into 0 to -1, which the next test
  // catches.
  const auto [from, to] = o.authored ? std::pair{0, list.GameDataCount() - 1} : *o.curve;
  if (to < from) {
    std::fprintf(stderr, "deal_analysis: the level list %s/GameResource.json holds no level\n", o.assets.c_str());
    return 1;
  }
  const std::vector<LevelRow> rows = RateLevels(list, from, to, o);
  if (o.curve) {
    // The rows have been printed by now, so a plot that fails costs the exit status but none of
    // the figures.
    if (!WritePlot(o.plot, rows, list.GameDataCount())) {
      std::fprintf(stderr, "deal_analysis: cannot write the plot %s\n", o.plot.c_str());
      return 1;
    }
    // Left out with --json, where standard output must hold nothing but JSON lines.
    if (!o.json) std::printf("plot written to %s\n", o.plot.c_str());
  }
  return 0;
}

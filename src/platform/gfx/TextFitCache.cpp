// The fitted-size cache and its file: a header naming the metrics, one line per answer with its
// key in hex, and a last line with the count and a checksum of everything before it, so a file
// cut short or changed is recognised and ignored rather than believed.
#include "platform/gfx/TextFitCache.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "core/Debug.h"

namespace {

constexpr std::string_view FirstLine = "tessera text fits 1\n";
constexpr char Digits[] = "0123456789abcdef";

uint64_t Fnv1a(std::string_view bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

void AppendHex(std::string& out, std::string_view bytes) {
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    out.push_back(Digits[b >> 4]);
    out.push_back(Digits[b & 15]);
  }
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<std::string> FromHex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string out;
  out.reserve(hex.size() / 2);
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int hi = HexValue(hex[i]);
    const int lo = HexValue(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out.push_back(static_cast<char>((hi << 4) | lo));
  }
  return out;
}

template <typename T>
bool ReadNumber(std::string_view text, T& out, int base = 10) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out, base);
  return error == std::errc() && end == text.data() + text.size();
}

// The line's space-separated fields; false unless there are exactly `count`.
bool Fields(std::string_view line, std::string_view* fields, size_t count) {
  size_t n = 0;
  while (!line.empty()) {
    const size_t space = line.find(' ');
    if (n == count) return false;
    fields[n++] = line.substr(0, space);
    line = space == std::string_view::npos ? std::string_view{} : line.substr(space + 1);
  }
  return n == count;
}

// The fixed part of an encoded key before its text: style, wrap, the size range, the box.
constexpr size_t KeyHead = 2 + 4 * sizeof(uint32_t);

}  // namespace

std::string TextFitCache::Encode(const Key& key) {
  std::string out;
  out.reserve(KeyHead + key.text.size());
  out.push_back(static_cast<char>(key.style));
  out.push_back(key.wrap ? '\1' : '\0');
  // The box's bits, not its printed value: two boxes that differ in the last bit may fit differently.
  const uint32_t words[4] = {static_cast<uint32_t>(key.minSize), static_cast<uint32_t>(key.maxSize),
                             std::bit_cast<uint32_t>(key.box.x), std::bit_cast<uint32_t>(key.box.y)};
  for (const uint32_t word : words)
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((word >> shift) & 0xFF));
  out.append(key.text);
  return out;
}

std::optional<TextFitCache::Fit> TextFitCache::Find(const Key& key) {
  const auto it = entries.find(Encode(key));
  if (it == entries.end()) return std::nullopt;
  it->second.used = ++uses;
  return it->second.fit;
}

void TextFitCache::Store(const Key& key, Fit fit) {
  Entry& entry = entries[Encode(key)];
  entry.fit = fit;
  entry.used = ++uses;
  changed = true;
  if (entries.size() > MaxEntries) Trim();
}

void TextFitCache::Trim() {
  // A label whose text changes every second (a count, a clock) would otherwise grow the cache
  // for as long as the game runs.
  std::vector<uint64_t> times;
  times.reserve(entries.size());
  for (const auto& [key, entry] : entries) times.push_back(entry.used);
  const auto middle = times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2);
  std::nth_element(times.begin(), middle, times.end());
  const uint64_t cut = *middle;
  std::erase_if(entries, [cut](const auto& item) { return item.second.used < cut; });
}

std::string TextFitCache::Serialize(std::string_view metrics) const {
  std::vector<const std::pair<const std::string, Entry>*> kept;
  kept.reserve(entries.size());
  for (const auto& item : entries) kept.push_back(&item);
  // Newest first, then by key, so the same cache always gives the same bytes.
  std::sort(kept.begin(), kept.end(), [](const auto* a, const auto* b) {
    return a->second.used != b->second.used ? a->second.used > b->second.used : a->first < b->first;
  });
  if (kept.size() > MaxSaved) kept.resize(MaxSaved);
  std::string out(FirstLine);
  out += "metrics ";
  AppendHex(out, metrics);
  out.push_back('\n');
  for (const auto* item : kept) {
    out += std::to_string(item->second.fit.size);
    out += item->second.fit.wrapped ? " 1 " : " 0 ";
    AppendHex(out, item->first);
    out.push_back('\n');
  }
  const uint64_t sum = Fnv1a(out);
  char hex[17] = {};
  for (int i = 0; i < 16; ++i) hex[i] = Digits[(sum >> (60 - 4 * i)) & 15];
  out += "end " + std::to_string(kept.size()) + " " + hex + "\n";
  return out;
}

bool TextFitCache::Parse(std::string_view text, std::string_view metrics) {
  const size_t endLine = text.rfind("end ");
  if (!text.starts_with(FirstLine) || endLine == std::string_view::npos || !text.ends_with('\n') ||
      (endLine > 0 && text[endLine - 1] != '\n'))
    return false;
  std::string_view trailer[3];
  uint64_t sum = 0;
  size_t count = 0;
  if (!Fields(text.substr(endLine, text.size() - endLine - 1), trailer, 3) || !ReadNumber(trailer[1], count) ||
      trailer[2].size() != 16 || !ReadNumber(trailer[2], sum, 16) || sum != Fnv1a(text.substr(0, endLine)))
    return false;
  std::string_view body = text.substr(FirstLine.size(), endLine - FirstLine.size());
  std::unordered_map<std::string, Entry> read;
  bool sameMetrics = false;
  for (bool first = true; !body.empty(); first = false) {
    const size_t newline = body.find('\n');
    const std::string_view line = body.substr(0, newline);
    body = body.substr(newline + 1);
    if (first) {
      std::string expected = "metrics ";
      AppendHex(expected, metrics);
      sameMetrics = line == expected;
      if (!line.starts_with("metrics ")) return false;
      if (!sameMetrics) break;  // measured with other fonts: whole, but not ours to use
      continue;
    }
    std::string_view fields[3];
    int size = 0;
    std::optional<std::string> key;
    if (!Fields(line, fields, 3) || !ReadNumber(fields[0], size) || size < 1 ||
        (fields[1] != "0" && fields[1] != "1") || !(key = FromHex(fields[2])) || key->size() < KeyHead)
      return false;
    // Read answers rank below everything asked for in this run.
    read[*key] = Entry{{size, fields[1] == "1"}, 0};
  }
  if (!sameMetrics) return true;
  if (read.size() != count) return false;
  entries.merge(read);  // an answer already found in this run is kept
  return true;
}

bool TextFitCache::Read(const std::filesystem::path& path, std::string_view metrics) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  const size_t before = entries.size();
  if (!Parse(text.str(), metrics)) {
    Debug::LogWarning("Text fit cache " + path.string() + " is damaged; labels are fitted anew");
    return false;
  }
  return entries.size() > before;
}

bool TextFitCache::Write(const std::filesystem::path& path, std::string_view metrics) {
  std::filesystem::path temporary = path;
  temporary += ".new";
  const std::string text = Serialize(metrics);
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      Debug::LogWarning("Text fit cache " + path.string() + " could not be written");
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) {
    std::filesystem::remove(temporary, error);
    Debug::LogWarning("Text fit cache " + path.string() + " could not be written");
    return false;
  }
  changed = false;
  return true;
}

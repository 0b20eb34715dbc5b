// The kept labels' file: two header lines (the format, the metrics in hex), the count, each label's
// key and coverage, and a checksum of everything before it, so a file cut short or changed is
// recognised and not drawn from.
#include "platform/sdl/KeptLabels.h"

#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

#include "core/Debug.h"

namespace {

constexpr std::string_view FirstLine = "tessera labels 1\n";
constexpr int MaxSide = 8192;  // a label larger than any screen is not a label of ours

// FNV-1a over 8-byte words (then the odd bytes), with a shift folding the high bits down: the
// file is read before the first frame, and a byte at a time cost more than reading it.
uint64_t Checksum(std::string_view bytes) {
  constexpr uint64_t Prime = 1099511628211ull;
  uint64_t hash = 14695981039346656037ull ^ bytes.size();
  size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    uint64_t word = 0;
    std::memcpy(&word, bytes.data() + i, 8);
    hash = (hash ^ word) * Prime;
    hash ^= hash >> 29;
  }
  for (; i < bytes.size(); ++i) hash = (hash ^ static_cast<unsigned char>(bytes[i])) * Prime;
  return hash;
}

std::string MetricsLine(std::string_view metrics) {
  constexpr char Digits[] = "0123456789abcdef";
  std::string out = "metrics ";
  for (const char c : metrics) {
    out.push_back(Digits[static_cast<unsigned char>(c) >> 4]);
    out.push_back(Digits[static_cast<unsigned char>(c) & 15]);
  }
  out.push_back('\n');
  return out;
}

void Put(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Reads little-endian numbers and byte runs from the front of a view, failing once it runs out.
class Reader {
 public:
  explicit Reader(std::string_view bytes_) : bytes(bytes_) {}
  std::optional<uint64_t> Number(int size) {
    if (bytes.size() < static_cast<size_t>(size)) return std::nullopt;
    uint64_t value = 0;
    for (int i = 0; i < size; ++i) value |= static_cast<uint64_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    bytes.remove_prefix(static_cast<size_t>(size));
    return value;
  }
  std::optional<std::string_view> Take(size_t size) {
    if (bytes.size() < size) return std::nullopt;
    const std::string_view out = bytes.substr(0, size);
    bytes.remove_prefix(size);
    return out;
  }
  bool Done() const { return bytes.empty(); }

 private:
  std::string_view bytes;
};

}  // namespace

const SoftMask* KeptLabels::Find(const LabelKey& key) const {
  const auto it = read.find(key);
  return it == read.end() ? nullptr : &it->second;
}

void KeptLabels::Used(const LabelKey& key, const SoftMask& mask) {
  if (usedKeys.contains(key) || usedBytes + mask.coverage.size() > Budget) return;
  usedKeys.insert(key);
  usedBytes += mask.coverage.size();
  used.emplace_back(key, mask);
}

bool KeptLabels::Changed() const {
  if (used.size() != readOrder.size()) return true;
  for (size_t i = 0; i < used.size(); ++i)
    if (!(used[i].first == readOrder[i])) return true;
  return false;
}

std::string KeptLabels::Serialize(std::string_view metrics) const {
  std::string out(FirstLine);
  out += MetricsLine(metrics);
  Put(out, used.size(), 4);
  for (const auto& [key, mask] : used) {
    Put(out, key.text.size(), 4);
    out += key.text;
    for (const int value : {key.size, key.style, key.wrap, key.column, mask.width, mask.height})
      Put(out, static_cast<uint32_t>(value), 4);
    out.append(reinterpret_cast<const char*>(mask.coverage.data()), mask.coverage.size());
  }
  Put(out, Checksum(out), 8);
  return out;
}

bool KeptLabels::Parse(std::string_view bytes, std::string_view metrics) {
  if (!bytes.starts_with(FirstLine) || bytes.size() < FirstLine.size() + 8) return false;
  Reader sum(bytes.substr(bytes.size() - 8));
  const std::string_view body = bytes.substr(0, bytes.size() - 8);
  if (sum.Number(8) != Checksum(body)) return false;
  const std::string expected = MetricsLine(metrics);
  const size_t lineEnd = body.find('\n', FirstLine.size());
  if (lineEnd == std::string_view::npos || !body.substr(FirstLine.size()).starts_with("metrics ")) return false;
  if (body.substr(FirstLine.size(), lineEnd + 1 - FirstLine.size()) != expected) return true;  // other fonts: unused
  Reader in(body.substr(lineEnd + 1));
  const std::optional<uint64_t> count = in.Number(4);
  if (!count) return false;
  std::unordered_map<LabelKey, SoftMask, LabelKeyHash> labels;
  std::vector<LabelKey> order;
  for (uint64_t i = 0; i < *count; ++i) {
    const std::optional<uint64_t> length = in.Number(4);
    const std::optional<std::string_view> text = length ? in.Take(*length) : std::nullopt;
    if (!text) return false;
    int values[6] = {};
    for (int& value : values) {
      const std::optional<uint64_t> number = in.Number(4);
      if (!number) return false;
      value = static_cast<int>(static_cast<uint32_t>(*number));
    }
    LabelKey key{std::string(*text), values[0], values[1], values[2], values[3]};
    const int width = values[4];
    const int height = values[5];
    if (width < 1 || height < 1 || width > MaxSide || height > MaxSide) return false;
    const std::optional<std::string_view> coverage = in.Take(static_cast<size_t>(width) * static_cast<size_t>(height));
    if (!coverage) return false;
    SoftMask mask{width, height, std::vector<uint8_t>(coverage->begin(), coverage->end())};
    order.push_back(key);
    labels.insert_or_assign(std::move(key), std::move(mask));
  }
  if (!in.Done()) return false;
  read = std::move(labels);
  readOrder = std::move(order);
  return true;
}

bool KeptLabels::Read(const std::filesystem::path& path, std::string_view metrics) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (!Parse(bytes.str(), metrics)) {
    Debug::LogWarning("Kept labels " + path.string() + " are damaged; labels are drawn anew");
    return false;
  }
  return !read.empty();
}

bool KeptLabels::Write(const std::filesystem::path& path, std::string_view metrics) const {
  std::filesystem::path temporary = path;
  temporary += ".new";
  const std::string bytes = Serialize(metrics);
  bool written = false;
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    written = static_cast<bool>(out);
  }
  std::error_code error;
  if (written) std::filesystem::rename(temporary, path, error);
  if (!written || error) {
    std::filesystem::remove(temporary, error);
    Debug::LogWarning("Kept labels " + path.string() + " could not be written");
    return false;
  }
  return true;
}

#include "platform/gfx/SoftMipFile.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

namespace {

constexpr char Magic[4] = {'T', 'S', 'M', 'P'};
constexpr size_t HeaderBytes = 16;

}  // namespace

bool SaveSoftMipFile(const Image& image, const std::string& path) {
  if (image.width <= 0 || image.height <= 0 || image.pixels.size() != static_cast<size_t>(image.width) * image.height)
    return false;
  const std::vector<SoftTexture> levels = SoftMipChain(MakeSoftTexture(image));
  RawFile f(std::fopen(path.c_str(), "wb"));
  if (!f) return false;
  unsigned char header[HeaderBytes];
  std::memcpy(header, Magic, 4);
  PutLittleU32(header + 4, static_cast<uint32_t>(image.width));
  PutLittleU32(header + 8, static_cast<uint32_t>(image.height));
  PutLittleU32(header + 12, static_cast<uint32_t>(levels.size()));
  if (std::fwrite(header, 1, sizeof header, f.get()) != sizeof header) return false;
  for (const SoftTexture& level : levels)
    if (!WriteLittleWords(f.get(), level.pixels)) return false;
  return std::fflush(f.get()) == 0;
}

std::unique_ptr<SoftMipFile> SoftMipFile::Open(const std::string& path, std::string* problem) {
  RawFile f(std::fopen(path.c_str(), "rb"));
  if (!f) return nullptr;
  const auto damaged = [&](const std::string& why) {
    if (problem != nullptr) *problem = path + " is damaged: " + why;
    return nullptr;
  };
  unsigned char header[HeaderBytes];
  if (std::fread(header, 1, sizeof header, f.get()) != sizeof header || std::memcmp(header, Magic, 4) != 0)
    return damaged("no mip header");
  const uint32_t w = GetLittleU32(header + 4);
  const uint32_t h = GetLittleU32(header + 8);
  const uint32_t count = GetLittleU32(header + 12);
  if (w == 0 || h == 0 || w > RawMaxSide || h > RawMaxSide)
    return damaged("a size of " + std::to_string(w) + "x" + std::to_string(h) + " pixels");
  // The renderer picks levels by its own rule: a file with other levels was made for another.
  const int expectedCount = SoftMipLevelCount(static_cast<int>(w), static_cast<int>(h));
  if (count != static_cast<uint32_t>(expectedCount))
    return damaged(std::to_string(count) + " levels where " + std::to_string(expectedCount) + " belong");
  std::vector<uint64_t> offsets;
  uint64_t end = HeaderBytes;
  for (int k = 0; k < expectedCount; ++k) {
    offsets.push_back(end);
    end += static_cast<uint64_t>(w >> k) * (h >> k) * 4;
  }
  std::error_code error;
  const uintmax_t fileSize = std::filesystem::file_size(path, error);
  if (error || fileSize != end)
    return damaged("its header says " + std::to_string(end) + " bytes but the file holds " + std::to_string(fileSize));
  std::setvbuf(f.get(), nullptr, _IONBF, 0);  // reads go straight into the band
  return std::unique_ptr<SoftMipFile>(
      new SoftMipFile(f.release(), path, static_cast<int>(w), static_cast<int>(h), std::move(offsets)));
}

SoftMipFile::SoftMipFile(std::FILE* file_, std::string path_, int width_, int height_, std::vector<uint64_t> offsets_)
    : file(file_), path(std::move(path_)), width(width_), height(height_), offsets(std::move(offsets_)) {}

SoftMipFile::~SoftMipFile() { std::fclose(file); }

SoftTexture SoftMipFile::Cut(const RectInt& rect, int level, int margin) {
  if (level < 0 || level >= Levels()) return {};
  const int levelWidth = width >> level;
  const int levelHeight = height >> level;
  const RectInt c = SoftLevelWindow(levelWidth, levelHeight, rect, level, margin);
  if (c.width <= 0 || c.height <= 0) return {};
  std::vector<uint32_t> pixels(static_cast<size_t>(c.width) * c.height);
  if (!ReadRawRows(file, offsets[static_cast<size_t>(level)], levelWidth, c.x, c.y, c.width, c.height, pixels.data()))
    return {};
  return {levelWidth, levelHeight, std::move(pixels), c.x, c.y, c.width, c.height};
}

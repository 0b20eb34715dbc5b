// Pixel loops over whole atlases. Integer arithmetic throughout; the build compiles this file
// optimised in every configuration, because a test run uploads atlases hundreds of times.
#include "platform/gfx/ImageOps.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <system_error>
#include <utility>

Image HalveImage(const Image& src) {
  Image dst;
  dst.width = src.width / 2;
  dst.height = src.height / 2;
  dst.pixels.resize(static_cast<size_t>(dst.width) * dst.height);
  const size_t stride = static_cast<size_t>(src.width);
  for (int y = 0; y < dst.height; ++y) {
    const uint32_t* row0 = &src.pixels[static_cast<size_t>(y) * 2 * stride];
    const uint32_t* row1 = row0 + stride;
    uint32_t* out = &dst.pixels[static_cast<size_t>(y) * dst.width];
    for (int x = 0; x < dst.width; ++x) {
      const uint32_t q[4] = {row0[2 * x], row0[2 * x + 1], row1[2 * x], row1[2 * x + 1]};
      uint32_t r = 0, g = 0, b = 0, a = 0;
      for (uint32_t p : q) {
        const uint32_t pa = p >> 24;
        r += (p & 0xFF) * pa;
        g += (p >> 8 & 0xFF) * pa;
        b += (p >> 16 & 0xFF) * pa;
        a += pa;
      }
      if (a == 0) {
        out[x] = 0;
        continue;
      }
      // Premultiplied sums divided by the summed alpha give the straight colour back, rounded.
      const uint32_t half = a / 2;
      out[x] = (r + half) / a | ((g + half) / a) << 8 | ((b + half) / a) << 16 | ((a + 2) / 4) << 24;
    }
  }
  return dst;
}

std::vector<Image> MipChain(Image base, int maxLevels) {
  std::vector<Image> levels;
  levels.push_back(std::move(base));
  while (static_cast<int>(levels.size()) < maxLevels) {
    const Image& last = levels.back();
    if (last.width % 2 || last.height % 2 || last.width < 32 || last.height < 32) break;
    levels.push_back(HalveImage(last));
  }
  return levels;
}

void BleedTransparentEdges(Image& image) {
  const int w = image.width;
  const int h = image.height;
  std::vector<uint32_t> out = image.pixels;
  for (int pass = 0; pass < 2; ++pass) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const size_t i = static_cast<size_t>(y) * w + x;
        if ((image.pixels[i] >> 24) != 0) continue;
        // A neighbour that is visible, or was given a colour in the previous pass.
        uint32_t n = 0;
        if (x + 1 < w && image.pixels[i + 1] != 0)
          n = image.pixels[i + 1];
        else if (x > 0 && image.pixels[i - 1] != 0)
          n = image.pixels[i - 1];
        else if (y + 1 < h && image.pixels[i + w] != 0)
          n = image.pixels[i + w];
        else if (y > 0 && image.pixels[i - w] != 0)
          n = image.pixels[i - w];
        if (n != 0) out[i] = n & 0xFFFFFF;
      }
    }
    if (pass == 0) {
      image.pixels = out;
    } else {
      image.pixels.swap(out);
    }
  }
}

void ToArgb(std::vector<uint32_t>& pixels) {
  for (uint32_t& c : pixels) c = (c & 0xFF00FF00u) | (c & 0xFF) << 16 | (c >> 16 & 0xFF);
}

namespace {

constexpr char RawMagic[4] = {'T', 'S', 'R', 'A'};

}  // namespace

void PutLittleU32(unsigned char* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(v >> (8 * i));
}
uint32_t GetLittleU32(const unsigned char* in) {
  return static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 | static_cast<uint32_t>(in[2]) << 16 |
         static_cast<uint32_t>(in[3]) << 24;
}

bool WriteLittleWords(std::FILE* file, const std::vector<uint32_t>& words) {
  std::vector<unsigned char> bytes(words.size() * 4);
  for (size_t i = 0; i < words.size(); ++i) PutLittleU32(&bytes[i * 4], words[i]);
  return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

bool SaveRawImage(const Image& image, const std::string& path) {
  if (image.width <= 0 || image.height <= 0 || image.pixels.size() != static_cast<size_t>(image.width) * image.height)
    return false;
  RawFile f(std::fopen(path.c_str(), "wb"));
  if (!f) return false;
  unsigned char header[12];
  std::memcpy(header, RawMagic, 4);
  PutLittleU32(header + 4, static_cast<uint32_t>(image.width));
  PutLittleU32(header + 8, static_cast<uint32_t>(image.height));
  // Pixels are 0xAABBGGRR words: on a little-endian machine their bytes are R, G, B, A already.
  return std::fwrite(header, 1, sizeof header, f.get()) == sizeof header && WriteLittleWords(f.get(), image.pixels);
}

std::unique_ptr<RawImageFile> RawImageFile::Open(const std::string& path, std::string* problem) {
  RawFile f(std::fopen(path.c_str(), "rb"));
  if (!f) return nullptr;
  const auto damaged = [&](const std::string& why) {
    if (problem != nullptr) *problem = path + " is damaged: " + why;
    return nullptr;
  };
  unsigned char header[12];
  if (std::fread(header, 1, sizeof header, f.get()) != sizeof header || std::memcmp(header, RawMagic, 4) != 0)
    return damaged("no atlas header");
  const uint32_t w = GetLittleU32(header + 4);
  const uint32_t h = GetLittleU32(header + 8);
  if (w == 0 || h == 0 || w > RawMaxSide || h > RawMaxSide)
    return damaged("a size of " + std::to_string(w) + "x" + std::to_string(h) + " pixels");
  // The header is checked against the file before anything is allocated: a damaged size would
  // otherwise take up to a gigabyte for a read that then fails.
  std::error_code error;
  const uintmax_t fileSize = std::filesystem::file_size(path, error);
  const uint64_t expected = sizeof header + static_cast<uint64_t>(w) * h * 4;
  if (error || fileSize != expected)
    return damaged("its header says " + std::to_string(w) + "x" + std::to_string(h) + " pixels (" +
                   std::to_string(expected) + " bytes) but the file holds " + std::to_string(fileSize) + " bytes");
  std::setvbuf(f.get(), nullptr, _IONBF, 0);  // reads go straight into the caller's rows
  return std::unique_ptr<RawImageFile>(new RawImageFile(f.release(), path, static_cast<int>(w), static_cast<int>(h)));
}

RawImageFile::RawImageFile(std::FILE* file_, std::string path_, int width_, int height_)
    : file(file_), path(std::move(path_)), width(width_), height(height_) {}

RawImageFile::~RawImageFile() { std::fclose(file); }

bool ReadRawRows(std::FILE* file, uint64_t offset, int rowWords, int x, int y, int w, int h, uint32_t* out) {
  if (rowWords <= 0 || x < 0 || y < 0 || w <= 0 || h <= 0 || x > rowWords - w) return false;
  // Whole rows are read in bands of up to 64 KiB, one read each (the file is unbuffered), and
  // the columns wanted copied out: a sprite's rows cost a few reads, not two calls per row.
  const size_t row = static_cast<size_t>(rowWords);
  const int bandRows = std::max(1, static_cast<int>((size_t{64} << 10) / (row * 4)));
  std::vector<uint32_t> band(row * static_cast<size_t>(std::min(bandRows, h)));
  const uint64_t start = offset + static_cast<uint64_t>(y) * row * 4;
  if (start > static_cast<uint64_t>(std::numeric_limits<long>::max()) ||
      std::fseek(file, static_cast<long>(start), SEEK_SET) != 0)
    return false;
  for (int done = 0; done < h; done += bandRows) {
    const int rows = std::min(bandRows, h - done);
    const size_t words = row * static_cast<size_t>(rows);
    if (std::fread(band.data(), 4, words, file) != words) return false;
    for (int r = 0; r < rows; ++r) {
      const uint32_t* from = band.data() + static_cast<size_t>(r) * row + x;
      uint32_t* to = out + static_cast<size_t>(done + r) * static_cast<size_t>(w);
      if constexpr (std::endian::native == std::endian::little) {
        // The file's bytes are the words' bytes.
        std::memcpy(to, from, static_cast<size_t>(w) * 4);
      } else {
        for (int i = 0; i < w; ++i) to[i] = GetLittleU32(reinterpret_cast<const unsigned char*>(from + i));
      }
    }
  }
  return true;
}

Image RawImageFile::Read(int x, int y, int w, int h) {
  if (x < 0 || y < 0 || w <= 0 || h <= 0 || x > width - w || y > height - h) return {};
  Image image{w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h)};
  if (!ReadRawRows(file, 12, width, x, y, w, h, image.pixels.data())) return {};
  return image;
}

Image LoadRawImage(const std::string& path, std::string* problem) {
  const std::unique_ptr<RawImageFile> file = RawImageFile::Open(path, problem);
  if (!file) return {};
  Image image = file->Read(0, 0, file->Width(), file->Height());
  if (image.pixels.empty() && problem != nullptr) *problem = path + " is damaged: it ends early";
  return image;
}

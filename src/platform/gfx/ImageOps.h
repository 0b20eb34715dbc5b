// Whole-image pixel work done when pictures are uploaded: mip halving, edge bleeding, the byte
// order SDL textures take, and the raw atlas files the game starts from. Optimised in every build.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Renderer.h"

// Half the size (odd last row or column dropped), averaged in premultiplied alpha so that
// transparent texels do not darken a shape's edge.
Image HalveImage(const Image& source);
// The image and its halvings, up to `maxLevels` in all. Halving stops at an odd side or below
// 32 pixels, so every level keeps the same normalised sprite rects.
std::vector<Image> MipChain(Image base, int maxLevels = 5);
// Gives fully transparent texels the colour of an opaque neighbour (two texels deep), so that
// linear filtering does not pull black into anti-aliased edges. Alpha is unchanged.
void BleedTransparentEdges(Image& image);
// RGBA bytes (0xAABBGGRR words) to 0xAARRGGBB words, in place.
void ToArgb(std::vector<uint32_t>& pixels);

// The build's atlases are also written raw ("TSRA", width, height as 32-bit little-endian, then
// RGBA rows), which loads with one read instead of a PNG decode: start-up time. A missing file
// answers an empty image, silently (the caller falls back to the PNG). A file that is there but
// damaged (no header, a size that is not the file's) answers an empty image too, and says what is
// wrong in problem; its header is checked against the file's size before any pixel is allocated.
bool SaveRawImage(const Image& image, const std::string& path);
Image LoadRawImage(const std::string& path, std::string* problem = nullptr);

// What the raw files (this one and the software renderer's levels) share: the largest side they
// take, a file handle that closes itself, and 32-bit words stored least significant byte first.
constexpr uint32_t RawMaxSide = 16384;
struct RawFileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using RawFile = std::unique_ptr<std::FILE, RawFileCloser>;
void PutLittleU32(unsigned char* out, uint32_t v);
uint32_t GetLittleU32(const unsigned char* in);
// Writes the words in the files' byte order; false when the file takes fewer.
bool WriteLittleWords(std::FILE* file, const std::vector<uint32_t>& words);
// Reads columns [x, x + w) of rows [y, y + h) of a grid of 32-bit little-endian words,
// `rowWords` to a row, that starts `offset` bytes into an unbuffered file, into `out` (w words a
// row). False when the rows are not all there.
bool ReadRawRows(std::FILE* file, uint64_t offset, int rowWords, int x, int y, int w, int h, uint32_t* out);

// A raw atlas file held open, so that a rectangle of it can be read when a draw first needs it
// instead of the whole picture at start-up. Open checks the header against the file's size as
// LoadRawImage does.
class RawImageFile final {
 public:
  // Null when the file is missing (silently) or damaged (then problem says what is wrong).
  static std::unique_ptr<RawImageFile> Open(const std::string& path, std::string* problem = nullptr);
  ~RawImageFile();
  RawImageFile(const RawImageFile&) = delete;
  RawImageFile& operator=(const RawImageFile&) = delete;

  int Width() const { return width; }
  int Height() const { return height; }
  const std::string& Path() const { return path; }
  // Columns [x, x + w) of rows [y, y + h) as an image; empty when the rectangle is not inside the
  // picture or the file can no longer be read (cut short since it was opened).
  Image Read(int x, int y, int w, int h);

 private:
  RawImageFile(std::FILE* file_, std::string path_, int width_, int height_);
  std::FILE* file;
  std::string path;
  int width;
  int height;
};

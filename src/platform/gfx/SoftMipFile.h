// The software renderer's own copy of a baked atlas: every mip level it draws from, already
// premultiplied and halved at build time ("TSMP", width, height and level count as 32-bit
// little-endian words, then each level's 0xAARRGGBB rows, largest first). A sprite's window of a
// level is then a plain read of that level's rows: nothing is converted or halved while a frame
// waits, and a small level reads a sixteenth of the texels the whole-size picture would.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/ImageOps.h"
#include "platform/gfx/SoftwareCanvas.h"

// Writes the premultiplied chain of a straight RGBA picture, the levels SoftMipChain makes.
bool SaveSoftMipFile(const Image& image, const std::string& path);

class SoftMipFile final {
 public:
  // Null when the file is missing (silently) or damaged (then problem says what is wrong): no
  // header, a size or level count the renderer would not make, a length that is not the header's.
  static std::unique_ptr<SoftMipFile> Open(const std::string& path, std::string* problem = nullptr);
  ~SoftMipFile();
  SoftMipFile(const SoftMipFile&) = delete;
  SoftMipFile& operator=(const SoftMipFile&) = delete;

  int Width() const { return width; }  // of level 0
  int Height() const { return height; }
  int Levels() const { return static_cast<int>(offsets.size()); }
  const std::string& Path() const { return path; }
  // The same window CutSoftLevel cuts from the raw atlas (the same texels, left, top and size);
  // empty for a level the file lacks or when the file can no longer be read.
  SoftTexture Cut(const RectInt& rect, int level, int margin = 2);

 private:
  SoftMipFile(std::FILE* file_, std::string path_, int width_, int height_, std::vector<uint64_t> offsets_);
  std::FILE* file;
  std::string path;
  int width;
  int height;
  std::vector<uint64_t> offsets;  // where each level's rows start
};

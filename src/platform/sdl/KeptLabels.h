// Label pictures kept from one run to the next: the labels a run drew first (the first frame's
// come first) are written to a file at its end, and the next run draws them from it without
// opening a font or hinting a glyph. Only a cache: a file that is not whole is ignored.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/gfx/SoftwareCanvas.h"
#include "platform/sdl/LabelCache.h"

class KeptLabels {
 public:
  // The picture kept for the key, read from the file; null when there is none.
  const SoftMask* Find(const LabelKey& key) const;
  // This run drew the label (its first draw): it is kept for the next, in the order first drawn,
  // while the budget lasts.
  void Used(const LabelKey& key, const SoftMask& mask);
  // Whether the labels this run drew differ from those the file held.
  bool Changed() const;
  size_t Read() const { return read.size(); }

  // `metrics` names the fonts and text library the pictures were drawn with (SdlText::Metrics):
  // a file of other metrics is not used. A file that is not whole logs one warning; a missing
  // one nothing. Write renames a finished file into place; one warning when it cannot.
  bool Read(const std::filesystem::path& path, std::string_view metrics);
  bool Write(const std::filesystem::path& path, std::string_view metrics) const;
  std::string Serialize(std::string_view metrics) const;
  bool Parse(std::string_view bytes, std::string_view metrics);

  // Bytes of coverage written: the first screen's labels (a notice with its paragraph is about
  // 120 KB) and the next few, not every screen a long run saw, as the file is read at every start.
  static constexpr size_t Budget = 256 * 1024;

 private:
  std::unordered_map<LabelKey, SoftMask, LabelKeyHash> read;
  std::vector<LabelKey> readOrder;                  // as the file held them
  std::vector<std::pair<LabelKey, SoftMask>> used;  // this run's, in the order first drawn
  std::unordered_set<LabelKey, LabelKeyHash> usedKeys;
  size_t usedBytes = 0;
};

// The sizes labels were fitted at, by text, box and size range, so a label is measured once
// and not at every start: fitting lays the text out at several sizes (a wrapped one is drawn
// to be measured), which was a fifth of the work before the first frame.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/Vector.h"

enum class FontStyle;

class TextFitCache {
 public:
  // What a fit depends on besides the fonts: the text, the box it must fit (layout units), the
  // size range, the style and whether it wraps at the box's width.
  struct Key {
    std::string_view text;
    Vector2 box;
    int minSize = 0;
    int maxSize = 0;
    FontStyle style{};
    bool wrap = false;
  };
  struct Fit {
    int size = 0;          // the fitted size
    bool wrapped = false;  // the floor was reached and the text breaks into lines
  };

  std::optional<Fit> Find(const Key& key);
  void Store(const Key& key, Fit fit);
  size_t Size() const { return entries.size(); }
  // Whether anything was stored since the cache was read or written.
  bool Changed() const { return changed; }

  // The file form. `metrics` names what the answers were measured with (fonts, text library):
  // a file written under other metrics is not used. A file that is not whole (cut short,
  // overwritten, edited) is ignored with one warning line; a missing one silently. Answers
  // whether entries were read.
  bool Read(const std::filesystem::path& path, std::string_view metrics);
  // Writes the most recently used answers (a file beside it renamed into place, so a crash
  // never leaves half a file). One warning line when it cannot.
  bool Write(const std::filesystem::path& path, std::string_view metrics);
  std::string Serialize(std::string_view metrics) const;
  bool Parse(std::string_view text, std::string_view metrics);

  static constexpr size_t MaxEntries = 4096;  // in memory; past it the least recently used half goes
  static constexpr size_t MaxSaved = 1024;    // written to the file, the most recently used

 private:
  struct Entry {
    Fit fit;
    uint64_t used = 0;  // when it was last asked for or stored
  };
  static std::string Encode(const Key& key);
  void Trim();

  std::unordered_map<std::string, Entry> entries;
  uint64_t uses = 0;
  bool changed = false;
};

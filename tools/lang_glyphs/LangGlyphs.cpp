// lang_glyphs: every character the text tables draw, listed for the browser build's font subset,
// so a word added to any table keeps its letters in the page's fonts.
// Usage: lang_glyphs --out FILE TABLE.json...
#include <cstdio>
#include <exception>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

namespace {

// Adds the code points of a UTF-8 text; false on a damaged sequence.
bool AddCodePoints(std::string_view text, std::set<char32_t>& out) {
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const size_t extra = c < 0x80 ? 0 : c >> 5 == 6 ? 1 : c >> 4 == 14 ? 2 : c >> 3 == 30 ? 3 : 4;
    if (extra == 4 || i + extra >= text.size() + (extra == 0 ? 1 : 0)) return false;
    char32_t cp = extra == 0 ? c : c & (0x3Fu >> extra);
    for (size_t k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
    out.insert(cp);
    i += extra + 1;
  }
  return true;
}

int Run(int argc, char** argv) {
  std::string outPath;
  std::set<char32_t> glyphs;
  // Printable ASCII always: numbers, counts and names the game writes outside the tables.
  for (char32_t c = 0x20; c < 0x7F; ++c) glyphs.insert(c);
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--out" && i + 1 < argc) {
      outPath = argv[++i];
      continue;
    }
    std::ifstream in(argv[i], std::ios::binary);
    std::stringstream body;
    body << in.rdbuf();
    const nlohmann::json table = nlohmann::json::parse(body.str(), nullptr, false);
    if (!in || table.is_discarded() || !table.is_object()) {
      std::fprintf(stderr, "lang_glyphs: %s is not a text table\n", argv[i]);
      return 1;
    }
    for (const auto& [key, value] : table.items()) {
      if (value.is_string() && !AddCodePoints(value.get<std::string>(), glyphs)) {
        std::fprintf(stderr, "lang_glyphs: %s: %s is not UTF-8\n", argv[i], key.c_str());
        return 1;
      }
    }
  }
  if (outPath.empty()) {
    std::fprintf(stderr, "usage: lang_glyphs --out FILE TABLE.json...\n");
    return 2;
  }
  // In the glyph list's own notation (web/glyphs.txt): code points, one a line.
  std::string text = "# The characters the text tables draw, listed by the build from assets/lang.\n";
  for (const char32_t c : glyphs) {
    if (c == '\n') continue;
    char line[16];
    std::snprintf(line, sizeof line, "U+%04X\n", static_cast<unsigned>(c));
    text += line;
  }
  std::ofstream(outPath, std::ios::binary) << text;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lang_glyphs: %s\n", e.what());
    return 1;
  }
}

// The player's words: the tables of every language, the plural rules, and the labels kept in step
// with the language chosen.
#include "screens/Texts.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <unordered_map>

#include "core/AssetPath.h"
#include "core/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "platform/ui/Text.h"

namespace Texts {

namespace {

using Table = std::unordered_map<std::string, std::string>;

struct State {
  std::string current = "en";
  int generation = 0;
  std::map<std::string, Table, std::less<>> tables;  // by code, read on first use
  std::set<std::string, std::less<>> unreadable;     // codes whose table could not be read, told once
  std::set<std::string, std::less<>> missing;        // ids no table holds, told once
  Registry<LocalText> live;                          // the enabled labels kept in step
};

State& S() {
  static State state;
  return state;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The table of code, read from the asset folder the first time; null when it cannot be read.
const Table* TableOf(std::string_view code) {
  State& s = S();
  if (const auto it = s.tables.find(code); it != s.tables.end()) return &it->second;
  if (s.unreadable.contains(code)) return nullptr;
  const std::string path = AssetPath("lang/" + std::string(code) + ".json");
  std::ifstream in(path, std::ios::binary);
  std::stringstream body;
  body << in.rdbuf();
  const nlohmann::json doc = nlohmann::json::parse(body.str(), nullptr, false);
  if (!in || doc.is_discarded() || !doc.is_object()) {
    Debug::LogError(Debug::Format("Text table unreadable: {0}", {path}));
    s.unreadable.emplace(code);
    return nullptr;
  }
  Table table;
  for (const auto& [key, value] : doc.items()) {
    if (value.is_string()) table.emplace(key, value.get<std::string>());
  }
  return &s.tables.emplace(std::string(code), std::move(table)).first->second;
}

// The entry of key in code's table, trying the plural form first when one is given.
const std::string* Find(std::string_view code, std::string_view key, const char* form) {
  const Table* table = TableOf(code);
  if (table == nullptr) return nullptr;
  if (form != nullptr) {
    for (const char* f : {form, "other"}) {
      const auto it = table->find(std::string(key) + "_" + f);
      if (it != table->end()) return &it->second;
    }
  }
  const auto it = table->find(std::string(key));
  return it != table->end() ? &it->second : nullptr;
}

// The pattern of id in the current language, else in English, else the id itself (told once).
std::string Pattern(Id id, const long long* count) {
  State& s = S();
  const std::string* found = Find(s.current, id.key, count ? PluralForm(s.current, *count) : nullptr);
  if (found == nullptr && s.current != "en") found = Find("en", id.key, count ? PluralForm("en", *count) : nullptr);
  if (found != nullptr) return *found;
  if (s.missing.emplace(id.key).second) Debug::LogError(Debug::Format("No text for {0}", {std::string(id.key)}));
  return std::string(id.key);
}

void Append(std::u32string& out, std::string_view utf8) {
  for (size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    const int extra = c < 0x80 ? 0 : c >> 5 == 6 ? 1 : c >> 4 == 14 ? 2 : c >> 3 == 30 ? 3 : -1;
    if (extra < 0 || i + extra >= utf8.size() + (extra == 0 ? 1 : 0)) {
      out.push_back(0xFFFD);  // a damaged byte shows up in the font test as a glyph no face has
      ++i;
      continue;
    }
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
}

// The words of a kept label: a counted one picks its plural form by its first argument.
std::string Words(Id id, const std::vector<std::string>& args, bool counted) {
  if (!counted || args.empty()) return FillPattern(Pattern(id, nullptr), args);
  char* end = nullptr;
  const long long n = std::strtoll(args[0].c_str(), &end, 10);
  return FillPattern(Pattern(id, &n), args);
}

LocalText* Keeper(UI::Text* label) {
  GameObject* object = label->gameObject;
  if (object == nullptr) return nullptr;
  if (auto* keeper = object->GetComponent<LocalText>()) return keeper;
  auto* keeper = object->AddComponent<LocalText>();
  keeper->label = label;
  return keeper;
}

void Keep(UI::Text* label, Id id, std::vector<std::string> args, bool counted) {
  if (label == nullptr) return;
  LocalText* keeper = Keeper(label);
  if (keeper == nullptr) {
    label->SetText(Words(id, args, counted));
    return;
  }
  keeper->id = std::string(id.key);
  keeper->args = std::move(args);
  keeper->counted = counted;
  keeper->shown.clear();
  keeper->Refresh();
}

}  // namespace

const std::vector<Language>& Languages() {
  static const std::vector<Language> all = {
      {"en", "English"}, {"es", "Español"},  {"pt-BR", "Português"}, {"fr", "Français"},
      {"de", "Deutsch"}, {"it", "Italiano"}, {"ru", "Русский"},      {"tr", "Türkçe"},
  };
  return all;
}

const std::string& Current() { return S().current; }

void ResetForTests() {
  State& s = S();
  s.tables.clear();
  s.unreadable.clear();
  s.missing.clear();
  if (s.current != "en") ++s.generation;
  s.current = "en";
}
int Generation() { return S().generation; }

bool Known(std::string_view code) {
  const auto& all = Languages();
  return std::any_of(all.begin(), all.end(), [&](const Language& l) { return code == l.code; });
}

bool Use(std::string_view code) {
  State& s = S();
  if (!Known(code)) {
    Debug::LogError(Debug::Format("Unknown language: {0}", {std::string(code)}));
    return false;
  }
  if (code == s.current) return true;
  if (TableOf(code) == nullptr) return false;
  s.current = std::string(code);
  ++s.generation;
  Debug::Log(Debug::Format("Language: {0}", {s.current}));
  // A relabel can switch labels on or off; walk a copy.
  const std::vector<LocalText*> labels = s.live.Items();
  for (LocalText* keeper : labels)
    if (s.live.Contains(keeper)) keeper->Refresh();
  return true;
}

std::string Match(const std::vector<std::string>& preferred) {
  for (const std::string& raw : preferred) {
    // "pt_BR.UTF-8@euro" and "pt-br" both name pt-BR.
    std::string tag = Lower(raw.substr(0, raw.find_first_of(".@")));
    std::replace(tag.begin(), tag.end(), '_', '-');
    if (tag.empty() || tag == "c" || tag == "posix") continue;
    for (const Language& l : Languages())
      if (tag == Lower(l.code)) return l.code;
    const std::string base = tag.substr(0, tag.find('-'));
    for (const Language& l : Languages()) {
      const std::string code = Lower(l.code);
      if (base == code.substr(0, code.find('-'))) return l.code;
    }
  }
  return "en";
}

const char* PluralForm(std::string_view code, long long count) {
  const long long n = count < 0 ? -count : count;
  if (code == "ru") {
    const long long d = n % 10;
    const long long h = n % 100;
    if (d == 1 && h != 11) return "one";
    if (d >= 2 && d <= 4 && (h < 12 || h > 14)) return "few";
    return "many";
  }
  // French and Brazilian Portuguese say the singular for none as for one.
  if (code == "fr" || code == "pt-BR") return n <= 1 ? "one" : "other";
  return n == 1 ? "one" : "other";
}

std::string FillPattern(std::string_view pattern, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(pattern.size());
  for (size_t i = 0; i < pattern.size(); ++i) {
    const size_t close = pattern[i] == '{' ? pattern.find('}', i) : std::string_view::npos;
    if (close != std::string_view::npos && close > i + 1 && close - i <= 3) {
      size_t index = 0;
      bool digits = true;
      for (size_t k = i + 1; k < close; ++k) {
        if (pattern[k] < '0' || pattern[k] > '9') digits = false;
        index = index * 10 + static_cast<size_t>(pattern[k] - '0');
      }
      if (digits && index < args.size()) {
        out += args[index];
        i = close;
        continue;
      }
    }
    out += pattern[i];
  }
  return out;
}

std::string Get(Id id) { return Pattern(id, nullptr); }

std::string Fill(Id id, std::initializer_list<std::string> args) {
  return FillPattern(Pattern(id, nullptr), std::vector<std::string>(args));
}

std::string Fill(Id id, long long number) { return FillPattern(Pattern(id, &number), {std::to_string(number)}); }

void Set(UI::Text* label, Id id) { Keep(label, id, {}, false); }
void Set(UI::Text* label, Id id, std::initializer_list<std::string> args) { Keep(label, id, args, false); }
void Set(UI::Text* label, Id id, long long number) { Keep(label, id, {std::to_string(number)}, true); }

std::u32string Glyphs(std::string_view code) {
  std::u32string all;
  if (const Table* table = TableOf(code)) {
    for (const auto& [key, value] : *table) Append(all, value);
  }
  std::sort(all.begin(), all.end());
  all.erase(std::unique(all.begin(), all.end()), all.end());
  return all;
}

void LocalText::OnEnable() {
  S().live.Register(this);
  if (generation != S().generation) Refresh();
}

void LocalText::OnDisable() { S().live.Unregister(this); }

void LocalText::Refresh() {
  UI::Text* text = label.Get();
  if (text == nullptr || id.empty()) return;
  // Other code has set the label since (a count cleared, a state word): that text stands.
  if (!shown.empty() && text->text() != shown) return;
  std::string words = Words(Id{id}, args, counted);
  text->SetText(words);
  shown = std::move(words);
  generation = S().generation;
}

}  // namespace Texts

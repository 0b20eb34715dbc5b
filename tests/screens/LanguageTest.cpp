// The player's language: the tables (every text in every language, the same placeholders, the
// plural forms each language needs, every glyph in the fonts), the choice from the device, and the
// settings row that switches the screens at once and is stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "EndScreensScene.h"
#include "core/AssetPath.h"
#include "persistence/Settings.h"
#include "platform/sdl/SdlText.h"
#include "scenes/screens/ScreenKit.h"
#include "screens/GamePlayUI.h"
#include "screens/SettingUI.h"
#include "screens/Texts.h"
#include "support/TempDir.h"

namespace {

using end_screens::EndScreensScene;
namespace fs = std::filesystem;

const char* const Forms[] = {"one", "few", "many", "other"};

nlohmann::json ReadTable(const std::string& code) {
  std::ifstream in(AssetPath("lang/" + code + ".json"), std::ios::binary);
  std::stringstream body;
  body << in.rdbuf();
  return nlohmann::json::parse(body.str(), nullptr, false);
}

// A key without its plural suffix.
std::string BaseOf(const std::string& key) {
  const size_t cut = key.rfind('_');
  if (cut != std::string::npos)
    for (const char* form : Forms)
      if (key.compare(cut + 1, std::string::npos, form) == 0) return key.substr(0, cut);
  return key;
}

std::set<std::string> Placeholders(const std::string& pattern) {
  std::set<std::string> out;
  static const std::regex slot(R"(\{\d+\})");
  for (auto it = std::sregex_iterator(pattern.begin(), pattern.end(), slot); it != std::sregex_iterator(); ++it)
    out.insert(it->str());
  return out;
}

TEST(LanguageTest, PluralFormsFollowEachLanguagesRule) {
  //  code     count  form
  const struct {
    const char* code;
    long long count;
    const char* form;
  } rows[] = {
      {"en", 1, "one"},    {"en", 0, "other"},    {"en", 2, "other"},   {"de", 1, "one"},    {"de", 21, "other"},
      {"tr", 1, "one"},    {"tr", 5, "other"},    {"fr", 0, "one"},     {"fr", 1, "one"},    {"fr", 2, "other"},
      {"pt-BR", 0, "one"}, {"pt-BR", 2, "other"}, {"es", 1, "one"},     {"it", 0, "other"},  {"ru", 1, "one"},
      {"ru", 21, "one"},   {"ru", 101, "one"},    {"ru", 11, "many"},   {"ru", 111, "many"}, {"ru", 2, "few"},
      {"ru", 4, "few"},    {"ru", 22, "few"},     {"ru", 12, "many"},   {"ru", 14, "many"},  {"ru", 5, "many"},
      {"ru", 0, "many"},   {"ru", 25, "many"},    {"ru", 1000, "many"},
  };
  for (const auto& r : rows) EXPECT_STREQ(Texts::PluralForm(r.code, r.count), r.form) << r.code << " " << r.count;
}

TEST(LanguageTest, CountedTextsReadInTheirPluralForm) {
  ASSERT_TRUE(Texts::Use("ru"));
  //  count  words
  const std::pair<long long, const char*> rows[] = {
      {1, "Собери 1 звезду"}, {3, "Собери 3 звезды"}, {6, "Собери 6 звёзд"}, {21, "Собери 21 звезду"}};
  for (const auto& [count, words] : rows) EXPECT_EQ(Texts::Fill(Texts::Id{"quest.collect_stars"}, count), words);
  ASSERT_TRUE(Texts::Use("en"));
  EXPECT_EQ(Texts::Fill(Texts::Id{"quest.collect_stars"}, 1), "Collect 1 star");
  EXPECT_EQ(Texts::Fill(Texts::Id{"quest.collect_stars"}, 6), "Collect 6 stars");
  EXPECT_EQ(Texts::Fill(Texts::SpinsLeft, 1), "SPIN LEFT TODAY");
}

TEST(LanguageTest, TheDevicesPreferredLocalesPickATableOrEnglish) {
  //  preferred, best first                      language
  const std::pair<std::vector<std::string>, const char*> rows[] = {
      {{"de_DE.UTF-8"}, "de"},
      {{"pt_BR.UTF-8@euro"}, "pt-BR"},
      {{"pt-PT"}, "pt-BR"},
      {{"pt"}, "pt-BR"},
      {{"ru-RU"}, "ru"},
      {{"tr_TR"}, "tr"},
      {{"ja_JP.UTF-8", "fr_CA"}, "fr"},
      {{"C", "POSIX", "es-MX"}, "es"},
      {{"ja", "zh-CN"}, "en"},
      {{}, "en"},
      {{""}, "en"},
      {{"IT"}, "it"},
  };
  for (const auto& [preferred, code] : rows) {
    std::string shown;
    for (const std::string& p : preferred) shown += p + " ";
    EXPECT_EQ(Texts::Match(preferred), code) << shown;
  }
}

// A translator's table holds every text of the English one, with the same placeholders, each
// counted text in every plural form its language uses, and nothing the game never reads.
TEST(LanguageTest, EveryTableHoldsEveryTextWithTheSamePlaceholders) {
  const nlohmann::json english = ReadTable("en");
  ASSERT_TRUE(english.is_object());
  std::map<std::string, std::set<std::string>> slots;  // base id: the placeholders of its English text
  std::set<std::string> counted;
  for (const auto& [key, value] : english.items()) {
    slots[BaseOf(key)] = Placeholders(value.get<std::string>());
    if (BaseOf(key) != key) counted.insert(BaseOf(key));
  }
  for (const Texts::Language& language : Texts::Languages()) {
    SCOPED_TRACE(language.code);
    const nlohmann::json table = ReadTable(language.code);
    ASSERT_TRUE(table.is_object());
    std::set<std::string> bases;
    for (const auto& [key, value] : table.items()) {
      ASSERT_TRUE(value.is_string()) << key;
      const std::string base = BaseOf(key);
      bases.insert(base);
      ASSERT_TRUE(slots.contains(base)) << key << " is no text of the game";
      EXPECT_EQ(Placeholders(value.get<std::string>()), slots[base]) << key;
      EXPECT_FALSE(value.get<std::string>().empty()) << key;
    }
    for (const auto& [base, unused] : slots) EXPECT_TRUE(bases.contains(base)) << base << " is missing";
    for (const std::string& base : counted) {
      std::set<std::string> needed;
      for (long long n = 0; n < 300; ++n) needed.insert(Texts::PluralForm(language.code, n));
      for (const std::string& form : needed)
        EXPECT_TRUE(table.contains(base + "_" + form)) << base << "_" << form << " is missing";
    }
  }
}

// Every glyph any table draws is in the face a label is drawn in or, for the rounded display face
// of titles, in the face it falls back to for such a label.
TEST(LanguageTest, EveryGlyphOfEveryTableIsInTheFonts) {
  SdlText fonts(AssetPath("fonts"));
  for (const Texts::Language& language : Texts::Languages()) {
    const std::u32string glyphs = Texts::Glyphs(language.code);
    ASSERT_FALSE(glyphs.empty()) << language.code;
    for (const FontStyle style : {FontStyle::Normal, FontStyle::Bold})
      EXPECT_TRUE(fonts.Missing(style, glyphs).empty()) << language.code;
    EXPECT_TRUE(fonts.Undrawable(FontStyle::Display, glyphs).empty()) << language.code;
  }
  // A letter the display face lacks (Hebrew alef; the rounded face has none) is drawn, with the
  // rest of its label, in the face after it: the label measures as that face draws it, not as boxes.
  const std::u32string alef = U"\u05D0";
  ASSERT_FALSE(fonts.Missing(FontStyle::Display, alef).empty());
  ASSERT_TRUE(fonts.Missing(FontStyle::Bold, alef).empty());
  const char* label = "Tessera Level \xD7\x90";
  EXPECT_EQ(fonts.Measure(label, 30, FontStyle::Display, 0).x, fonts.Measure(label, 30, FontStyle::Bold, 0).x);
  EXPECT_NE(fonts.Measure("Tessera Level", 30, FontStyle::Display, 0).x,
            fonts.Measure("Tessera Level", 30, FontStyle::Bold, 0).x)
      << "a label the rounded face draws whole stays in it";
}

TEST(LanguageTest, TheGlyphListForTheBrowsersFontsHoldsEveryTablesGlyphs) {
  std::ifstream in(AssetPath("lang/glyphs.txt"), std::ios::binary);
  ASSERT_TRUE(in) << "no lang/glyphs.txt in the asset folder";
  std::set<char32_t> listed;  // its "U+XXXX" lines
  for (std::string line; std::getline(in, line);)
    if (line.starts_with("U+")) listed.insert(static_cast<char32_t>(std::stoul(line.substr(2), nullptr, 16)));
  for (const Texts::Language& language : Texts::Languages()) {
    std::vector<unsigned> missing;
    for (const char32_t c : Texts::Glyphs(language.code))
      if (!listed.contains(c)) missing.push_back(static_cast<unsigned>(c));
    EXPECT_TRUE(missing.empty()) << language.code << ": " << missing.size() << " glyphs missing, the first U+"
                                 << std::hex << (missing.empty() ? 0u : missing.front());
  }
}

TEST(LanguageTest, AnUnknownCodeOrAnUnreadableTableIsOneLineAndTheLanguageStays) {
  TempDir dir;
  const fs::path previous(AssetFolder());  // kept apart: the folder is changed below
  fs::create_directories(fs::path(dir.Path()) / "lang");
  fs::copy_file(previous / "lang" / "en.json", fs::path(dir.Path()) / "lang" / "en.json");
  std::ofstream(fs::path(dir.Path()) / "lang" / "de.json") << R"({"level.number": "LEVEL {0})";
  SetAssetFolder(dir.Path().string());
  Texts::ResetForTests();
  {
    ScopedLogCapture log;
    EXPECT_FALSE(Texts::Use("de"));
    EXPECT_FALSE(Texts::Use("de")) << "told once";
    EXPECT_FALSE(Texts::Use("klingon"));
    EXPECT_EQ(Texts::Current(), "en");
    EXPECT_EQ(Texts::Get(Texts::LevelNumber), "LEVEL {0}");
    const std::vector<std::string> errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("lang/de.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("klingon"), std::string::npos) << errors[1];
    // An id no table holds reads as itself, told once.
    EXPECT_EQ(Texts::Get(Texts::Id{"no.such.text"}), "no.such.text");
    EXPECT_EQ(Texts::Get(Texts::Id{"no.such.text"}), "no.such.text");
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
  }
  SetAssetFolder(previous.string());
  Texts::ResetForTests();
}

// A label too long for its rectangle shrinks only to its floor (half its largest size, 12 at the
// least), then breaks into lines there, inside the rectangle, rather than shrink past reading.
TEST(LanguageTest, ALongLabelShrinksToItsFloorThenWrapsInsideItsRectangle) {
  end_screens::SceneStart start;
  start.pictures = true;
  EndScreensScene scene(start);
  IRenderer& renderer = scene.harness->backend()->Renderer();
  GameObject* hud = GameObject::Find("GamePlayUI(Clone)");
  ASSERT_NE(hud, nullptr);
  //  words                          width height largest  wraps
  const struct {
    const char* words;
    float width, height;
    int largest;
    bool wraps;
  } rows[] = {
      {"ВРАЩЕНИЙ НА СЕГОДНЯ", 120, 60, 30, true},
      {"EINSTELLUNGEN SPEICHERN", 140, 70, 36, true},
      {"OK", 120, 60, 30, false},
      {"DREHUNGEN", 200, 40, 30, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.words);
    UI::Text* label = ScreenKit::Label("Long", hud->transform, r.words, {{0.5f, 0.5f}, {0, 0}, {r.width, r.height}},
                                       r.largest, ScreenKit::Palette::Ink);
    const int floor = std::max(12, r.largest / 2);
    const int size = label->DrawnFontSize(renderer);
    EXPECT_GE(size, floor);
    EXPECT_EQ(label->DrawnWrapped(renderer), r.wraps);
    const Vector2 drawn =
        renderer.MeasureText(r.words, static_cast<float>(size), label->fontStyle(), r.wraps ? r.width : 0);
    EXPECT_LE(drawn.x, r.width);
    EXPECT_LE(drawn.y, r.height);
    Object::Destroy(label->gameObject);
  }
}

// A link's rule is as wide as its words in every language: the pause screen's privacy link.
TEST(LanguageTest, ALinksUnderlineIsAsWideAsItsWords) {
  end_screens::SceneStart start;
  start.pictures = true;
  EndScreensScene scene(start);
  IRenderer& renderer = scene.harness->backend()->Renderer();
  MonoFrame* pause = scene.Stack()->Show(std::string_view("PauseUI"));
  ASSERT_NE(pause, nullptr);
  GameObject* link = EndScreensScene::Find(pause->gameObject, "Privacy");
  ASSERT_NE(link, nullptr);
  auto* words = link->GetComponent<UI::Text>();
  const RectTransform* rule = EndScreensScene::Find(link, "Underline")->transform->AsRect();
  for (const char* code : {"en", "ru", "de"}) {
    ASSERT_TRUE(Texts::Use(code));
    scene.Settle(2);
    const float drawn =
        renderer.MeasureText(words->text(), static_cast<float>(words->DrawnFontSize(renderer)), words->fontStyle()).x;
    EXPECT_NEAR(rule->rect().width, drawn, 1.0f) << code << " \"" << words->text() << "\"";
  }
  Texts::Use("en");
}

// The settings row steps to the next language: the screen on show, the board's level plate under
// it and a screen opened afterwards all read in it at once, and the choice is stored.
TEST(LanguageTest, TheSettingsRowSwitchesEveryScreenAtOnceAndIsStored) {
  EndScreensScene scene;
  ASSERT_EQ(Texts::Current(), "en");
  MonoFrame* settings = scene.Stack()->Show(std::string_view("SettingUI"));
  ASSERT_NE(settings, nullptr);
  scene.Settle(2);
  const auto textOf = [](GameObject* root, std::string_view path) {
    GameObject* at = root;
    for (std::string_view rest = path; at != nullptr && !rest.empty();) {
      const size_t slash = rest.find('/');
      at = EndScreensScene::Find(at, rest.substr(0, slash));
      rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    const UI::Text* label = at != nullptr ? at->GetComponent<UI::Text>() : nullptr;
    return label != nullptr ? label->text() : std::string("(none)");
  };
  GameObject* hud = GameObject::Find("GamePlayUI(Clone)");
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(textOf(settings->gameObject, "Ribbon/Title"), "SETTINGS");
  EXPECT_EQ(textOf(settings->gameObject, "Language/Name"), "English");
  EXPECT_EQ(textOf(hud, "Level"), "LEVEL 2");

  scene.TapButton(settings, "Language");
  scene.Settle(2);
  EXPECT_EQ(Texts::Current(), "es");
  EXPECT_EQ(Zelto::Settings::Language(), "es");
  EXPECT_EQ(textOf(settings->gameObject, "Ribbon/Title"), "AJUSTES");
  EXPECT_EQ(textOf(settings->gameObject, "Ribbon/Shadow"), "AJUSTES") << "the shadow copy follows";
  EXPECT_EQ(textOf(settings->gameObject, "Language/Name"), "Español");
  EXPECT_EQ(textOf(settings->gameObject, "Language/Label"), "Idioma");
  EXPECT_EQ(textOf(hud, "Level"), "NIVEL 2");

  scene.Stack()->DismissAllFrames();
  scene.Settle(2);
  MonoFrame* pause = scene.Stack()->Show(std::string_view("PauseUI"));
  ASSERT_NE(pause, nullptr);
  scene.Settle(2);
  EXPECT_EQ(textOf(pause->gameObject, "Ribbon/Title"), "PAUSA") << "a screen shown later reads in it too";
  Texts::Use("en");
  EXPECT_EQ(textOf(pause->gameObject, "Ribbon/Title"), "PAUSED");
}

}  // namespace

// Every word the player reads, looked up by a stable id in the table of the player's language
// (assets/lang/<code>.json, one flat table per language that translators' tools read; a counted
// text has one entry per plural form, "<id>_one", "<id>_few", "<id>_many", "<id>_other"). A
// sentence with a number in it is one pattern with {0} where the number goes, never pieces glued
// together, so a translation puts the number where its language wants it.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace UI {
class Text;
}

namespace Texts {

// A text's id in the tables. A distinct type, so a label cannot be given an id as its words.
struct Id {
  std::string_view key;  // the table key, e.g. "level.number"
};

// A language the game is written in: its code as the tables are named and its own name for itself.
struct Language {
  const char* code;  // "en", "pt-BR"
  const char* name;  // the language's name in that language, for the settings row
};
// The languages in the order the settings row steps through them; English first.
const std::vector<Language>& Languages();

// The language the texts are read in ("en" until one is chosen).
const std::string& Current();
// Reads code's table (English under every missing entry) and relabels every live label; an unknown
// code or an unreadable table is one error line and answers false, the language staying as it was.
bool Use(std::string_view code);
// Whether code names one of Languages() exactly.
bool Known(std::string_view code);
// The first of a device's preferred locales ("de_DE.UTF-8", "pt-BR", "ru") that a table is written
// for, by exact code then by its language alone ("pt-PT" reads Brazilian Portuguese); "en" when none.
std::string Match(const std::vector<std::string>& preferred);
// Forgets every table read and goes back to English, so a test can read a table again.
void ResetForTests();
// Counts Use() calls that changed the language, so a label switched off during one can catch up.
int Generation();

// code's plural form for a whole count: "one", "few", "many" or "other".
const char* PluralForm(std::string_view code, long long count);

// The text of id in the current language.
std::string Get(Id id);
// The pattern of id with its {0}, {1}... replaced by args in order.
std::string Fill(Id id, std::initializer_list<std::string> args);
// The pattern of id for number's plural form, filled with number as {0}.
std::string Fill(Id id, long long number);
// A raw pattern filled (the table's patterns and the tests' own).
std::string FillPattern(std::string_view pattern, const std::vector<std::string>& args);

// Sets label to id's text and keeps it in step with the language: a language chosen later
// relabels it at once, or when it is next shown if it is switched off then.
void Set(UI::Text* label, Id id);
void Set(UI::Text* label, Id id, std::initializer_list<std::string> args);
void Set(UI::Text* label, Id id, long long number);

// The words the tables are made of: every glyph any language draws, for the font tests and the
// browser build's font subset.
std::u32string Glyphs(std::string_view code);

// The component Set() adds beside a label: what to read it from when the language changes.
class LocalText final : public Component {
 public:
  Handle<UI::Text> label;         // the label kept in step
  std::string id;                 // its text's table id
  std::vector<std::string> args;  // what the pattern is filled with
  bool counted = false;           // args[0] is a count that picks the plural form
  std::string shown;              // what it last set: a label set since by other code is left alone
  int generation = 0;             // the language generation shown

  LocalText() { wantsFrameCalls = false; }
  LocalText(const LocalText& other) = default;

  void OnEnable() override;
  void OnDisable() override;
  // Reads the text again in the current language.
  void Refresh();
};

// The gameplay screen.
inline constexpr Id LevelNumber{"level.number"};  // "LEVEL {0}": the level plate, the win screen's level line
inline constexpr Id TimeGained{"clock.gain"};     // "+{0}s": seconds a cleared set gives back
inline constexpr Id HintName{"booster.hint"};
inline constexpr Id ShuffleName{"booster.shuffle"};
inline constexpr Id UndoName{"booster.undo"};

// Level 1's tips.
inline constexpr Id TipFirstTap{"tip.first_tap"};
inline constexpr Id TipHint{"tip.hint"};

// Any video button when no video can be shown.
inline constexpr Id NoVideo{"video.none"};
inline constexpr Id Ok{"button.ok"};

// How to play (from the pause screen).
inline constexpr Id HowToPlayTitle{"howto.title"};
inline constexpr Id HowToPlayTap{"howto.tap"};
inline constexpr Id HowToPlayMatch{"howto.match"};
inline constexpr Id HowToPlayClear{"howto.clear"};
inline constexpr Id HowToPlayStars{"howto.stars"};
inline constexpr Id Play{"button.play"};

// The pause screen.
inline constexpr Id PauseTitle{"pause.title"};
inline constexpr Id HelpCaption{"pause.help"};  // under the "?" button that opens how to play
inline constexpr Id LevelsTitle{"pause.levels"};
inline constexpr Id Resume{"button.resume"};
inline constexpr Id Replay{"button.replay"};
inline constexpr Id Home{"pause.home"};
inline constexpr Id Rate{"button.rate"};
inline constexpr Id DailyCaption{"pause.daily"};
inline constexpr Id QuestsCaption{"pause.quests"};
inline constexpr Id PrivacyPolicy{"privacy.policy"};

// The opening scene (Home), under its round buttons; PLAY and the level plate as above.
inline constexpr Id HomeDaily{"home.daily"};
inline constexpr Id HomeQuests{"home.quests"};
inline constexpr Id HomeSettings{"home.settings"};
inline constexpr Id HomeTagline{"home.tagline"};

// The settings screen.
inline constexpr Id SettingsTitle{"settings.title"};
inline constexpr Id Music{"settings.music"};
inline constexpr Id Sound{"settings.sound"};
inline constexpr Id Vibration{"settings.vibration"};
inline constexpr Id LanguageRow{"settings.language"};
inline constexpr Id Done{"button.done"};

// The daily calendar.
inline constexpr Id DailyTitle{"daily.title"};
inline constexpr Id DailyDay{"daily.day"};
inline constexpr Id Amount{"amount"};  // "x{0}": how many of a prize
inline constexpr Id DailyNext{"daily.next"};
inline constexpr Id DailyFootnote{"daily.footnote"};
inline constexpr Id DailyMissed{"daily.missed"};
inline constexpr Id Claim{"button.claim"};

// The quest list.
inline constexpr Id QuestsTitle{"quests.title"};
inline constexpr Id QuestStep{"quests.step"};
inline constexpr Id QuestDone{"quests.done"};
inline constexpr Id Progress{"progress"};  // "{0}/{1}": a count towards its goal: quests, the chest meter

// The win screen.
inline constexpr Id WinTitle{"win.title"};
inline constexpr Id PraiseOneStar{"praise.one"};
inline constexpr Id PraiseTwoStars{"praise.two"};
inline constexpr Id PraiseThreeStars{"praise.three"};
inline constexpr Id MeterCaption{"win.meter"};
inline constexpr Id Spin{"win.spin"};
inline constexpr Id SpinsLeft{"win.spins_left"};  // counted: the caption under the count
inline constexpr Id Next{"button.next"};

// The lose screen.
inline constexpr Id LoseTitle{"lose.title"};
inline constexpr Id LoseHeadline{"lose.headline"};
inline constexpr Id LoseOffer{"lose.offer"};
inline constexpr Id Revive{"lose.revive"};
inline constexpr Id PlusSlots{"lose.plus_slots"};

// The reward chest.
inline constexpr Id ChestTitle{"chest.title"};
inline constexpr Id ChestOpenTitle{"chest.open_title"};
inline constexpr Id ChestMessage{"chest.message"};
inline constexpr Id Open{"button.open"};
inline constexpr Id Collect{"button.collect"};

// The rating request.
inline constexpr Id RateTitle{"rate.title"};
inline constexpr Id RateMessage{"rate.message"};
inline constexpr Id RateNow{"rate.now"};
inline constexpr Id Later{"button.later"};
inline constexpr Id RateNoStoreTitle{"rate.no_store_title"};
inline constexpr Id RateNoStore{"rate.no_store"};

// Notices and questions.
inline constexpr Id NoticeTitle{"notice.title"};
inline constexpr Id StoreNotice{"notice.store"};
inline constexpr Id No{"button.no"};

// The privacy notice of the first start and the consent popup.
inline constexpr Id PrivacyTitle{"privacy.title"};
inline constexpr Id PrivacyNotice{"privacy.notice"};
inline constexpr Id PrivacyRead{"privacy.read"};
inline constexpr Id Accept{"button.accept"};
inline constexpr Id ConsentTitle{"consent.title"};
inline constexpr Id ConsentText{"consent.text"};

// The loading cover and the video stand-in.
inline constexpr Id Tagline{"cover.tagline"};
inline constexpr Id Loading{"cover.loading"};
inline constexpr Id AdTagline{"ad.tagline"};
inline constexpr Id AdSponsor{"ad.sponsor"};
inline constexpr Id AdCountdown{"ad.countdown"};  // counted: seconds to the reward

}  // namespace Texts

// Every word the player reads on the screens, in one place and one voice: short, friendly,
// "tile" for a tile. A sentence with a number in it is one pattern with {0} where the number goes,
// never pieces glued together, so that a translated pattern can put the number where its
// language wants it. Fill a pattern with Texts::Fill.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace Texts {

// A pattern with its {0}, {1}... replaced by args in order.
std::string Fill(std::string_view pattern, std::initializer_list<std::string> args);
// A pattern filled with one number.
std::string Fill(std::string_view pattern, int number);

// The gameplay screen.
inline constexpr const char* LevelNumber = "LEVEL {0}";  // the level plate, the win screen's level line
inline constexpr const char* TimeGained = "+{0}s";       // seconds a cleared set gives back, flying to the clock
inline constexpr const char* BoosterEmpty = "+";         // a booster badge with no stock: get one by video
inline constexpr const char* HintName = "HINT";
inline constexpr const char* ShuffleName = "SHUFFLE";
inline constexpr const char* UndoName = "UNDO";

// Level 1's tips.
inline constexpr const char* TipFirstTap = "Tap a tile to put it in the tray";
inline constexpr const char* TipHint = "Stuck? Tap Hint to find a match";

// Any video button when no video can be shown.
inline constexpr const char* NoVideo = "No video right now. Try again soon!";
inline constexpr const char* Ok = "OK";

// How to play (from the pause screen).
inline constexpr const char* HowToPlayTitle = "HOW TO PLAY";
inline constexpr const char* HowToPlayTap = "Tap a tile nothing covers.";
inline constexpr const char* HowToPlayMatch = "It goes to the tray. Three alike clear!";
inline constexpr const char* HowToPlayClear = "Clear the board before the 7 slots fill.";
inline constexpr const char* HowToPlayStars = "More time left, more stars!";
inline constexpr const char* Play = "PLAY";

// The opening scene (Home), under its round buttons; PLAY and the level plate as above.
inline constexpr const char* HomeDaily = "DAILY";
inline constexpr const char* HomeQuests = "QUESTS";
inline constexpr const char* HomeSettings = "SETTINGS";
inline constexpr const char* HomeTagline = "Match three, clear the board";

// The pause screen.
inline constexpr const char* HelpCaption = "HELP";  // under the "?" button that opens how to play

// The daily calendar.
inline constexpr const char* DailyTitle = "DAILY REWARD";
inline constexpr const char* DailyDay = "DAY {0}";
inline constexpr const char* Amount = "x{0}";  // how many of a prize
inline constexpr const char* DailyNext = "Next reward in";
inline constexpr const char* DailyFootnote = "Come back every day. A missed day is gone!";
inline constexpr const char* DailyMissed = "MISSED";
inline constexpr const char* Claim = "CLAIM";

// The quest list.
inline constexpr const char* QuestStep = "STEP {0}/{1}";
inline constexpr const char* QuestDone = "DONE";
inline constexpr const char* Progress = "{0}/{1}";  // a count towards its goal: quests, the chest meter

// The win screen's praise ribbon, by stars won.
inline constexpr const char* PraiseOneStar = "Good!";
inline constexpr const char* PraiseTwoStars = "Great!";
inline constexpr const char* PraiseThreeStars = "Amazing!";

// The privacy notice of the first start: the same promises, in plain words.
inline constexpr const char* PrivacyNotice =
    "We use your device's identifiers and how you play to choose the content and ads you see, to offer "
    "social features and to see how the game is used. We share this information with our social media, "
    "advertising and analytics partners. Please read our privacy policy and make sure you agree before you "
    "go on.";

}  // namespace Texts

// The building blocks the screen templates are made of: rectangles placed by anchor, pictures
// from the art atlas, labels, round and long buttons with their press-to-grow behaviour.
#pragma once

#include <string>

#include "platform/Vector.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Renderer.h"
#include "screens/Texts.h"

class GameObject;
class Transform;
class RippleButton;
struct Sprite;
namespace UI {
class CanvasScaler;
class Image;
class Text;
}  // namespace UI

namespace ScreenKit {

// Where a rectangle sits in its parent: an anchor point (0..1 each way), the offset of its pivot
// from that point and its size, all in canvas units (the reference screen is 540 x 960).
struct Place {
  Vector2 anchor{0.5f, 0.5f};  // point of the parent the offset is measured from, default centre
  Vector2 position{0, 0};      // offset of the pivot from the anchor
  Vector2 size{100, 100};      // width and height
};

// The colours every screen shares.
struct Palette {
  static constexpr Color Dim{0.05f, 0.04f, 0.12f, 0.62f};  // the veil behind a popup
  static constexpr Color Ink{0.35f, 0.22f, 0.10f, 1};      // dark brown text on light panels
  static constexpr Color SoftInk{0.55f, 0.40f, 0.25f, 1};  // secondary text on light panels
  static constexpr Color Light{1, 1, 1, 1};                // text on buttons
  static constexpr Color Title{1, 0.97f, 0.88f, 1};        // titles on coloured ribbons
  static constexpr Color Plate{0.17f, 0.14f, 0.31f, 1};    // the dark pill under a count on a bar
  // Words on the bright candy art (buttons, ribbons): white there reads under 2 : 1, this dark
  // ink at 4.5 : 1 or more on every colour of the art.
  static constexpr Color ArtInk{0.14f, 0.09f, 0.25f, 1};
  static constexpr Color Emboss{1, 1, 1, 0.35f};        // the light copy under a word in ArtInk
  static constexpr Color Link{0.20f, 0.28f, 0.72f, 1};  // a link on a light panel
  // The tint that deepens the darker art (purple, red) so the light Title reads on it at 4.5 : 1;
  // dark ink would read under 4.5 there.
  static constexpr Color DeepArt{0.62f, 0.62f, 0.62f, 1};
};

// The scaler every screen layer's canvas carries: the 540 x 960 layout fits whole on any screen
// shape (a taller phone gains height, a tablet or a landscape window width), so every layer scales
// alike and a popup never leaves the screen.
UI::CanvasScaler* Scaler(GameObject* canvas);

// The atlas sprite of that name, or null when the engine runs without art (plain boxes then).
const Sprite* Art(const char* name);

// A rectangle object under parent.
GameObject* Node(const char* name, Transform* parent, const Place& place);
// A rectangle stretched over its parent, inset by inset units on every side.
GameObject* Fill(const char* name, Transform* parent, float inset = 0);
// A picture; sliced when the art has a border. tint multiplies the picture.
UI::Image* Picture(const char* name, Transform* parent, const char* sprite, const Place& place,
                   Color tint = Color::white);
// What a label says: a table id, read in the player's language and kept in step with it, or
// words that are not in the tables (counts, numbers, a text filled later).
struct Words {
  Words(const char* words) : text(words) {}             // NOLINT(google-explicit-constructor): literals read as words
  Words(std::string words) : text(std::move(words)) {}  // NOLINT(google-explicit-constructor)
  Words(Texts::Id id_) : id(id_) {}                     // NOLINT(google-explicit-constructor)
  std::string text;                                     // the words when id is empty
  Texts::Id id{};                                       // the table id, empty for plain words
};

// A best-fit label (largest size up to maxSize that fits the rectangle).
UI::Text* Label(const char* name, Transform* parent, const Words& text, const Place& place, int maxSize, Color color,
                bool bold = true, TextAnchor alignment = TextAnchor::MiddleCenter);
// A label with a soft darker copy two units below it, for fixed titles on coloured art (the copy
// keeps the text it was made with, so labels whose text changes use Label), in the rounded
// display face.
UI::Text* ShadowLabel(const char* name, Transform* parent, const Words& text, const Place& place, int maxSize,
                      Color color, Color shadow);
// A count on a progress bar ("42", "3/15"): white on a dark pill of place's size, so it reads
// the same over the bar's fill and over its empty part (a count straight on a light fill drops
// under 2 : 1). Returns the label; its parent is the pill.
UI::Text* CountLabel(const char* name, Transform* bar, const Words& text, const Place& place, int maxSize);
// A pressable picture (press-to-grow, click sound) carrying a centred white label.
RippleButton* TextButton(const char* name, Transform* parent, const char* sprite, const Words& text, const Place& place,
                         int maxSize = 40);
// A pressable picture carrying a centred icon of iconSize units.
RippleButton* IconButton(const char* name, Transform* parent, const char* sprite, const char* icon, const Place& place,
                         float iconSize, Color iconTint = Color::white);
// The root of a stacked screen: it fills the screen, and on a phone with a notch keeps to the safe
// area (scaled down as a whole when that is smaller than the layout).
GameObject* ScreenRoot(const char* name);
// A full-screen veil that catches every tap behind a popup; it reaches past a screen root kept
// to the safe area, so the notch is dimmed too.
UI::Image* Veil(Transform* parent);

}  // namespace ScreenKit

// A drawn frame read back for picture tests: the mean colour of a screen rectangle, how many of
// its pixels stand out from its own background (a label's strokes, a tile on a slot), how many
// colours a frame holds, how many pixels two frames differ in, and whether a screen's labels
// show. Screen rectangles are pixels with the origin bottom-left, as the engine's screen space
// has it; they are clipped to the frame.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Rect.h"
#include "platform/gfx/Renderer.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Text.h"
#include "support/TestHarness.h"

namespace pixels {

// The frame's pixel rows and columns a screen rectangle covers, clipped to the frame.
struct Span {
  int x0 = 0, x1 = 0;  // columns [x0, x1)
  int y0 = 0, y1 = 0;  // stored rows [y0, y1), top first
  bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

inline Span Clip(const Image& frame, Rect screen) {
  Span s;
  s.x0 = std::max(0, static_cast<int>(screen.x));
  s.x1 = std::min(frame.width, static_cast<int>(screen.xMax()));
  s.y0 = std::max(0, frame.height - static_cast<int>(screen.yMax()));
  s.y1 = std::min(frame.height, frame.height - static_cast<int>(screen.y));
  return s;
}

inline Rect Whole(const Image& frame) {
  return {0, 0, static_cast<float>(frame.width), static_cast<float>(frame.height)};
}

inline int Channel(uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

// The summed channel distance of two pixels, 0..765.
inline int Distance(uint32_t a, uint32_t b) {
  return std::abs(Channel(a, 0) - Channel(b, 0)) + std::abs(Channel(a, 8) - Channel(b, 8)) +
         std::abs(Channel(a, 16) - Channel(b, 16));
}

// Mean colour of a screen rectangle; black when it lies outside the frame.
inline Color Mean(const Image& frame, Rect screen) {
  const Span s = Clip(frame, screen);
  if (s.Empty()) return {0, 0, 0, 1};
  double sum[3] = {0, 0, 0};
  for (int y = s.y0; y < s.y1; ++y)
    for (int x = s.x0; x < s.x1; ++x) {
      const uint32_t p = frame.pixels[static_cast<size_t>(y * frame.width + x)];
      sum[0] += Channel(p, 0);
      sum[1] += Channel(p, 8);
      sum[2] += Channel(p, 16);
    }
  const double n = 255.0 * (s.x1 - s.x0) * (s.y1 - s.y0);
  return {static_cast<float>(sum[0] / n), static_cast<float>(sum[1] / n), static_cast<float>(sum[2] / n), 1};
}

// Summed channel distance of two colours, 0..3: how far apart a region's mean is from another's.
inline float Apart(Color a, Color b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// Pixels of a screen rectangle that differ by more than threshold (summed channels, 0..765) from
// the rectangle's most common colour: the strokes of a label on its panel, a picture on its slot.
// A rectangle of one flat colour, or one whose content is missing, answers about 0.
inline int Ink(const Image& frame, Rect screen, int threshold = 90) {
  const Span s = Clip(frame, screen);
  if (s.Empty()) return 0;
  // The background is the most common colour, counted on colours rounded to 8 levels a channel
  // so a gradient or anti-aliasing does not split it.
  std::vector<int> counts(512, 0);
  const auto bucket = [](uint32_t p) {
    return (Channel(p, 0) >> 5) | ((Channel(p, 8) >> 5) << 3) | ((Channel(p, 16) >> 5) << 6);
  };
  for (int y = s.y0; y < s.y1; ++y)
    for (int x = s.x0; x < s.x1; ++x)
      ++counts[static_cast<size_t>(bucket(frame.pixels[static_cast<size_t>(y * frame.width + x)]))];
  const int common = static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
  uint32_t background = 0;
  for (int y = s.y0; y < s.y1 && background == 0; ++y)
    for (int x = s.x0; x < s.x1; ++x) {
      const uint32_t p = frame.pixels[static_cast<size_t>(y * frame.width + x)];
      if (bucket(p) == common) {
        background = p | 0xFF000000u;
        break;
      }
    }
  int ink = 0;
  for (int y = s.y0; y < s.y1; ++y)
    for (int x = s.x0; x < s.x1; ++x)
      if (Distance(frame.pixels[static_cast<size_t>(y * frame.width + x)], background) > threshold) ++ink;
  return ink;
}

// Pixels of a screen rectangle lit near white (a glow, a flash of light): every channel high.
// With behind (the frame drawn without some picture), only the lit pixels that picture itself
// brings: those that differ from behind.
inline int Light(const Image& frame, Rect screen, const Image* behind = nullptr) {
  const Span s = Clip(frame, screen);
  const bool compare = behind != nullptr && behind->width == frame.width && behind->height == frame.height;
  int n = 0;
  for (int y = s.y0; y < s.y1; ++y)
    for (int x = s.x0; x < s.x1; ++x) {
      const size_t i = static_cast<size_t>(y * frame.width + x);
      const uint32_t p = frame.pixels[i];
      const bool lit = Channel(p, 0) > 220 && Channel(p, 8) > 210 && Channel(p, 16) > 170;
      n += lit && (!compare || Distance(p, behind->pixels[i]) > 60) ? 1 : 0;
    }
  return n;
}

// Distinct opaque colours in the frame: 1 for a blank or one-colour picture.
inline size_t Colours(const Image& frame) {
  std::unordered_set<uint32_t> seen;
  for (uint32_t p : frame.pixels) seen.insert(p | 0xFF000000u);
  return seen.size();
}

// Pixels of a screen rectangle in which two frames of one size differ by more than tolerance
// (summed channels); frames of different sizes differ everywhere.
inline int Differing(const Image& a, const Image& b, int tolerance, Rect screen) {
  if (a.width != b.width || a.height != b.height) return a.width * a.height;
  const Span s = Clip(a, screen);
  int n = 0;
  for (int y = s.y0; y < s.y1; ++y)
    for (int x = s.x0; x < s.x1; ++x) {
      const size_t i = static_cast<size_t>(y * a.width + x);
      if (Distance(a.pixels[i], b.pixels[i]) > tolerance) ++n;
    }
  return n;
}

inline int Differing(const Image& a, const Image& b, int tolerance = 0) { return Differing(a, b, tolerance, Whole(a)); }

// The next frame drawn with the given graphics made transparent (their layout untouched), then
// the graphics as they were and one more frame: what the screen looks like without them.
inline Image DrawnWithout(TestHarness& harness, const std::vector<UI::Graphic*>& hidden) {
  std::vector<Color> colours;
  for (UI::Graphic* g : hidden) {
    colours.push_back(g->color());
    g->SetAlpha(0);
  }
  harness.Step();
  Image without = harness.backend()->Renderer().ReadPixels();
  for (size_t i = 0; i < hidden.size(); ++i) hidden[i]->SetColor(colours[i]);
  harness.Step();
  return without;
}

// The part of a UI object's screen rectangle that the masks above it (a list's viewport) let show.
inline Rect Unmasked(const GameObject* go) {
  Rect r = TestHarness::ScreenRect(go);
  for (const Transform* t = go->transform->parent(); t != nullptr; t = t->parent()) {
    if (t->gameObject->GetComponent<UI::RectMask2D>() == nullptr) continue;
    const Rect m = TestHarness::ScreenRect(t->gameObject);
    const float x0 = std::max(r.x, m.x);
    const float y0 = std::max(r.y, m.y);
    const float x1 = std::min(r.xMax(), m.xMax());
    const float y1 = std::min(r.yMax(), m.yMax());
    r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  return r;
}

// The labels with words under root (root included, active and visible ones) that the frame does
// not show: the frame drawn again with every such label made transparent (DrawnWithout) differs from the frame
// as it is in fewer than minInk pixels of the label's rectangle. So a label counts as shown only
// by its own strokes, not by the button or panel under it. Each answer is the label's name and
// text, for the failure message; none when every label is drawn. Draws two frames.
inline std::vector<std::string> UnseenLabels(TestHarness& harness, const GameObject* root, int minInk = 30) {
  if (root == nullptr || harness.backend() == nullptr) return {"(no screen)"};
  std::vector<UI::Text*> labels;
  for (UI::Text* label : root->GetComponentsInChildren<UI::Text>())
    if (label->text().find_first_not_of(" \n") != std::string::npos && label->color().a >= 0.5f)
      labels.push_back(label);
  const Image with = harness.backend()->Renderer().ReadPixels();
  const Image without = DrawnWithout(harness, {labels.begin(), labels.end()});
  std::vector<std::string> unseen;
  for (const UI::Text* label : labels) {
    const Rect whole = TestHarness::ScreenRect(label->gameObject);
    const Rect shown = Unmasked(label->gameObject);
    // A label a scrolled list has mostly moved out of its viewport is not expected to show.
    if (shown.width * shown.height < whole.width * whole.height / 2) continue;
    if (Differing(with, without, 60, shown) < minInk)
      unseen.push_back(label->gameObject->name + " \"" + label->text() + "\"");
  }
  return unseen;
}

// The last frame drawn is more than one colour and shows every label of root (see UnseenLabels).
inline ::testing::AssertionResult ShowsItsLabels(TestHarness& harness, const GameObject* root) {
  if (harness.backend() == nullptr) return ::testing::AssertionFailure() << "no back-end draws";
  if (Colours(harness.backend()->Renderer().ReadPixels()) < 16)
    return ::testing::AssertionFailure() << "the picture is (nearly) one colour";
  const std::vector<std::string> unseen = UnseenLabels(harness, root);
  if (unseen.empty()) return ::testing::AssertionSuccess();
  ::testing::AssertionResult failed = ::testing::AssertionFailure();
  failed << "labels not drawn:";
  for (const std::string& u : unseen) failed << " " << u << ";";
  return failed;
}

}  // namespace pixels

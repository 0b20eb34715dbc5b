// A UI text label: a string in DejaVu Sans at a font size in canvas units, placed in its
// rectangle by an alignment; with best fit it takes the largest size up to a maximum that fits.
#pragma once

#include <string>
#include <string_view>

#include "platform/ui/Graphic.h"

namespace UI {

class Text : public Graphic {
 public:
  Text() = default;
  Text(const Text& other) = default;

  const std::string& text() const { return content; }
  void SetText(std::string_view value);

  int fontSize() const { return size; }
  void SetFontSize(int value);
  FontStyle fontStyle() const { return style; }
  void SetFontStyle(FontStyle value);
  TextAnchor alignment() const { return anchor; }
  void SetAlignment(TextAnchor value);
  // Lines break at the rectangle's width when set; otherwise a line runs on past it.
  bool wrap() const { return wrapLines; }
  void SetWrap(bool value);

  // Best fit: the size becomes the largest whole size from resizeTextMinSize up to
  // resizeTextMaxSize at which the text fits the rectangle; fontSize is then unused. A line that
  // is still wider than the rectangle at the floor breaks into lines there (and is fitted again),
  // so a long word in another language wraps instead of running out of its panel.
  bool resizeTextForBestFit() const { return bestFit; }
  void SetResizeTextForBestFit(bool value);
  int resizeTextMinSize() const { return minSize; }
  void SetResizeTextMinSize(int value);
  int resizeTextMaxSize() const { return maxSize; }
  void SetResizeTextMaxSize(int value);

  // The size the label is drawn at (after best fit, as of the last draw or measurement).
  int DrawnFontSize(IRenderer& renderer);
  // Whether it is drawn in lines broken at its width: wrap set, or a best fit that reached its floor.
  bool DrawnWrapped(IRenderer& renderer);

  void Draw(const UiDrawContext& context) override;

 private:
  std::string content;                           // UTF-8, '\n' breaks lines; default empty
  int size = 24;                                 // canvas units, default 24
  FontStyle style = FontStyle::Normal;           // default normal
  TextAnchor anchor = TextAnchor::MiddleCenter;  // default centred
  bool wrapLines = false;                        // default off
  bool bestFit = false;                          // default off
  int minSize = 10;                              // best-fit floor, default 10
  int maxSize = 40;                              // best-fit ceiling, default 40

  // The last best-fit answer and what it was computed for, so a still label is not re-measured.
  struct FitCache {
    std::string text;
    Vector2 box{-1, -1};
    int minSize = 0, maxSize = 0;
    FontStyle style = FontStyle::Normal;
    bool wrap = false;
    int result = 0;
    bool wrapped = false;  // the floor was reached and the text broke into lines
  } fit;
};

}  // namespace UI

// The three booster buttons under the board: each shows its stored stock ("+" when empty) and,
// when pressed, uses one from the stock or, with none left, offers a rewarded video instead.
#pragma once

#include <string>

#include "core/EventDispatcher.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/gfx/Color.h"

namespace UI {
class Image;
class Text;
}  // namespace UI

class BoosterButton : public Component {
 public:
  static constexpr int EmptyFontSize = 50;  // largest size of the "+" of an empty stock
  static constexpr int StockFontSize = 23;  // largest size of a stock number

  Handle<UI::Text> value;                // the stock label (best fit)
  Handle<UI::Image> badge;               // the disc behind the label; optional
  Color stockBadgeColor = Color::white;  // badge tint while the stock can pay, default white
  Color emptyBadgeColor = Color::white;  // badge tint of an empty stock, default white

  BoosterButton() { wantsFrameCalls = false; }
  BoosterButton(const BoosterButton& other) = default;

  // The stock as a boxed int: 0 or less shows "+", anything else the number.
  void OnChanged(const Payload& data);
  // Bound to the button.
  virtual void OnClick() = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;

  virtual EventKey StockEvent() const = 0;
  virtual int Stock() const = 0;
  // The video path: the offer ("click_button_<name>"), the notice without a video, and the
  // reward (watch placement name) applied once when the video has been watched.
  void OfferVideo(const std::string& name, void (*reward)(), bool logStart);
};

class HintButton final : public BoosterButton {
 public:
  void OnClick() override;

 protected:
  EventKey StockEvent() const override { return EventKey::HINT_CHANGED; }
  int Stock() const override;
};

class ShuffleButton final : public BoosterButton {
 public:
  void OnClick() override;

 protected:
  EventKey StockEvent() const override { return EventKey::SHUFFLE_CHANGED; }
  int Stock() const override;
};

class RevertButton final : public BoosterButton {
 public:
  void OnClick() override;

 protected:
  EventKey StockEvent() const override { return EventKey::REVERT_CHANGED; }
  int Stock() const override;
};

// Tells the player, once, on the notification popup, that progress cannot be saved right now:
// the preference store found its file locked, read-only or on a full disk and plays on in memory.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "screens/Texts.h"

class StoreNotice final : public Component {
 public:
  static constexpr Texts::Id Title = Texts::NoticeTitle;
  static constexpr Texts::Id Text = Texts::StoreNotice;

  StoreNotice() = default;
  StoreNotice(const StoreNotice& other) : Component(other) {}

 protected:
  // Listens to the store while enabled; a trouble found before is told at once.
  void OnEnable() override;
  void OnDisable() override;
  // Opens the popup on the frame after the store gave up, never inside the write that failed.
  void Update() override;

 private:
  bool pending = false;  // the store gave up and the popup is still to open

  static inline Handle<StoreNotice> listening;  // the notice whose listener is installed
};

// The on-screen log: the game's log lines in a text element over the screen, for a developer on a
// device without a console. It keeps the last few hundred lines; older ones drop off the top.
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/SingletonMono.h"
#include "platform/ui/Text.h"

// A free singleton: Instance() answers the scene's IDebug (its object may be hidden), or makes one
// on its own object when the scene has none, which is no news worth a line.
class IDebug final : public SingletonFree<IDebug> {
 public:
  static constexpr size_t MaxLines = 300;        // lines kept in the log text
  static constexpr bool FindInactive = true;     // the log's object is hidden until it is shown
  static constexpr bool CreatedOnDemand = true;  // a scene without one gets one quietly

  IDebug() = default;
  IDebug(const IDebug& other)
      : SingletonFree<IDebug>(other), log(other.log), panel(other.panel), showLog(other.showLog) {}

  Handle<UI::Text> log;      // the log text; when unset, the text element on this object
  Handle<GameObject> panel;  // optional: the log's backdrop, shown and hidden with the text
  bool showLog = false;      // the log text is shown

  // Appends text and a line break to the log text, when there is one.
  void Log(std::string_view text);
  // Shows or hides the log text.
  void SetShowLog(bool value);
  // The log text as it stands (the kept lines, each ended by a line break).
  std::string Text() const;

  // Tees the game's log: every line still goes where it went, and is also queued for the
  // on-screen log, which takes the queue on the main thread once per frame (lines may come from
  // any thread). Call once at start.
  static void MirrorTheLog();
  // Queues one line for the on-screen log; safe from any thread.
  static void Queue(std::string_view text);

 protected:
  void OnAwake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void Prepare();
  void Refresh();
  void ShowOrHide();

  std::deque<std::string> lines;  // the kept lines, oldest first
  bool dirty = false;             // lines changed since the text was last written
};

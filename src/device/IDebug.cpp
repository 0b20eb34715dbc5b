// IDebug: the kept lines, the text element, and the tee from the game's log. Queued lines wait in
// a bounded list under a lock until the main thread moves them into the text.
#include "device/IDebug.h"

#include <cstdio>
#include <mutex>
#include <vector>

#include "core/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace {

std::mutex& QueueMutex() {
  static std::mutex mutex;
  return mutex;
}

std::deque<std::string>& Pending() {
  static std::deque<std::string> pending;
  return pending;
}

}  // namespace

void IDebug::OnAwake() { Prepare(); }
void IDebug::OnEnable() { Prepare(); }

void IDebug::Prepare() {
  if (log.Get() == nullptr) log = GetComponent<UI::Text>();
  ShowOrHide();
}

void IDebug::ShowOrHide() {
  if (UI::Text* text = log.Get()) text->SetEnabled(showLog);
  if (GameObject* back = panel.Get(); back != nullptr && back != gameObject) back->SetActive(showLog);
}

void IDebug::SetShowLog(bool value) {
  showLog = value;
  ShowOrHide();
  if (showLog) Refresh();
}

void IDebug::Log(std::string_view text) {
  if (log.Get() == nullptr) return;
  lines.emplace_back(text);
  while (lines.size() > MaxLines) lines.pop_front();
  dirty = true;
  if (showLog) Refresh();
}

std::string IDebug::Text() const {
  std::string all;
  for (const std::string& line : lines) {
    all += line;
    all += '\n';
  }
  return all;
}

void IDebug::Refresh() {
  if (!dirty) return;
  if (UI::Text* text = log.Get()) text->SetText(Text());
  dirty = false;
}

void IDebug::Update() {
  if (instance.Get() != this) return;
  std::vector<std::string> taken;
  {
    std::lock_guard lock(QueueMutex());
    taken.assign(std::make_move_iterator(Pending().begin()), std::make_move_iterator(Pending().end()));
    Pending().clear();
  }
  for (const std::string& line : taken) Log(line);
}

void IDebug::Queue(std::string_view text) {
  std::lock_guard lock(QueueMutex());
  Pending().emplace_back(text);
  while (Pending().size() > MaxLines) Pending().pop_front();
}

void IDebug::MirrorTheLog() {
  Debug::Sink previous = Debug::SetSink(nullptr);
  Debug::SetSink([previous](LogLevel level, std::string_view message) {
    if (previous) {
      previous(level, message);
    } else {
      std::fprintf(stderr, "[%s] %.*s\n", Debug::LevelName(level), static_cast<int>(message.size()), message.data());
    }
    std::string line = Debug::LevelName(level);
    line += ": ";
    line += message;
    Queue(line);
  });
}

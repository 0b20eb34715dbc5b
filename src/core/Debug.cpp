// The debug log's sink switch and the default stderr writer.
#include "core/Debug.h"

#include <cstdio>

namespace {

// Log lines pass through Write, which holds one mutex while it calls the installed sink or, if
// that is empty, prints to stderr. SetSink takes the same mutex, so a sink is not swapped in the
// middle of a line, and a sink must not itself log or call SetSink. ScopedLogCapture installs a
// sink that fills its own list, so nested captures must end in reverse order.
std::mutex& SinkMutex() {
  static std::mutex mutex;
  return mutex;
}

Debug::Sink& CurrentSink() {
  static Debug::Sink sink;
  return sink;
}

void Write(LogLevel level, std::string_view message) {
  std::lock_guard lock(SinkMutex());
  if (CurrentSink()) {
    CurrentSink()(level, message);
    return;
  }
  // A string_view need not end in a zero byte, so the length is passed as the precision.
  std::fprintf(stderr, "[%s] %.*s\n", Debug::LevelName(level), static_cast<int>(message.size()), message.data());
}

}  // namespace

namespace Debug {

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

void Log(std::string_view message) { Write(LogLevel::Info, message); }
void LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
void LogError(std::string_view message) { Write(LogLevel::Error, message); }

Sink SetSink(Sink sink) {
  std::lock_guard lock(SinkMutex());
  return std::exchange(CurrentSink(), std::move(sink));
}

std::string Format(std::string_view pattern, std::initializer_list<std::string> args) {
  std::string out;
  out.reserve(pattern.size() + 16);
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{') {
      size_t close = pattern.find('}', i + 1);
      // Empty braces, non-digits and numbers without an argument stay as text: "{1}{5}" with "a"
      // and "b" gives "b{5}".
      if (close != std::string_view::npos && close > i + 1) {
        size_t n = 0;
        bool digits = true;
        for (size_t k = i + 1; k < close; ++k) {
          if (pattern[k] < '0' || pattern[k] > '9') {
            digits = false;
            break;
          }
          n = n * 10 + static_cast<size_t>(pattern[k] - '0');
        }
        if (digits && n < args.size()) {
          out += *(args.begin() + n);
          // Skips the placeholder; inserted text is not scanned again.
          i = close;
          continue;
        }
      }
    }
    out += pattern[i];
  }
  return out;
}

}  // namespace Debug

ScopedLogCapture::ScopedLogCapture() {
  previous = Debug::SetSink([this](LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex);
    // The text is copied because the view may end with the call.
    lines.push_back({level, std::string(text)});
  });
}

// SetSink waits for a line being written, so the sink cannot touch the list after its destruction.
ScopedLogCapture::~ScopedLogCapture() { Debug::SetSink(std::move(previous)); }

std::vector<ScopedLogCapture::Line> ScopedLogCapture::Lines() const {
  std::lock_guard lock(mutex);
  return lines;
}

std::vector<std::string> ScopedLogCapture::Texts(LogLevel level) const {
  std::lock_guard lock(mutex);
  std::vector<std::string> out;
  for (const auto& line : lines)
    if (line.level == level) out.push_back(line.text);
  return out;
}

void ScopedLogCapture::Clear() {
  std::lock_guard lock(mutex);
  lines.clear();
}

// The debug log: one line per message at info, warning or error level.
// Production writes to stderr; tests capture the lines with a ScopedLogCapture.
#pragma once

#include <functional>
#include <initializer_list>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

enum class LogLevel { Info, Warning, Error };

namespace Debug {

using Sink = std::function<void(LogLevel, std::string_view)>;

// "info", "warning" or "error": how a line names its level.
const char* LevelName(LogLevel level);

void Log(std::string_view message);         // info level
void LogWarning(std::string_view message);  // warning level
void LogError(std::string_view message);    // error level

// Replaces the sink every line goes to and answers the previous one. An empty sink
// restores the default (stderr). Safe to call from any thread.
Sink SetSink(Sink sink);

// Fills "{0}", "{1}", ... in pattern with the matching argument; other text is kept as is.
std::string Format(std::string_view pattern, std::initializer_list<std::string> args);

// Text form of any streamable value, for building Format arguments.
template <class T>
std::string Str(const T& value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

}  // namespace Debug

// Collects every log line while it lives and restores the previous sink afterwards.
class ScopedLogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };

  ScopedLogCapture();
  ~ScopedLogCapture();
  ScopedLogCapture(const ScopedLogCapture&) = delete;
  ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

  std::vector<Line> Lines() const;                 // every captured line, in order
  std::vector<std::string> Texts(LogLevel) const;  // the texts of one level
  size_t Count(LogLevel level) const { return Texts(level).size(); }
  void Clear();

 private:
  mutable std::mutex mutex;
  std::vector<Line> lines;
  Debug::Sink previous;
};

// How the build-time makers write what the game reads: into a temporary file beside the output,
// renamed over the old one once whole. A game running meanwhile keeps the old file it opened (or
// mapped) intact, and nothing ever sees a half-written output under the real name.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

namespace tools {

// Calls write with a temporary path beside path; when it answers true, renames that file over
// path. Answers whether path now holds the new file. A failed write leaves path as it was, and no
// temporary file behind.
inline bool WriteThenRename(const std::string& path, const std::function<bool(const std::string& temporary)>& write) {
  const std::string temporary = path + ".tmp-" + std::to_string(getpid());
  bool ok = write(temporary);
  std::error_code error;
  if (ok) {
    std::filesystem::rename(temporary, path, error);
    ok = !error;
  }
  if (!ok) std::filesystem::remove(temporary, error);
  return ok;
}

}  // namespace tools

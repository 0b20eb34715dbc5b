// Resolution of the per-application data directory from the command line and the environment.
#include "core/DataDir.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <system_error>

#include "core/Debug.h"

namespace {

std::optional<std::filesystem::path>& Override() {
  static std::optional<std::filesystem::path> directory;
  return directory;
}

const char* NonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0' ? value : nullptr;
}

}  // namespace

bool DataDir::ParseArgs(int argc, const char* const* argv) {
  constexpr std::string_view option = "--data-dir";
  bool found = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i] != nullptr ? argv[i] : "";
    if (arg == option) {
      found = true;
      if (i + 1 >= argc || argv[i + 1] == nullptr || argv[i + 1][0] == '\0') {
        Debug::LogError("--data-dir needs a directory");
        continue;
      }
      SetOverride(std::filesystem::path(argv[++i]));
    } else if (arg.starts_with("--data-dir=")) {
      found = true;
      const std::string_view value = arg.substr(option.size() + 1);
      if (value.empty()) {
        Debug::LogError("--data-dir needs a directory");
        continue;
      }
      SetOverride(std::filesystem::path(value));
    }
  }
  return found;
}

void DataDir::SetOverride(std::optional<std::filesystem::path> directory) { Override() = std::move(directory); }

std::filesystem::path DataDir::Resolve() {
  if (Override()) return *Override();
  if (const char* dir = NonEmptyEnv("TESSERA_DATA_DIR")) return dir;
  if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME")) return std::filesystem::path(xdg) / "tessera";
  if (const char* home = NonEmptyEnv("HOME")) return std::filesystem::path(home) / ".local" / "share" / "tessera";
  // No home at all (a bare service account): the working directory is the last place left.
  return std::filesystem::path(".tessera");
}

std::filesystem::path DataDir::Ensure() {
  std::filesystem::path dir = Resolve();
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error)
    Debug::LogError(Debug::Format("cannot create the data directory {0}: {1}", {dir.string(), error.message()}));
  return dir;
}

DataDir::Lock DataDir::LockForThisRun(const std::filesystem::path& directory) {
  const std::filesystem::path file = directory / LockFileName;
  // The file is never removed: removing it would let a third start lock a new file while the
  // second still holds the old one.
  int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);  // a read-only directory: lock what is there
  if (fd < 0) return Lock::Unavailable;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool held = errno == EWOULDBLOCK;
    close(fd);
    return held ? Lock::HeldByOther : Lock::Unavailable;
  }
  // The descriptor stays open, and the lock with it, for the rest of the process.
  return Lock::Taken;
}

// The file store's folder, its checked file names, and whole-file writes that are renamed into
// place so a crash never leaves a half-written stream behind.
#include "persistence/FileData.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/Debug.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

namespace fs = std::filesystem;

// No stored object comes near this; a bigger file is not one of ours.
constexpr uintmax_t MaxFileBytes = uintmax_t{64} << 20;

fs::path Folder() { return PlayerPrefs::Store().Directory() / "files"; }

fs::path PathOf(std::string_view filename) { return Folder() / std::string(filename); }

bool WriteAll(const fs::path& file, const std::vector<uint8_t>& bytes, std::string& error) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  size_t done = 0;
  bool ok = true;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (ok && ::fsync(fd) != 0) ok = false;
  if (!ok) error = std::strerror(errno);
  if (::close(fd) != 0 && ok) {
    error = std::strerror(errno);
    ok = false;
  }
  return ok;
}

}  // namespace

std::string IPlayerPrefs::FileData::DeviceDataPath() { return Folder().string() + "/"; }

bool IPlayerPrefs::FileData::ValidName(std::string_view filename) {
  const bool ok = !filename.empty() && filename != "." && filename.find('/') == std::string_view::npos &&
                  filename.find('\\') == std::string_view::npos && filename.find("..") == std::string_view::npos &&
                  filename.find('\0') == std::string_view::npos;
  if (!ok) {
    std::string shown(filename);
    for (char& c : shown) {
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';  // one line, whatever the caller passed
    }
    Debug::LogError(Debug::Format(
        "FileData: refused the file name '{0}': a name must not be empty or hold a path separator or '..'", {shown}));
  }
  return ok;
}

bool IPlayerPrefs::FileData::WriteStream(const Nrbf::Graph& graph, std::string_view filename) {
  if (!ValidName(filename)) return false;
  const fs::path file = PathOf(filename);
  std::error_code dirError;
  fs::create_directories(file.parent_path(), dirError);
  // The stream goes to a hidden neighbour first and replaces the file only once it is whole.
  std::string asideName = ".";
  asideName.append(filename).append(".writing");
  const fs::path aside = file.parent_path() / asideName;
  std::string error;
  bool ok = WriteAll(aside, Nrbf::Write(graph), error);
  if (ok) {
    std::error_code renameError;
    fs::rename(aside, file, renameError);
    if (renameError) {
      ok = false;
      error = renameError.message();
    }
  }
  if (!ok) {
    std::error_code ignored;
    fs::remove(aside, ignored);
    Debug::LogError(Debug::Format("FileData: could not write {0}: {1}", {file.string(), error}));
  }
  return ok;
}

std::optional<Nrbf::Graph> IPlayerPrefs::FileData::ReadStream(std::string_view filename) {
  if (!ValidName(filename)) return std::nullopt;
  const fs::path file = PathOf(filename);
  std::error_code error;
  if (!fs::is_regular_file(file, error)) return std::nullopt;
  const uintmax_t size = fs::file_size(file, error);
  if (error || size > MaxFileBytes) {
    ReportUnreadable(filename, error ? error.message() : "larger than any stored object");
    return std::nullopt;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  std::ifstream in(file, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    ReportUnreadable(filename, "it cannot be read");
    return std::nullopt;
  }
  std::string reason;
  std::optional<Nrbf::Graph> graph = Nrbf::Read(bytes, reason);
  if (!graph) ReportUnreadable(filename, reason);
  return graph;
}

void IPlayerPrefs::FileData::ReportUnreadable(std::string_view filename, const std::string& reason) {
  Debug::LogError(Debug::Format("FileData: {0} is not a stream of the requested class ({1}); the file is left as it is",
                                {PathOf(filename).string(), reason}));
}

void IPlayerPrefs::FileData::DeleteFile(std::string_view filename) {
  if (!ValidName(filename)) return;
  std::error_code error;
  fs::remove(PathOf(filename), error);
  if (error)
    Debug::LogError(Debug::Format("FileData: could not delete {0}: {1}", {PathOf(filename).string(), error.message()}));
}

bool IPlayerPrefs::FileData::Exists(std::string_view fileName) {
  if (!ValidName(fileName)) return false;
  std::error_code error;
  return fs::is_regular_file(PathOf(fileName), error);
}

void IPlayerPrefs::FileData::ClearSaveFile() {
  Debug::Log(DeviceDataPath());
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(Folder(), error)) {
    std::error_code entryError;
    if (!entry.is_regular_file(entryError)) continue;
    if (fs::remove(entry.path(), entryError)) Debug::Log("deleted " + entry.path().string());
  }
}

std::vector<std::string> IPlayerPrefs::FileData::GetNamesFile() {
  std::vector<std::string> names;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(Folder(), error)) {
    std::error_code entryError;
    if (entry.is_regular_file(entryError)) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) Debug::Log("File Name: " + name);
  return names;
}

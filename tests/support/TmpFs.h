// A small real file system for a test: a tmpfs of a given size on a fresh temporary directory,
// so a test can fill it up or turn it read-only. Mounting needs root; elsewhere Mounted() is
// false and Why() says so, for the test's skip message. The mount lives in a mount namespace of
// this process's own, so it goes away with the process even when the test dies half-way.
#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

class TmpFs {
 public:
  explicit TmpFs(const std::string& size = "512k") {
    if (geteuid() != 0) {
      why = "mounting a tmpfs needs root";
      return;
    }
    // Our own mount namespace, private all the way down: nothing mounted here is seen outside.
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      why = std::string("no mount namespace of our own: ") + std::strerror(errno);
      return;
    }
    const std::string options = "size=" + size + ",mode=0755";
    if (mount("tmpfs", dir.Path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
      why = std::string("tmpfs not mounted: ") + std::strerror(errno);
      return;
    }
    mounted = true;
  }
  ~TmpFs() {
    if (mounted) umount2(dir.Path().c_str(), MNT_DETACH);
  }
  TmpFs(const TmpFs&) = delete;
  TmpFs& operator=(const TmpFs&) = delete;

  bool Mounted() const { return mounted; }
  const std::string& Why() const { return why; }
  const std::filesystem::path& Path() const { return dir.Path(); }

  // Turns the whole file system read-only (or writable again); answers whether it worked.
  bool SetReadOnly(bool readOnly) {
    const unsigned long flags = MS_REMOUNT | MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0);
    return mounted && mount("tmpfs", dir.Path().c_str(), "tmpfs", flags, nullptr) == 0;
  }

  // Writes a filler file until the file system is full; answers the bytes written.
  size_t Fill() {
    std::ofstream filler(dir.Path() / "filler", std::ios::binary);
    const std::vector<char> block(4096, 'f');
    size_t written = 0;
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) written += 4096;
    return written;
  }

 private:
  TempDir dir;
  bool mounted = false;
  std::string why;
};

// File mapping with mmap on Unix-like systems; elsewhere the file is read whole.
#include "platform/sdl/MappedFile.h"

#include <fstream>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#define TESSERA_HAS_MMAP 1
#endif

MappedFile::MappedFile(const std::string& path) {
#ifdef TESSERA_HAS_MMAP
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    struct stat info {};
    if (fstat(fd, &info) == 0 && info.st_size > 0) {
      void* at = mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      if (at != MAP_FAILED) {
        bytes = static_cast<const unsigned char*>(at);
        size = static_cast<size_t>(info.st_size);
        mapped = true;
      }
    }
    close(fd);
    if (mapped) return;
  }
#endif
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return;
  copy.resize(static_cast<size_t>(in.tellg()));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(copy.data()), static_cast<std::streamsize>(copy.size()));
  if (!in || copy.empty()) {
    copy.clear();
    return;
  }
  bytes = copy.data();
  size = copy.size();
}

MappedFile::~MappedFile() {
#ifdef TESSERA_HAS_MMAP
  if (mapped) munmap(const_cast<unsigned char*>(bytes), size);
#endif
}

void MappedFile::Prefetch() const {
#ifdef TESSERA_HAS_MMAP
  if (mapped) madvise(const_cast<unsigned char*>(bytes), size, MADV_WILLNEED);
#endif
}

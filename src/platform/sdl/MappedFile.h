// A file's bytes for reading in place: mapped where the system can, so that only the parts read
// are resident (and the system may drop and reread them); read into memory elsewhere.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class MappedFile {
 public:
  // A missing or empty file gives no bytes (Data() null), silently: the caller reports it.
  explicit MappedFile(const std::string& path);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  const unsigned char* Data() const { return bytes; }
  size_t Size() const { return size; }
  // Asks the system to start reading the whole file in the background (a hint; no effect where
  // the file was read into memory).
  void Prefetch() const;

 private:
  const unsigned char* bytes = nullptr;
  size_t size = 0;
  bool mapped = false;
  std::vector<unsigned char> copy;  // the bytes, where they are read rather than mapped
};

// SDL's disk audio driver for one test: whatever the mixer sends the device goes to a file in a
// temporary folder, faster than real time, so a test reads back what would have been heard.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "support/TempDir.h"

class DiskOutput {
 public:
  DiskOutput() {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", File().c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
  }
  ~DiskOutput() {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
  }
  DiskOutput(const DiskOutput&) = delete;
  DiskOutput& operator=(const DiskOutput&) = delete;

  std::string File() const { return (dir.Path() / "out.raw").string(); }
  // Samples written so far.
  size_t Written() const {
    std::error_code error;
    const auto bytes = std::filesystem::file_size(File(), error);
    return error ? 0 : static_cast<size_t>(bytes / 2);
  }
  // Waits (at most three seconds) until the device has written `samples` more.
  void WaitFor(size_t samples) const {
    const size_t target = Written() + samples;
    for (int i = 0; i < 300 && Written() < target; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Every sample written so far.
  std::vector<int16_t> Samples() const {
    std::ifstream in(File(), std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
  }
  // The loudest sample written from sample `from` on.
  int Peak(size_t from) const {
    const std::vector<int16_t> samples = Samples();
    int peak = 0;
    for (size_t i = from; i < samples.size(); ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    return peak;
  }

 private:
  TempDir dir;
};

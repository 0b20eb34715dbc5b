// The build-time makers replace their outputs whole: each is written beside the old one and
// renamed over it, so a game that has an old clip or atlas open keeps reading it intact. And the
// sound maker's waves keep clear of aliases.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "support/TempDir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs a program to its end, quietly; answers its exit code (-1 when it did not exit by itself).
int Run(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int started = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (started != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Every file of dir by name, with its inode.
std::map<std::string, ino_t> Inodes(const fs::path& dir) {
  std::map<std::string, ino_t> out;
  for (const auto& entry : fs::directory_iterator(dir)) {
    struct stat info {};
    if (stat(entry.path().c_str(), &info) == 0) out[entry.path().filename().string()] = info.st_ino;
  }
  return out;
}

void ExpectReplacedWhole(const std::vector<std::string>& make, const fs::path& out, const std::string& held) {
  ASSERT_EQ(Run(make), 0);
  const std::map<std::string, ino_t> first = Inodes(out);
  ASSERT_TRUE(first.contains(held));
  // A game holding one output open while the build runs again.
  const int fd = open((out / held).c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  struct stat before {};
  fstat(fd, &before);

  ASSERT_EQ(Run(make), 0);
  const std::map<std::string, ino_t> second = Inodes(out);
  EXPECT_EQ(second.size(), first.size()) << "no temporary file is left behind";
  for (const auto& [name, inode] : second) {
    ASSERT_TRUE(first.contains(name)) << name << " is new";
    EXPECT_NE(inode, first.at(name)) << name << " was rewritten in place";
  }
  struct stat after {};
  fstat(fd, &after);
  EXPECT_EQ(after.st_size, before.st_size) << held << " shrank under the reader";
  close(fd);
}

// The samples of a 16-bit mono WAV file as the sound maker writes it.
std::vector<int16_t> ReadSamples(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  for (size_t at = 12; at + 8 <= bytes.size();) {
    uint32_t size = 0;
    std::memcpy(&size, bytes.data() + at + 4, 4);
    if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
      std::vector<int16_t> samples(std::min<size_t>(size, bytes.size() - at - 8) / 2);
      std::memcpy(samples.data(), bytes.data() + at + 8, samples.size() * 2);
      return samples;
    }
    at += 8 + size + (size & 1);
  }
  return {};
}

// The magnitude spectrum of n samples from `first`, Hann-windowed: bin k is k * rate / n Hz.
std::vector<double> Spectrum(const std::vector<int16_t>& samples, size_t first, size_t n) {
  std::vector<double> cosines(n), sines(n), windowed(n);
  for (size_t i = 0; i < n; ++i) {
    const double angle = 2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n);
    cosines[i] = std::cos(angle);
    sines[i] = std::sin(angle);
    windowed[i] = samples[first + i] * (0.5 - 0.5 * cosines[i]);
  }
  std::vector<double> magnitude(n / 2);
  for (size_t k = 0; k < n / 2; ++k) {
    double re = 0, im = 0;
    for (size_t i = 0; i < n; ++i) {
      const size_t at = (k * i) % n;
      re += windowed[i] * cosines[at];
      im -= windowed[i] * sines[at];
    }
    magnitude[k] = std::hypot(re, im);
  }
  return magnitude;
}

}  // namespace

TEST(Makers, TheSoundMakerReplacesEveryClipWhole) {
  TempDir dir;
  const fs::path recipe = dir.Path() / "sounds.txt";
  std::ofstream(recipe) << "clip pop\ngain 0.5\ntone sine 0 0.05 440 880 0.7 a=0.001 d=0.01\n"
                        << "clip hum\ngain 0.4\ntone tri 0 0.1 220 220 0.5\n";
  const fs::path out = dir.Path() / "out";
  ExpectReplacedWhole({TESSERA_SYNTH_SOUNDS, "--recipe", recipe.string(), "--out", out.string()}, out, "pop.wav");
}

TEST(Makers, TheAtlasMakerReplacesEveryAtlasWhole) {
  TempDir dir;
  const fs::path out = dir.Path() / "out";
  fs::create_directories(out);
  // Without an emoji font the faces are painted: the same files, written the same way, quicker.
  ExpectReplacedWhole({TESSERA_BAKE_FACES, "--list", TESSERA_FACE_LIST, "--font", "", "--out", out.string()}, out,
                      "faces.rgba");
}

// A high note's partials above the Nyquist frequency would fold back as tones that are no
// multiple of the note: at 4 kHz a plain saw's eighth partial (32 kHz) sounds at 12.1 kHz, a
// fifth as loud as the note. Every wave's steady middle must hold nothing but the note's own
// partials.
TEST(Makers, TheSoundMakersWavesHoldNoAlias) {
  TempDir dir;
  const fs::path recipe = dir.Path() / "sounds.txt";
  const std::vector<std::string> waves{"sine", "tri", "square", "saw"};
  {
    std::ofstream out(recipe);
    for (const std::string& wave : waves) out << "clip " << wave << "\ntone " << wave << " 0 0.5 4000 0.7\n";
  }
  const fs::path out = dir.Path() / "out";
  ASSERT_EQ(::Run({TESSERA_SYNTH_SOUNDS, "--recipe", recipe.string(), "--out", out.string()}), 0);
  constexpr size_t Window = 4410;  // 10 Hz a bin: every partial of 4 kHz falls on a bin (400 h)
  for (const std::string& wave : waves) {
    const std::vector<int16_t> samples = ReadSamples(out / (wave + ".wav"));
    ASSERT_GE(samples.size(), 5000 + Window) << wave;
    const std::vector<double> spectrum = Spectrum(samples, 5000, Window);
    double note = 0, stray = 0;
    size_t strayBin = 0;
    for (size_t k = 1; k < spectrum.size(); ++k) {
      const size_t fromPartial = std::min(k % 400, 400 - k % 400);
      if (fromPartial <= 2) {
        note = std::max(note, spectrum[k]);
      } else if (spectrum[k] > stray) {
        stray = spectrum[k];
        strayBin = k;
      }
    }
    EXPECT_LT(stray, note * 1e-3) << wave << ": " << strayBin * 10 << " Hz at " << 20 * std::log10(stray / note)
                                  << " dB";
  }
}

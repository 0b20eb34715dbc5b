// The build-time makers replace their outputs whole: each is written beside the old one and
// renamed over it, so a game that has an old clip or atlas open keeps reading it intact.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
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

// Asset files damaged before or while the game runs: every file of the build's asset folder
// missing, empty, cut in half, overwritten with noise or with its header flipped, each read the
// way the game reads it (one line naming the file, and the fallback where there is one); an atlas
// whose header claims more pixels than the file holds, and an atlas and a sound clip cut short
// after they were opened. None costs memory it should not, and none stops the game.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/AssetPath.h"
#include "core/Debug.h"
#include "flow/GameResourceLoader.h"
#include "formulas/UpgraderResource.h"
#include "persistence/BuildConfig.h"
#include "platform/gfx/Backend.h"
#include "platform/gfx/FaceAtlas.h"
#include "platform/gfx/ImageOps.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SoftwareRenderer.h"
#include "rewards/DailyRewards.h"
#include "rewards/QuestData.h"
#include "rewards/SpinerResource.h"
#include "screens/RewardData.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// An asset folder of links to the build's assets, so one file in it can be replaced.
class AssetCopy {
 public:
  AssetCopy() : previous(AssetFolder()) {
    for (const auto& entry : fs::recursive_directory_iterator(previous)) {
      const fs::path relative = fs::relative(entry.path(), previous);
      if (entry.is_directory()) {
        fs::create_directories(dir.Path() / relative);
      } else {
        fs::create_symlink(entry.path(), dir.Path() / relative);
      }
    }
    SetAssetFolder(dir.Path().string());
  }
  ~AssetCopy() { SetAssetFolder(previous); }
  AssetCopy(const AssetCopy&) = delete;
  AssetCopy& operator=(const AssetCopy&) = delete;

  // Replaces the link by a file of its own, holding bytes.
  fs::path Write(const std::string& name, const std::string& bytes) {
    fs::path file = dir.Path() / name;
    fs::remove(file);
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }
  // Takes the file away.
  void Remove(const std::string& name) { fs::remove(dir.Path() / name); }
  // The bytes of the build's file.
  std::string Original(const std::string& name) const {
    std::ifstream in(fs::path(previous) / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Replaces the link by a copy of the build's file.
  fs::path Copy(const std::string& name) {
    fs::path file = dir.Path() / name;
    fs::remove(file);
    fs::copy_file(fs::path(previous) / name, file);
    return file;
  }

 private:
  std::string previous;
  TempDir dir;
};

// The process's peak resident memory in kB since the last ResetPeak, or -1 where unknown.
long PeakKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  return -1;
}
bool ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  return static_cast<bool>(clear.flush());
}

// The header of a raw atlas: "TSRA", width and height.
std::string RawHeader(uint32_t width, uint32_t height) {
  std::string header = "TSRA";
  for (uint32_t v : {width, height})
    for (int i = 0; i < 4; ++i) header += static_cast<char>(v >> (8 * i) & 0xFF);
  return header;
}

// 16-bit mono samples at the mixer's rate, as a WAV file.
std::string Wave(size_t samples) {
  std::string out;
  const auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i) & 0xFF);
  };
  const auto u16 = [&](uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
  };
  const uint32_t bytes = static_cast<uint32_t>(samples * 2);
  out += "RIFF";
  u32(36 + bytes);
  out += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(SdlAudio::SampleRate);
  u32(SdlAudio::SampleRate * 2);
  u16(2);
  u16(16);
  out += "data";
  u32(bytes);
  for (size_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>((i * 37) & 0x7FFF));
  return out;
}

}  // namespace

// The five ways a file of the build is found damaged.
enum class Damage { Missing, Empty, Half, Random, FlippedHeader };
constexpr Damage AllDamage[] = {Damage::Missing, Damage::Empty, Damage::Half, Damage::Random, Damage::FlippedHeader};

const char* DamageName(Damage d) {
  switch (d) {
    case Damage::Missing:
      return "missing";
    case Damage::Empty:
      return "empty";
    case Damage::Half:
      return "half";
    case Damage::Random:
      return "random";
    case Damage::FlippedHeader:
      return "flipped header";
  }
  return "";
}

// Damages one file of the copy as d says.
void DamageFile(AssetCopy& assets, const std::string& name, Damage d) {
  std::string bytes = assets.Original(name);
  switch (d) {
    case Damage::Missing:
      assets.Remove(name);
      return;
    case Damage::Empty:
      bytes.clear();
      break;
    case Damage::Half:
      bytes.resize(bytes.size() / 2);
      break;
    case Damage::Random: {
      std::mt19937 noise(static_cast<uint32_t>(bytes.size()));  // the same noise every run
      for (char& c : bytes) c = static_cast<char>(noise() & 0xFF);
      break;
    }
    case Damage::FlippedHeader:
      for (size_t i = 0; i < bytes.size() && i < 16; ++i) bytes[i] = static_cast<char>(~bytes[i]);
      break;
  }
  assets.Write(name, bytes);
}

// The warning and error lines that name the file.
size_t LinesNaming(const ScopedLogCapture& log, const std::string& name) {
  const std::string base = fs::path(name).filename().string();
  size_t count = 0;
  for (const auto& line : log.Lines())
    if (line.level != LogLevel::Info && line.text.find(base) != std::string::npos) ++count;
  return count;
}

// Each font damaged: one line naming it, and the labels of its style are still drawn, in the face
// that stands in for it (the bold numbers of the coins and meters in the regular face).
TEST(DamagedAssets, EveryFontDamagedSaysSoOnceAndItsLabelsAreDrawnInAnother) {
  struct Case {
    const char* file;
    FontStyle style;  // the labels it draws
  };
  const Case cases[] = {
      {"fonts/DejaVuSans.ttf", FontStyle::Normal},
      {"fonts/DejaVuSans-Bold.ttf", FontStyle::Bold},
      {"fonts/Comfortaa-Bold.ttf", FontStyle::Display},
  };
  for (const Case& c : cases) {
    for (const Damage d : AllDamage) {
      SCOPED_TRACE(std::string(c.file) + ", " + DamageName(d));
      AssetCopy assets;
      DamageFile(assets, c.file, d);
      ScopedLogCapture log;
      SoftwareRenderer renderer(40, 40, AssetPath("fonts"));
      ASSERT_TRUE(renderer.Ok());
      for (int i = 0; i < 3; ++i) {  // asked every frame: still one line
        EXPECT_GT(renderer.MeasureText("1250", 24, c.style, 0).x, 0) << "the label is drawn";
      }
      EXPECT_EQ(LinesNaming(log, c.file), 1u);
    }
  }
}

// Each sound damaged: one line naming it; a clip cut in half plays what it holds, the others play
// nothing.
TEST(DamagedAssets, EverySoundDamagedSaysSoOnce) {
  std::vector<std::string> clips;
  for (const auto& entry : fs::directory_iterator(fs::path(AssetFolder()) / "sounds"))
    clips.push_back(entry.path().stem().string());
  ASSERT_FALSE(clips.empty());
  // Every clip damaged the same way at once, each loaded as the game loads it.
  for (const Damage d : AllDamage) {
    AssetCopy assets;
    for (const std::string& clip : clips) DamageFile(assets, "sounds/" + clip + ".wav", d);
    ScopedLogCapture log;
    SdlAudio audio(true);
    for (const std::string& clip : clips) {
      const std::string file = "sounds/" + clip + ".wav";
      SCOPED_TRACE(file + ", " + DamageName(d));
      const ClipId id = audio.LoadClip(clip);
      audio.LoadClip(clip);  // asked again: still one line
      EXPECT_EQ(LinesNaming(log, file), 1u);
      if (d == Damage::Half) {
        EXPECT_NE(id, 0) << "the half it holds still plays";
      } else {
        EXPECT_EQ(id, 0);
      }
    }
  }
}

// Each atlas file damaged: one line naming it and the painted pictures in place of the atlas's;
// the raw atlas and the picture the build baked from are not read while the baked levels serve,
// and the faces' list is the baker's own note: none of those says a word.
TEST(DamagedAssets, EveryAtlasFileDamagedSaysSoOnceAndThePicturesStayDrawn) {
  struct Case {
    const char* file;
    const char* sprite;  // a picture of its atlas
    bool read;           // the game reads the file while the other files serve
  };
  const Case cases[] = {
      // file            sprite          read
      {"art.index", "UI/Panel", true}, {"art.mips", "UI/Panel", true},  {"art.rgba", "UI/Panel", false},
      {"art.png", "UI/Panel", false},  {"faces.index", "Face/1", true}, {"faces.mips", "Face/1", true},
      {"faces.rgba", "Face/1", false}, {"faces.png", "Face/1", false},  {"faces.txt", "Face/1", false},
  };
  for (const Case& c : cases) {
    for (const Damage d : AllDamage) {
      SCOPED_TRACE(std::string(c.file) + ", " + DamageName(d));
      AssetCopy assets;
      DamageFile(assets, c.file, d);
      ScopedLogCapture log;
      BackendOptions options;
      options.headless = true;
      options.audio = false;
      options.width = 64;
      options.height = 64;
      auto backend = CreateBackend(options);
      ASSERT_NE(backend, nullptr);
      EXPECT_EQ(LinesNaming(log, c.file), c.read ? 1u : 0u);
      EXPECT_NE(backend->Sprites().TryFind(c.sprite), nullptr) << "a picture stands in";
    }
  }
}

// Each data file damaged: one line naming it, and the game goes on without what it held.
TEST(DamagedAssets, EveryDataFileDamagedSaysSoOnce) {
  struct Case {
    const char* file;
    std::function<void(const std::string& path)> load;  // as the game reads it
  };
  const Case cases[] = {
      {"config.json", [](const std::string& p) { BuildConfig::Load(p); }},
      {"GameResource.json", [](const std::string& p) { GameResourceLoader::Load(p); }},
      {"DailyRewards.json", [](const std::string& p) { EXPECT_EQ(DailyRewards::Load(p), nullptr); }},
      {"Quests.json", [](const std::string& p) { EXPECT_EQ(QuestResource::Load(p), nullptr); }},
      {"SpinerResource.json", [](const std::string& p) { EXPECT_EQ(SpinerResource::Load(p), nullptr); }},
      {"RewardPool.json", [](const std::string& p) { EXPECT_TRUE(RewardData::LoadPool(p).empty()); }},
      {"Upgrader/UpgraderResource.json", [](const std::string& p) { UpgraderResource::Load(p); }},
  };
  for (const Case& c : cases) {
    for (const Damage d : AllDamage) {
      SCOPED_TRACE(std::string(c.file) + ", " + DamageName(d));
      AssetCopy assets;
      DamageFile(assets, c.file, d);
      ScopedLogCapture log;
      c.load(AssetPath(c.file));
      EXPECT_EQ(LinesNaming(log, c.file), 1u);
    }
  }
}

// Every file of the build's asset folder has its row above.
TEST(DamagedAssets, EveryAssetFileIsInATable) {
  const std::vector<std::string> known = {"fonts/DejaVuSans.ttf",
                                          "fonts/DejaVuSans-Bold.ttf",
                                          "fonts/Comfortaa-Bold.ttf",
                                          "art.index",
                                          "art.mips",
                                          "art.rgba",
                                          "art.png",
                                          "faces.index",
                                          "faces.mips",
                                          "faces.rgba",
                                          "faces.png",
                                          "faces.txt",
                                          "config.json",
                                          "GameResource.json",
                                          "DailyRewards.json",
                                          "Quests.json",
                                          "SpinerResource.json",
                                          "RewardPool.json",
                                          "Upgrader/UpgraderResource.json"};
  for (const auto& entry : fs::recursive_directory_iterator(AssetFolder())) {
    if (!entry.is_regular_file()) continue;
    const std::string name = fs::relative(entry.path(), AssetFolder()).generic_string();
    if (name.starts_with("sounds/") && name.ends_with(".wav")) continue;
    // The text tables and their glyph list: tests/screens/LanguageTest.
    if (name.starts_with("lang/")) continue;
    EXPECT_NE(std::find(known.begin(), known.end(), name), known.end()) << name << " has no row";
  }
}

TEST(DamagedAssets, AnAtlasHeaderThatIsNotTheFilesSizeAllocatesNothingAndIsReported) {
  TempDir dir;
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      // what                      file
      {"a huge size, few bytes", RawHeader(16384, 16384) + std::string(100, '\x7f')},
      {"one pixel short", RawHeader(4, 4) + std::string(63, '\x7f')},
      {"one byte too many", RawHeader(4, 4) + std::string(65, '\x7f')},
      {"no header", std::string("TS")},
      {"a size of zero", RawHeader(0, 16)},
  };
  for (const Case& c : cases) {
    const fs::path file = dir.Path() / "atlas.rgba";
    std::ofstream(file, std::ios::binary) << c.bytes;
    const bool measured = ResetPeak();
    const long before = PeakKb();
    std::string problem;
    const Image image = LoadRawImage(file.string(), &problem);
    EXPECT_TRUE(image.pixels.empty()) << c.what;
    EXPECT_NE(problem.find("atlas.rgba is damaged"), std::string::npos) << c.what << ": " << problem;
    if (measured && before > 0) {
      EXPECT_LT(PeakKb() - before, 64 * 1024) << c.what << ": no gigabyte for a failing read";
    }
  }
  // A whole file still loads, and a missing one is no problem of its own.
  std::ofstream(dir.Path() / "whole.rgba", std::ios::binary) << RawHeader(2, 1) << std::string(8, '\x10');
  std::string problem;
  EXPECT_EQ(LoadRawImage((dir.Path() / "whole.rgba").string(), &problem).pixels.size(), 2u);
  EXPECT_TRUE(LoadRawImage((dir.Path() / "missing.rgba").string(), &problem).pixels.empty());
  EXPECT_TRUE(problem.empty()) << problem;
}

// The software renderer reads the atlas's baked levels first and the raw atlas when they are
// damaged; either way a damaged file is one line, and only with both gone are the faces painted.
TEST(DamagedAssets, ADamagedFaceAtlasGivesOneLineAndThePaintedFaces) {
  const std::string hugeHeader = RawHeader(16384, 16384) + std::string(4096, '\x7f');
  struct Case {
    const char* what;
    bool levelsDamaged;
    bool rawDamaged;
    std::vector<std::string> named;  // what the one error line names
    bool painted;
  };
  const Case cases[] = {
      {"the baked levels damaged", true, false, {"faces.mips is damaged"}, false},
      {"the raw atlas damaged", false, true, {}, false},
      {"both damaged", true, true, {"faces.mips is damaged", "faces.rgba is damaged"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AssetCopy assets;
    if (c.levelsDamaged) assets.Write("faces.mips", "TSMP" + hugeHeader.substr(4));
    if (c.rawDamaged) assets.Write("faces.rgba", hugeHeader);
    ScopedLogCapture log;
    const bool measured = ResetPeak();
    const long before = PeakKb();
    BackendOptions options;
    options.headless = true;
    options.width = 200;
    options.height = 100;
    auto backend = CreateBackend(options);
    ASSERT_NE(backend, nullptr);
    const auto errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), c.named.empty() ? 0u : 1u);
    for (const std::string& name : c.named) EXPECT_NE(errors[0].find(name), std::string::npos) << errors[0];
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << "one line in all";
    const Sprite* face = backend->Sprites().TryFind(FaceSpriteName(1));
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->pixelsPerUnit == FacePixelsPerUnit, c.painted) << "painted faces only when neither file serves";
    if (measured && before > 0) {
      EXPECT_LT(PeakKb() - before, 256 * 1024) << "no gigabyte for a damaged header";
    }
  }
}

// A raw atlas cut short on disk after the game opened it: the sprites it can no longer read are
// left out, with one line for the file, and drawing goes on.
TEST(DamagedAssets, AnAtlasCutShortWhileTheGamePlaysLeavesItsSpritesOutWithOneLine) {
  TempDir dir;
  const fs::path file = dir.Path() / "art.rgba";
  ASSERT_TRUE(SaveRawImage(Image{64, 64, std::vector<uint32_t>(64 * 64, 0xFF3060F0u)}, file.string()));
  SoftwareRenderer renderer(40, 40, AssetPath("fonts"));
  ASSERT_TRUE(renderer.Ok());
  const TextureId atlas = renderer.Adopt(RawImageFile::Open(file.string()));
  ASSERT_NE(atlas, 0);
  fs::resize_file(file, 100);
  ScopedLogCapture log;
  for (const RectInt rect : {RectInt{0, 0, 32, 32}, RectInt{32, 32, 32, 32}}) {
    Sprite sprite;
    sprite.texture = atlas;
    sprite.rect = rect;
    sprite.pixelsPerUnit = 1;
    for (int frame = 0; frame < 2; ++frame) {
      renderer.BeginFrame(Color::black);
      renderer.DrawSprite(sprite, Affine2D::TRS({20, 20}, 0, {1, 1}));
      renderer.EndFrame();
    }
  }
  const auto errors = log.Texts(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("art.rgba"), std::string::npos) << errors[0];
  const Image frame = renderer.ReadPixels();
  ASSERT_FALSE(frame.pixels.empty());
  EXPECT_EQ(frame.pixels[20 * 40 + 20], 0xFF000000u) << "nothing drawn where the sprite was";
}

// A clip cut short on disk while the game plays it: the game plays on, silent where the file
// lost its samples.
TEST(DamagedAssets, AClipTruncatedAfterLoadingPlaysOnWithoutABusError) {
  AssetCopy assets;
  fs::create_directories(fs::path(AssetFolder()) / "sounds");
  const fs::path clip = assets.Write("sounds/long.wav", Wave(SdlAudio::SampleRate));  // one second
  // The clip is played in a child process, so a bus error is seen as the child's death.
  const pid_t pid = fork();
  if (pid == 0) {
    SdlAudio audio(true);
    const ClipId id = audio.LoadClip("long");
    if (id == 0) _exit(3);
    fs::resize_file(clip, 64);  // cut short, as a build rewriting the clips in place would
    audio.PlayMusic(id, true);
    for (int i = 0; i < 5; ++i) audio.PlayOneShot(id);
    std::this_thread::sleep_for(400ms);  // the device thread mixes the whole clip meanwhile
    _exit(audio.ClipLength(id) > 0.9f ? 0 : 4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "the player died with signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The page starts the game before its sounds have downloaded: each clip is an empty file until
// it arrives, then read again under the id the game already holds, and music asked for while
// the clip was empty starts once it is there.
TEST(DamagedAssets, AClipThatArrivesAfterStartIsReadAgainUnderItsId) {
  AssetCopy assets;
  fs::create_directories(fs::path(AssetFolder()) / "sounds");
  assets.Write("sounds/late.wav", Wave(0));
  SdlAudio audio(true);
  ScopedLogCapture log;
  const ClipId id = audio.LoadClip("late");
  ASSERT_NE(id, 0);
  EXPECT_EQ(audio.ClipLength(id), 0.0f);
  audio.PlayMusic(id, true);
  assets.Write("sounds/late.wav", Wave(SdlAudio::SampleRate / 2));
  EXPECT_EQ(audio.ReloadClip("late"), id);
  EXPECT_FLOAT_EQ(audio.ClipLength(id), 0.5f);
  EXPECT_EQ(audio.MusicClip(), id);
  EXPECT_TRUE(audio.IsMusicPlaying()) << "the looped music starts with the clip that arrived";
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);

  // A name that failed at start gets an id once its file is there; one still missing keeps its
  // answer and says so once.
  EXPECT_EQ(audio.LoadClip("later"), 0);
  EXPECT_EQ(audio.ReloadClip("later"), 0);
  assets.Write("sounds/later.wav", Wave(100));
  const ClipId later = audio.ReloadClip("later");
  EXPECT_NE(later, 0);
  EXPECT_NE(later, id);
  EXPECT_EQ(audio.LoadClip("later"), later);
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

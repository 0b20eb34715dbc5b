// The screenshot run on the headless back-end: one PNG per device at that device's pixel size,
// showing the frame drawn at that size; names made safe or refused, and the game left as it was
// found when a run ends or is cut short.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "core/Clock.h"
#include "device/Screenshoter.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Time.h"
#include "platform/gfx/Backend.h"
#include "platform/sdl/SdlImage.h"
#include "support/TestHarness.h"

namespace {

namespace fs = std::filesystem;

// The single-digit hour, minute and second make the zero padding visible: 6, 5, 4 must read 060504
// in a file name.
const DateTime ChristmasMorning = DateTime::FromParts(2026, 12, 25, 6, 5, 4, 0, 60);

// Window and harness start at the same 540 x 960, the size the tests expect back after a run. The
// camera's background is what a picture shows where nothing else is drawn.
std::unique_ptr<TestHarness> Headless() {
  BackendOptions options;
  options.headless = true;
  options.width = 540;
  options.height = 960;
  options.proceduralSprites = false;
  options.faceAtlas = false;
  TestHarness::Options harness;
  harness.width = 540;
  harness.height = 960;
  auto h = std::make_unique<TestHarness>(CreateBackend(options), harness);
  GameObject::Create("Main Camera")->AddComponent<Camera>()->backgroundColor = Color{0.2f, 0.3f, 0.5f, 1};
  return h;
}

// Clears what an earlier run left, so the file counts below see this run's pictures alone. The
// folder itself is not made here: a screenshot run has to create it.
fs::path Folder(const char* name) {
  fs::path folder = fs::path(TESSERA_TEST_OUTPUT) / name;
  fs::remove_all(folder);
  return folder;
}

// Leaves the resolutions alone. The first step after this fills in the default list, unless the
// test has set its own by then, so step once before calling Shot.
Screenshoter* MakeShooter(const fs::path& folder) {
  auto* shooter = GameObject::Create("Screenshoter")->AddComponent<Screenshoter>();
  shooter->path = folder.string();
  return shooter;
}

TEST(ScreenshoterTest, FileNamesAreSafeOrRefused) {
  // No harness runs here, so the test needs its own capture to count the error lines.
  ScopedLogCapture log;
  // resolution name, file name (empty: refused)
  const std::pair<const char*, const char*> cases[] = {
      {"iPhone X", "iPhone X Screenshot 2026-12-25 060504.png"},
      {"iPhone XR ", "iPhone XR Screenshot 2026-12-25 060504.png"},
      {"iPhone 8+", "iPhone 8+ Screenshot 2026-12-25 060504.png"},
      {"Tab: 10\"", "Tab_ 10_ Screenshot 2026-12-25 060504.png"},
      {"../../etc/x", ""},
      {"phones/tall", ""},
      {"C:\\shots", ""},
      {"a..b", ""},
      {"   ", ""},
  };
  // Counts refusals to match them with logged errors: the five refused names must log one line
  // each, and the four accepted ones none. A colon or a quote is replaced by an underscore, while
  // a slash, a backslash, a double dot or a blank name refuses the whole name.
  size_t refused = 0;
  for (const auto& [name, file] : cases) {
    const std::optional<std::string> made = Screenshoter::FileName(name, ChristmasMorning);
    EXPECT_EQ(made.value_or(""), file) << name;
    if (!made) ++refused;
  }
  EXPECT_EQ(log.Count(LogLevel::Error), refused);
  // The first of the year and a leap day read as such.
  EXPECT_EQ(Screenshoter::FileName("HD", DateTime::FromParts(2024, 2, 29, 23, 59, 58, 0, 0)),
            "HD Screenshot 2024-02-29 235958.png");
  EXPECT_EQ(Screenshoter::FileName("HD", DateTime::FromParts(2027, 1, 1, 0, 0, 0, 0, 0)),
            "HD Screenshot 2027-01-01 000000.png");
}

TEST(ScreenshoterTest, ElevenDevicesElevenPicturesEachAtItsSize) {
  // File names carry the clock's time. Holding it at ChristmasMorning lets the test rebuild the
  // expected names after the run.
  TestClock clock(ChristmasMorning);
  ScopedClock useClock(clock);
  auto h = Headless();
  // A red square at the middle of the view, so each picture has something to show.
  Image red;
  red.width = red.height = 8;
  // 64 pixels fill the 8 x 8 image. Red sits in the lowest byte and alpha in the highest, so this
  // is opaque red.
  red.pixels.assign(64, 0xFF0000FFu);
  Sprite square;
  square.name = "Marker";
  square.texture = h->backend()->Renderer().CreateTexture(red);
  square.rect = {0, 0, 8, 8};
  auto* marker = GameObject::Create("Marker")->AddComponent<SpriteRenderer>();
  marker->transform->SetLocalScale({20, 20, 1});
  marker->SetSprite(&square);
  const fs::path folder = Folder("eleven");
  Screenshoter* shooter = MakeShooter(folder);
  bool finished = false;
  shooter->onFinished = [&] { finished = true; };
  h->Step();  // Start: the default list
  ASSERT_EQ(shooter->resolutions.size(), 11u);
  // A scale other than 1 shows that the run puts back the value it found and doesn't just reset to
  // 1.
  Time::timeScale = 0.75f;

  shooter->Shot();
  // Read after Shot, which stops game time; the run itself has to advance on real time.
  const double paused = Time::time;
  int frames = 0;
  // The cap of 2000 frames ends the loop if the run never finishes.
  while (shooter->Running() && frames++ < 2000) {
    h->Step();
    // The step that ends the run also restores the time scale, so game time is compared only while
    // the run is still going.
    if (shooter->Running()) {
      EXPECT_EQ(Time::time, paused) << "game time moves during the run";
    }
  }
  ASSERT_TRUE(finished);
  EXPECT_EQ(Time::timeScale, 0.75f);
  EXPECT_EQ(h->engine().ScreenWidth(), 540);
  EXPECT_EQ(h->engine().ScreenHeight(), 960);
  // About half a second of real time per shot.
  EXPECT_GE(frames, 11 * 30);
  // At 60 frames a second half a second is 30 frames, which leaves up to 6 more per device for
  // resizing and saving: 330 to 396 frames in total.
  EXPECT_LE(frames, 11 * 36);

  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  EXPECT_EQ(names.size(), 11u);
  for (const Screenshoter::Resolution& device : Screenshoter::DefaultResolutions) {
    const std::string file = Screenshoter::FileName(device.name, ChristmasMorning).value();
    SCOPED_TRACE(file);
    ASSERT_TRUE(names.count(file));
    const Image picture = LoadPng((folder / file).string());
    ASSERT_EQ(picture.width, device.width);
    ASSERT_EQ(picture.height, device.height);
    // The frame at that size: the marker in the middle, the camera's background at a corner.
    const auto at = [&](int x, int y) {
      // Rows are stored one after another, so pixel (x, y) is at y * width + x. Alpha is forced to
      // opaque, which keeps it out of the comparison.
      return picture.pixels[static_cast<size_t>(y * picture.width + x)] | 0xFF000000u;
    };
    EXPECT_EQ(at(device.width / 2, device.height / 2), 0xFF0000FFu);
    // The background 0.2, 0.3, 0.5 becomes the bytes 33, 4D, 80 in hex, with red lowest.
    EXPECT_EQ(at(1, 1), 0xFF804D33u);
  }
  EXPECT_EQ(h->log().Texts(LogLevel::Info).front(), "Capture 1/11 iPhone 4");
}

TEST(ScreenshoterTest, LandscapeSwapsEachSizeAndUnsafeNamesAreSkipped) {
  TestClock clock(ChristmasMorning);
  ScopedClock useClock(clock);
  auto h = Headless();
  const fs::path folder = Folder("landscape");
  Screenshoter* shooter = MakeShooter(folder);
  shooter->landscape = true;
  // The unsafe name comes first, so the second entry also proves that a refused one doesn't end
  // the run. Landscape turns 320 x 640 into 640 x 320.
  shooter->resolutions = {{"../outside", 300, 200}, {"Phone", 320, 640}};
  h->Step();
  shooter->Shot();
  for (int i = 0; i < 200 && shooter->Running(); ++i) h->Step();
  EXPECT_FALSE(shooter->Running());
  EXPECT_EQ(h->log().Count(LogLevel::Error), 1u);
  EXPECT_FALSE(fs::exists(folder.parent_path() / "outside Screenshot 2026-12-25 060504.png"));
  ASSERT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
  const Image picture = LoadPng((folder / "Phone Screenshot 2026-12-25 060504.png").string());
  EXPECT_EQ(picture.width, 640);
  EXPECT_EQ(picture.height, 320);
}

TEST(ScreenshoterTest, AnInterruptedRunGivesTheGameBack) {
  auto h = Headless();
  // interrupted by: disabling the component, destroying its object
  for (const bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "destroyed" : "disabled");
    Screenshoter* shooter = MakeShooter(Folder(destroy ? "destroyed" : "disabled"));
    h->Step();
    Time::timeScale = 1;
    shooter->Shot();
    // A shot takes 30 to 36 frames, so frame 40 falls in the second device, whose width is the 640
    // checked below.
    h->Step(40);  // into the second device
    ASSERT_TRUE(shooter->Running());
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_EQ(h->engine().ScreenWidth(), 640);
    if (destroy) {
      Object::Destroy(shooter->gameObject);
    } else {
      shooter->SetEnabled(false);
    }
    // The checks come after a step in both cases, once the disabling or the destruction has been
    // through a frame.
    h->Step();
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_EQ(h->engine().ScreenWidth(), 540);
    EXPECT_EQ(h->engine().ScreenHeight(), 960);
    const double before = Time::time;
    h->Step();
    EXPECT_GT(Time::time, before) << "the game runs again";
  }
}

TEST(ScreenshoterTest, WithoutAFolderNothingIsTaken) {
  auto h = Headless();
  Screenshoter* shooter = MakeShooter({});
  h->Step();
  shooter->Shot();
  EXPECT_FALSE(shooter->Running());
  EXPECT_EQ(h->log().Texts(LogLevel::Error), std::vector<std::string>{"Select Path "});

  // A folder that cannot be made: a file stands where it should go.
  const fs::path blocked = Folder("blocked");
  // The parent must exist, or the blocking file could not be written.
  fs::create_directories(blocked.parent_path());
  { std::ofstream(blocked.string()) << "x"; }
  shooter->path = (blocked / "shots").string();
  // The same component is started again, so a refused run must not keep it from trying once more.
  shooter->Shot();
  EXPECT_FALSE(shooter->Running());
  EXPECT_EQ(h->log().Texts(LogLevel::Error).back(), "Invalid Path ");
}

}  // namespace

// The game's command line: the device options read as given, bad values stop the start with one line.
#include <gtest/gtest.h>

#include <vector>

#include "app/AppOptions.h"

namespace {

std::optional<AppOptions> Parse(std::vector<const char*> args, std::string& error) {
  args.insert(args.begin(), "tessera");
  return AppOptions::Parse(static_cast<int>(args.size()), args.data(), error);
}

TEST(AppOptionsTest, DeviceOptions) {
  std::string error;
  const std::optional<AppOptions> o = Parse(
      {"--headless", "--safe-area", "88,68", "--fps", "--log-overlay", "--device-shots", "shots", "--lang", "pt-BR"},
      error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->safeTop, 88);
  EXPECT_EQ(o->safeBottom, 68);
  EXPECT_TRUE(o->fps);
  EXPECT_TRUE(o->logOverlay);
  EXPECT_EQ(o->deviceShotsDir, "shots");
  EXPECT_EQ(o->lang, "pt-BR");

  const std::optional<AppOptions> plain = Parse({}, error);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->safeTop + plain->safeBottom, 0);
  EXPECT_FALSE(plain->fps || plain->logOverlay);
  EXPECT_TRUE(plain->deviceShotsDir.empty());
  EXPECT_TRUE(plain->lang.empty()) << "the stored or the device's language";
}

TEST(AppOptionsTest, BadDeviceValuesAreRefused) {
  // arguments, what the error line starts with
  const std::pair<std::vector<const char*>, const char*> cases[] = {
      {{"--safe-area", "88"}, "--safe-area needs TOP,BOTTOM"},
      {{"--safe-area", "-4,10"}, "--safe-area needs TOP,BOTTOM"},
      {{"--safe-area", "10,2000"}, "--safe-area needs TOP,BOTTOM"},
      {{"--safe-area", "a,b"}, "--safe-area needs TOP,BOTTOM"},
      {{"--safe-area"}, "--safe-area needs a value"},
      {{"--device-shots"}, "--device-shots needs a value"},
      {{"--device-shots", ""}, "--device-shots needs a folder"},
      {{"--lang", "xx"}, "--lang needs one of en, es, pt-BR, fr, de, it, ru, tr"},
      {{"--lang", "pt-br"}, "--lang needs one of"},
      {{"--lang", "DE"}, "--lang needs one of"},
      {{"--lang"}, "--lang needs a value"},
  };
  for (const auto& [args, message] : cases) {
    std::string error;
    EXPECT_FALSE(Parse(args, error)) << args.front();
    EXPECT_EQ(error.rfind(message, 0), 0u) << error;
  }
}

}  // namespace

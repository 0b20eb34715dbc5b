// Where the data directory is: the command-line option, then the environment, then the home.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "core/DataDir.h"
#include "core/Debug.h"

namespace {

// Sets or clears the three variables for one test and restores them afterwards.
class DataDirEnv : public ::testing::Test {
 protected:
  void SetUp() override {
    // An unset variable is saved as nullopt and an empty one as "", so TearDown can put back
    // exactly the state it found.
    for (const char* name : names) {
      const char* value = getenv(name);
      saved.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }
    DataDir::SetOverride(std::nullopt);
  }
  void TearDown() override {
    for (size_t i = 0; i < names.size(); ++i) Put(names[i], saved[i]);
    DataDir::SetOverride(std::nullopt);
  }
  // nullopt removes the variable while an empty string leaves it set but empty; ResolutionOrder
  // needs both states, and the 1 makes setenv replace an existing value.
  static void Put(const char* name, const std::optional<std::string>& value) {
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }

  const std::vector<const char*> names = {"TESSERA_DATA_DIR", "XDG_DATA_HOME", "HOME"};
  std::vector<std::optional<std::string>> saved;
};

}  // namespace

TEST_F(DataDirEnv, ResolutionOrder) {
  struct Case {
    std::optional<std::string> env, xdg, home;
    std::string expected;
  };
  //       TESSERA_DATA_DIR   XDG_DATA_HOME   HOME        expected
  const Case cases[] = {
      {"/d/env", "/x", "/h", "/d/env"},
      {std::nullopt, "/x", "/h", "/x/tessera"},
      {"", "/x", "/h", "/x/tessera"},
      {std::nullopt, std::nullopt, "/h", "/h/.local/share/tessera"},
      {std::nullopt, "", "/h", "/h/.local/share/tessera"},
  };
  // Each row writes all three variables, so nothing carries over from the row before.
  for (const auto& c : cases) {
    Put("TESSERA_DATA_DIR", c.env);
    Put("XDG_DATA_HOME", c.xdg);
    Put("HOME", c.home);
    EXPECT_EQ(DataDir::Resolve().string(), c.expected);
  }
}

TEST_F(DataDirEnv, CommandLineOptionWinsOverTheEnvironment) {
  // This stays set for the whole test, so the paths expected below can only come from the option.
  setenv("TESSERA_DATA_DIR", "/d/env", 1);
  const char* separate[] = {"tessera", "--headless", "--data-dir", "/d/arg"};
  EXPECT_TRUE(DataDir::ParseArgs(4, separate));
  EXPECT_EQ(DataDir::Resolve().string(), "/d/arg");

  const char* joined[] = {"tessera", "--data-dir=/d/joined"};
  EXPECT_TRUE(DataDir::ParseArgs(2, joined));
  EXPECT_EQ(DataDir::Resolve().string(), "/d/joined");

  // Arguments without the option return false and leave the earlier override in place.
  const char* none[] = {"tessera", "--headless"};
  EXPECT_FALSE(DataDir::ParseArgs(2, none));
  EXPECT_EQ(DataDir::Resolve().string(), "/d/joined");

  // An option with no value still counts as found, so the result is true, but it logs one error
  // and the override stays /d/joined.
  ScopedLogCapture log;
  const char* dangling[] = {"tessera", "--data-dir"};
  EXPECT_TRUE(DataDir::ParseArgs(2, dangling));
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_EQ(DataDir::Resolve().string(), "/d/joined");
}

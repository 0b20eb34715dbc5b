// The plain singleton, the random source's ranges and reproducibility, and log formatting.
#include <gtest/gtest.h>

#include <set>

#include "core/Debug.h"
#include "core/Random.h"
#include "core/Singleton.h"

namespace {

class Counter : public Singleton<Counter> {
 public:
  static inline int initializeCalls = 0;
  bool Initialized() const { return initialized; }

 protected:
  void Initialize() override {
    Singleton<Counter>::Initialize();
    ++initializeCalls;
  }
};

TEST(SingletonTest, CreatedOnFirstRequestAndInitializedOnce) {
  EXPECT_EQ(Counter::initializeCalls, 0);
  Counter& first = Counter::Instance();
  Counter& second = Counter::Instance();
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(Counter::initializeCalls, 1);
  EXPECT_TRUE(first.Initialized());
}

TEST(RandomTest, IntegerRangeIsHalfOpenAndCoversEveryValue) {
  Random::InitState(1);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = Random::Range(40, 90);
    ASSERT_GE(v, 40);
    ASSERT_LT(v, 90);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 50u);
  EXPECT_EQ(Random::Range(5, 5), 5);  // empty range answers its start
  EXPECT_EQ(Random::Range(1, 2), 1);
  EXPECT_GE(Random::Range(INT32_MIN, INT32_MAX), INT32_MIN);  // no overflow on the widest range
}

TEST(RandomTest, GoldenSequenceForASeed) {
  // Saved seeds and the generator's golden board depend on this sequence: a change shows here first.
  Random::InitState(42);
  const RandomState start = Random::GetState();
  const uint32_t expected[] = {0xb367a6dau, 0x57ce9f0fu, 0x4775c178u, 0xd0896df6u, 0x599a444cu, 0xa4568876u};
  for (uint32_t word : expected) EXPECT_EQ(Random::Next(), word);
  // Each mixed word of the counter is handed out as two draws, low half first.
  const uint64_t first = RandomState::Mix(start.counter + RandomState::Step);
  EXPECT_EQ(static_cast<uint32_t>(first), expected[0]);
  EXPECT_EQ(static_cast<uint32_t>(first >> 32), expected[1]);
  Random::InitState(42);
  for (int value : {70, 34, 27, 81, 35, 64}) EXPECT_EQ(Random::Range(0, 100), value);
}

TEST(RandomTest, SameSeedSameSequence) {
  Random::InitState(42);
  std::vector<int> a;
  for (int i = 0; i < 8; ++i) a.push_back(Random::Range(0, 1000));
  Random::InitState(42);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Random::Range(0, 1000), a[static_cast<size_t>(i)]);
  for (int i = 0; i < 1000; ++i) {
    const float f = Random::Value();
    ASSERT_GE(f, 0.0f);
    ASSERT_LT(f, 1.0f);
  }
}

TEST(DebugTest, FormatFillsNumberedPlaceholders) {
  EXPECT_EQ(Debug::Format("[{0}] Wrong resources path: {1}!", {"Foo", "Prefabs/Foo/Foo"}),
            "[Foo] Wrong resources path: Prefabs/Foo/Foo!");
  EXPECT_EQ(Debug::Format("{1}{0}{2}", {"a", "b"}), "ba{2}");  // a missing argument stays visible
  EXPECT_EQ(Debug::Format("{x} {", {"a"}), "{x} {");
}

TEST(DebugTest, CaptureSeesLevelsAndRestoresSink) {
  ScopedLogCapture outer;
  {
    ScopedLogCapture inner;
    Debug::LogWarning("careful");
    Debug::LogError("broken");
    EXPECT_EQ(inner.Texts(LogLevel::Warning), std::vector<std::string>{"careful"});
    EXPECT_EQ(inner.Count(LogLevel::Error), 1u);
  }
  Debug::Log("after");
  EXPECT_EQ(outer.Lines().size(), 1u);
}

}  // namespace

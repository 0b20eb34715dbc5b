// Tweens: end values and the frame they complete in (scaled, paused, unscaled, delayed, looped),
// eases, shakes returning home, fades, and tweens dying with their target.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/Random.h"
#include "platform/engine/SpriteRenderer.h"
#include "support/TestHarness.h"

namespace {

// Runs tweens on one tile and steps the engine frame by frame, comparing values and end frames
// with sums worked out at 60 frames a second. The fixture seeds the random generator and creates
// the tile before each test, and FramesUntilDone turns a tween's lifetime into a frame count. Time
// scale is shared static state read as frames advance, so tests set it before the steps it should
// affect. Shake tests also depend on the seed, since two runs can be compared only if they draw
// the same numbers.
class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Random::InitState(7);
    t = GameObject::Create("tile")->transform;
  }
  // Steps until the tween is over; answers the number of frames it took (0: still running after limit).
  int FramesUntilDone(Tween tween, int limit = 1000) {
    // Steps before it looks, so the smallest answer for a finished tween is 1, even with zero
    // duration, and 0 is free to mean that the limit was reached.
    for (int i = 1; i <= limit; ++i) {
      h.Step();
      if (!tween.IsActive()) return i;
    }
    return 0;
  }
  TestHarness h;
  // Owned by the engine; it must not be used after a test has destroyed the tile and stepped.
  Transform* t = nullptr;
};

TEST_F(TweenTest, CompletesOnTheFrameItsTimeRunsOutWithTheEndValue) {
  //  duration  delay  time scale  unscaled  frames (60 fps)
  struct Row {
    float duration, delay, scale;
    bool unscaled;
    int frames;
  };
  // Scaled rows take (delay + duration) / scale x 60 frames: 0.5 s with 0.1 s delay is 36, and 0.5
  // s at scale 2 is 15. The unscaled row ignores the scale of 0 and takes 30.
  const Row rows[] = {
      {0.5f, 0, 1, false, 30},    {0.15f, 0, 1, false, 9}, {0.5f, 0.1f, 1, false, 36}, {0.5f, 0, 2, false, 15},
      {0.5f, 0, 0.5f, false, 60}, {0.5f, 0, 0, true, 30},  // real time runs while the game is paused
      {0, 0, 1, false, 1},
  };
  for (const Row& r : rows) {
    Time::timeScale = r.scale;
    // The row before left the tile at the target; without this the next tween would start at its
    // end and the value check would prove nothing.
    t->SetLocalPosition({0, 0, 0});
    int completions = 0;
    Tween tween = t->DOLocalMove({3, -2, 1}, r.duration).SetDelay(r.delay).SetUpdate(r.unscaled).OnComplete([&] {
      ++completions;
    });
    EXPECT_EQ(FramesUntilDone(tween), r.frames) << r.duration << " " << r.delay << " " << r.scale;
    EXPECT_EQ(t->LocalPosition(), Vector3(3, -2, 1));
    EXPECT_EQ(completions, 1);
  }
  Time::timeScale = 0;
  Tween paused = t->DOScale(2, 0.1f);
  // 100 frames are about 1.7 s of real time, far beyond the 0.1 s duration, yet the scale must not
  // have moved.
  h.Step(100);
  EXPECT_TRUE(paused.IsActive()) << "scaled tweens hold at time scale 0";
  EXPECT_EQ(t->LocalScale(), Vector3(1, 1, 1));
}

TEST_F(TweenTest, EasesShapeTheWayButNotTheEnds) {
  for (Ease e : {Ease::Unset, Ease::Linear, Ease::OutQuad, Ease::OutBack, Ease::InBack, Ease::OutQuint, Ease::InOutSine,
                 Ease::OutBounce, Ease::OutElastic}) {
    EXPECT_FLOAT_EQ(Evaluate(e, 0), 0);
    EXPECT_FLOAT_EQ(Evaluate(e, 1), 1);
  }
  // OutQuad is 1 - (1 - x)^2, which gives 0.75 at the midpoint.
  EXPECT_FLOAT_EQ(Evaluate(Ease::Unset, 0.5f), 0.75f) << "the default is OutQuad";
  EXPECT_NEAR(Evaluate(Ease::OutQuint, 0.5f), 1 - std::pow(0.5f, 5.0f), 1e-6f);
  EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f) << "back out overshoots";
  EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f) << "back in anticipates";

  t->DOLocalMoveX(10, 1).SetEase(Ease::Linear);
  h.Step(15);
  EXPECT_NEAR(t->LocalPosition().x, 2.5f, 1e-4f);
}

TEST_F(TweenTest, LoopsRestartOrYoyo) {
  int done = 0;
  Tween yoyo = t->DOLocalMoveX(1, 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++done; });
  // Each pass takes 30 frames, so frame 45 is 15 frames into the return, and 15 more end the tween
  // at its start value. Completion counts once for the whole tween, not once per loop.
  h.Step(45);
  EXPECT_NEAR(t->LocalPosition().x, 0.5f, 1e-4f) << "halfway back";
  EXPECT_EQ(FramesUntilDone(yoyo), 15);
  EXPECT_EQ(t->LocalPosition().x, 0);
  EXPECT_EQ(done, 1);

  Tween endless = t->DOLocalMoveY(1, 0.5f).SetEase(Ease::Linear).SetLoops(-1);
  // A loop count of -1 runs without end: 225 frames are seven full passes and half of the eighth,
  // which puts y at 0.5.
  h.Step(30 * 7 + 15);
  EXPECT_TRUE(endless.IsActive());
  EXPECT_NEAR(t->LocalPosition().y, 0.5f, 1e-4f);
  endless.Kill();
  EXPECT_FALSE(endless.IsActive());
  h.Step();
  EXPECT_NEAR(t->LocalPosition().y, 0.5f, 1e-4f) << "a killed tween stays where it was";
}

TEST_F(TweenTest, ShakesEndWhereTheyStarted) {
  t->SetLocalEulerAngles({0, 0, 10});
  t->SetLocalScale({0.35f, 0.35f, 0.35f});
  Tween rot = t->DOShakeRotation(0.5f, 90, 10, 90, true);
  Tween scale = t->DOShakeScale(0.2f, 0.1f, 3, 90, true);
  float maxSwing = 0;
  // One frame more than the longer shake's 30, so both are over when the loop ends.
  for (int i = 0; i < 31; ++i) {
    h.Step();
    float z = t->LocalEulerAngles().z;
    // Angles are read as 0 to 360, so a swing to -20 shows as 340; taking off 360 gives a distance
    // of 30 from the start at 10 instead of 330.
    if (z > 180) z -= 360;
    maxSwing = std::max(maxSwing, std::abs(z - 10));
  }
  EXPECT_FALSE(rot.IsActive());
  EXPECT_FALSE(scale.IsActive());
  EXPECT_GT(maxSwing, 5.0f) << "it did shake";
  EXPECT_LE(maxSwing, 90.0f);
  EXPECT_NEAR(t->LocalEulerAngles().z, 10, 1e-3f);
  EXPECT_EQ(t->LocalScale(), Vector3(0.35f, 0.35f, 0.35f));
}

// A shake at thirty moves a second on a sixty-frame loop: the same path as at every frame, taken
// at every other frame (a step's value is the full shake's of that frame or the next; the frames
// between leave it alone, so nothing asks for a draw), moving from its first frame and over in
// the same frame at the same place.
TEST_F(TweenTest, AFrameRateMovesTheValueOnlyAtItsSteps) {
  std::vector<float> full, stepped;
  std::vector<bool> dirty;
  for (const float rate : {0.0f, 30.0f}) {
    // Both passes need the same seed and the same starting angle, or the two shakes would follow
    // different paths.
    Random::InitState(11);
    t->SetLocalEulerAngles({0, 0, 0});
    Tween shake = t->DOShakeRotation(0.5f, 90, 10, 90, true).SetFrameRate(rate);
    for (int i = 0; i < 40 && shake.IsActive(); ++i) {
      // Cleared before each step, so the flag read afterwards tells about that frame alone.
      Engine::visualDirty = false;
      h.Step();
      (rate > 0 ? stepped : full).push_back(t->LocalEulerAngles().z);
      if (rate > 0) dirty.push_back(Engine::visualDirty);
    }
    EXPECT_FALSE(shake.IsActive()) << rate;
  }
  // Has to stop the test on a mismatch, because the loop below indexes full by positions in
  // stepped.
  ASSERT_EQ(full.size(), stepped.size()) << "over in the same frame";
  EXPECT_NE(stepped.front(), 0.0f) << "it moves in its first frame";
  EXPECT_NEAR(stepped.back(), full.back(), 1e-4f);
  // Leaves out the last frame: the shake goes home there whatever its turn in the rhythm, and
  // full[i + 1] would read past the end.
  for (size_t i = 0; i + 1 < stepped.size(); ++i) {
    const bool moved = i == 0 || stepped[i] != stepped[i - 1];
    EXPECT_EQ(moved, i % 2 == 0) << "frame " << i << ": a move every other frame";
    EXPECT_EQ(dirty[i], moved) << "frame " << i << ": a draw only for a move";
    // A value is held for two frames. One equal to full[1] matches as full[i + 1] in frame 0 and
    // as full[i] in frame 1.
    EXPECT_TRUE(std::abs(stepped[i] - full[i]) < 1e-3f || std::abs(stepped[i] - full[i + 1]) < 1e-3f)
        << "frame " << i << ": " << stepped[i] << " off the path";
  }
}

TEST_F(TweenTest, TweensDieWithTheirTarget) {
  GameObject* go = t->gameObject;
  auto* renderer = go->AddComponent<SpriteRenderer>();
  int completions = 0;
  Tween move = t->DOLocalMove({5, 5, 0}, 1).OnComplete([&] { ++completions; });
  Tween fade = renderer->DOFade(0, 1).OnComplete([&] { ++completions; });
  Tween shake = t->DOShakeRotation(1).SetLoops(-1);
  h.Step(10);
  Object::Destroy(go);
  // Well past the 1 s durations, so a tween that had outlived its target would have completed and
  // been counted.
  h.Step(100);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(fade.IsActive());
  EXPECT_FALSE(shake.IsActive());
  EXPECT_EQ(completions, 0) << "a tween killed with its target does not complete";
  EXPECT_EQ(DOTween::TotalPlayingTweens(), 0);
}

TEST_F(TweenTest, FadesValuesAndKillByTarget) {
  auto* renderer = t->gameObject->AddComponent<SpriteRenderer>();
  renderer->SetColor({1, 0.5f, 0.25f, 1});
  renderer->DOFade(0, 0.5f);
  h.Step(30);
  EXPECT_EQ(renderer->color(), Color(1, 0.5f, 0.25f, 0)) << "a fade changes alpha only";

  float wheel = -1;
  Time::timeScale = 0;
  // Runs on unscaled time, so it moves although the scale is 0. After 150 of its 300 frames
  // OutQuint stands at 1 - 0.5^5 = 0.96875.
  Tween spin = DOVirtual::Float(0, 1, 5, [&](float v) { wheel = v; }).SetEase(Ease::OutQuint).SetUpdate(true);
  h.Step(150);
  EXPECT_NEAR(wheel, 1 - std::pow(0.5f, 5.0f), 1e-4f);
  h.Step(150);
  EXPECT_FALSE(spin.IsActive());
  EXPECT_EQ(wheel, 1);
  // The tween and the delayed call below use scaled time and would never advance at 0.
  Time::timeScale = 1;

  Color c = Color::white;
  DOTween::To([&] { return c; }, [&](Color v) { c = v; }, Color::black, 0.1f);
  h.Step(6);
  EXPECT_EQ(c, Color::black);

  bool called = false;
  DOVirtual::DelayedCall(0.5f, [&] { called = true; });
  // 0.5 s is 30 frames: nothing may happen through the 29th, and the next one makes the call.
  h.Step(29);
  EXPECT_FALSE(called);
  h.Step();
  EXPECT_TRUE(called);

  t->SetLocalScale({1, 1, 1});
  t->DOScale(0.5f, 1);
  t->DOLocalMove({1, 1, 1}, 1);
  // The answer counts the tweens ended on this target, the scale and the move; the fade ran on the
  // renderer and finished earlier.
  EXPECT_EQ(t->DOKill(true), 2);
  EXPECT_EQ(t->LocalScale(), Vector3(0.5f, 0.5f, 0.5f)) << "kill with completion jumps to the end";

  h.log().Clear();
  GameObject* plain = GameObject::Create("plain");
  // The object has no renderer to fade, so the call logs one error and answers an inactive tween
  // that can still be queried.
  EXPECT_FALSE(DOFade(plain->transform, 0, 1).IsActive());
  EXPECT_EQ(h.log().Count(LogLevel::Error), 1u);
}

}  // namespace

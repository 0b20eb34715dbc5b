// The store across processes: a second process on the same directory sees every value, and a
// writer killed with SIGKILL at random moments loses nothing it had reported as written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <random>
#include <thread>

#include "platform/prefs/PlayerPrefs.h"
#include "support/TempDir.h"

namespace {

// Runs body in a forked child and answers its exit code (-1 when it did not exit normally).
template <class Body>
int InChild(Body body) {
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(PrefsProcess, ASecondProcessSeesEveryValueAndItsWritesComeBack) {
  TempDir dir;
  auto store = PrefsStore::Open(dir.Path());
  store->SetInt("CURRENT_LEVEL", 41);
  store->SetFloat("volume", 0.75f);
  store->SetString("CURRENT_BOARD", "{\"CountLimit\":7}");

  // The parent keeps its store open; the child opens its own connection on the same file.
  const int code = InChild([&] {
    auto child = PrefsStore::Open(dir.Path());
    if (child.get() == store.get()) return 10;
    if (child->GetInt("CURRENT_LEVEL") != 41) return 11;
    if (child->GetFloat("volume") != 0.75f) return 12;
    if (child->GetString("CURRENT_BOARD") != "{\"CountLimit\":7}") return 13;
    if (!child->SetInt("from_child", 5)) return 14;
    return 0;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(store->GetInt("from_child"), 5);
}

TEST(PrefsProcess, WritesSurviveSigkillAtRandomMoments) {
  TempDir dir;
  std::mt19937 rng(20261223);       // fixed seed: the same kill moments on every run
  std::map<int, int> lastReported;  // slot -> highest value the child said it had written
  int highestCount = -1;
  int counter = 0;

  for (int round = 0; round < 6; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const int start = counter;
    const pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      auto store = PrefsStore::Open(dir.Path());
      for (int i = start;; ++i) {
        // Values only grow, so "at least the reported value" is the check afterwards.
        if (!store->SetInt("slot" + std::to_string(i % 16), i)) _exit(2);
        if (!store->SetString("text" + std::to_string(i % 4), std::to_string(i))) _exit(3);
        if (!store->SetInt("count", i)) _exit(4);
        if (write(fds[1], &i, sizeof i) != sizeof i) _exit(5);
      }
    }
    close(fds[1]);
    // The kill comes at a random moment after the writer's first reported write, so a loaded
    // machine that is slow to start the child still has something to check.
    int value = 0;
    int reported = 0;
    if (read(fds[0], &value, sizeof value) == sizeof value) {
      lastReported[value % 16] = value;
      highestCount = value;
      counter = value + 1;
      ++reported;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(20, 120)(rng)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own with " << status;

    while (read(fds[0], &value, sizeof value) == sizeof value) {
      lastReported[value % 16] = value;
      highestCount = value;
      counter = value + 1;
      ++reported;
    }
    close(fds[0]);
    ASSERT_GT(reported, 0) << "round " << round << " wrote nothing before the kill";

    auto store = PrefsStore::Open(dir.Path());
    ASSERT_TRUE(store->IntegrityCheck()) << "round " << round;
    EXPECT_GE(store->GetInt("count", -1), highestCount) << "round " << round;
    for (const auto& [slot, v] : lastReported) {
      EXPECT_GE(store->GetInt("slot" + std::to_string(slot), -1), v) << "slot " << slot << " round " << round;
    }
    EXPECT_TRUE(store->HasKey("text" + std::to_string(highestCount % 4)));
  }
}

TEST(PrefsProcess, AnotherProcessesWriteIsSeenOnceTheSharedReadHasAged) {
  TempDir dir;
  auto store = PrefsStore::Open(dir.Path());
  store->SetInt("LEVEL_MAX", 1);
  EXPECT_EQ(store->GetInt("LEVEL_MAX"), 1);  // opens the shared read
  const int code = InChild([&] {
    auto child = PrefsStore::Open(dir.Path());
    return child->SetInt("LEVEL_MAX", 2) ? 0 : 1;
  });
  ASSERT_EQ(code, 0);
  std::this_thread::sleep_for(std::chrono::microseconds(PrefsStore::MaxSnapshotAgeMicros + 10000));
  EXPECT_EQ(store->GetInt("LEVEL_MAX"), 2);
  store->SetInt("LEVEL_MAX", 3);  // its own writes are seen at once
  EXPECT_EQ(store->GetInt("LEVEL_MAX"), 3);
  EXPECT_TRUE(store->IntegrityCheck());
}

TEST(PrefsProcess, ATransactionReachesAnotherProcessWholeOrNotAtAll) {
  TempDir dir;
  auto store = PrefsStore::Open(dir.Path());
  store->SetInt("COIN", 3);

  // A process killed inside its transaction: neither write of the group is kept.
  EXPECT_EQ(InChild([&] {
              auto child = PrefsStore::Open(dir.Path());
              child->BeginTransaction();
              child->SetInt("COIN", 53);
              child->SetInt("DAILY_REWARD0", 1);
              if (child->GetInt("COIN") != 53) return 1;  // the group reads its own writes
              kill(getpid(), SIGKILL);
              return 2;
            }),
            -1);
  EXPECT_EQ(store->GetInt("COIN"), 3);
  EXPECT_FALSE(store->HasKey("DAILY_REWARD0"));

  // Nested groups commit with the outermost one; a Save asked for inside runs after it.
  EXPECT_EQ(InChild([&] {
              auto child = PrefsStore::Open(dir.Path());
              child->BeginTransaction();
              child->SetInt("COIN", 53);
              child->BeginTransaction();
              child->SetInt("DAILY_REWARD0", 1);
              if (!child->CommitTransaction() || !child->InTransaction()) return 1;
              if (!child->Save()) return 2;
              if (!child->CommitTransaction() || child->InTransaction()) return 3;
              return 0;
            }),
            0);
  EXPECT_EQ(store->GetInt("COIN"), 53);
  EXPECT_EQ(store->GetInt("DAILY_REWARD0"), 1);
  EXPECT_FALSE(store->CommitTransaction());  // nothing open
}

// A group the file fails (a full disk) goes on in memory instead: PrefsTroubleTest.
TEST(PrefsProcess, AGroupRolledBackKeepsNoneOfItsWrites) {
  TempDir dir;
  auto store = PrefsStore::Open(dir.Path());
  store->SetInt("LEVEL_MAX", 4);
  static int commits = 0;
  commits = 0;
  PrefsStore::ObserveCommits([] { ++commits; });

  //  how the group ends                      kept
  const struct {
    const char* end;
    bool kept;
  } rows[] = {{"commit", true}, {"rollback", false}};
  for (const auto& row : rows) {
    const int before = commits;
    store->SetInt("CURRENT_LEVEL", 1);
    store->SetInt("LEVEL_MAX", 4);
    const std::string end = row.end;
    store->BeginTransaction();
    store->SetInt("CURRENT_LEVEL", 2);
    store->BeginTransaction();  // nested: ends with the outer one
    store->SetInt("LEVEL_MAX", 5);
    store->CommitTransaction();
    if (end == "rollback") {
      store->RollbackTransaction();
    } else {
      EXPECT_TRUE(store->CommitTransaction());
    }
    EXPECT_FALSE(store->InTransaction()) << end;
    EXPECT_EQ(store->GetInt("CURRENT_LEVEL"), row.kept ? 2 : 1) << end;
    EXPECT_EQ(store->GetInt("LEVEL_MAX"), row.kept ? 5 : 4) << end;
    EXPECT_FALSE(store->HasKey("WIN_REWARD")) << end;
    EXPECT_EQ(commits - before, row.kept ? 3 : 2) << end << ": two plain writes, then the group's one commit";
    // The store takes writes again afterwards.
    EXPECT_TRUE(store->SetInt("RATED", 1)) << end;
  }
  PrefsStore::ObserveCommits(nullptr);
  EXPECT_TRUE(store->IntegrityCheck());
}

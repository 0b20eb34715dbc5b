// The manager of managers on the engine: broadcast order against the bus and the state, the
// lookup before wake-up, managers added later, and an empty entry in the list.
#include <gtest/gtest.h>

#include "flow/GameManager.h"
#include "support/TestHarness.h"

namespace {

std::vector<std::string> heard;

class Probe final : public Manager {
 public:
  std::string label = "?";
  void Init() override { heard.push_back(label + ".init"); }
  void Win() override {
    heard.push_back(label + ".win state " + std::to_string(static_cast<int>(GameManager::gameState)));
  }
  void Lose() override { heard.push_back(label + ".lose"); }
};

struct Listener {
  void OnWin() { heard.push_back("MANAGER_WIN state " + std::to_string(static_cast<int>(GameManager::gameState))); }
};

class GameManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    heard.clear();
    GameManager::SetState(GameState::Playing);
  }
  // A scene object with the game manager and two probes in its list, built inactive so the test
  // decides when it wakes.
  GameManager* Build() {
    GameObject* root = GameObject::Create("Managers");
    root->SetActive(false);
    auto* a = GameObject::Create("A", root->transform)->AddComponent<Probe>();
    auto* b = GameObject::Create("B", root->transform)->AddComponent<Probe>();
    a->label = "A";
    b->label = "B";
    auto* gm = root->AddComponent<GameManager>();
    gm->managers = {a, b};
    return gm;
  }
  TestHarness h;
};

TEST_F(GameManagerTest, WinReachesEveryManagerInOrderThenTheBusThenTheState) {
  GameManager* gm = Build();
  gm->gameObject->SetActive(true);
  Listener listener;
  const auto callback = EventCallback::Of<&Listener::OnWin>(&listener);
  EventDispatcher::Instance().AddListener(EventKey::MANAGER_WIN, callback);
  heard.clear();
  gm->Win();
  EventDispatcher::Instance().RemoveListener(EventKey::MANAGER_WIN, callback);
  EXPECT_EQ(heard, (std::vector<std::string>{"A.win state 1", "B.win state 1", "MANAGER_WIN state 1"}));
  EXPECT_TRUE(GameManager::IsState(GameState::Win));
}

TEST_F(GameManagerTest, InitRunsOnceAndAddedManagersJoinTheBroadcast) {
  GameManager* gm = Build();
  EXPECT_EQ(GameManager::TryInstance(), nullptr);  // an inactive manager is not found
  gm->gameObject->SetActive(true);
  EXPECT_EQ(GameManager::TryInstance(), gm);
  EXPECT_EQ(heard, (std::vector<std::string>{"A.init", "B.init"}));  // at wake-up, and not again

  auto* c = GameObject::Create("C")->AddComponent<Probe>();
  c->label = "C";
  heard.clear();
  gm->AddThread(c);
  EXPECT_EQ(heard, (std::vector<std::string>{"C.init"}));
  gm->Lose();
  EXPECT_EQ(heard, (std::vector<std::string>{"C.init", "A.lose", "B.lose", "C.lose"}));
  EXPECT_EQ(gm->GetManager<Probe>(), gm->managers[0].Get());
  EXPECT_EQ(gm->GetManager<GameManager>(), nullptr);
}

TEST_F(GameManagerTest, AnEmptyEntryLogsAndTheBroadcastGoesOn) {
  GameManager* gm = Build();
  gm->gameObject->SetActive(true);
  Object::Destroy(gm->managers[0].Get()->gameObject);
  h.Step();
  heard.clear();
  h.log().Clear();
  gm->Win();
  EXPECT_EQ(heard, (std::vector<std::string>{"B.win state 1"}));
  EXPECT_EQ(h.log().Texts(LogLevel::Error), (std::vector<std::string>{"Manager not found"}));
}

}  // namespace

// Scene objects and the component lifecycle: callback order, activation down the tree, destroy at
// the end of the frame, handles, scene loads with kept objects, templates and their clones.
#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/engine/Application.h"
#include "platform/engine/Resources.h"
#include "support/TestHarness.h"

namespace {

using Calls = std::vector<std::string>;

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { Recorder::calls.clear(); }
  TestHarness h;
};

Recorder* AddRecorder(GameObject* go) { return go->AddComponent<Recorder>(); }

// What a component's button does when it quits the game.
void QuitFromAButton() { Application::Quit(); }

TEST_F(LifecycleTest, CallbacksRunInFrameOrder) {
  GameObject* go = GameObject::Create("a");
  go->SetActive(false);
  Handle<Recorder> r = AddRecorder(go);
  EXPECT_TRUE(Recorder::calls.empty()) << "nothing wakes on an inactive object";
  go->SetActive(true);
  h.Step();
  h.Step();
  go->SetActive(false);
  Object::Destroy(go);
  h.Step();
  EXPECT_EQ(Recorder::calls, (Calls{"a.awake", "a.enable", "a.start", "a.update", "a.late", "a.update", "a.late",
                                    "a.disable", "a.destroy"}));
  EXPECT_EQ(r.Get(), nullptr);
}

TEST_F(LifecycleTest, AQuitReachesEveryEnabledComponentOnceAtTheEndOfItsFrame) {
  Recorder* a = AddRecorder(GameObject::Create("a"));
  GameObject* off = GameObject::Create("off");
  AddRecorder(off);
  off->SetActive(false);
  h.Step();
  Recorder::calls.clear();
  a->onUpdate = [](Recorder&) { QuitFromAButton(); };
  h.Step();
  EXPECT_TRUE(h.engine().QuitRequested());
  EXPECT_EQ(Recorder::calls, (Calls{"a.update", "a.late", "a.quit"})) << "after the frame, not inside it";
  Recorder::calls.clear();
  a->onUpdate = nullptr;
  h.engine().RequestQuit();  // between frames, and a second time: nothing more
  h.Step();
  EXPECT_EQ(Recorder::calls, (Calls{"a.update", "a.late"}));
}

TEST_F(LifecycleTest, AQuitAskedBetweenFramesArrivesAtOnce) {
  AddRecorder(GameObject::Create("a"));
  h.Step();
  Recorder::calls.clear();
  h.engine().RequestQuit();
  EXPECT_EQ(Recorder::calls, (Calls{"a.quit"}));
}

TEST_F(LifecycleTest, ActivationTravelsDownTheTreeAndStopsAtHiddenChildren) {
  GameObject* parent = GameObject::Create("p");
  GameObject* child = GameObject::Create("c", parent->transform);
  GameObject* hidden = GameObject::Create("h", parent->transform);
  hidden->SetActive(false);
  AddRecorder(parent);
  AddRecorder(child);
  AddRecorder(hidden);
  Recorder::calls.clear();

  parent->SetActive(false);
  EXPECT_EQ(Recorder::calls, (Calls{"p.disable", "c.disable"}));
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  Recorder::calls.clear();
  parent->SetActive(true);
  EXPECT_EQ(Recorder::calls, (Calls{"p.enable", "c.enable"}));
  Recorder::calls.clear();
  hidden->SetActive(true);
  EXPECT_EQ(Recorder::calls, (Calls{"h.awake", "h.enable"}));
}

TEST_F(LifecycleTest, DestroyDuringUpdateTakesEffectAtTheEndOfTheFrame) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  Handle<GameObject> kept(b);
  AddRecorder(a)->onUpdate = [&](Recorder&) { Object::Destroy(kept); };
  AddRecorder(b);
  h.Step();
  EXPECT_EQ(Recorder::calls, (Calls{"a.awake", "a.enable", "b.awake", "b.enable", "a.start", "b.start", "a.update",
                                    "b.update", "a.late", "b.late", "b.disable", "b.destroy"}));
  EXPECT_FALSE(kept);
  Recorder::calls.clear();
  h.Step();
  EXPECT_EQ(Recorder::calls, (Calls{"a.update", "a.late"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
  GameObject* a = GameObject::Create("a");
  bool added = false;
  AddRecorder(a)->onUpdate = [&](Recorder& self) {
    if (added) return;
    added = true;
    AddRecorder(GameObject::Create("n", self.transform));
  };
  h.Step();
  EXPECT_EQ(Recorder::calls, (Calls{"a.awake", "a.enable", "a.start", "a.update", "n.awake", "n.enable", "a.late"}));
  Recorder::calls.clear();
  h.Step();
  EXPECT_EQ(Recorder::calls, (Calls{"n.start", "a.update", "n.update", "a.late", "n.late"}));
}

TEST_F(LifecycleTest, FocusReachesActiveComponentsOnly) {
  AddRecorder(GameObject::Create("on"));
  GameObject* off = GameObject::Create("off");
  AddRecorder(off);
  off->SetActive(false);
  Recorder::calls.clear();
  h.engine().SetFocus(false);
  h.engine().SetFocus(true);
  EXPECT_EQ(Recorder::calls, (Calls{"on.unfocus", "on.focus"}));
}

TEST_F(LifecycleTest, FindersSeeActiveObjectsOnly) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b", a->transform);
  Recorder* r = AddRecorder(b);
  EXPECT_EQ(Object::FindObjectOfType<Recorder>(), r);
  EXPECT_EQ(GameObject::Find("b"), b);
  EXPECT_EQ(a->transform->Find("b"), b->transform);
  a->SetActive(false);
  EXPECT_EQ(Object::FindObjectOfType<Recorder>(), nullptr);
  EXPECT_EQ(Object::FindObjectOfType<Recorder>(true), r);
  EXPECT_EQ(GameObject::Find("b"), nullptr);
}

TEST_F(LifecycleTest, SceneLoadKeepsOnlyMarkedRoots) {
  int builds = 0;
  h.engine().RegisterScene(0, "Main", [&] {
    ++builds;
    AddRecorder(GameObject::Create("level"));
  });
  h.engine().LoadSceneNow(0);
  GameObject* keeper = GameObject::Create("keeper");
  GameObject* keptChild = GameObject::Create("kept", keeper->transform);
  AddRecorder(keeper);
  Object::DontDestroyOnLoad(keptChild);  // marks the whole tree through its root
  h.Step();
  Recorder::calls.clear();

  SceneManager::LoadScene(0);
  Handle<GameObject> keeperHandle(keeper);
  h.Step();
  EXPECT_EQ(builds, 2);
  EXPECT_TRUE(keeperHandle);
  EXPECT_EQ(keeper->transform->childCount(), 1);
  const Calls expected{"level.update",  "keeper.update", "level.late",  "keeper.late",
                       "level.disable", "level.destroy", "level.awake", "level.enable"};
  EXPECT_EQ(Recorder::calls, expected);

  ScopedLogCapture log;
  SceneManager::LoadScene(7);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

// A scene object whose OnDestroy registers more scenes, as a level's teardown might.
struct SceneRegistrar : Component {
  void OnDestroy() override {
    for (int index = 1; index <= 8; ++index) Engine::Current().RegisterScene(index, "Extra", [] {});
  }
};

TEST_F(LifecycleTest, ALoadBuildsTheSceneItWasAskedForThoughTheTeardownRegistersMore) {
  int builds = 0;
  h.engine().RegisterScene(0, "Main", [&] {
    ++builds;
    GameObject::Create("registrar")->AddComponent<SceneRegistrar>();
  });
  h.engine().LoadSceneNow(0);
  h.engine().LoadSceneNow(0);  // the teardown of the first build grows the list of scenes
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(h.engine().ActiveSceneIndex(), 0);
  EXPECT_NE(GameObject::Find("registrar"), nullptr);
}

struct Holder : Component {
  Handle<Recorder> inside;   // a reference into its own template
  Handle<Recorder> outside;  // a reference to an object outside the template
  std::vector<int> values;
};

TEST_F(LifecycleTest, ClonesShareNothingWithTheTemplate) {
  GameObject* outsider = GameObject::Create("out");
  Recorder* outsideRecorder = AddRecorder(outsider);
  Resources::RegisterTemplate("Prefabs/Tile", [&] {
    GameObject* root = GameObject::Create("Tile");
    GameObject* face = GameObject::Create("face", root->transform);
    face->transform->SetLocalPosition({0, 0.5f, -1});
    auto* holder = root->AddComponent<Holder>();
    holder->inside = AddRecorder(face);
    holder->outside = outsideRecorder;
    holder->values = {1, 2, 3};
    return root;
  });
  Recorder::calls.clear();
  GameObject* prefab = Resources::Load<GameObject>("Prefabs/Tile");
  ASSERT_NE(prefab, nullptr);
  EXPECT_TRUE(Recorder::calls.empty()) << "templates never wake";
  EXPECT_EQ(Resources::Load<GameObject>("Prefabs/Tile"), prefab) << "built once";

  GameObject* board = GameObject::Create("board");
  board->transform->SetPosition({10, 0, 0});
  GameObject* copy = Object::Instantiate(prefab, board->transform);
  EXPECT_EQ(Recorder::calls, (Calls{"face.awake", "face.enable"}));
  auto* copyHolder = copy->GetComponent<Holder>();
  auto* templateHolder = prefab->GetComponent<Holder>();
  ASSERT_NE(copyHolder, templateHolder);
  EXPECT_EQ(copyHolder->inside.Get(), copy->transform->Find("face")->gameObject->GetComponent<Recorder>());
  EXPECT_EQ(copyHolder->outside.Get(), outsideRecorder);
  copyHolder->values.push_back(4);
  copy->transform->Find("face")->SetLocalPosition({1, 1, 1});
  EXPECT_EQ(templateHolder->values.size(), 3u);
  EXPECT_EQ(prefab->transform->Find("face")->LocalPosition(), Vector3(0, 0.5f, -1));
  EXPECT_EQ(copy->transform->Position(), Vector3(10, 0, 0));
  EXPECT_EQ(copy->name, "Tile(Clone)");

  GameObject* placed = Object::Instantiate(prefab, Vector3{1, 2, 0}, Vector3{0, 0, 90}, board->transform);
  EXPECT_EQ(placed->transform->Position(), Vector3(1, 2, 0));
  EXPECT_FLOAT_EQ(placed->transform->EulerAngles().z, 90);

  Object::Destroy(copy);
  h.Step();
  EXPECT_NE(templateHolder->inside.Get(), nullptr) << "destroying a clone leaves the template whole";
  Resources::UnregisterAll();
}

TEST_F(LifecycleTest, MissingResourcesAnswerNullWithOneLine) {
  h.log().Clear();
  EXPECT_EQ(Resources::Load<GameObject>("WinUI/WinUI"), nullptr);
  EXPECT_EQ(Resources::Load<Recorder>("Nope/Nope"), nullptr);
  EXPECT_EQ(h.log().Count(LogLevel::Warning), 2u);
  Resources::RegisterAsset<std::vector<int>>("Levels", [] { return std::make_shared<std::vector<int>>(3, 7); });
  ASSERT_NE(Resources::Load<std::vector<int>>("Levels"), nullptr);
  EXPECT_EQ(Resources::Load<std::vector<int>>("Levels")->size(), 3u);
  EXPECT_EQ(Resources::Load<std::string>("Levels"), nullptr);
  EXPECT_EQ(h.log().Count(LogLevel::Error), 1u);
  Resources::UnregisterAll();
}

}  // namespace

// Transforms (local and world pose through a parent chain, reparenting with and without keeping
// the world pose) and rectangle transforms placed inside their parent's rectangle.
#include <gtest/gtest.h>

#include "support/TestHarness.h"

namespace {

void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << actual;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << actual;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << actual;
}

class TransformTest : public ::testing::Test {
 protected:
  TestHarness h;
};

TEST_F(TransformTest, WorldPoseComposesThroughTheParentChain) {
  Transform* parent = GameObject::Create("parent")->transform;
  parent->SetPosition({2, 1, 0});
  parent->SetLocalEulerAngles({0, 0, 90});
  parent->SetLocalScale({2, 2, 1});
  Transform* child = GameObject::Create("child", parent)->transform;
  child->SetLocalPosition({1, 0, -1});
  ExpectNear(child->Position(), {2, 3, -1});  // (1,0) scaled by 2, turned 90°: (0,2), plus (2,1)
  EXPECT_FLOAT_EQ(child->EulerAngles().z, 90);
  ExpectNear(child->LossyScale(), {2, 2, 1});
  ExpectNear(parent->InverseTransformPoint(child->Position()), {1, 0, -1});

  child->SetPosition({0, 0, 0});
  ExpectNear(child->Position(), {0, 0, 0});
  parent->SetPosition({5, 5, 0});  // moving the parent carries the child
  ExpectNear(child->Position(), {3, 4, 0});
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalValues) {
  Transform* board = GameObject::Create("board")->transform;
  board->SetPosition({10, 0, 0});
  board->SetLocalScale({0.5f, 0.5f, 1});
  Transform* a = GameObject::Create("a")->transform;
  a->SetPosition({12, 1, 0});
  a->SetParent(board);
  ExpectNear(a->Position(), {12, 1, 0});
  ExpectNear(a->LocalPosition(), {4, 2, 0});
  ExpectNear(a->LocalScale(), {2, 2, 1});

  Transform* b = GameObject::Create("b")->transform;
  b->SetLocalPosition({1, 1, 0});
  b->SetParent(board, false);
  ExpectNear(b->LocalPosition(), {1, 1, 0});
  ExpectNear(b->Position(), {10.5f, 0.5f, 0});

  EXPECT_EQ(board->childCount(), 2);
  b->SetAsFirstSibling();
  EXPECT_EQ(board->GetChild(0), b);
  EXPECT_EQ(a->GetSiblingIndex(), 1);
  h.log().Clear();
  board->SetParent(a);  // a cycle is refused
  EXPECT_EQ(board->parent(), nullptr);
  EXPECT_EQ(h.log().Count(LogLevel::Error), 1u);
}

TEST_F(TransformTest, HidingAParentThroughReparentingDisablesTheChild) {
  GameObject* hidden = GameObject::Create("hidden");
  hidden->SetActive(false);
  GameObject* item = GameObject::Create("item");
  item->transform->SetParent(hidden->transform);
  EXPECT_FALSE(item->activeInHierarchy());
}

TEST_F(TransformTest, RectanglesArePlacedByAnchorsPivotAndOffsets) {
  GameObject* canvas = GameObject::CreateUI("canvas");
  RectTransform* root = canvas->transform->AsRect();
  root->SetSizeDelta({540, 960});  // a root: its size is its size delta
  RectTransform* panel = GameObject::CreateUI("panel", root)->transform->AsRect();

  // anchorMin    anchorMax    pivot       anchoredPos  sizeDelta     rect size     local position
  struct Row {
    Vector2 amin, amax, pivot, pos, size, wantSize;
    Vector3 wantLocal;
  };
  const Row rows[] = {
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {100, 50}, {0, 0, 0}},
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -60}, {500, 900}, {0, 0, 0}},    // stretched, inset
      {{0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 100}, {100, 100}, {-250, 450, 0}},  // top-left corner
      {{0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 80}, {540, 80}, {0, -470, 0}},       // bottom bar
  };
  for (const Row& r : rows) {
    panel->SetAnchors(r.amin, r.amax);
    panel->SetPivot(r.pivot);
    panel->SetAnchoredPosition(r.pos);
    panel->SetSizeDelta(r.size);
    EXPECT_EQ(panel->rect().size(), r.wantSize);
    ExpectNear(panel->LocalPosition(), r.wantLocal);
  }

  // Offsets move one corner and keep the other.
  panel->SetAnchors({0, 0}, {1, 1});
  panel->SetPivot({0.5f, 0.5f});
  panel->SetAnchoredPosition({0, 0});
  panel->SetSizeDelta({0, 0});
  panel->SetOffsetMin({10, 20});
  panel->SetOffsetMax({-30, -40});
  EXPECT_EQ(panel->OffsetMin(), Vector2(10, 20));
  EXPECT_EQ(panel->OffsetMax(), Vector2(-30, -40));
  EXPECT_EQ(panel->rect().size(), Vector2(500, 900));
  const auto corners = panel->GetWorldCorners();
  ExpectNear(corners[0], {-260, -460, 0});
  ExpectNear(corners[2], {240, 440, 0});

  // A parent that changes size re-places stretched children.
  root->SetSizeDelta({1080, 1920});
  EXPECT_EQ(panel->rect().size(), Vector2(1040, 1860));
  ExpectNear(panel->GetWorldCorners()[0], {-530, -940, 0});

  // Moving the local position directly is seen as a new anchored position, which a later
  // layout keeps.
  panel->SetAnchors({1, 1}, {1, 1});
  panel->SetLocalPosition({500, 900, 0});
  EXPECT_EQ(panel->AnchoredPosition(), Vector2(-40, -60));
  root->SetSizeDelta({540, 960});
  ExpectNear(panel->LocalPosition(), {230, 420, 0});
}

}  // namespace

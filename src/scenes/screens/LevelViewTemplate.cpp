// The level list: a clipped scroll view stretched over the area its screen gives it, and the row
// template of five level buttons, each with its number and three star slots over a locked slot.
#include "persistence/Settings.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "scenes/screens/LevelTemplates.h"
#include "scenes/screens/ScreenKit.h"
#include "screens/LevelItem.h"
#include "screens/LevelView.h"
#include "screens/LevelViewCell.h"
#include "screens/RippleButton.h"
#include "screens/SampleTableViewDataSource.h"
#include "screens/TableView.h"

namespace {

using ScreenKit::Place;

constexpr float RowHeight = 104;  // one row of buttons, canvas units
constexpr float RowSpacing = 6;   // between rows
constexpr float ButtonSize = 66;  // a level button's square: five fit the well's drawn inside
constexpr float ButtonY = 3;      // its centre above the row's middle, leaving room for the stars
const Place NumberPlace{{0.5f, 0.5f}, {0, 5}, {56, 40}};
constexpr int NumberMaxSize = 30;
constexpr float StarSize = 24;     // one star slot
constexpr float StarSpacing = 21;  // between star centres
constexpr float StarsY = -36;      // the star row's centre, from the button's centre
constexpr float StarLift = 4;      // the middle star sits a little higher
const Place LockPlace{{0.5f, 0.5f}, {0, 7}, {32, 32}};
constexpr float PressScale = 1.08f;

const Color NormalTint = Color::Hex(0x3F6BD6);     // levels already reached, dark enough for white
const Color CurrentTint = Color::Hex(0xFFA928);    // the level being played
const Color Locked = Color::Hex(0xC9C3DA, 0.85f);  // slots past the highest level reached
const Color LockTint = Color::Hex(0x8C84A6);
const Color NumberColor = Color::Hex(0xFFFFFF);
const Color NumberShadow = Color::Hex(0x1E2A66, 0.45f);
const Color StarSlot = Color::Hex(0x8A83A3, 0.55f);

const char* CellIdentifier = "LevelViewCell";  // the rows' pool
const char* CellPath = "LevelViewCell/LevelViewCell";

// One level button: a locked slot underneath (seen when the button is hidden) and the button itself.
LevelItem* AddButton(Transform* row, int column) {
  const float x = (static_cast<float>(column) + 0.5f) / SampleTableViewDataSource::LevelsPerRow;
  GameObject* slot = ScreenKit::Node("Slot", row, {{x, 0.5f}, {0, 0}, {ButtonSize, RowHeight}});

  UI::Image* locked = ScreenKit::Picture("Locked", slot->transform, "UI/RoundedRect",
                                         {{0.5f, 0.5f}, {0, ButtonY}, {ButtonSize, ButtonSize}}, Locked);
  locked->raycastTarget = false;
  UI::Image* lock = ScreenKit::Picture("Lock", locked->transform, "Icon/Lock", LockPlace, LockTint);
  lock->preserveAspect = true;
  lock->raycastTarget = false;

  UI::Image* face = ScreenKit::Picture("Level", slot->transform, "Button/Gray",
                                       {{0.5f, 0.5f}, {0, ButtonY}, {ButtonSize, ButtonSize}});
  auto* item = face->gameObject->AddComponent<LevelItem>();
  item->normal = NormalTint;
  item->current = CurrentTint;
  face->SetColor(NormalTint);
  item->Index =
      ScreenKit::ShadowLabel("Index", face->transform, "1", NumberPlace, NumberMaxSize, NumberColor, NumberShadow);
  for (int k = 0; k < 3; ++k) {
    const float sx = (static_cast<float>(k) - 1) * StarSpacing;
    const float sy = StarsY + (k == 1 ? StarLift : 0);
    const Place place{{0.5f, 0.5f}, {sx, sy}, {StarSize, StarSize}};
    UI::Image* empty = ScreenKit::Picture("StarSlot", face->transform, "UI/StarEmpty", place, StarSlot);
    empty->preserveAspect = true;
    empty->raycastTarget = false;
    UI::Image* star = ScreenKit::Picture("Star", face->transform, "UI/Star", place);
    star->preserveAspect = true;
    star->raycastTarget = false;
    item->stars.emplace_back(star);
  }
  auto* press = face->gameObject->AddComponent<RippleButton>();
  press->activeScale = PressScale;
  press->onClick.AddListener(item, &LevelItem::PlayGame);
  return item;
}

}  // namespace

GameObject* LevelTemplates::BuildLevelViewCell() {
  GameObject* root = GameObject::CreateUI("LevelViewCell");
  RectTransform* rt = root->transform->AsRect();
  rt->SetAnchors({0, 1}, {1, 1});  // as wide as the list, hanging from its leading edge
  rt->SetPivot({0.5f, 1});
  rt->SetSizeDelta({0, RowHeight});
  auto* cell = root->AddComponent<LevelViewCell>();
  cell->reuseIdentifier = CellIdentifier;
  for (int i = 0; i < SampleTableViewDataSource::LevelsPerRow; ++i)
    cell->levelItems.emplace_back(AddButton(root->transform, i));
  return root;
}

GameObject* LevelTemplates::BuildLevelView() {
  GameObject* root = ScreenKit::Fill("LevelView", nullptr);
  root->transform->AsRect()->SetPivot({0.5f, 1});
  auto* catcher = root->AddComponent<UI::Image>();  // catches drags between the buttons
  catcher->SetColor({1, 1, 1, 0});
  root->AddComponent<UI::RectMask2D>();

  GameObject* content = GameObject::CreateUI("Content", root->transform);
  RectTransform* contentRect = content->transform->AsRect();
  contentRect->SetAnchors({0, 1}, {1, 1});
  contentRect->SetPivot({0.5f, 1});
  contentRect->SetSizeDelta({0, 0});

  auto* scroll = root->AddComponent<UI::ScrollRect>();
  scroll->content = contentRect;
  scroll->horizontal = false;
  scroll->vertical = true;

  auto* source = root->AddComponent<SampleTableViewDataSource>();
  SampleTableViewDataSource::SectionData section;
  section.cell = Resources::Load<LevelViewCell>(CellPath);
  section.spacing = RowSpacing;
  source->data.push_back(section);

  auto* list = root->AddComponent<TableView>();
  list->direction = TableView::Direction::Verical;
  list->datasource = source;
  root->AddComponent<LevelView>();
  return root;
}

// Row building of the list view.
#include "rewards/View.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Transform.h"

void Item::UpdateUI(View* owner, const Payload&) {
  view = owner;
  index = owner != nullptr ? static_cast<int>(owner->Items().size()) : 0;
}

void View::Generate() {
  Reset();
  std::optional<std::vector<Payload>> data = GetData();
  GameObject* source = row.Get();
  if (!data || source == nullptr) return;
  for (const Payload& entry : *data) {
    GameObject* copy = Object::Instantiate(source, parent.Get());
    copy->SetActive(true);
    Item* item = copy->GetComponent<Item>();
    if (item == nullptr) {
      Object::Destroy(copy);
      continue;
    }
    if (RectTransform* rt = copy->transform->AsRect()) {
      const float at = static_cast<float>(items.size());
      rt->SetAnchoredPosition(rt->AnchoredPosition() + Vector2{rowStep.x * at, rowStep.y * at});
    }
    item->UpdateUI(this, entry);
    copy->SetActive(true);
    items.emplace_back(item);
  }
}

void View::Reset() {
  for (const Handle<Item>& item : items)
    if (Item* live = item.Get()) Object::Destroy(live->gameObject);
  items.clear();
}

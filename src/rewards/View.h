// A small list view: a row template cloned under a parent once per data entry, each row told
// its data. Rebuilt from scratch whenever the view is enabled.
#pragma once

#include <optional>
#include <vector>

#include "core/EventDispatcher.h"
#include "platform/Vector.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class GameObject;
class Transform;
class View;

// One row of a View.
class Item : public Component {
 public:
  Handle<View> view;  // the owning view, set by UpdateUI
  int index = 0;      // the row's position in the view

  Item() { wantsFrameCalls = false; }
  Item(const Item& other) = default;

  // Remembers the view and takes the next position in it; kinds then show data.
  virtual void UpdateUI(View* owner, const Payload& data);
};

class View : public Component {
 public:
  Handle<GameObject> row;           // the row template: an inactive object carrying an Item
  Handle<Transform> parent;         // where the rows are created
  std::vector<Handle<Item>> items;  // the live rows, in order
  Vector2 rowStep{0, 0};            // offset of each row from the one before, parent units; default 0

  View() { wantsFrameCalls = false; }
  View(const View& other) = default;

  const std::vector<Handle<Item>>& Items() const { return items; }

  // The entries to show, or none when there is nothing to show.
  virtual std::optional<std::vector<Payload>> GetData() = 0;
  // Drops the rows, then makes one per entry of GetData.
  virtual void Generate();
  // Destroys every row.
  virtual void Reset();

 protected:
  void OnEnable() override { Generate(); }
};

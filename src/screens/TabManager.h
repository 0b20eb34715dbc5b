// Tabs: a row of tab buttons, each showing one content view; opening a tab closes the one open.
// The shop's tabs also tint their button; the character and store contents carry no behaviour.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/gfx/Color.h"

class TabManager;
namespace UI {
class Image;
}

// What a tab shows (and a tab itself): shown, dismissed or hidden by its owner.
class TabMonoView : public Component {
 public:
  TabMonoView() { wantsFrameCalls = false; }
  TabMonoView(const TabMonoView& other) = default;
  virtual void Show() = 0;
  virtual void Dismiss() = 0;
  virtual void OnHide() = 0;
};

class CharacterTabView final : public TabMonoView {
 public:
  void Show() override {}
  void Dismiss() override {}
  void OnHide() override {}
};

class StoreTabView final : public TabMonoView {
 public:
  void Show() override {}
  void Dismiss() override {}
  void OnHide() override {}
};

class Tab : public TabMonoView {
 public:
  std::string id;                 // the name OpenTab looks for
  Handle<TabMonoView> tabView;    // the content shown by this tab
  Handle<TabManager> tabManager;  // the owner, set by SetUp

  Tab() = default;
  Tab(const Tab& other) = default;

  virtual void SetUp(TabManager* owner) { tabManager = owner; }
  // Bound to the tab's button: asks the owner to open this tab.
  virtual void OnClick();
  void Show() override;     // shows the content's object, then the content's Show
  void Dismiss() override;  // the content's Dismiss, then hides its object
  void OnHide() override;   // hides the content's object
};

class ShopTab final : public Tab {
 public:
  Handle<UI::Image> tabButton;        // the tab's button picture
  Color activeColor = Color::white;   // button tint while open, default white
  Color disableColor = Color::white;  // button tint while closed, default white

  ShopTab() = default;
  ShopTab(const ShopTab& other) = default;

  void Show() override;
  void Dismiss() override;
};

class TabManager final : public Component {
 public:
  std::vector<Handle<Tab>> tabs;  // the tabs in their authored order
  Handle<Tab> currentTab;         // the open tab, or none

  TabManager() { wantsFrameCalls = false; }
  TabManager(const TabManager& other) = default;

  // Closes the open tab, then opens the first tab whose id is id; none when no tab has it.
  void OpenTab(const std::string& id);

 protected:
  void OnEnable() override;
};

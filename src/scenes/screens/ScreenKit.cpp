// Template helpers: art looked up by name on the engine's back-end, rectangles, labels, buttons.
#include "scenes/screens/ScreenKit.h"

#include <algorithm>

#include "device/SafeFit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/gfx/Backend.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/RippleButton.h"

namespace ScreenKit {

const Sprite* Art(const char* name) {
  IBackend* backend = Engine::Current().GetBackend();
  return backend != nullptr ? backend->Sprites().TryFind(name) : nullptr;
}

UI::CanvasScaler* Scaler(GameObject* canvas) {
  auto* scaler = canvas->AddComponent<UI::CanvasScaler>();
  scaler->screenMatchMode = UI::CanvasScaler::ScreenMatchMode::Expand;
  return scaler;
}

GameObject* Node(const char* name, Transform* parent, const Place& place) {
  GameObject* go = GameObject::CreateUI(name, parent);
  RectTransform* rt = go->transform->AsRect();
  rt->SetAnchors(place.anchor, place.anchor);
  rt->SetSizeDelta(place.size);
  rt->SetAnchoredPosition(place.position);
  return go;
}

GameObject* Fill(const char* name, Transform* parent, float inset) {
  GameObject* go = GameObject::CreateUI(name, parent);
  RectTransform* rt = go->transform->AsRect();
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetOffsetMin({inset, inset});
  rt->SetOffsetMax({-inset, -inset});
  return go;
}

UI::Image* Picture(const char* name, Transform* parent, const char* sprite, const Place& place, Color tint) {
  auto* image = Node(name, parent, place)->AddComponent<UI::Image>();
  const Sprite* art = sprite != nullptr ? Art(sprite) : nullptr;
  image->SetSprite(art);
  if (art != nullptr && !art->border.IsZero()) image->SetType(UI::Image::Type::Sliced);
  image->SetColor(tint);
  return image;
}

UI::Text* Label(const char* name, Transform* parent, const Words& text, const Place& place, int maxSize, Color color,
                bool bold, TextAnchor alignment) {
  auto* label = Node(name, parent, place)->AddComponent<UI::Text>();
  if (text.id.key.empty()) {
    label->SetText(text.text);
  } else {
    Texts::Set(label, text.id);
  }
  label->SetResizeTextForBestFit(true);
  // The floor a long label shrinks to before it breaks into lines: half its size, never under 12.
  label->SetResizeTextMinSize(std::min(maxSize, std::max(12, maxSize / 2)));
  label->SetResizeTextMaxSize(maxSize);
  label->SetFontStyle(bold ? FontStyle::Bold : FontStyle::Normal);
  label->SetAlignment(alignment);
  label->SetColor(color);
  label->raycastTarget = false;
  return label;
}

UI::Text* CountLabel(const char* name, Transform* bar, const Words& text, const Place& place, int maxSize) {
  UI::Image* plate = Picture("Plate", bar, "UI/RoundedRect", place, Palette::Plate);
  plate->raycastTarget = false;
  const Place inside{{0.5f, 0.5f}, {0, 1}, {place.size.x - 8, place.size.y - 2}};
  return Label(name, plate->transform, text, inside, maxSize, Palette::Light);
}

UI::Text* ShadowLabel(const char* name, Transform* parent, const Words& text, const Place& place, int maxSize,
                      Color color, Color shadow) {
  Place below = place;
  below.position.y -= 2;
  Label("Shadow", parent, text, below, maxSize, shadow)->SetFontStyle(FontStyle::Display);
  UI::Text* label = Label(name, parent, text, place, maxSize, color);
  label->SetFontStyle(FontStyle::Display);
  return label;
}

RippleButton* TextButton(const char* name, Transform* parent, const char* sprite, const Words& text, const Place& place,
                         int maxSize) {
  UI::Image* face = Picture(name, parent, sprite, place);
  const Vector2 inner{place.size.x - 36, place.size.y * 0.62f};
  ShadowLabel("Label", face->transform, text, {{0.5f, 0.5f}, {0, 5}, inner}, maxSize, Palette::ArtInk, Palette::Emboss);
  return face->gameObject->AddComponent<RippleButton>();
}

RippleButton* IconButton(const char* name, Transform* parent, const char* sprite, const char* icon, const Place& place,
                         float iconSize, Color iconTint) {
  UI::Image* face = Picture(name, parent, sprite, place);
  UI::Image* glyph = Picture("Icon", face->transform, icon, {{0.5f, 0.5f}, {0, 3}, {iconSize, iconSize}}, iconTint);
  glyph->preserveAspect = true;
  glyph->raycastTarget = false;
  return face->gameObject->AddComponent<RippleButton>();
}

GameObject* ScreenRoot(const char* name) {
  GameObject* root = Fill(name, nullptr);
  root->AddComponent<SafeFit>();
  return root;
}

UI::Image* Veil(Transform* parent) {
  auto* veil = Fill("Veil", parent)->AddComponent<UI::Image>();
  if (auto* fit = parent->gameObject->GetComponent<SafeFit>()) fit->bleeds.emplace_back(veil->rectTransform());
  veil->SetColor(Palette::Dim);
  return veil;
}

}  // namespace ScreenKit

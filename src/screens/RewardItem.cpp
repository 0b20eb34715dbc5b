// A reward row's picture and amount.
#include "screens/RewardItem.h"

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void RewardItem::Set(const Sprite* icon) {
  if (UI::Image* picture = image.Get()) picture->SetSprite(icon);
}

void RewardItem::SetBadge(const Sprite* art) {
  UI::Image* disc = badge.Get();
  if (disc != nullptr && art != nullptr) disc->SetSprite(art);
}

void RewardItem::SetLabel(const std::string& text) {
  if (UI::Text* amount = label.Get()) amount->SetText(text);
}

// Member tables of the engine components a binding may reach.
#include "formulas/components/BindableTypes.h"

#include "formulas/Reflection.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void RegisterBindableTypes() {
  if (Reflection::Find(typeid(UI::Text)) == nullptr) {
    Reflect<UI::Text>("Text").Property("text", &UI::Text::text, &UI::Text::SetText);
  }
  if (Reflection::Find(typeid(UI::Image)) == nullptr) {
    Reflect<UI::Image>("Image").Property("fillAmount", &UI::Image::fillAmount, &UI::Image::SetFillAmount);
  }
}

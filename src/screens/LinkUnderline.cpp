// Sizing a link's rule to its words.
#include "screens/LinkUnderline.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/RectTransform.h"
#include "platform/gfx/Renderer.h"
#include "platform/ui/Text.h"

void LinkUnderline::LateUpdate() {
  UI::Text* text = label.Get();
  RectTransform* line = rule.Get();
  IRenderer* renderer = Engine::Current().GetRenderer();
  if (text == nullptr || line == nullptr || renderer == nullptr || text->text() == measured) return;
  measured = text->text();
  const float box = text->rectTransform()->rect().width;
  const int size = text->DrawnFontSize(*renderer);
  // Words broken into lines fill the label's width.
  const float width = text->DrawnWrapped(*renderer)
                          ? box
                          : renderer->MeasureText(measured, static_cast<float>(size), text->fontStyle()).x;
  line->SetSizeDelta({std::min(width, box), line->SizeDelta().y});
}

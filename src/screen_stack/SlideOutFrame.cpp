// The slide-out close and the pop-in show shared by the sliding screens.
#include "screen_stack/SlideOutFrame.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Tween.h"
#include "platform/ui/Graphic.h"

void SlideOutFrame::Show(const Payload& data) {
  MonoFrame::Show(data);
  if (timeShow <= 0) return;
  if (Transform* panel = main.Get()) {
    const Vector3 rest = panel->LocalScale();
    panel->SetLocalScale(rest * 0.85f);
    panel->DOScale(rest, timeShow).SetEase(Ease::OutBack);
  }
  if (UI::Graphic* dim = bg.Get()) {
    const float alpha = dim->color().a;
    dim->SetAlpha(0);
    DOFade(dim, alpha, timeShow);
  }
}

void SlideOutFrame::SlideOut() {
  // On the stack the close waits for the frame's apply point, which also veils the screen
  // against further taps while it slides; off it (a test's bare screen) it starts now.
  RequestClose([self = Handle<SlideOutFrame>(this)] {
    if (SlideOutFrame* frame = self.Get()) frame->StartSlide();
  });
}

void SlideOutFrame::StartSlide() {
  if (UI::Graphic* dim = bg.Get()) DOFade(dim, 0, timeMove);
  Transform* panel = main.Get();
  if (panel == nullptr) {
    Dismiss();
    return;
  }
  panel->DOKill();  // a pop-in still running must not fight the slide
  panel->DOLocalMoveY(SlideToY, timeMove).OnComplete([self = Handle<SlideOutFrame>(this)] {
    if (SlideOutFrame* frame = self.Get()) frame->Dismiss();
  });
}

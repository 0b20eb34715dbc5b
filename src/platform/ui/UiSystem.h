// Joins the UI to the engine's frame through the engine's hook slots: the pointer pass in the
// input phase, the canvas pass after the sprite renderers, layout on a resize, and the
// "pointer over UI" answer. Installed by the first canvas or event system of an engine.
#pragma once

namespace UI {

struct UiSystem {
  // Fills the hook slots when they are empty (a new engine empties them).
  static void Install();
};

}  // namespace UI

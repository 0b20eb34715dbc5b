// The engine's own members a parameter binder may name: a label's "text" and an image's
// "fillAmount" (a meter bar). Game components register theirs the same way, with Reflect.
#pragma once

// Registers the engine types above, each unless a table for it is already registered; the
// binder calls it before it builds its first path.
void RegisterBindableTypes();

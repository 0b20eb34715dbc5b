// Our stand-in for the platform's video player: a clip of frames played at a frame rate into a
// raw image. Preparing uploads the frames to the renderer; without one it never gets ready.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/gfx/Renderer.h"

namespace UI {
class RawImage;
}

class VideoPlayer final : public Component {
 public:
  std::vector<Image> clip;             // the frames, authored with the player
  float frameRate = 12;                // frames per second of the clip, default 12
  bool isLooping = true;               // starts over at the end, default on
  Handle<UI::RawImage> targetTexture;  // where the frames go once playing

  VideoPlayer() = default;
  VideoPlayer(const VideoPlayer& other);

  void Prepare();
  bool isPrepared() const { return !textures.empty(); }
  bool isPlaying() const { return playing; }
  // The frame being shown, 0 before preparation.
  TextureId texture() const;
  void Play();

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void Present();

  std::vector<TextureId> textures;  // one per frame, owned; empty until prepared
  IRenderer* owner = nullptr;       // the renderer that made them
  bool playing = false;
  float clock = 0;  // seconds played
};

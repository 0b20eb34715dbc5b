// The video panel: prepares its player's clip, gives it a second when it is not ready at once,
// then shows the player's output in its picture and starts playback.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class VideoPlayer;
namespace UI {
class RawImage;
}

class PlayVideo final : public Component {
 public:
  Handle<UI::RawImage> rawImage;    // the picture that shows the video
  Handle<VideoPlayer> videoPlayer;  // the player, authored with its clip

  PlayVideo() = default;
  PlayVideo(const PlayVideo& other) = default;

 protected:
  void Start() override;

 private:
  Routine Begin();
};

// Playback starts after at most one second of waiting, whether or not the clip got ready.
#include "screens/PlayVideo.h"

#include "platform/ui/RawImage.h"
#include "screens/VideoPlayer.h"

void PlayVideo::Start() { StartCoroutine(Begin()); }

Routine PlayVideo::Begin() {
  if (VideoPlayer* player = videoPlayer.Get()) player->Prepare();
  if (VideoPlayer* player = videoPlayer.Get(); player != nullptr && !player->isPrepared()) co_await WaitForSeconds{1};
  VideoPlayer* player = videoPlayer.Get();
  if (player == nullptr) co_return;
  player->targetTexture = rawImage;
  player->Play();
}

// The frames become textures of the engine's renderer on Prepare and are given back on destroy.
#include "screens/VideoPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/ui/RawImage.h"

VideoPlayer::VideoPlayer(const VideoPlayer& other)
    : Component(other),
      clip(other.clip),
      frameRate(other.frameRate),
      isLooping(other.isLooping),
      targetTexture(other.targetTexture) {}

void VideoPlayer::Prepare() {
  if (isPrepared() || clip.empty()) return;
  owner = Engine::Current().GetRenderer();
  if (owner == nullptr) return;
  for (const Image& frame : clip) textures.push_back(owner->CreateTexture(frame));
}

TextureId VideoPlayer::texture() const {
  if (textures.empty()) return 0;
  auto index = static_cast<size_t>(std::floor(clock * frameRate));
  index = isLooping ? index % textures.size() : std::min(index, textures.size() - 1);
  return textures[index];
}

void VideoPlayer::Play() {
  playing = true;
  Present();
}

void VideoPlayer::Update() {
  if (!playing) return;
  const TextureId before = texture();
  clock += Time::deltaTime;
  if (texture() != before) Present();
}

void VideoPlayer::Present() {
  UI::RawImage* target = targetTexture.Get();
  if (target == nullptr || clip.empty()) return;
  target->SetTexture(texture(), clip.front().width, clip.front().height);
}

void VideoPlayer::OnDestroy() {
  if (owner != nullptr)
    for (TextureId id : textures) owner->DestroyTexture(id);
  textures.clear();
}

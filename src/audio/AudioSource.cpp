// The channel settings live here and are pushed to the device whenever they change, so a
// source enabled after a scene load sets the device right again.
#include "audio/AudioSource.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/gfx/Backend.h"

IAudio* AudioSource::Device() {
  Engine* engine = Engine::CurrentOrNull();
  IBackend* backend = engine != nullptr ? engine->GetBackend() : nullptr;
  return backend != nullptr ? &backend->Audio() : nullptr;
}

void AudioSource::OnEnable() {
  if (IAudio* audio = Device()) {
    audio->SetVolume(channel, volumeValue);
    audio->SetMute(channel, muted);
  }
}

void AudioSource::SetVolume(float value) {
  volumeValue = std::clamp(value, 0.0f, 1.0f);
  if (IAudio* audio = Device()) audio->SetVolume(channel, volumeValue);
}

void AudioSource::SetMute(bool value) {
  muted = value;
  if (IAudio* audio = Device()) audio->SetMute(channel, muted);
}

void AudioSource::Play() {
  if (IAudio* audio = Device()) audio->PlayMusic(clip, loop);
}

void AudioSource::PlayOneShot(ClipId shot, float scale) {
  if (IAudio* audio = Device()) audio->PlayOneShot(shot, scale);
}

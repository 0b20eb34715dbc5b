// PNG files through SDL2_image; images travel as RGBA bytes in memory (SDL_PIXELFORMAT_ABGR8888).
#include "platform/sdl/SdlImage.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>

#include "core/Debug.h"

Image LoadPng(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    Debug::LogError(Debug::Format("Image not loaded: {0} ({1})", {path, IMG_GetError()}));
    return {};
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    Debug::LogError(Debug::Format("Image not converted: {0} ({1})", {path, SDL_GetError()}));
    return {};
  }
  Image image;
  image.width = rgba->w;
  image.height = rgba->h;
  image.pixels.resize(static_cast<size_t>(rgba->w) * rgba->h);
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(&image.pixels[static_cast<size_t>(y) * rgba->w],
                static_cast<const char*>(rgba->pixels) + y * rgba->pitch, static_cast<size_t>(rgba->w) * 4);
  SDL_FreeSurface(rgba);
  return image;
}

bool SavePng(const Image& image, const std::string& path) {
  if (image.width <= 0 || image.height <= 0 || image.pixels.size() != static_cast<size_t>(image.width) * image.height) {
    Debug::LogError(Debug::Format("PNG not written (empty image): {0}", {path}));
    return false;
  }
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(image.pixels.data()), image.width, image.height, 32,
                                         image.width * 4, SDL_PIXELFORMAT_ABGR8888);
  const bool ok = surface && IMG_SavePNG(surface, path.c_str()) == 0;
  if (!ok) Debug::LogError(Debug::Format("PNG not written: {0} ({1})", {path, IMG_GetError()}));
  SDL_FreeSurface(surface);
  return ok;
}

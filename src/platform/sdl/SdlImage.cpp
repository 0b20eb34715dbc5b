// PNG files through libpng's simple API; images travel as RGBA bytes in memory (R, G, B, A).
// libpng is loaded by the font library anyway, and SDL2_image would bring its JPEG, TIFF and WebP
// decoders (and theirs) into every start for pictures that are all PNG.
#include "platform/sdl/SdlImage.h"

#include "core/Debug.h"

#ifdef __EMSCRIPTEN__
// In the page SDL2_image is built with its own PNG decoder and writer (no libpng for the browser).
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>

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
  image.pixels.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h));
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(&image.pixels[static_cast<size_t>(y) * static_cast<size_t>(rgba->w)],
                static_cast<const char*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  SDL_FreeSurface(rgba);
  return image;
}

bool SavePng(const Image& image, const std::string& path) {
  if (image.width <= 0 || image.height <= 0 || image.pixels.empty()) {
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
#else
#include <png.h>

Image LoadPng(const std::string& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
    Debug::LogError(Debug::Format("Image not loaded: {0} ({1})", {path, png.message}));
    return {};
  }
  png.format = PNG_FORMAT_RGBA;
  Image image;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
  if (png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr) == 0) {
    Debug::LogError(Debug::Format("Image not loaded: {0} ({1})", {path, png.message}));
    png_image_free(&png);
    return {};
  }
  return image;
}

bool SavePng(const Image& image, const std::string& path) {
  if (image.width <= 0 || image.height <= 0 || image.pixels.size() != static_cast<size_t>(image.width) * image.height) {
    Debug::LogError(Debug::Format("PNG not written (empty image): {0}", {path}));
    return false;
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  const bool ok = png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr) != 0;
  if (!ok) Debug::LogError(Debug::Format("PNG not written: {0} ({1})", {path, png.message}));
  png_image_free(&png);
  return ok;
}
#endif

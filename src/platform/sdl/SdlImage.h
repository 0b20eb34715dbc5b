// PNG reading and writing for in-memory images, through libpng.
#pragma once

#include <string>

#include "platform/gfx/Renderer.h"

// Loads a PNG as RGBA8; an unreadable file logs one error line and answers an empty image.
Image LoadPng(const std::string& path);
// Writes an RGBA8 image as PNG; answers false (one error line) on failure.
bool SavePng(const Image& image, const std::string& path);

// Whole-image pixel work done when pictures are uploaded: mip halving, edge bleeding and the
// byte order SDL textures take. Kept in one file that is optimised even in debug builds.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gfx/Renderer.h"

// Half the size (odd last row or column dropped), averaged in premultiplied alpha so that
// transparent texels do not darken a shape's edge.
Image HalveImage(const Image& source);
// Gives fully transparent texels the colour of an opaque neighbour (two texels deep), so that
// linear filtering does not pull black into anti-aliased edges. Alpha is unchanged.
void BleedTransparentEdges(Image& image);
// RGBA bytes (0xAABBGGRR words) to 0xAARRGGBB words.
void ToArgb(const Image& image, std::vector<uint32_t>& out);

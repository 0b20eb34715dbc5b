// The built-in art drawn the way the game draws it: layered tiles with faces (covered ones
// shaded), the tray with its slots, a button with a label. Writes a PNG for people to look at
// and checks the regions whose colour tells that the layers, tints and text are right.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/gfx/Backend.h"
#include "platform/gfx/FaceAtlas.h"
#include "platform/gfx/ProceduralArt.h"

namespace {

constexpr float Cell = 96;  // screen pixels per world unit in this scene

struct Pixel {
  int r, g, b;
};

Pixel At(const Image& image, int x, int yUp) {
  const uint32_t p = image.pixels[static_cast<size_t>(image.height - 1 - yUp) * image.width + x];
  return {static_cast<int>(p & 0xFF), static_cast<int>(p >> 8 & 0xFF), static_cast<int>(p >> 16 & 0xFF)};
}

int Brightness(Pixel p) { return (p.r + p.g + p.b) / 3; }

class ArtScene : public ::testing::Test {
 protected:
  void SetUp() override {
    BackendOptions options;
    options.headless = true;
    options.width = 540;
    options.height = 960;
    backend = CreateBackend(options);
    ASSERT_NE(backend, nullptr);
  }

  const Sprite& Get(const std::string& name) {
    const Sprite* s = backend->Sprites().Find(name);
    EXPECT_NE(s, nullptr) << name;
    static const Sprite none;
    return s ? *s : none;
  }

  // One tile: body, face, and the shade when it is covered (the game tints with a colour; the
  // shade sprite is the same look as an overlay).
  void Tile(Vector2 center, int face, bool covered, float scale = 1) {
    IRenderer& r = backend->Renderer();
    const Affine2D at = Affine2D::TRS(center, 0, {Cell * scale, Cell * scale});
    const Color tint = covered ? Color::Hex(0x9A9AB4) : Color::white;
    r.DrawSprite(Get("Square/Body"), at, tint);
    r.DrawSprite(Get(FaceSpriteName(face)), at, tint);
  }

  std::string SavePicture(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(TESSERA_TEST_OUTPUT) / "gfx";
    std::filesystem::create_directories(dir);
    std::string path = (dir / name).string();
    EXPECT_TRUE(backend->SavePng(path));
    return path;
  }

  std::unique_ptr<IBackend> backend;
};

TEST_F(ArtScene, TilesTrayButtonAndLabel) {
  IRenderer& r = backend->Renderer();
  r.BeginFrame(Color::black);
  r.DrawSprite(Get("UI/Background"), Quad::FromRect({0, 0, 540, 960}));

  // Two layers: a 3 x 3 grid and a 2 x 2 grid half a cell up and right, drawn over it.
  for (int x = 0; x < 3; ++x)
    for (int y = 2; y >= 0; --y) Tile({126.0f + x * Cell, 560.0f + y * Cell}, 1 + x + 3 * y, true);
  for (int x = 0; x < 2; ++x)
    for (int y = 1; y >= 0; --y) Tile({174.0f + x * Cell, 608.0f + y * Cell}, 10 + x + 2 * y, false);
  Tile({430, 800}, 20, false, 1.2f);  // a pressed tile, grown

  // The tray: a panel with seven slots, three items in it.
  SpriteDraw tray;
  tray.sprite = &Get("UI/Tray");
  tray.quad = Quad::FromRect({18, 300, 504, 104});
  tray.sliced = true;
  tray.borderScale = 0.6f;
  r.DrawSprite(tray);
  for (int k = 0; k < 7; ++k) {
    SpriteDraw slot;
    slot.sprite = &Get("UI/TraySlot");
    slot.quad = Quad::FromRect({32.0f + k * 68.5f, 318, 64, 68});
    slot.sliced = true;
    slot.borderScale = 0.5f;
    r.DrawSprite(slot);
  }
  for (int k = 0; k < 3; ++k) {
    const Affine2D at = Affine2D::TRS({64.0f + k * 68.5f, 354}, 0, {60, 60});
    r.DrawSprite(Get("Square/Body"), at);
    r.DrawSprite(Get(FaceSpriteName(k < 2 ? 5 : 31)), at);
  }

  // The clock bar, two thirds full.
  SpriteDraw back;
  back.sprite = &Get("UI/BarBack");
  back.quad = Quad::FromRect({70, 900, 400, 36});
  back.sliced = true;
  back.borderScale = 0.75f;
  r.DrawSprite(back);
  SpriteDraw fill = back;
  fill.sprite = &Get("UI/BarFill");
  fill.fillAmount = 0.66f;
  r.DrawSprite(fill);

  // A button with a label, and a free label.
  SpriteDraw button;
  button.sprite = &Get("Button/Green");
  button.quad = Quad::FromRect({150, 150, 240, 96});
  button.sliced = true;
  r.DrawSprite(button);
  r.DrawText(
      {.text = "Next", .fontSize = 40, .color = Color::white, .rect = {150, 160, 240, 86}, .style = FontStyle::Bold});
  r.DrawText({.text = "Level 12", .fontSize = 34, .color = Color::Hex(0x2A2F6E), .rect = {20, 840, 500, 48}});
  for (int i = 0; i < 3; ++i) {
    r.DrawSprite(Get(i < 2 ? "UI/Star" : "UI/StarEmpty"), Affine2D::TRS({360.0f + i * 56, 80}, 0, {48, 48}));
    r.DrawSprite(Get(i == 0   ? "Icon/Pause"
                     : i == 1 ? "Icon/Hint"
                              : "Icon/Shuffle"),
                 Affine2D::TRS({60.0f + i * 80, 80}, 0, {60, 60}), Color::Hex(0x3A3F8F));
  }
  r.EndFrame();
  SavePicture("art_scene.png");
  const Image frame = r.ReadPixels();
  ASSERT_EQ(frame.width, 540);

  // A covered tile's exposed corner is darker than the same spot on an uncovered tile.
  // Both spots lie just inside the left edge of a top face, beside the picture.
  const Pixel covered = At(frame, 89, 560);  // the bottom-left tile, clear of the upper layer
  const Pixel open = At(frame, 137, 608);    // the upper layer's first tile
  EXPECT_GT(Brightness(open), Brightness(covered) + 40)
      << "open " << Brightness(open) << " covered " << Brightness(covered);
  EXPECT_GT(Brightness(open), 200);  // ivory top face
  // The tile's side shows below its top face: darker and warm (more red than blue).
  const Pixel side = At(frame, 174, 562);
  EXPECT_LT(Brightness(side), Brightness(open) - 40);
  EXPECT_GT(side.r, side.b + 30);
  // The button is green, its label white in the middle.
  const Pixel buttonBody = At(frame, 170, 200);
  EXPECT_GT(buttonBody.g, buttonBody.r + 30);
  int whiteInLabel = 0;
  for (int x = 220; x < 320; ++x)
    for (int y = 190; y < 215; ++y)
      if (Brightness(At(frame, x, y)) > 235) ++whiteInLabel;
  EXPECT_GT(whiteInLabel, 100) << "the label's strokes";
  // The bar is filled two thirds: green near the left end, the dark track near the right.
  const Pixel barFilled = At(frame, 200, 918);
  const Pixel barEmpty = At(frame, 430, 918);
  EXPECT_GT(barFilled.g, barFilled.b);
  EXPECT_LT(Brightness(barEmpty), Brightness(barFilled));
}

TEST_F(ArtScene, EveryFaceIsDrawnOnItsTile) {
  IRenderer& r = backend->Renderer();
  r.BeginFrame(Color::Hex(0x5B5FDB));
  std::vector<Vector2> centres;
  for (int id = 1; backend->Sprites().Contains(FaceSpriteName(id)); ++id) {
    const int col = (id - 1) % 8;
    const int row = (id - 1) / 8;
    const Vector2 c{45.0f + col * 64, 915.0f - row * 68};
    const Affine2D at = Affine2D::TRS(c, 0, {62, 62});
    r.DrawSprite(Get("Square/Body"), at);
    r.DrawSprite(Get(FaceSpriteName(id)), at);
    centres.push_back(c);
  }
  r.EndFrame();
  SavePicture("faces_on_tiles.png");
  EXPECT_GE(centres.size(), 48u) << "faces in the skin";
  const Image frame = r.ReadPixels();
  // Each tile's middle shows its picture, not the bare cream face of the tile.
  for (size_t i = 0; i < centres.size(); ++i) {
    int painted = 0;
    for (int dx = -10; dx < 10; ++dx)
      for (int dy = -10; dy < 10; ++dy) {
        const Pixel p = At(frame, static_cast<int>(centres[i].x) + dx, static_cast<int>(centres[i].y) + dy);
        if (std::abs(p.r - 252) + std::abs(p.g - 246) + std::abs(p.b - 230) > 60) ++painted;
      }
    EXPECT_GT(painted, 40) << "face " << i + 1;
  }
}

// The board is framed by what a tile's pictures reach: no painted pixel lies outside the reach,
// and the reach ends where the paint does (within the few faint pixels of a blur's tail).
TEST(TileArt, TheReachesEndWhereThePaintDoes) {
  const std::vector<ArtPiece> pieces = PaintBuiltinArt();
  // picture, its reach
  const std::pair<const char*, Rect> cases[] = {{"Square/Body", TileBodyReach()}, {"Square/Shadow", TileShadowReach()}};
  for (const auto& [picture, reach] : cases) {
    SCOPED_TRACE(picture);
    const std::string name = picture;
    const auto piece =
        std::find_if(pieces.begin(), pieces.end(), [&name](const ArtPiece& p) { return p.name == name; });
    ASSERT_NE(piece, pieces.end());
    const Image& image = piece->image;
    int left = image.width, right = -1, top = image.height, bottom = -1;  // painted columns and rows
    for (int row = 0; row < image.height; ++row)
      for (int x = 0; x < image.width; ++x)
        if ((image.pixels[static_cast<size_t>(row * image.width + x)] >> 24) > 2) {
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, row);
          bottom = std::max(bottom, row);
        }
    ASSERT_GE(right, left);
    const float ppu = piece->pixelsPerUnit;
    const float pivotX = piece->pivot.x * static_cast<float>(image.width);
    const float pivotY = piece->pivot.y * static_cast<float>(image.height);  // from the bottom
    const float h = static_cast<float>(image.height);
    const Rect painted{(static_cast<float>(left) - pivotX) / ppu, (h - static_cast<float>(bottom + 1) - pivotY) / ppu,
                       static_cast<float>(right + 1 - left) / ppu, static_cast<float>(bottom + 1 - top) / ppu};
    const float slack = 3 / ppu;  // world units
    EXPECT_GE(painted.x, reach.x - 1e-4f);
    EXPECT_LE(painted.xMax(), reach.xMax() + 1e-4f);
    EXPECT_GE(painted.y, reach.y - 1e-4f);
    EXPECT_LE(painted.yMax(), reach.yMax() + 1e-4f);
    EXPECT_LT(painted.x, reach.x + slack);
    EXPECT_GT(painted.xMax(), reach.xMax() - slack);
    EXPECT_LT(painted.y, reach.y + slack);
    EXPECT_GT(painted.yMax(), reach.yMax() - slack);
  }
}

}  // namespace

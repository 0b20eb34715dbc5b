// The headless back-end: it starts with no display, draws sprites, rectangles, clipped quads and
// labels where they are asked for, reports injected pointers and writes its frame as a PNG.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "core/AssetPath.h"
#include "core/Debug.h"
#include "platform/gfx/Backend.h"
#include "platform/gfx/FaceAtlas.h"
#include "platform/sdl/SdlImage.h"
#include "platform/sdl/SdlText.h"
#include "platform/sdl/SoftwareRenderer.h"
#include "support/TempDir.h"

namespace {

std::unique_ptr<IBackend> Headless(int width = 200, int height = 100) {
  BackendOptions options;
  options.headless = true;
  options.width = width;
  options.height = height;
  return CreateBackend(options);
}

// The pixel at (x, y) with y counted from the bottom, as the renderer's coordinates are.
uint32_t PixelAt(const Image& image, int x, int yUp) {
  return image.pixels[static_cast<size_t>(image.height - 1 - yUp) * image.width + x];
}

Color ToColor(uint32_t p) {
  return {(p & 0xFF) / 255.0f, (p >> 8 & 0xFF) / 255.0f, (p >> 16 & 0xFF) / 255.0f, (p >> 24) / 255.0f};
}

// Rows of two 32-bit surfaces of one size whose pixels differ.
int DifferingRows(const SDL_Surface& a, const SDL_Surface& b) {
  int differing = 0;
  for (int y = 0; y < a.h; ++y)
    differing += std::memcmp(static_cast<const char*>(a.pixels) + static_cast<ptrdiff_t>(y) * a.pitch,
                             static_cast<const char*>(b.pixels) + static_cast<ptrdiff_t>(y) * b.pitch,
                             static_cast<size_t>(a.w) * 4) != 0;
  return differing;
}

void ExpectColor(const Image& image, int x, int yUp, Color expected, float tolerance = 0.02f) {
  const Color c = ToColor(PixelAt(image, x, yUp));
  EXPECT_NEAR(c.r, expected.r, tolerance) << "at " << x << "," << yUp;
  EXPECT_NEAR(c.g, expected.g, tolerance) << "at " << x << "," << yUp;
  EXPECT_NEAR(c.b, expected.b, tolerance) << "at " << x << "," << yUp;
}

TEST(HeadlessBackend, StartsWithoutDisplayAndKnowsItsSize) {
  auto backend = Headless(540, 960);
  ASSERT_NE(backend, nullptr);
  EXPECT_TRUE(backend->IsHeadless());
  EXPECT_EQ(backend->Renderer().ScreenSize(), Vector2(540, 960));
  EXPECT_EQ(backend->PixelsPerPoint(), 1.0f);
  EXPECT_EQ(backend->Audio().DriverName(), "dummy");
}

TEST(HeadlessBackend, RectsLandBottomUpAndLaterDrawsCoverEarlierOnes) {
  auto backend = Headless();
  IRenderer& r = backend->Renderer();
  r.BeginFrame(Color::black);
  r.DrawRect(Rect{0, 0, 100, 50}, Color::red);    // bottom-left quarter
  r.DrawRect(Rect{50, 0, 100, 50}, Color::blue);  // overlaps it on the right
  r.DrawRect(Rect{0, 50, 200, 50}, Color::green.WithAlpha(0.5f));
  r.EndFrame();
  const Image frame = r.ReadPixels();
  ASSERT_EQ(frame.width, 200);
  ExpectColor(frame, 10, 10, Color::red);
  ExpectColor(frame, 60, 10, Color::blue);
  ExpectColor(frame, 140, 10, Color::blue);
  ExpectColor(frame, 180, 10, Color::black);
  ExpectColor(frame, 10, 90, {0, 0.5f, 0});  // half green over black
}

TEST(HeadlessBackend, ClipsNestAndPopBack) {
  auto backend = Headless();
  IRenderer& r = backend->Renderer();
  r.BeginFrame(Color::black);
  r.PushClip(Rect{20, 20, 100, 60});
  r.PushClip(Rect{60, 0, 200, 100});  // intersected with the first: x 60..120, y 20..80
  r.DrawRect(Rect{0, 0, 200, 100}, Color::red);
  r.PopClip();
  r.PopClip();
  r.DrawRect(Rect{150, 0, 50, 10}, Color::blue);
  r.EndFrame();
  const Image frame = r.ReadPixels();
  ExpectColor(frame, 70, 50, Color::red);
  ExpectColor(frame, 40, 50, Color::black);   // outside the inner clip
  ExpectColor(frame, 70, 90, Color::black);   // above the outer clip
  ExpectColor(frame, 130, 50, Color::black);  // right of the outer clip
  ExpectColor(frame, 170, 5, Color::blue);    // drawn after the pops: unclipped
}

TEST(HeadlessBackend, SpritesAreTintedTransformedAndFilled) {
  auto backend = Headless();
  IRenderer& r = backend->Renderer();
  Image white{4, 4, std::vector<uint32_t>(16, 0xFFFFFFFFu)};
  Sprite sprite;
  sprite.texture = r.CreateTexture(white);
  sprite.rect = {0, 0, 4, 4};
  sprite.pixelsPerUnit = 4;  // one world unit
  ASSERT_TRUE(sprite.IsValid());

  r.BeginFrame(Color::black);
  // Scaled to 40 px and centred at (50, 50), tinted red.
  r.DrawSprite(sprite, Affine2D::TRS({50, 50}, 0, {40, 40}), Color::red);
  // Rotated 45 degrees at (150, 50): the quad's corners point up, down, left and right.
  r.DrawSprite(sprite, Affine2D::TRS({150, 50}, 45, {40, 40}), Color::green);
  r.EndFrame();
  Image frame = r.ReadPixels();
  ExpectColor(frame, 50, 50, Color::red);
  ExpectColor(frame, 33, 33, Color::red);
  ExpectColor(frame, 25, 50, Color::black);
  ExpectColor(frame, 150, 75, Color::green);  // the top corner reaches 28 px up
  ExpectColor(frame, 131, 31, Color::black);  // where an unrotated square would have a corner

  r.BeginFrame(Color::black);
  r.DrawSprite(sprite, Quad::FromRect({0, 0, 200, 100}), Color::white, 0.25f);
  r.EndFrame();
  frame = r.ReadPixels();
  ExpectColor(frame, 45, 50, Color::white);
  ExpectColor(frame, 55, 50, Color::black);
}

TEST(HeadlessBackend, InjectedPointersArriveOnTheNextPump) {
  auto backend = Headless();
  std::vector<RawPointer> seen;
  BackendCallbacks callbacks;
  callbacks.onPointer = [&](const RawPointer& p) { seen.push_back(p); };
  backend->SetCallbacks(callbacks);
  backend->InjectPointer({1, {10, 20}, RawPointer::Kind::Down, false});
  backend->InjectPointer({1, {12, 20}, RawPointer::Kind::Up, false});
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(backend->PumpEvents());
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].kind, RawPointer::Kind::Down);
  EXPECT_EQ(seen[1].screenPos, Vector2(12, 20));
}

TEST(HeadlessBackend, WritesItsFrameAsPng) {
  auto backend = Headless(64, 32);
  IRenderer& r = backend->Renderer();
  r.BeginFrame(Color::blue);
  r.DrawRect(Rect{0, 0, 32, 32}, Color::yellow);
  r.EndFrame();
  const auto path = std::filesystem::temp_directory_path() / "tessera_headless_frame.png";
  ASSERT_TRUE(backend->SavePng(path.string()));
  const Image loaded = LoadPng(path.string());
  ASSERT_EQ(loaded.width, 64);
  ASSERT_EQ(loaded.height, 32);
  ExpectColor(loaded, 5, 5, Color::yellow);
  ExpectColor(loaded, 60, 5, Color::blue);
  std::filesystem::remove(path);
}

TEST(HeadlessBackend, RegistersTileArtAndFaces) {
  auto backend = Headless();
  SpriteAtlas& sprites = backend->Sprites();
  for (const char* name : {"Square/Body", "Square/Shade", "UI/TraySlot", "Button/Green", "Icon/Pause"})
    EXPECT_TRUE(sprites.Contains(name)) << name;
  for (int id = 1; id <= 48; ++id) EXPECT_TRUE(sprites.Contains(FaceSpriteName(id))) << id;
}

// The automatic size of a label: the largest size that fits, the minimum when nothing fits.
TEST(HeadlessBackend, BestFitSizeIsTheLargestThatFits) {
  auto backend = Headless();
  IRenderer& r = backend->Renderer();
  const Vector2 box{120, 40};
  const int size = r.BestFitSize("Shuffle", box, 8, 60);
  const Vector2 at = r.MeasureText("Shuffle", static_cast<float>(size));
  const Vector2 above = r.MeasureText("Shuffle", static_cast<float>(size + 1));
  EXPECT_LE(at.x, box.x);
  EXPECT_LE(at.y, box.y);
  EXPECT_TRUE(above.x > box.x || above.y > box.y) << size;
  EXPECT_EQ(r.BestFitSize("Hi", {500, 500}, 8, 30), 30);
  EXPECT_EQ(r.BestFitSize("A very long label indeed", {10, 10}, 8, 30), 8);
}

// The search's answer is the one a size-by-size scan gives, for short labels and wrapped
// paragraphs in roomy and tight boxes.
TEST(HeadlessBackend, BestFitSizeMatchesTryingEverySize) {
  auto backend = Headless();
  IRenderer& r = backend->Renderer();
  const std::string paragraph =
      "We use device identifiers and information related to your use of this game to personalize content and "
      "ads, and to analyze our traffic.";
  struct Case {
    std::string text;
    Vector2 box;
    int minSize, maxSize;
    FontStyle style;
    bool wrap;
  };
  const Case cases[] = {
      {"HOW TO PLAY", {300, 60}, 10, 40, FontStyle::Bold, false},
      {"LEVEL 12", {180, 50}, 8, 34, FontStyle::Bold, false},
      {"3", {30, 30}, 8, 26, FontStyle::Bold, false},
      {"Shuffle", {60, 20}, 8, 60, FontStyle::Normal, false},
      {"Tap a tile that nothing covers: it flies to the tray.", {168, 90}, 10, 25, FontStyle::Normal, true},
      {paragraph, {370, 200}, 12, 22, FontStyle::Normal, true},
      {paragraph, {370, 90}, 12, 40, FontStyle::Normal, true},
      {paragraph, {120, 400}, 8, 30, FontStyle::Bold, true},
  };
  for (const Case& c : cases) {
    int scanned = c.minSize;
    for (int size = c.minSize; size <= c.maxSize; ++size) {
      const Vector2 m = r.MeasureText(c.text, static_cast<float>(size), c.style, c.wrap ? c.box.x : 0);
      if (m.x <= c.box.x && m.y <= c.box.y) scanned = size;
    }
    EXPECT_EQ(r.BestFitSize(c.text, c.box, c.minSize, c.maxSize, c.style, c.wrap), scanned)
        << c.text.substr(0, 20) << " in " << c.box.x << "x" << c.box.y;
  }
}

// A label that does not change is rendered once; a changing one adds one entry per text, and
// the cache stays bounded.
// Labels are measured at one size and drawn at another, so fonts are kept open at a few sizes
// and the least recently used one is resized: whatever the order of sizes and styles, a label
// measures and renders exactly as from fonts opened at that size alone.
TEST(HeadlessBackend, LabelsAtAlternatingSizesMatchFreshFonts) {
  SdlText shared(AssetPath("fonts"));
  struct Ask {
    int size;
    FontStyle style;
    int wrap;
  };
  const Ask asks[] = {{25, FontStyle::Normal, 0}, {21, FontStyle::Normal, 0},  {40, FontStyle::Display, 0},
                      {26, FontStyle::Normal, 0}, {25, FontStyle::Normal, 90}, {33, FontStyle::Display, 0},
                      {18, FontStyle::Normal, 0}, {21, FontStyle::Normal, 90}, {39, FontStyle::Display, 0},
                      {25, FontStyle::Bold, 0},   {44, FontStyle::Display, 0}, {26, FontStyle::Normal, 0},
                      {40, FontStyle::Display, 0}};
  const std::string label = "Tap a tile that nothing covers.";
  for (const Ask& ask : asks) {
    SCOPED_TRACE(::testing::Message() << "size " << ask.size << " style " << static_cast<int>(ask.style));
    SdlText fresh(AssetPath("fonts"));
    const float wrap = static_cast<float>(ask.wrap);
    EXPECT_EQ(shared.Measure(label, static_cast<float>(ask.size), ask.style, wrap),
              fresh.Measure(label, static_cast<float>(ask.size), ask.style, wrap));
    SDL_Surface* a = shared.Render(label, ask.size, ask.style, ask.wrap, 1);
    SDL_Surface* b = fresh.Render(label, ask.size, ask.style, ask.wrap, 1);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(a->w, b->w);
    ASSERT_EQ(a->h, b->h);
    EXPECT_EQ(DifferingRows(*a, *b), 0) << "rows that differ";
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
  }
}

// The first size a face opens at is checked for damage with unhinted outlines (cheaper than
// running the hinting program for glyphs it may never draw); the labels drawn after it are hinted
// as a font opened plainly at that size draws them, pixel for pixel.
TEST(HeadlessBackend, TheDamageCheckLeavesLabelsHinted) {
  struct Case {
    const char* file;
    FontStyle style;
    int size;
  };
  const Case cases[] = {{"DejaVuSans.ttf", FontStyle::Normal, 25}, {"DejaVuSans-Bold.ttf", FontStyle::Bold, 18}};
  const std::string label = "0123 LEVEL Shuffle";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    SdlText checked(AssetPath("fonts"));
    SDL_Surface* a = checked.Render(label, c.size, c.style, 0, 1);
    TTF_Font* plain = TTF_OpenFont((AssetPath("fonts") + "/" + c.file).c_str(), c.size);
    ASSERT_NE(plain, nullptr);
    SDL_Surface* raw = TTF_RenderUTF8_Blended(plain, label.c_str(), SDL_Color{255, 255, 255, 255});
    ASSERT_NE(a, nullptr);
    ASSERT_NE(raw, nullptr);
    SDL_Surface* b = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    ASSERT_EQ(a->w, b->w);
    ASSERT_EQ(a->h, b->h);
    EXPECT_EQ(DifferingRows(*a, *b), 0) << "rows that differ";
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
    SDL_FreeSurface(raw);
    TTF_CloseFont(plain);
  }
}

TEST(SoftwareRenderer, StaticLabelsAreRenderedOnce) {
  SoftwareRenderer r(200, 100, AssetPath("fonts"));
  ASSERT_TRUE(r.Ok());
  for (int frame = 0; frame < 3; ++frame) {
    r.BeginFrame(Color::black);
    r.DrawText({.text = "Level 3", .fontSize = 20, .rect = {0, 0, 200, 50}});
    r.EndFrame();
  }
  EXPECT_EQ(r.CachedTextCount(), 1u);
  for (int n = 0; n < 300; ++n) r.DrawText({.text = std::to_string(n), .fontSize = 20, .rect = {0, 0, 200, 50}});
  EXPECT_LE(r.CachedTextCount(), 256u);
}

// An atlas left in its raw file draws every sprite, at every size, exactly as the same picture
// taken in whole does, while it holds only the texels of the sprites drawn at the sizes drawn.
TEST(SoftwareRenderer, AnAtlasReadAsSpritesAreDrawnMatchesTheWholeOneAndHoldsLittle) {
  TempDir dir;
  Image picture{512, 256, std::vector<uint32_t>(512 * 256)};
  for (size_t i = 0; i < picture.pixels.size(); ++i)
    picture.pixels[i] = static_cast<uint32_t>(i * 2654435761u) | (i % 5 == 0 ? 0u : 0xFF000000u);
  const std::string path = (dir.Path() / "art.rgba").string();
  ASSERT_TRUE(SaveRawImage(picture, path));
  SoftwareRenderer whole(200, 100, AssetPath("fonts"));
  SoftwareRenderer onDemand(200, 100, AssetPath("fonts"));
  ASSERT_TRUE(whole.Ok() && onDemand.Ok());
  const TextureId wholeId = whole.CreateTexture(picture);
  const TextureId fileId = onDemand.Adopt(RawImageFile::Open(path));
  ASSERT_NE(fileId, 0);
  struct Case {
    RectInt rect;
    float size;   // on-screen width in pixels: the mip level follows
    float angle;  // degrees
  };
  const Case cases[] = {
      // rect (x, y, w, h)    size   angle
      {{16, 16, 96, 96}, 96, 0},     // full size
      {{16, 16, 96, 96}, 40, 0},     // a level down
      {{16, 16, 96, 96}, 11, 30},    // small and turned
      {{300, 40, 64, 128}, 70, 0},   //
      {{300, 40, 64, 128}, 20, 90},  //
  };
  for (const Case& c : cases) {
    Image frames[2];
    for (int which = 0; which < 2; ++which) {
      SoftwareRenderer& r = which == 0 ? whole : onDemand;
      Sprite sprite;
      sprite.texture = which == 0 ? wholeId : fileId;
      sprite.rect = c.rect;
      sprite.pixelsPerUnit = static_cast<float>(c.rect.width) / c.size;
      r.BeginFrame(Color::Hex(0x203040));
      r.DrawSprite(sprite, Affine2D::TRS({100, 50}, c.angle, {1, 1}));
      r.EndFrame();
      frames[which] = r.ReadPixels();
    }
    EXPECT_EQ(frames[0].pixels, frames[1].pixels)
        << "rect at " << c.rect.x << "," << c.rect.y << ", " << c.size << " pixels wide";
  }
  // Two sprites at a few sizes: a small share of the picture and its halvings.
  EXPECT_GT(onDemand.HeldTexels(fileId), 0u);
  EXPECT_LT(onDemand.HeldTexels(fileId) * 4, whole.HeldTexels(wholeId));
}

// A frame is drawn again only where it differs from the last one, and what it then shows is,
// pixel for pixel, what drawing the whole frame shows.
TEST(SoftwareRenderer, RedrawsOnlyWhatChangedAndMatchesAWholeRedraw) {
  SoftwareRenderer r(200, 100, AssetPath("fonts"));
  ASSERT_TRUE(r.Ok());
  Image picture{8, 8, std::vector<uint32_t>(64)};
  for (size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = i % 3 ? 0xFF2080F0u : 0x80FFFFFFu;
  Sprite sprite;
  sprite.texture = r.CreateTexture(picture);
  sprite.rect = {0, 0, 8, 8};
  sprite.pixelsPerUnit = 8;
  struct Scene {
    float fill = 0.5f;         // the bar's share
    float angle = 30;          // the turned tile
    Vector2 tile{60, 50};      // where it sits
    bool label = true;         // the label is drawn
    float clipRight = 190;     // the masked area's right edge
    uint32_t band = 0x406080;  // the top band's colour
    bool labelFirst = false;   // the label is drawn before the tile instead of last
  };
  const auto draw = [&](const Scene& s) {
    r.BeginFrame(Color::Hex(0x202040));
    r.DrawRect(Rect{0, 0, 200, 20}, Color::Hex(s.band));
    r.DrawSprite(sprite, Quad::FromRect({10, 80, 180, 12}), Color::white, s.fill);
    if (s.labelFirst) r.DrawText({.text = "Level 7", .fontSize = 18, .rect = {40, 30, 120, 40}});
    r.DrawSprite(sprite, Affine2D::TRS(s.tile, s.angle, {40, 40}), Color::white);
    r.PushClip({120, 10, s.clipRight - 120, 60});
    r.DrawSprite(sprite, Affine2D::TRS({150, 40}, 0, {70, 70}), Color{1, 1, 1, 0.7f});
    r.PopClip();
    if (s.label && !s.labelFirst) r.DrawText({.text = "Level 7", .fontSize = 18, .rect = {40, 30, 120, 40}});
    r.EndFrame();
  };
  const long long whole = 200 * 100;
  draw(Scene{});
  EXPECT_EQ(r.LastDrawnPixels(), whole) << "the first frame is drawn whole";
  draw(Scene{});
  EXPECT_EQ(r.LastDrawnPixels(), 0) << "the same frame again draws nothing";

  struct Case {
    const char* what;
    Scene scene;
  };
  const Case cases[] = {
      {"the bar loses a little", {.fill = 0.45f}},
      {"the tile turns and moves under the label", {.angle = 41, .tile = {70, 45}}},
      {"the label goes", {.label = false}},
      {"the mask narrows", {.clipRight = 160}},
      // The draws between the first and the last change stay as they were: only the two ends.
      {"the first and the last draw change", {.label = false, .band = 0x608040}},
      {"the label moves under the tile", {.labelFirst = true}},
  };
  for (const Case& c : cases) {
    draw(Scene{});
    draw(c.scene);
    EXPECT_GT(r.LastDrawnPixels(), 0) << c.what;
    EXPECT_LT(r.LastDrawnPixels(), whole / 2) << c.what << ": only the changed part is drawn";
    const Image partial = r.ReadPixels();
    r.RedrawAll();
    draw(c.scene);
    EXPECT_EQ(r.LastDrawnPixels(), whole);
    EXPECT_TRUE(partial.pixels == r.ReadPixels().pixels) << c.what << ": the frame differs from a whole redraw";
  }
}

// A tile turning frame after frame in one place (as a shaking button does) starts each frame from
// the pixels the draws under it left, kept from its first turn, and still makes the frame a whole
// redraw makes: also when what lies under it changes, when a draw is added under it, and with a
// label drawn over it and a bar changing elsewhere in the same frames.
TEST(SoftwareRenderer, ATurningTileStartsFromTheKeptPixelsUnderItAndMatchesAWholeRedraw) {
  SoftwareRenderer r(200, 100, AssetPath("fonts"));
  SoftwareRenderer whole(200, 100, AssetPath("fonts"));
  ASSERT_TRUE(r.Ok() && whole.Ok());
  Image picture{8, 8, std::vector<uint32_t>(64)};
  for (size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = i % 3 ? 0xC02080F0u : 0xFFFFFFFFu;
  Sprite sprites[2];
  for (SoftwareRenderer* each : {&r, &whole}) {
    Sprite& sprite = sprites[each == &r ? 0 : 1];
    sprite.texture = each->CreateTexture(picture);
    sprite.rect = {0, 0, 8, 8};
    sprite.pixelsPerUnit = 8;
  }
  struct Scene {
    float angle = 0;
    uint32_t under = 0x406080;  // the box under the tile
    float fill = 0.5f;          // a bar far from the tile
    bool extra = false;         // one more box under the tile
  };
  const auto draw = [&](SoftwareRenderer& to, const Sprite& sprite, const Scene& s) {
    to.BeginFrame(Color::Hex(0x202040));
    to.DrawSprite(sprite, Quad::FromRect({0, 0, 200, 100}), Color{1, 1, 1, 0.5f});
    to.DrawSprite(sprite, Quad::FromRect({150, 85, 45, 10}), Color::white, s.fill);
    to.DrawRect(Rect{20, 20, 60, 50}, Color::Hex(s.under));
    if (s.extra) to.DrawRect(Rect{40, 30, 10, 10}, Color::red);
    to.DrawSprite(sprite, Affine2D::TRS({50, 45}, s.angle, {30, 30}), Color::white);
    to.DrawText({.text = "3", .fontSize = 18, .rect = {35, 30, 30, 30}});
    to.EndFrame();
  };
  const Scene frames[] = {
      {},
      {.angle = 20},
      {.angle = -35, .fill = 0.45f},
      {.angle = 50},
      {.angle = 10, .under = 0x608040},  // what lies under it changes
      {.angle = -20, .under = 0x608040},
      {.angle = 30, .under = 0x608040, .extra = true},  // a draw is added under it
      {.angle = 0, .under = 0x608040, .extra = true},
  };
  long long kept = 0;
  for (size_t i = 0; i < std::size(frames); ++i) {
    draw(r, sprites[0], frames[i]);
    kept += r.LastKeptPixels();
    whole.RedrawAll();
    draw(whole, sprites[1], frames[i]);
    EXPECT_TRUE(r.ReadPixels().pixels == whole.ReadPixels().pixels) << "frame " << i << " differs from a whole redraw";
  }
  EXPECT_GT(kept, 0) << "the turns started from the kept pixels";
}

// A picture of some layers (a half-transparent sprite, a box and a label), drawn back where they
// were, is the frame the layers make themselves, to a step of rounding; the frame's own draws
// made around the picture are kept, and a picture needs one begun.
TEST(SoftwareRenderer, APictureOfLayersDrawnInPlaceIsTheLayers) {
  auto backend = Headless(200, 100);
  IRenderer& r = backend->Renderer();
  Image disc{8, 8, std::vector<uint32_t>(64, 0x80FF8040u)};  // straight RGBA, half transparent
  for (int i = 0; i < 8; ++i) disc.pixels[static_cast<size_t>(i * 9)] = 0xFF00FF00u;
  Sprite sprite;
  sprite.texture = r.CreateTexture(disc);
  sprite.rect = {0, 0, 8, 8};
  const auto layers = [&](IRenderer& to, Vector2 at) {
    to.DrawRect(Rect{at.x + 4, at.y + 6, 50, 30}, Color{0.2f, 0.4f, 0.9f, 1});
    to.DrawSprite(sprite, Quad::FromRect({at.x + 10, at.y + 2, 40, 40}));
    TextDraw label;
    label.text = "12";
    label.fontSize = 20;
    label.rect = {at.x, at.y, 60, 44};
    to.DrawText(label);
  };
  r.BeginFrame(Color::gray);
  r.DrawRect(Rect{0, 0, 200, 10}, Color::red);
  layers(r, {70, 30});
  r.EndFrame();
  const Image direct = r.ReadPixels();

  r.BeginFrame(Color::gray);
  r.DrawRect(Rect{0, 0, 200, 10}, Color::red);
  ASSERT_TRUE(r.BeginPicture(60, 44));
  EXPECT_FALSE(r.BeginPicture(10, 10)) << "one picture at a time";
  layers(r, {0, 0});
  Sprite picture;
  picture.texture = r.EndPicture();
  picture.rect = {0, 0, 60, 44};
  ASSERT_TRUE(picture.IsValid());
  r.DrawSprite(picture, Quad::FromRect({70, 30, 60, 44}));
  r.EndFrame();
  const Image composed = r.ReadPixels();
  ASSERT_EQ(direct.pixels.size(), composed.pixels.size());
  int worst = 0;
  for (size_t i = 0; i < direct.pixels.size(); ++i)
    for (int shift = 0; shift < 24; shift += 8)
      worst = std::max(worst, std::abs(static_cast<int>(direct.pixels[i] >> shift & 0xFF) -
                                       static_cast<int>(composed.pixels[i] >> shift & 0xFF)));
  EXPECT_LE(worst, 2) << "the composed frame differs from the layers";
  ExpectColor(composed, 100, 5, Color::red);
  r.DestroyTexture(picture.texture);

  ScopedLogCapture log;
  EXPECT_EQ(r.EndPicture(), 0);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST(HeadlessBackend, OpenUrlIsRecordedNotLaunched) {
  auto backend = Headless();
  ScopedLogCapture log;
  EXPECT_TRUE(backend->OpenURL("https://example.org/privacy"));
  ASSERT_EQ(backend->OpenedUrls().size(), 1u);
  EXPECT_EQ(backend->OpenedUrls()[0], "https://example.org/privacy");
  EXPECT_EQ(log.Count(LogLevel::Info), 1u);
}

}  // namespace

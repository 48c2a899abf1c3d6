#pragma once
// The renderer's GLSL sources (bodies without the version line; see shader.h).
#include <string>

namespace tb::gl::shaders {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// Camera-facing and flat quads: particles, blob shadows, 3D text and its bubbles.
extern const char* const kBillboardVertex;
// The fragment shader for one BillboardMode.
std::string billboardFragment(int mode);
// The interface: shapes drawn from distance functions, images with fills, text glyphs.
extern const char* const kUiVertex;
// The fragment shader of one UiShape (the ids below are defined in it too).
std::string uiFragment(int shapeId);

// Shape ids shared by the interface batcher and kUiFragment.
enum UiShape {
  kShapeRect = 0,
  kShapeRounded,
  kShapeButton,
  kShapeCircle,
  kShapeCoin,
  kShapeHeart,
  kShapeStar,
  kShapeArrowLeft,
  kShapeArrowRight,
  kShapePause,
  kShapePlay,
  kShapeLock,
  kShapeChest,
  kShapeRing,
  kShapePill,
  kShapeBubble,
  kShapeTrophy,
  kShapeGear,
  kShapeShare,
  kShapeHat,
  kShapeShirt,
  kShapeBag,
  kShapeShoe,
  kShapeTape,
  kShapePotion,
  kShapeBearHead,
  kShapeTap,
  kShapeGlyph = 100,
};
// Billboard modes shared by the billboard batcher and kBillboardFragment.
enum BillboardMode { kModeParticle = 0, kModeShadow = 1, kModeGlyph = 2, kModeBubble = 3 };

}  // namespace tb::gl::shaders

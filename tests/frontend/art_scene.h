#pragma once
// A small scene of the game's art for the rendering tests: a bear on a meadow tile, seen from
// behind and above by a camera, under a sun.
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "scenes/art/art.h"

namespace tb::test {

struct ArtScene {
  GameObject* bear = nullptr;
  GameObject* camera = nullptr;
  art::BearModel model;
};

inline ArtScene buildArtScene(World& world, int skin = 1) {
  ArtScene s;
  art::buildTile(world, world.createObject("Track"), art::TileKind::Meadow, 40.0f);
  s.bear = &world.createObject("Bear");
  s.bear->transform().setPosition({0.0f, art::kBearOriginHeight, 6.0f});
  s.model = art::buildBearModel(world, *s.bear, skin);
  s.camera = &world.createObject("Main Camera");
  s.camera->setTag("MainCamera");
  s.camera->addComponent<Camera>();
  s.camera->transform().setPosition({0.0f, 5.0f, -2.0f});
  s.camera->transform().lookAt({0.0f, 1.2f, 6.0f});
  GameObject& sun = world.createObject("Sun");
  sun.addComponent<Light>();
  sun.transform().setEulerAngles({50.0f, -30.0f, 0.0f});
  return s;
}

}  // namespace tb::test
